#include "convert/Converter.h"

namespace Tarv {

bool ConvertParticle(std::u16string_view, std::u16string_view, bool)
{
    return ReportRoadNotBuilt(u"particle");
}

} // namespace Tarv
