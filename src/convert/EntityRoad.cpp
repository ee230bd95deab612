#include "convert/Converter.h"

namespace Tarv {

bool ConvertEntity(std::u16string_view, std::u16string_view, bool)
{
    return ReportRoadNotBuilt(u"entity");
}

} // namespace Tarv
