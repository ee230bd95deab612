#pragma once
// The definition part of a resource asteroid: the resource it yields, its
// icons and picture, up to two meshes (each asteroid shows one), its texts,
// and the ring around its planet where it is placed.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/presentation/IHUDDefinition.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"

#include <cstdint>

namespace Tarv {

class IResourceAsteroidDef : public ArchivedRecord<IResourceAsteroidDef> {
public:
    static constexpr int32_t kMaxMeshNames = 2;

    virtual ~IResourceAsteroidDef() = default;

    ResourceType resource = ResourceType::Invalid;
    // The three HUD icons; the asteroid answers them itself.
    IHUDDefinition icons;
    BrushRef mainViewIcon;
    BrushRef picture;
    FixedVector<FixedString<256>, kMaxMeshNames> meshNames;
    FixedString<256> nameStringID;
    FixedString<256> descStringID;
    float nearPlacementDistOffset = 0.0f;
    float farPlacementDistOffset = 0.0f;

private:
    friend ArchivedRecord<IResourceAsteroidDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"resource", resource);
        fields(icons);
        fields(u"mainViewIcon", mainViewIcon);
        fields(u"picture", picture);
        fields(u"meshNameCount", u"meshName", meshNames);
        fields(u"nameStringID", nameStringID);
        fields(u"descStringID", descStringID);
        fields(u"nearPlacementDistOffset", nearPlacementDistOffset);
        fields(u"farPlacementDistOffset", farPlacementDistOffset);
    }
};
// Read and Write are made in IResourceAsteroidDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IResourceAsteroidDef)

} // namespace Tarv
