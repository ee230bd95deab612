/*
 * Answers the scene's questions about an entity by reading its facets at the moment of the call,
 * with a neutral value when the facet is absent. Two kinds of answer come from the view instead:
 * the distance and screen data from its records, and the star skybox meshes from its cache. The
 * camera, records and cache are held by address, so they must outlive this object. Answers that
 * need several facets build on the simpler ones here, as the build ghost does on the owner and
 * mesh lookups.
 */
#include "galaxy/view/SceneEntityAnswers.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/BuffEffectAttachInfo.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IShield.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/planets/IPlanetDefinition.h"
#include "facets/planets/IStar.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/production/IBuildEffectHolder.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IShipBuilder.h"
#include "galaxy/view/StarSkyboxMeshes.h"
#include "galaxy/view/ViewRecords.h"
#include "media/mesh/Mesh.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SkyboxRenderer.h"

namespace Tarv {

namespace {

// Where the colonisation marker stands: the first "Above" point.
BuffEffectAttachInfo AboveAttachInfo()
{
    // Only the attach type is set; the other fields keep the defaults of the type.
    BuffEffectAttachInfo info;
    info.attachType = BuffEffectAttachType::Above;
    return info;
}

// The request the entity's build effects show, looked up in its orbit
// body's queue: the factory keeps only the request's address, and one the
// builder no longer reaches may keep it after the request is gone. Null
// while it builds none.
const IShipBuilder::ShipRequest* FindBuildingRequest(const Entity& entity)
{
    const IBuildEffectHolder* holder = entity.GetIBuildEffectHolder();
    // The address is held as an untyped pointer and never dereferenced here; it serves only as a
    // key for FindRequest.
    const void* request = holder ? holder->GetBuildingRequest() : nullptr;
    // Each step passes null on, so a missing holder, request, orbit body or builder all end in a
    // null result.
    const Entity* body = request ? GetEntityOrbitBody(&entity) : nullptr;
    const IShipBuilder* builder = body ? body->GetIShipBuilder() : nullptr;
    return builder ? builder->FindRequest(request) : nullptr;
}

} // namespace

int32_t SceneEntityAnswers::GetRenderKind(const Entity& entity) const
{
    // The mesh facet decides alone when present; the facets below count only for entities without
    // one.
    if (const IMesh* mesh = entity.GetIMesh())
        return mesh->GetMeshKind();
    // This is tested before the collision facet because an asteroid has a collision mesh too and
    // would otherwise be classed as a ship.
    if (entity.GetIResourceAsteroid())
        return kRenderKindAsteroid;
    return entity.GetICollidable() ? kRenderKindShip : kRenderKindNone;
}

Mesh* SceneEntityAnswers::GetMesh(const Entity& entity) const
{
    // A mesh facet that returns null gives null; the collision mesh is no substitute in that case.
    if (const IMesh* mesh = entity.GetIMesh())
        return mesh->GetMesh();
    const ICollidable* collidable = entity.GetICollidable();
    // The collision facet lends its mesh read-only; drawing changes nothing
    // in it.
    return collidable ? const_cast<Mesh*>(collidable->GetCollisionMesh()) : nullptr;
}

float SceneEntityAnswers::GetMeshRadius(const Entity& entity) const
{
    if (const IMesh* mesh = entity.GetIMesh())
        return mesh->GetMeshRadius();
    // The planet's own radius is the second choice; anything with neither facet gets 0.
    const IPlanet* planet = entity.GetIPlanet();
    return planet ? planet->GetMeshRadius() : 0.0f;
}

bool SceneEntityAnswers::HasFacet(const Entity& entity, SceneFacet facet) const
{
    switch (facet) {
    case SceneFacet::Planet:
        return entity.GetIPlanet() != nullptr;
    case SceneFacet::Star:
        return entity.GetIStar() != nullptr;
    case SceneFacet::CapitalShip:
        return entity.GetICapitalShip() != nullptr;
    case SceneFacet::Frigate:
        return entity.GetIFrigate() != nullptr;
    case SceneFacet::PlanetModule:
        return entity.GetIPlanetModule() != nullptr;
    case SceneFacet::Fighter:
        return entity.GetIFighter() != nullptr;
    }
    // Reached only for a value outside the cases above.
    return false;
}

GalaxyBasis SceneEntityAnswers::GetBasis(const Entity& entity) const
{
    const ISpatial* spatial = entity.GetISpatial();
    return spatial ? spatial->GetBasis() : GalaxyBasis{};
}

float SceneEntityAnswers::GetRadius(const Entity& entity) const
{
    const ISpatial* spatial = entity.GetISpatial();
    return spatial ? spatial->GetRadius() : 0.0f;
}

GalaxyBasis SceneEntityAnswers::GetBasisForCamera(const Entity& entity, int32_t camera) const
{
    // The render facet is asked only for the view's own camera, since the frame stamp passed below
    // belongs to that one. Any other camera index gets the live basis.
    const IRender* render = entity.GetIRender();
    if (!render || camera != camera_->index)
        return GetBasis(entity);
    // The live basis is handed in along with the stamp, so the facet has both the current
    // placement and the frame it is asked for.
    return render->GetRenderBasis(camera, camera_->frameStamp, GetBasis(entity));
}

SceneRenderRecord SceneEntityAnswers::GetRenderRecord(const Entity& entity, int32_t camera) const
{
    const ViewRecord* record = records_->Find(entity);
    // A record holds the screen data of a single camera, so a request for another index gets an
    // empty record instead of the wrong camera's data.
    if (!record || record->render.cameraIndex != camera)
        return {};
    return record->render;
}

float SceneEntityAnswers::GetCameraDistance(const Entity& entity) const
{
    // Find does not create a record, so asking about an uncounted entity leaves the records
    // unchanged and gives 0, the same as an entity right at the camera.
    const ViewRecord* record = records_->Find(entity);
    return record ? record->visibility.cameraDistance : 0.0f;
}

ShadowRange SceneEntityAnswers::GetShadowRange(const Entity& entity) const
{
    const IRender* render = entity.GetIRender();
    const IRenderDefinition* definition = render ? render->GetRenderDefinition() : nullptr;
    return definition ? ShadowRange{definition->minShadow, definition->maxShadow} : ShadowRange{};
}

Entity* SceneEntityAnswers::GetLightSource(const Entity& entity) const
{
    // With a render facet its answer is final, even when null; the nearest-star search serves only
    // entities without that facet.
    if (const IRender* render = entity.GetIRender())
        return render->GetLightingStar();
    return GetStarOf(entity);
}

int32_t SceneEntityAnswers::GetOwnerIndex(const Entity& entity) const
{
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    return owned ? owned->GetPlayerIndex() : -1;
}

SceneOrbitBody SceneEntityAnswers::GetOrbitBody(const Entity& entity) const
{
    SceneOrbitBody answer;
    // An entity that is no orbit body returns the default answer, with neither exploration state
    // set here.
    const IOrbitBody* body = entity.GetIOrbitBody();
    if (!body)
        return answer;
    answer.exploration = body->IsExploredByLocalPlayer() ? SceneOrbitBody::Exploration::Explored
                                                         : SceneOrbitBody::Exploration::Unexplored;
    answer.orientation = GetBasis(entity).orientation;
    // The scale is the spatial radius, so it is 0 for a body without the spatial facet.
    answer.distanceScale = GetRadius(entity);
    return answer;
}

bool SceneEntityAnswers::GetPlanet(const Entity& entity, ScenePlanet& planet) const
{
    const IPlanet* facet = entity.GetIPlanet();
    // On false the caller's planet is left untouched.
    if (!facet)
        return false;
    const IPlanetDefinition& definition = facet->GetPlanetDefinition();
    planet.glowColor = definition.glowColor;
    planet.ringColor = definition.ringColor;
    planet.renderAsVolcanic = definition.renderAsVolcanic;
    planet.hasRing = facet->hasRings;
    planet.skyboxScalars = definition.GetSkyboxScalars();
    planet.colonizationSeconds = facet->colonizedTime.GetElapsedSeconds();
    return true;
}

bool SceneEntityAnswers::GetStar(const Entity& entity, SceneStar& star) const
{
    const IStar* facet = entity.GetIStar();
    if (!facet)
        return false;
    star.planetExtentsRadius = facet->planetExtentsRadius;
    // The cache takes the mesh on the first request, so this const method can still add an entry
    // to it.
    star.skyboxMesh = skyboxes_->For(entity);
    // The lighting is looked up by its own name field, separate from the one that names the skybox
    // mesh, so the two can differ.
    star.lighting = GetSkyboxRenderer().FindProperties(facet->skyboxMeshNameForProperties.View());
    return true;
}

void SceneEntityAnswers::RefreshSkyboxResources(Entity& star)
{
    // The cache ignores an entity without the star facet.
    skyboxes_->Refresh(star);
}

Entity* SceneEntityAnswers::GetStarOf(const Entity& entity) const
{
    // A star is its own star, so no search is made. The cast is needed because the interface
    // returns a mutable entity for a const argument.
    if (entity.GetIStar())
        return const_cast<Entity*>(&entity);
    // Without the spatial facet GetBasis would give a default basis, and the search would pick the
    // star nearest to that meaningless position.
    if (!entity.galaxy || !entity.GetISpatial())
        return nullptr;
    // The nearest star lights the entity and owns its system.
    return FindClosestEntityInList(entity.galaxy->EntitiesOfType(EntityType::Star), GetBasis(entity).position);
}

float SceneEntityAnswers::GetConstructionProgress(const Entity& entity) const
{
    const IBuildOverTime* build = entity.GetIBuildOverTime();
    // An entity that is not built over time counts as complete, 1.0.
    return build ? build->GetConstructionPerc() : 1.0f;
}

bool SceneEntityAnswers::IsBuildEffectActive(const Entity& entity) const
{
    // A request address in the holder is not enough; the orbit body's builder must still find it,
    // as GetBuildGhost also requires.
    return FindBuildingRequest(entity) != nullptr;
}

bool SceneEntityAnswers::GetBuildGhost(const Entity& entity, int32_t camera, BuildGhost& ghost) const
{
    const IShipBuilder::ShipRequest* request = FindBuildingRequest(entity);
    EntityDefCallback* definitions = request ? GetEntityDefCallback() : nullptr;
    if (!definitions)
        return false;
    // A copy, so that drawing leaves the queued names as they are.
    EntityDefName name = request->ShipType();
    // The owner index is -1 for an unowned factory and is passed on as it is.
    const Entity* prototype = definitions->GetPrototypeEntity(name, GetOwnerIndex(entity));
    Mesh* mesh = prototype ? GetMeshForCamera(*prototype, camera) : nullptr;
    if (!mesh)
        return false;
    // The ghost is written only once every lookup has succeeded, so a false return leaves it
    // unchanged.
    ghost.mesh = mesh;
    // No null check is needed: FindBuildingRequest returns a request only if this facet exists.
    ghost.basis = entity.GetIBuildEffectHolder()->GetShipBuildBasis();
    ghost.progress = request->progress;
    return true;
}

SceneBuffs SceneEntityAnswers::GetBuffs(const Entity& entity) const
{
    SceneBuffs buffs;
    // Without a buff container the defaults of SceneBuffs stand.
    if (const IBuffContainer* container = entity.GetIBuffContainer()) {
        buffs.phased = container->IsPhasedOut();
        buffs.attachPointCount = container->GetAttachMeshPointCount(AboveAttachInfo());
    }
    return buffs;
}

bool SceneEntityAnswers::GetAboveAttachPoint(const Entity& entity, Vector3& position) const
{
    const IBuffContainer* container = entity.GetIBuffContainer();
    // Index 0 asks for the first point of the same attach type that GetBuffs counts, so both must
    // use the same attach info.
    const Mesh::Point* point = container ? container->GetAttachMeshPoint(AboveAttachInfo(), 0) : nullptr;
    if (!point)
        return false;
    position = point->position;
    return true;
}

int32_t SceneEntityAnswers::GetHyperspaceState(const Entity& entity) const
{
    const IHyperspace* hyperspace = entity.GetIHyperspace();
    return hyperspace ? hyperspace->state : IHyperspace::kNone;
}

Mesh* SceneEntityAnswers::GetShieldMesh(const Entity& entity) const
{
    const IShield* shield = entity.GetIShield();
    return shield ? shield->GetShieldMesh() : nullptr;
}

bool SceneEntityAnswers::IsInGalaxy(const Entity& entity) const
{
    // An entity waiting for removal already counts as gone, though its galaxy pointer is still
    // set.
    return entity.galaxy && !entity.galaxy->IsEntityPendingRemoval(&entity);
}

} // namespace Tarv
