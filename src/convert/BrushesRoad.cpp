#include "convert/Converter.h"

namespace Tarv {

bool ConvertBrushes(std::u16string_view, std::u16string_view, bool)
{
    return ReportRoadNotBuilt(u"brushes");
}

} // namespace Tarv
