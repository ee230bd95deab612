/*
 * Steps ship physics by entity type, and resolves collisions separately around each planet and
 * star. For a body, the bubbles are built, the shapes of the body and its children refreshed, and
 * the bubbles separated; a full pass then looks ahead with the same bubbles. One scratch store
 * serves every body in turn, so these passes must not run at the same time.
 */
#include "galaxy/systems/DynamicsSystem.h"

#include "entity/model/Entity.h"
#include "facets/movement/Collision.h"
#include "facets/movement/CollisionBubbles.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IShipPhysics.h"
#include "galaxy/systems/GalaxySystemHost.h"

#include <array>

namespace Tarv {

namespace {

void StepShipPhysics(const EntityList& ships, float dt)
{
    for (Entity* ship : ships) {
        if (IShipPhysics* physics = ship->GetIShipPhysics())
            physics->Update(dt);
    }
}

// The path shapes only for a pass that looks ahead, the one that reads them.
void RefreshShapes(Entity& entity, bool withPaths)
{
    ICollidable* collidable = entity.GetICollidable();
    if (!collidable)
        return;
    if (withPaths)
        collidable->UpdateShapes();
    else
        collidable->UpdateMeshBox();
}

} // namespace

void DynamicsSystem::UpdateShipPhysics(float dt)
{
    // The types step in this listed order, each finished before the next begins.
    for (const EntityType type :
         {EntityType::CapitalShip, EntityType::Frigate, EntityType::StarBase, EntityType::SpaceMine})
        StepShipPhysics(galaxy_.EntitiesOfType(type), dt);
}

void DynamicsSystem::UpdateSmallCraftPhysics(float dt)
{
    for (const EntityType type : {EntityType::Fighter, EntityType::EntryVehicle})
        StepShipPhysics(galaxy_.EntitiesOfType(type), dt);
}

void DynamicsSystem::UpdateCollisions(bool fullRebuild)
{
    for (const EntityType type : {EntityType::Planet, EntityType::Star}) {
        for (Entity* body : galaxy_.EntitiesOfType(type)) {
            CollisionBubbleList bubbles;
            BuildCollisionBubbles(bubbles, *body, scratch_);
            // Needed before separation, for the body as well as its children. On a full pass it
            // also prepares the path shapes that LookAhead reads.
            RefreshShapes(*body, fullRebuild);
            if (const IParent* parent = body->GetIParent()) {
                for (Entity* child : parent->Children()) {
                    if (child)
                        RefreshShapes(*child, fullRebuild);
                }
            }
            for (const CollisionBubble& bubble : bubbles)
                SeparateBubble(bubble, scratch_);
            // Runs after the separation, so it plans from positions already pushed apart.
            if (fullRebuild)
                LookAhead(*body, bubbles, scratch_);
        }
    }
}

void DynamicsSystem::RunPass(GalaxySystemHost& /*galaxy*/, GalaxyPass pass, int32_t frame)
{
    if (pass == GalaxyPass::ShipPhysics)
        UpdateShipPhysics(PassSeconds(kShipPhysicsPeriod));
    else if (pass == GalaxyPass::CollisionBubbles)
        UpdateCollisions(frame % kFullRebuildPeriod == 0);
    else
        UpdateSmallCraftPhysics(PassSeconds(kSmallCraftPhysicsPeriod));
}

} // namespace Tarv
