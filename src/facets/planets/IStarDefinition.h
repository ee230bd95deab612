#pragma once
// The star part of a star definition: its corona colours and the distances
// they span, its far icon, the skyboxes the galaxy may show around it (at
// most ten coloured and ten deep-space mesh names, one chosen per star) and
// the texture of its icon.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Color.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"

#include <cstdint>

namespace Tarv {

class IStarDefinition : public ArchivedRecord<IStarDefinition> {
public:
    static constexpr int32_t kMaxSkyboxMeshNames = 10;

    using SkyboxMeshNames = FixedVector<FixedString<256>, kMaxSkyboxMeshNames>;

    virtual ~IStarDefinition() = default;

    Color coronaStartColor;
    Color coronaEndColor;
    float coronaStartColorDistance = 0.0f;
    float coronaEndColorDistance = 0.0f;
    BrushRef farIcon;
    SkyboxMeshNames coloredSkyboxMeshNames;
    SkyboxMeshNames deepSpaceSkyboxMeshNames;
    FixedString<256> iconTextureName;

private:
    friend ArchivedRecord<IStarDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"coronaStartColor", coronaStartColor);
        fields(u"coronaEndColor", coronaEndColor);
        fields(u"coronaStartColorDistance", coronaStartColorDistance);
        fields(u"coronaEndColorDistance", coronaEndColorDistance);
        fields(u"farIcon", farIcon);
        fields(u"coloredSkyboxMeshNameCount", u"meshName", coloredSkyboxMeshNames);
        fields(u"deepSpaceSkyboxMeshNameCount", u"meshName", deepSpaceSkyboxMeshNames);
        fields(u"iconTextureName", iconTextureName);
    }
};

} // namespace Tarv
