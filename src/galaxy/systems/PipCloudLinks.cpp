/*
 * Maintains the two-way link between pip clouds and their owners: the owner's container holds the
 * clouds, and each cloud's facet points back through orbitBody. Creation and release follow an
 * entity in and out of the galaxy, while the repair functions make both sides agree again after a
 * load. They all reach the container through one helper, which yields none for an entity that is
 * neither fleet nor orbit body.
 */
#include "galaxy/systems/PipCloudLinks.h"

#include "entity/model/Entity.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/display/PipCloudContainer.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/orders/IFleet.h"
#include "facets/presentation/IPipCloud.h"

namespace Tarv {

namespace {

// Only fleets and orbit bodies own clouds; the hyperspace node's are the
// pip-cloud system's.
PipCloudContainer* OwnedPipClouds(Entity& entity)
{
    if (!entity.GetIFleet() && !entity.GetIOrbitBody())
        return nullptr;
    return GetEntityPipCloudContainer(&entity);
}

} // namespace

void CreateOwnedPipClouds(EntityGalaxyCallback& galaxy, Entity& entity)
{
    PipCloudContainer* container = OwnedPipClouds(entity);
    EntitySystem* entities = GetEntitySystem();
    if (container && entities)
        container->CreateClouds(galaxy, entities->pipCloudDefNames, &entity);
}

void ReleasePipCloudLinks(Entity& entity, const EntityList& pipClouds)
{
    if (PipCloudContainer* container = OwnedPipClouds(entity)) {
        container->DestroyClouds();
        // The galaxy's whole list is walked, so a cloud that the container does not hold but that
        // still names this entity loses its pointer too.
        for (Entity* other : pipClouds) {
            if (IPipCloud* facet = other->GetIPipCloud(); facet && facet->orbitBody == &entity)
                facet->orbitBody = nullptr;
        }
    }
    // If the owner went first, the loop above has already nulled orbitBody, so a cloud leaving
    // later does not reach for an owner that is gone.
    const IPipCloud* cloud = entity.GetIPipCloud();
    if (PipCloudContainer* owners = cloud && cloud->orbitBody ? OwnedPipClouds(*cloud->orbitBody) : nullptr)
        owners->ForgetCloud(&entity);
}

void RebuildFleetPipClouds(Entity& fleet)
{
    PipCloudContainer* container = OwnedPipClouds(fleet);
    const IFleet* facet = fleet.GetIFleet();
    if (!container || !facet)
        return;
    container->ClearClouds();
    for (Entity* ship : facet->Ships())
        container->AddEntity(ship, false);
}

void RepairOwnedPipClouds(Entity& entity)
{
    if (PipCloudContainer* container = OwnedPipClouds(entity))
        container->KeepOwnClouds(&entity);
}

void RepairPipCloudOwner(Entity& cloud)
{
    IPipCloud* facet = cloud.GetIPipCloud();
    if (!facet || !facet->orbitBody)
        return;
    const PipCloudContainer* owners = OwnedPipClouds(*facet->orbitBody);
    // An owner without a container counts as not holding the cloud, so the pointer is cleared then
    // as well.
    if (!owners || !owners->HoldsCloud(&cloud))
        facet->orbitBody = nullptr;
}

} // namespace Tarv
