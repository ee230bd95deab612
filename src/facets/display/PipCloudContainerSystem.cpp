/*
 * Rebuilds the pip clouds from nothing on each Update instead of tracking movement. The orbit
 * bodies' clouds are emptied first, then filled from the parents' child lists as far as detection
 * allows, and last the hyperspace node is cleared and filled with ships that are not out of
 * hyperspace. Between updates OnEntityRemoved takes a leaving entity out, since the clouds hold
 * plain pointers. Update relies on the sensors having run, as it compares bodies with the current
 * detection frame.
 */
#include "facets/display/PipCloudContainerSystem.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/EntityReferences.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/IParent.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kHyperspaceNodeLabel = u"hyperspaceNode";

// The children of an entity that are not planets, or its planets.
void AddChildren(Entity& parentEntity, IParent::ListIndex list, bool skipPlanets)
{
    PipCloudContainer* container = GetEntityPipCloudContainer(&parentEntity);
    const IParent* parent = parentEntity.GetIParent();
    if (!container || !parent)
        return;
    // Passing true asks for entities outside hyperspace only, which leaves travelling ones to the
    // node, whose refill passes false.
    for (Entity* child : parent->List(list)) {
        if (!skipPlanets || !child->GetIPlanet())
            container->AddEntity(child, true);
    }
}

// Found by the player's sensors at their last run: what stands at a body
// the player only explored long ago stays hidden.
bool IsDetectedBy(const Entity& orbitBody, int32_t playerIndex, int32_t detectionFrame)
{
    const IOrbitBody* body = orbitBody.GetIOrbitBody();
    // With the detection frame at 120, a body last detected at 120 passes and one at 119 does not.
    return body && body->Knowledge().GetLastDetectedFrame(playerIndex) == detectionFrame;
}

} // namespace

void PipCloudContainerSystem::Read(Archive& archive)
{
    EntityReference(kHyperspaceNodeLabel, hyperspaceNode_).Read(archive);
}

void PipCloudContainerSystem::Write(Archive& archive)
{
    EntityReference(kHyperspaceNodeLabel, hyperspaceNode_).Write(archive);
}

void PipCloudContainerSystem::CreateHyperspaceNode(EntityDefName& nodeName,
                                                   PipCloudContainer::DefinitionNames& cloudNames)
{
    if (hyperspaceNode_)
        return;
    hyperspaceNode_ = galaxy_.CreateEntity(nodeName);
    // A node that could not be created, or has no container, gets no clouds. A null node also lets
    // a later call try again.
    if (PipCloudContainer* container = GetEntityPipCloudContainer(hyperspaceNode_))
        container->CreateClouds(galaxy_, cloudNames, nullptr);
    galaxy_.FlushPendingAdds();
}

void PipCloudContainerSystem::Update()
{
    if (const EntityList* orbitBodies = galaxy_.GetOrbitBodies()) {
        for (Entity* orbitBody : *orbitBodies) {
            if (PipCloudContainer* container = GetEntityPipCloudContainer(orbitBody))
                container->ClearClouds();
        }
    }
    const int32_t local = galaxy_.GetLocalPlayerIndex();
    // The clearing comes before this test, so without a local player the clouds stay empty instead
    // of showing old members.
    if (local != -1)
        RefillOrbitBodies(local);
    RefillHyperspaceNode(local);
}

void PipCloudContainerSystem::OnEntityRemoved(Entity* entity)
{
    if (const EntityList* orbitBodies = galaxy_.GetOrbitBodies()) {
        for (Entity* orbitBody : *orbitBodies) {
            if (PipCloudContainer* container = GetEntityPipCloudContainer(orbitBody))
                container->RemoveEntity(entity);
        }
    }
    if (PipCloudContainer* container = GetEntityPipCloudContainer(hyperspaceNode_))
        container->RemoveEntity(entity);
}

void PipCloudContainerSystem::RefillOrbitBodies(int32_t localPlayerIndex)
{
    // Stars take their planets with no detection test. The loop over the orbit bodies skips
    // planets, so they enter by this way alone.
    for (Entity* star : galaxy_.EntitiesOfType(EntityType::Star))
        AddChildren(*star, IParent::kPlanets, false);
    const EntityList* orbitBodies = galaxy_.GetOrbitBodies();
    if (!orbitBodies)
        return;
    const bool seesEverything = galaxy_.IsEverythingVisibleToLocalPlayer();
    const int32_t detectionFrame = galaxy_.GetDetectionFrame();
    for (Entity* orbitBody : *orbitBodies) {
        if (seesEverything || IsDetectedBy(*orbitBody, localPlayerIndex, detectionFrame))
            AddChildren(*orbitBody, IParent::kChildren, true);
    }
}

void PipCloudContainerSystem::RefillHyperspaceNode(int32_t localPlayerIndex)
{
    PipCloudContainer* container = GetEntityPipCloudContainer(hyperspaceNode_);
    if (!container)
        return;
    container->ClearClouds();
    if (localPlayerIndex == -1)
        return;
    PlayerQueries* local = GetPlayerQueries(galaxy_.GetPlayerEntity(localPlayerIndex));
    // The full list also serves when the local player's entity yields no queries. It holds more
    // than travelling ships, so the hyperspace test in the loop does the sorting out.
    const EntityList* known = galaxy_.IsEverythingVisibleToLocalPlayer() || !local ? galaxy_.GetOrderedEntities()
                                                                                   : &local->GetDetectedShips();
    if (!known)
        return;
    for (Entity* ship : *known) {
        if (!IsOutOfHyperspace(*ship))
            container->AddEntity(ship, false);
    }
}

} // namespace Tarv
