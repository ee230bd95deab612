/*
 * Binds a star's mesh, buff points, flair and saved state to the facets that make up the entity.
 * The constructor hands each facet its part of the star's definition, then loads the mesh that
 * drawing, size and collision all read. Drawing asks IsMeshVisibleInView whether a view is near
 * enough, while RefreshMesh renews the effects and returns the mesh. ArchiveState passes the
 * facets to the archive in a fixed order.
 */
#include "entitytypes/Star.h"
#include "archive/CheckSumFields.h"
#include "facets/constants/GameplayConstants.h"

#include "archive/ArchiveFields.h"
#include "entitytypes/definitions/StarDef.h"
#include "facets/FacetState.h"
#include "media/mesh/Mesh.h"

namespace Tarv {

namespace {

constexpr MeshLoadOptions kStarMeshOptions{true, false, 24, 24, 24};

} // namespace

Star::Star(EntityDef& definition)
    : Entity(definition), HoldsPlayerOrbitBodyInfo(static_cast<Entity&>(*this)),
      IBuffContainer(static_cast<Entity&>(*this)), IChild(static_cast<Entity&>(*this)),
      ICollidable(static_cast<Entity&>(*this)),
      IOrbitBody(static_cast<Entity&>(*this), static_cast<StarDef&>(definition).orbitBodyDefinition, playersKnowledge_),
      IParent(static_cast<Entity&>(*this)), IShipBuilder(static_cast<Entity&>(*this)),
      IStar(&static_cast<StarDef&>(definition).starDefinition),
      IRender(static_cast<Entity&>(*this), &static_cast<StarDef&>(definition).renderDefinition, 50),
      OrbitBodyPresentation(static_cast<Entity&>(*this), &static_cast<StarDef&>(definition).hudDefinition,
                            &static_cast<StarDef&>(definition).userInterfaceDefinition)
{
    // Bases are constructed before members, so the block can only be handed to IOrbitBody here in
    // the body.
    IOrbitBody::pipCloudBlock = &pipCloudBlock_;
    mesh_.Acquire(kStarMeshOptions, static_cast<StarDef&>(definition).meshName.View());
    // Buff points are found in the mesh's data, so this follows Acquire and is skipped when no
    // mesh was loaded.
    if (const Mesh* mesh = mesh_.Get())
        IBuffContainer::AttachMeshPoints(static_cast<StarDef&>(definition).buffMeshPoints, mesh->data);
}

Mesh* Star::RefreshMesh()
{
    RefreshBuffEffects();
    // Once attached, the flair keeps its binding, and later calls only start what is pending.
    if (!flair_.IsAttached())
        flair_.AttachToMesh(flairPoints_, *this, mesh_.Get());
    flair_.StartPending();
    return mesh_.Get();
}

bool Star::IsMeshVisibleInView(int32_t view)
{
    const RenderViewRecord* record = GetViewRecord(view);
    // The recorded camera distance is used only when the record exists and its distanceFrame is
    // not negative; otherwise the star counts as out of sight.
    if (!record || record->distanceFrame < 0)
        return false;
    return TestMeshVisibility(view, record->cameraDistance,
                              GetRenderRadius() * GetGameplayConstants().visibilityDistance.starRadiusMultiplier);
}

template <class Fields>
void Star::ArchiveState(Fields& fields)
{
    fields.DumpTitle(u"Star:");
    fields(u"Basis", basis_);
    ArchiveFacetState(fields, static_cast<IBuffContainer&>(*this));
    ArchiveFacetState(fields.Unsummed(), static_cast<IChild&>(*this));
    ArchiveOrbitBodyPresentation(fields.Unsummed());
    fields(u"Name", name);
    ArchiveFacetState(fields, static_cast<IOrbitBody&>(*this));
    ArchiveFacetState(fields, static_cast<IParent&>(*this));
    ArchiveFacetState(fields.Unsummed(), static_cast<IStar&>(*this));
    ArchiveFacetState(fields, static_cast<IShipBuilder&>(*this));
}

TARV_SUMMED_STATE(Star)

} // namespace Tarv
