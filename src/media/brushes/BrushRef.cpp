/*
 * Resolves a brush name to a pointer and keeps the answer until the stamp it follows in the brush
 * system changes.
 */
#include "media/brushes/BrushRef.h"

#include "foundation/ErrorReport.h"
#include "media/brushes/BrushSystem.h"

namespace Tarv {

Brush* BrushRef::GetBrush()
{
    return GetBrush(GetBrushSystem());
}

Brush* BrushRef::GetBrush(BrushSystem& system)
{
    const int32_t stamp = loadOnDemand_ ? system.onDemandChangeStamp : system.changeStamp;
    if (stamp != cacheStamp_) {
        // Stored before the lookup, so a failure is remembered too and not reported on every call.
        cacheStamp_ = stamp;
        brush_ = name.IsEmpty() ? nullptr : system.FindBrush(name.View());
        if (!brush_ && !name.IsEmpty())
            ReportError(u"Failed to find brush: %s\n", name.View());
    }
    return brush_;
}

void BrushRef::Read(std::u16string_view label, Archive& archive)
{
    ArchivedName::Read(label, archive);
    cacheStamp_ = -1;
    brush_ = nullptr;
}

} // namespace Tarv
