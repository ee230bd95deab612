#pragma once
// How the empire window lays out and draws pip clouds: where the first
// cloud starts, the size of a pip, the gap after each cloud, the border
// around the pips, the fewest columns a cloud takes, the most pips in a
// column, and the backdrops of a cloud under the cursor and of one whose
// entities are all selected. Part of the empire window's definition, which
// is only ever read: writing stores nothing.

#include "archive/ArchiveFields.h"
#include "foundation/math/IntRect.h"
#include "media/brushes/BrushRef.h"

#include <cstdint>

namespace Tarv {

class PipCloudEmpireWindowRenderDef final : public ArchivedRecord<PipCloudEmpireWindowRenderDef> {
public:
    void Write(Archive&) override {}

    Point pipRootOffset;
    IntSize pipSize;
    int32_t pipSpacing = 0;
    Point borderSize;
    int32_t minHPips = 0;
    int32_t maxVPips = 0;
    BrushRef cloudBackdropCursorOver;
    BrushRef cloudBackdropSelected;

private:
    friend ArchivedRecord<PipCloudEmpireWindowRenderDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"pipRootOffset", pipRootOffset);
        fields(u"pipSize", pipSize);
        fields(u"pipSpacing", pipSpacing);
        fields(u"borderSize", borderSize);
        fields(u"minHPips", minHPips);
        fields(u"maxVPips", maxVPips);
        fields(u"cloudBackdropCursorOver", cloudBackdropCursorOver);
        fields(u"cloudBackdropSelected", cloudBackdropSelected);
    }
};

} // namespace Tarv
