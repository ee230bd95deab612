#pragma once
// The star's definition: the star part, its abilities, HUD, user-interface
// and orbit-body parts, its main-view icon and picture, its mesh and the
// distance beyond which the mesh is not drawn, and its render part.

#include "entity/model/EntityDef.h"
#include "facets/buffs/AbilityNames.h"
#include "facets/buffs/IBuffContainerDef.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/planets/IStarDefinition.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/presentation/IUserInterfaceDef.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"

namespace Tarv {

class StarDef final : public DefinedBy<StarDef> {
public:
    IStarDefinition starDefinition;
    AbilityNames abilities;
    IHUDDefinition hudDefinition;
    IUserInterfaceDef userInterfaceDefinition{2.0f};
    IOrbitBodyDefinition orbitBodyDefinition;
    BrushRef mainViewIcon;
    BrushRef picture;
    FixedString<256> meshName;
    float maxMeshVisibilityDistanceToCamera = -1.0f;
    IRenderDefinition renderDefinition;
    // Filled from the mesh as the first star of the definition is made;
    // never stored.
    IBuffContainerDef buffMeshPoints;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(starDefinition);
        fields(abilities);
        fields(hudDefinition);
        fields(userInterfaceDefinition);
        fields(orbitBodyDefinition);
        fields(u"mainViewIcon", mainViewIcon);
        fields(u"picture", picture);
        fields(u"MeshName", meshName);
        fields(u"MaxMeshVisibilityDistanceToCamera", maxMeshVisibilityDistanceToCamera);
        fields(renderDefinition);
    }
};

} // namespace Tarv
