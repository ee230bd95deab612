/*
 * Runs the squad rules in two passes over the galaxy's squads, with a list of living owners kept
 * between runs. Owners join the list as entities are added and leave it through ForgetOwner. Links
 * between squads, owners and fighters are mended here on removal and after a load.
 */
#include "galaxy/systems/SquadSystem.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/EntityLife.h"
#include "facets/IScuttle.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "galaxy/systems/GalaxySystemHost.h"

namespace Tarv {

void SquadSystem::RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t /*frame*/)
{
    if (pass == GalaxyPass::Squads) {
        Update(galaxy, PassSeconds(kPeriod));
        return;
    }
    for (Entity* squad : galaxy.EntitiesOfType(EntityType::Squad))
        squad->GetISquad()->UpdateLastKnownBasis();
}

void SquadSystem::OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& entity)
{
    if (entity.GetISquadOwner() && IsEntityAlive(entity))
        owners_.PushBack(&entity);
}

void SquadSystem::Update(GalaxySystemHost& galaxy, float seconds)
{
    // The walk uses a copy, so an owner that joins during the builds waits for the next run.
    const EntityList owners = owners_;
    for (Entity* owner : owners)
        owner->GetISquadOwner()->Update(seconds);
    // Copied only after the owners have built, so squads that have joined by then run their rules
    // in this same pass.
    const EntityList squads = galaxy.EntitiesOfType(EntityType::Squad);
    for (Entity* squad : squads) {
        if (galaxy.IsEntityPendingRemoval(squad))
            continue;
        if (IScuttle* scuttle = squad->GetIScuttle())
            scuttle->Update();
        ISquad& facet = *squad->GetISquad();
        facet.DecayWithoutOwner(seconds);
        facet.RemoveExpiredFighters();
        facet.UpdateParent();
    }
}

void SquadSystem::ForgetOwner(const EntityGalaxyCallback& galaxy, Entity& owner, bool fullRemoval)
{
    owners_.Erase(&owner);
    if (!fullRemoval)
        return;
    // A temporary squad outlives the entity whose buff made it.
    for (Entity* squad : galaxy.EntitiesOfType(EntityType::Squad)) {
        ISquad& facet = *squad->GetISquad();
        if (facet.illusionOwner != &owner)
            continue;
        // Cleared before UpdateParent, which then cannot reach the leaving entity through this
        // link.
        facet.illusionOwner = nullptr;
        facet.UpdateParent();
    }
}

void SquadSystem::DropUnlinkedMembers(const EntityGalaxyCallback& galaxy)
{
    // Squads drop first, so the fighters are checked against member lists already trimmed.
    for (Entity* squad : galaxy.EntitiesOfType(EntityType::Squad))
        squad->GetISquad()->DropUnlinkedMembers();
    for (Entity* fighter : galaxy.EntitiesOfType(EntityType::Fighter))
        fighter->GetIFighter()->DropSquadNotHolding();
}

} // namespace Tarv
