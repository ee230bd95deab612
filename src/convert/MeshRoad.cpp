#include "convert/Converter.h"

namespace Tarv {

bool ConvertMesh(std::u16string_view, std::u16string_view, bool)
{
    return ReportRoadNotBuilt(u"mesh");
}

} // namespace Tarv
