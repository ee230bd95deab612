/*
 * Sorts entities by kind into ten stagger updaters and steps them all once per AI pass. Each
 * updater calls back into a small callback object held by the system, which asks the entity for
 * the interface it needs and does one piece of work: orders, attack targets, or a call to the
 * installed computer players. Registration and removal choose the updater by the same test, so an
 * entity is taken out of the list it went into. After a load, entities must be registered again
 * before the cursors are resolved.
 */
#include "galaxy/systems/AIUpdateSystem.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/IPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/orders/IOrder.h"
#include "facets/squads/IFighter.h"
#include "galaxy/systems/AIUpdateCallback.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(AIUpdateSystem)

namespace {

// A null callback switches that step off, and its period is then not used. With a slow callback
// the step handles one entity each time it runs.
void Configure(EntityStaggerUpdater& updater, EntityStaggerUpdateCallback* fast, int32_t fastPeriod,
               EntityStaggerUpdateCallback* slow, int32_t slowPeriod)
{
    updater.fastCallback = fast;
    updater.fastPeriod = fastPeriod;
    updater.slowCallback = slow;
    updater.slowPeriod = slowPeriod;
    updater.slowCount = slow ? 1 : 0;
}

} // namespace

AIUpdateSystem::AIUpdateSystem()
{
    // With a fast period of 50, 200 frigates come to about four order updates a frame. The slow
    // step takes one a frame, so each of the 200 waits 200 frames for its next turn.
    Configure(capitalShipUpdater, &fastOrder_, kOrderFastPeriod, &slowOrder_, 1);
    Configure(frigateUpdater, &fastOrder_, kOrderFastPeriod, &slowOrder_, 1);
    Configure(planetUpdater, nullptr, 0, &slowPlanet_, kPlanetSlowPeriod);
    Configure(squadUpdater, &fastOrder_, kOrderFastPeriod, &slowOrder_, 1);
    Configure(fighterUpdater, &fastFighter_, kOrderFastPeriod, &slowFighter_, 1);
    Configure(moduleUpdater, &fastOrder_, kOrderFastPeriod, &slowOrder_, 1);
    Configure(starBaseUpdater, &fastOrder_, kOrderFastPeriod, &slowOrder_, 1);
    Configure(spaceMineUpdater, &fastOrder_, kOrderFastPeriod, &slowOrder_, 1);
    Configure(normalPlayerUpdater, nullptr, 0, &allianceOffers_, kAllianceOfferPeriod);
    Configure(allPlayerUpdater, &playerAI_, kPlayerFastPeriod, nullptr, 0);
}

void AIUpdateSystem::FastOrderCallback::Update(Entity* entity)
{
    IOrder* order = entity->GetIOrder();
    // The entity may have died since it was registered, so life is tested on each visit.
    // UpdateOrders gets 0 however many frames lie between two visits.
    if (order && IsEntityAlive(*entity))
        order->UpdateOrders(0.0f);
}

void AIUpdateSystem::FastFighterCallback::Update(Entity* entity)
{
    IFighter* fighter = entity->GetIFighter();
    if (fighter && IsEntityAlive(*entity))
        fighter->FastUpdate();
}

void AIUpdateSystem::SlowFighterCallback::Update(Entity* entity)
{
    // Fighters take the attacker interface here, where the other units' slow step goes through
    // their order AI.
    IAttacker* attacker = entity->GetIAttacker();
    if (attacker && IsEntityAlive(*entity))
        attacker->UpdateAutoAttackTargets();
}

void AIUpdateSystem::SlowOrderCallback::Update(Entity* entity)
{
    IOrder* order = entity->GetIOrder();
    if (order && IsEntityAlive(*entity))
        order->GetOrderAI().SlowUpdate();
}

void AIUpdateSystem::SlowPlanetCallback::Update(Entity* entity)
{
    if (entity->GetIPlanet() && IsEntityAlive(*entity))
        InstalledAIUpdate::Get().UpdatePlanet(*entity);
}

// The player AI judges for itself whether it plays (its switches, the
// debug menu, the player's victory status).
void AIUpdateSystem::PlayerAICallback::Update(Entity* entity)
{
    if (entity->GetIPlayer())
        InstalledAIUpdate::Get().UpdatePlayer(*entity);
}

void AIUpdateSystem::AllianceOffersCallback::Update(Entity* entity)
{
    if (entity->GetIPlayer())
        InstalledAIUpdate::Get().UpdateAllianceOffers(*entity);
}

// The order of the tests decides for an entity that has several of these interfaces. The answer
// must stay the same while the entity is registered, or removal would search the wrong list.
EntityStaggerUpdater* AIUpdateSystem::UpdaterFor(const Entity& entity)
{
    if (entity.GetIPlanetModule())
        return &moduleUpdater;
    if (entity.GetIStarBase())
        return &starBaseUpdater;
    if (entity.GetISpaceMine())
        return &spaceMineUpdater;
    if (entity.GetICapitalShip())
        return &capitalShipUpdater;
    if (entity.GetIFrigate())
        return &frigateUpdater;
    if (entity.GetIPlanet())
        return &planetUpdater;
    if (entity.GetISquad())
        return &squadUpdater;
    if (entity.GetIFighter())
        return &fighterUpdater;
    if (entity.GetIPlayer())
        return &allPlayerUpdater;
    return nullptr;
}

namespace {

// Indices below 10 count as normal players; index 10 and above are left out of the alliance
// offers.
bool IsNormalPlayer(const Entity& entity)
{
    const PlayerQueries* player = GetPlayerQueries(&entity);
    return player && player->GetPlayerIndex() < AIUpdateSystem::kNormalPlayerCount;
}

} // namespace

void AIUpdateSystem::RegisterEntity(Entity* entity)
{
    EntityStaggerUpdater* updater = UpdaterFor(*entity);
    // Entities of no AI-driven kind are passed over, so the galaxy can report every entity here.
    if (!updater)
        return;
    updater->Add(entity);
    if (updater == &allPlayerUpdater && IsNormalPlayer(*entity))
        normalPlayerUpdater.Add(entity);
}

void AIUpdateSystem::UnregisterEntity(Entity* entity)
{
    EntityStaggerUpdater* updater = UpdaterFor(*entity);
    if (!updater)
        return;
    updater->Remove(entity);
    // The index is not tested again, so this also runs for players that were never in the normal
    // list.
    if (updater == &allPlayerUpdater)
        normalPlayerUpdater.Remove(entity);
}

// This order is the order in which the kinds act within a frame, modules first and players last.
// Changing it changes what later kinds see, and so the simulation's result.
template <class Visit>
void AIUpdateSystem::ForEachUpdater(Visit visit)
{
    for (EntityStaggerUpdater* updater :
         {&moduleUpdater, &starBaseUpdater, &capitalShipUpdater, &frigateUpdater, &spaceMineUpdater, &squadUpdater,
          &fighterUpdater, &planetUpdater, &normalPlayerUpdater, &allPlayerUpdater})
        visit(*updater);
}

void AIUpdateSystem::Update()
{
    ForEachUpdater([](EntityStaggerUpdater& updater) {
        // Planets and normal players have no fast step and the all-players updater has no slow
        // one. The tests keep a step with a period of 0 from running.
        if (updater.fastCallback)
            updater.FastUpdate();
        if (updater.slowCallback)
            updater.SlowUpdate();
    });
}

void AIUpdateSystem::ResolveLoadedCursors()
{
    for (EntityStaggerUpdater* updater :
         {&moduleUpdater, &starBaseUpdater, &spaceMineUpdater, &capitalShipUpdater, &frigateUpdater, &planetUpdater,
          &squadUpdater, &fighterUpdater, &normalPlayerUpdater, &allPlayerUpdater})
        updater->RestoreCursors();
}

void AIUpdateSystem::RunPass(GalaxySystemHost& /*galaxy*/, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    Update();
}

void AIUpdateSystem::Reserve(int32_t entities)
{
    // Each updater gets room for the full count, since the split between kinds is not known here.
    for (EntityStaggerUpdater* updater :
         {&moduleUpdater, &starBaseUpdater, &spaceMineUpdater, &capitalShipUpdater, &frigateUpdater, &planetUpdater,
          &squadUpdater, &fighterUpdater, &normalPlayerUpdater, &allPlayerUpdater})
        updater->Reserve(entities);
}

void AIUpdateSystem::OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& entity)
{
    RegisterEntity(&entity);
}

void AIUpdateSystem::OnEntityRemoved(GalaxySystemHost& /*galaxy*/, Entity& entity, bool fullRemoval)
{
    // An entity that is not fully removed keeps its place in the rotation; the unit and planet
    // callbacks skip it once it is dead.
    if (fullRemoval)
        UnregisterEntity(&entity);
}

int32_t AIUpdateSystem::ChecksumPart() const
{
    // The sum comes from the archived field list, so an updater missing there would be missing
    // from the checksum too.
    return ComputeCheckSum();
}

int32_t AIUpdateSystem::ComputeChecksum() const
{
    return ComputeCheckSum();
}

} // namespace Tarv
