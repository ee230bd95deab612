#pragma once
// The definition part of a pip cloud: which kind of entities it gathers
// (planets, modules, friendly or enemy ships), the pip drawn for each in
// the empire window, and its main-view icon: where it sits beside its
// owner's icon, its backdrop (and the one under the cursor), and how many
// entities fill its ring of segments.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/math/IntRect.h"
#include "media/brushes/BrushRef.h"

#include <cstdint>

namespace Tarv {

class IPipCloudDef : public ArchivedRecord<IPipCloudDef> {
public:
    virtual ~IPipCloudDef() = default;

    PipCloudType pipCloudType = PipCloudType::Invalid;
    BrushRef empireWindowPipIcon;
    IntRect mainViewIconAreaOffsetFromCenter;
    BrushRef mainViewOverlay;
    BrushRef mainViewOverlayUnderCursor;
    // 0 draws the backdrop alone.
    int32_t mainViewIconMaxEntityCount = 0;

private:
    friend ArchivedRecord<IPipCloudDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"pipCloudType", pipCloudType);
        fields(u"empireWindowPipIcon", empireWindowPipIcon);
        fields(u"mainViewIconAreaOffsetFromCenter", mainViewIconAreaOffsetFromCenter);
        fields(u"mainViewOverlay", mainViewOverlay);
        fields(u"mainViewOverlayUnderCursor", mainViewOverlayUnderCursor);
        fields(u"mainViewIconMaxEntityCount", mainViewIconMaxEntityCount);
    }
};

} // namespace Tarv
