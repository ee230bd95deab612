/*
 * Keeps one player's lists of galaxy entities in step with ownership changes and removals. A
 * notification is checked against the player's index, then passes through RemoveOwned and
 * AddOwned, which test the entity's facets and file it under each kind it fits. Modules and trade
 * ports also maintain lists of the orbit bodies they stand at, and they make the economy or the
 * trade network rebuild once those lists are up to date. Sight queries read the detected lists,
 * which are separate from ownership. The ship name pools are filled from the string table and then
 * walked by saved cursors, and one field list describes the saved state.
 */
#include "player/PlayerEntities.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/OwnedByPlayer.h"
#include "facets/TradeCombatQueries.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IChild.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/trade/ITradePort.h"
#include "facets/units/IFrigate.h"
#include "entity/model/EntityDef.h"
#include "files/StringSystem.h"
#include "foundation/Core.h"
#include "foundation/CheckSum.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarv {

namespace {

bool IsResourceExtractor(PlanetModuleRoleType type)
{
    return type == PlanetModuleRoleType::METALEXTRACTOR || type == PlanetModuleRoleType::CRYSTALEXTRACTOR;
}

// Planets and stars are the orbit bodies.
bool IsOrbitBody(const Entity& entity)
{
    return entity.GetIOrbitBody() || entity.GetIPlanet() || entity.GetIStar();
}

// Tries the nearest kind of parent first: the orbit body, then the planet, then the star. The
// result is null for an entity without the child facet and for a child that has none of the three,
// so callers must expect null.
Entity* OrbitBodyOf(const Entity& entity)
{
    const IChild* child = entity.GetIChild();
    if (!child)
        return nullptr;
    if (Entity* body = child->GetOrbitBody())
        return body;
    Entity* planet = child->GetPlanet();
    return planet ? planet : child->GetStar();
}

// Whether another module of the list stands at the orbit body.
bool AnyAtOrbitBody(const EntityList& modules, const Entity* orbitBody)
{
    // Null entries are skipped, since a list may hold them after a load. A null orbit body matches
    // modules that stand at none.
    return std::any_of(modules.begin(), modules.end(),
                       [orbitBody](const Entity* module) { return module && OrbitBodyOf(*module) == orbitBody; });
}

// Fills a pool with the string-table positions whose identifier holds the
// prefix, in table order; an empty prefix names nothing.
void FillNamePool(PlayerEntities::NamePool& pool, std::u16string_view prefix)
{
    pool.Clear();
    const StringSystem& strings = GetStringSystem();
    // The scan ends as soon as the pool is full, so with more than 512 matches only the first 512
    // in table order can be drawn.
    for (int32_t i = 0; i < strings.Count() && !pool.IsFull() && !prefix.empty(); ++i) {
        // The prefix is accepted anywhere in the identifier, not just at its start.
        if (strings.GetStringInfo(i)->id.View().find(prefix) != std::u16string_view::npos)
            pool.PushBack(i);
    }
}

// Turns one random draw into a starting position. With 200 names a draw of 0.5 gives 100; a draw
// of 1.0 would give 200 and is capped at 199. An empty pool gives -1, which TakeName never uses
// because it returns before reading the cursor.
int32_t DrawCursor(int32_t poolSize)
{
    // The draw is taken even for an empty pool, so the number of values consumed from the shared
    // stream does not depend on the pool's size.
    const float draw = GetCore().SynchronisedRandom().NextFloat();
    return std::min(static_cast<int32_t>(std::floor(draw * static_cast<float>(poolSize))), poolSize - 1);
}

// Wraps the cursor into the pool for reading but stores it unwrapped, so names repeat in the same
// order once the pool is used up. With 5 names a cursor of 7 reads entry 2 and becomes 8; a cursor
// of -1 reads entry 4 and becomes 0. At the largest int with 10 names, entry 7 is read and the
// cursor restarts at 8.
int32_t TakeName(const PlayerEntities::NamePool& pool, int32_t& cursor)
{
    if (pool.Count() == 0)
        return -1;
    // The cursor is saved state: a negative one still names an entry.
    const int32_t position = ((cursor % pool.Count()) + pool.Count()) % pool.Count();
    // The next entry either way, without running past the int.
    cursor = cursor == std::numeric_limits<int32_t>::max() ? position + 1 : cursor + 1;
    return pool[position];
}

} // namespace

// --- Owned entities ----------------------------------------------------------

void PlayerEntities::OnEntityOwnerChanged(Entity& entity, int32_t oldPlayerIndex)
{
    // Until the player has an index, -1 would compare equal to an old owner of -1 and file
    // entities that belong to nobody.
    if (player_.index == -1)
        return;
    // Removal comes before adding, so a notification whose old and new owner are both this player
    // refiles the entity instead of listing it twice.
    if (oldPlayerIndex == player_.index)
        RemoveOwned(entity);
    if (GetEntityPlayerIndex(&entity) == player_.index)
        AddOwned(entity);
}

// What the player merely knows of is dropped whoever owns the entity; the owned lists are touched
// only when this player is the current owner. The entity's facets and owner must still be readable
// when this is called, because they decide which lists are searched.
void PlayerEntities::OnEntityRemoved(Entity& entity)
{
    if (IsOrbitBody(entity))
        detectedOrbitBodies.EraseValue(&entity);
    if (entity.GetIHyperspace())
        detectedShips.EraseValue(&entity);
    if (entity.GetIPlanetConnection())
        travelledWormHoleConnections.EraseValue(&entity);
    // The home planet is a plain pointer, so it has to be cleared here or it would outlive the
    // planet it names.
    if (homePlanet == &entity)
        homePlanet = nullptr;
    if (player_.index != -1 && GetEntityPlayerIndex(&entity) == player_.index)
        RemoveOwned(entity);
}

// The tests are independent rather than exclusive, because one entity can carry several facets: a
// star base that is also a trade port has to leave both lists. A kind added to AddOwned needs its
// counterpart here.
void PlayerEntities::RemoveOwned(Entity& entity)
{
    Entity* e = &entity;
    if (entity.GetICapitalShip())
        ownedCapitalShips.EraseValue(e);
    if (entity.GetIFrigate())
        ownedFrigates.EraseValue(e);
    // Unlike AddOwned, this does not ask whether the port is in the trade network, so an entry
    // goes even if the port's membership has ended by the time it changes hands.
    if (entity.GetITradePort())
        RemoveTradePort(entity);
    if (entity.GetIPlanetModule())
        RemoveModule(entity);
    if (entity.GetIPlanet())
        ownedPlanets.EraseValue(e);
    if (entity.GetIFleet())
        ownedFleets.EraseValue(e);
    if (entity.GetIStarBase())
        ownedStarBases.EraseValue(e);
}

void PlayerEntities::AddOwned(Entity& entity)
{
    Entity* e = &entity;
    if (entity.GetICapitalShip())
        ownedCapitalShips.PushBack(e);
    if (entity.GetIFrigate())
        ownedFrigates.PushBack(e);
    // A port outside the trade network is left out for now; OnTradePortMembershipChanged files it
    // when it joins.
    if (const ITradePort* port = entity.GetITradePort(); port && port->IsInTradeNetwork())
        AddTradePort(entity);
    if (entity.GetIPlanetModule())
        AddModule(entity);
    if (entity.GetIPlanet()) {
        ownedPlanets.PushBack(e);
        // This is a high-water mark that RemoveOwned leaves alone. A player who holds 3 planets,
        // loses one and takes another still has a maximum of 3.
        maxOwnedPlanetsCount = std::max(maxOwnedPlanetsCount, ownedPlanets.Count());
    }
    if (entity.GetIFleet())
        ownedFleets.PushBack(e);
    if (entity.GetIStarBase())
        ownedStarBases.PushBack(e);
}

void PlayerEntities::RemoveModule(Entity& module)
{
    // The module leaves its lists before AnyAtOrbitBody looks through them; otherwise it would
    // find itself and its orbit body would stay listed. With two extractors at a planet, losing
    // one keeps the planet and losing the second drops it.
    ownedPlanetModules.EraseValue(&module);
    const PlanetModuleRoleType type = module.GetIPlanetModule()->GetPlanetModuleType();
    Entity* orbitBody = OrbitBodyOf(module);
    if (IsResourceExtractor(type)) {
        ownedResourceExtractors.EraseValue(&module);
        if (!AnyAtOrbitBody(ownedResourceExtractors, orbitBody))
            ownedResourceExtractorPlanets.EraseValue(orbitBody);
        // The links are rebuilt after both the extractor list and its planet list have changed, so
        // that the economy does not work from half-updated lists. Other module types skip this
        // step.
        player_.economy.RebuildRefineryLinks();
    } else if (type == PlanetModuleRoleType::REFINERY) {
        ownedRefineries.EraseValue(&module);
        if (!AnyAtOrbitBody(ownedRefineries, orbitBody))
            ownedRefineryPlanets.EraseValue(orbitBody);
        player_.economy.RebuildRefineryLinks();
    }
}

void PlayerEntities::DropEntitiesOwnedElsewhere()
{
    // A list naming another player's entity would keep it past its removal,
    // which only its owner hears of.
    const Entity* self = &player_.Self();
    // Ownership is compared by player entity, not by index.
    const auto ownedHere = [self](const Entity& entity) { return GetEntityPlayer(entity) == self; };
    for (EntityList* list : {&ownedPlanets, &ownedFrigates, &ownedCapitalShips, &ownedPlanetModules,
                             &ownedResourceExtractors, &ownedTradePorts, &ownedRefineries, &ownedStarBases})
        KeepEntitiesOnce(*list, ownedHere);
}

void PlayerEntities::AddModule(Entity& module)
{
    ownedPlanetModules.PushBack(&module);
    const PlanetModuleRoleType type = module.GetIPlanetModule()->GetPlanetModuleType();
    Entity* orbitBody = OrbitBodyOf(module);
    if (IsResourceExtractor(type)) {
        ownedResourceExtractors.PushBack(&module);
        // Several extractors can share a planet, so the body is added only once; a module without
        // an orbit body is still listed itself.
        if (orbitBody)
            ownedResourceExtractorPlanets.PushBackUnique(orbitBody);
        player_.economy.RebuildRefineryLinks();
    } else if (type == PlanetModuleRoleType::REFINERY) {
        ownedRefineries.PushBack(&module);
        if (orbitBody)
            ownedRefineryPlanets.PushBackUnique(orbitBody);
        player_.economy.RebuildRefineryLinks();
    }
}

// Ports of other players, and any port while this player has no index, are ignored. The Contains
// test spares a rebuild of the network when a port that was never listed reports that it is
// outside.
void PlayerEntities::OnTradePortMembershipChanged(Entity& port)
{
    const ITradePort* facet = port.GetITradePort();
    if (!facet || player_.index == -1 || GetEntityPlayerIndex(&port) != player_.index)
        return;
    if (facet->IsInTradeNetwork())
        AddTradePort(port);
    else if (ownedTradePorts.Contains(&port))
        RemoveTradePort(port);
}

void PlayerEntities::RemoveTradePort(Entity& port)
{
    ownedTradePorts.EraseValue(&port);
    Entity* orbitBody = OrbitBodyOf(port);
    if (!AnyAtOrbitBody(ownedTradePorts, orbitBody))
        ownedTradePortOrbitBodies.EraseValue(orbitBody);
    player_.tradeNetwork.Rebuild();
}

void PlayerEntities::AddTradePort(Entity& port)
{
    // A port can arrive both through a change of owner and through a change of membership, so the
    // unique insert keeps it to a single entry.
    ownedTradePorts.PushBackUnique(&port);
    if (Entity* orbitBody = OrbitBodyOf(port))
        ownedTradePortOrbitBodies.PushBackUnique(orbitBody);
    player_.tradeNetwork.Rebuild();
}

void PlayerEntities::SetHomePlanet(Entity* planet)
{
    // The home-planet message names the planet, and each owned planet
    // learns its jumps from home on the lane network, once planets carry
    // their names and the path finder is part of the galaxy.
    homePlanet = planet;
}

// --- Queries -----------------------------------------------------------------

bool PlayerEntities::CanSeeEntity(const Entity& entity) const
{
    // The null orbit body makes CanSeeEntityAt look up the body itself.
    return CanSeeEntityAt(entity, nullptr);
}

// Planets and stars are judged by the detected list alone, so owning a planet does not by itself
// make it visible here. For everything else the orbit body decides first, and ownership counts
// only for ships that are at no body.
bool PlayerEntities::CanSeeEntityAt(const Entity& entity, const Entity* orbitBody) const
{
    Entity* self = const_cast<Entity*>(&entity);
    if (IsOrbitBody(entity))
        return detectedOrbitBodies.Contains(self);
    // Whatever is at an orbit body is seen with the body; a ship elsewhere
    // (in hyperspace) when owned or detected. Without a given orbit body
    // the walk looks for one, then for a planet or star.
    if (const Entity* body = orbitBody ? orbitBody : OrbitBodyOf(entity))
        return detectedOrbitBodies.Contains(const_cast<Entity*>(body));
    // Away from any orbit body only these kinds can be seen. Cargo ships and entities that are not
    // ships give false there, even when the player owns them.
    const bool isShip = entity.GetICapitalShip() || entity.GetISquad() || entity.GetIStarBase() ||
                        (entity.GetIFrigate() && !IsCargoShip(entity));
    return isShip && (GetEntityPlayerIndex(&entity) == player_.index || detectedShips.Contains(self));
}

bool PlayerEntities::HasTravelledWormholeConnection(const Entity& connection) const
{
    // The facet test comes first, so an entity that is no planet connection gives false without a
    // search. The cast only matches the list's pointer type; nothing is modified.
    return connection.GetIPlanetConnection() && travelledWormHoleConnections.Contains(const_cast<Entity*>(&connection));
}

// Matches are appended and the result is not cleared, so a caller can collect several roles into
// one list. A frigate with two of those roles then appears once for each call.
void PlayerEntities::GetFrigatesWithRole(FrigateRoleType role, EntityList& result) const
{
    for (Entity* frigate : ownedFrigates) {
        const IFrigate* facet = frigate ? frigate->GetIFrigate() : nullptr;
        if (!facet)
            continue;
        const std::span<const FrigateRoleType> roles = facet->GetRoleTypes();
        if (std::find(roles.begin(), roles.end(), role) != roles.end())
            result.PushBack(frigate);
    }
}

int32_t PlayerEntities::CountPlanetModulesOfType(PlanetModuleRoleType type, bool operationalOnly) const
{
    // Null entries and dead modules are passed over, so the count can be lower than the length of
    // the list.
    return static_cast<int32_t>(std::count_if(ownedPlanetModules.begin(), ownedPlanetModules.end(), [&](Entity* e) {
        const IPlanetModule* module = e ? e->GetIPlanetModule() : nullptr;
        return module && IsEntityAlive(*e) && module->GetPlanetModuleType() == type &&
               (!operationalOnly || module->IsOperational());
    }));
}

int32_t PlayerEntities::CountFinishedModulesOfCategory(PlanetUpgradeSlotType category) const
{
    return static_cast<int32_t>(std::count_if(ownedPlanetModules.begin(), ownedPlanetModules.end(), [&](Entity* e) {
        const IPlanetModule* module = e ? e->GetIPlanetModule() : nullptr;
        // The slot kind belongs to the definition, while the finished state belongs to the module
        // itself, so both facets are needed.
        const IPlanetModuleDefinition* definition = e ? e->definition->GetIPlanetModuleDefinition() : nullptr;
        return module && definition && IsEntityAlive(*e) && module->IsOperational() &&
               definition->planetUpgradeSlotType == category;
    }));
}

int32_t PlayerEntities::CountPlanetsWithTradePorts() const
{
    // Walks the owned modules for each planet and stops at the first port found there, so a planet
    // with three ports counts once. It relies on the module's type, not on ownedTradePorts, which
    // lists only ports in the trade network.
    return static_cast<int32_t>(std::count_if(ownedPlanets.begin(), ownedPlanets.end(), [this](Entity* planet) {
        return std::any_of(ownedPlanetModules.begin(), ownedPlanetModules.end(), [planet](Entity* e) {
            const IPlanetModule* module = e ? e->GetIPlanetModule() : nullptr;
            const IChild* child = e ? e->GetIChild() : nullptr;
            return module && module->GetPlanetModuleType() == PlanetModuleRoleType::TRADEPORT && child &&
                   child->GetPlanet() == planet;
        });
    }));
}

// --- Name pools ----------------------------------------------------------------

void PlayerEntities::InitShipNamePools()
{
    // Without a race both prefixes are empty, which leaves both pools empty and makes the Take
    // methods return -1.
    const IPlayerDef* race = player_.Race();
    FillNamePool(capitalShipNamePool, race ? race->randomCapitalShipNamePrefix.View() : std::u16string_view());
    FillNamePool(starBaseNamePool, race ? race->randomStarBaseNamePrefix.View() : std::u16string_view());
    // The pools must be filled first, as their sizes bound the cursors. Both draws come from the
    // synchronised stream, so their number and order must be the same on every machine in a game.
    capitalShipNameIndex = DrawCursor(capitalShipNamePool.Count());
    starBaseNameIndex = DrawCursor(starBaseNamePool.Count());
}

int32_t PlayerEntities::TakeCapitalShipNameIndex()
{
    return TakeName(capitalShipNamePool, capitalShipNameIndex);
}

int32_t PlayerEntities::TakeStarBaseNameIndex()
{
    return TakeName(starBaseNamePool, starBaseNameIndex);
}

// --- Saved state ---------------------------------------------------------------

template <class Visit>
void PlayerEntities::ForEachList(Visit visit)
{
    // These labels are part of the saved form. Both ArchiveFields and DropEntriesNamingNothing go
    // through this list, so an entity list left out of it is neither saved nor purged of null
    // entries.
    visit(u"ownedFleets", ownedFleets);
    visit(u"ownedPlanets", ownedPlanets);
    visit(u"ownedResourceExtractorPlanets", ownedResourceExtractorPlanets);
    visit(u"ownedTradePortOrbitBodies", ownedTradePortOrbitBodies);
    visit(u"ownedRefineryPlanets", ownedRefineryPlanets);
    visit(u"ownedFrigates", ownedFrigates);
    visit(u"ownedCapitalShips", ownedCapitalShips);
    visit(u"ownedPlanetModules", ownedPlanetModules);
    visit(u"ownedResourceExtractors", ownedResourceExtractors);
    visit(u"ownedTradePorts", ownedTradePorts);
    visit(u"ownedRefineries", ownedRefineries);
    visit(u"ownedStarBases", ownedStarBases);
    visit(u"travelledWormHoleConnections", travelledWormHoleConnections);
    visit(u"detectedOrbitBodies", detectedOrbitBodies);
    visit(u"detectedShips", detectedShips);
    visit(u"phaseGateEndPoints", phaseGateEndPoints);
}

template <class Fields>
void PlayerEntities::ArchiveFields(Fields& fields)
{
    ArchiveEntityReference(fields, u"homePlanet", homePlanet);
    ForEachList([&fields](std::u16string_view label, EntityList& list) {
        // Reading starts from an empty list so that loaded entries do not join old ones; writing
        // and summing must leave the contents alone.
        if constexpr (Fields::kReading)
            list.Clear();
        ArchiveEntityReferences(fields, label, list);
    });
    fields(u"capitalShipRandomNameIndexCount", u"capitalShipRandomNameIndex", capitalShipNamePool);
    // The cursor is stored beside its pool so that a loaded game goes on with the next name
    // instead of starting the sequence again.
    fields(u"capitalShipNameIndex", capitalShipNameIndex);
    // Spelt so: the star-base pool's entries carry its count's label.
    fields(u"starBaseRandomNameIndexCount", u"starBaseRandomNameIndexCount", starBaseNamePool);
    fields(u"starBaseNameIndex", starBaseNameIndex);
    fields(u"maxOwnedPlanetsCount", maxOwnedPlanetsCount);
    fields(u"hasTravelledStarLane", hasTravelledStarLane);
}

void PlayerEntities::DropEntriesNamingNothing()
{
    // Several ids may have failed to resolve, so every null entry is erased, not just the first.
    ForEachList([](std::u16string_view, EntityList& list) { list.EraseEvery(nullptr); });
}

// Read, Write and ComputeCheckSum all come from ArchiveFields, so a change to that one list alters
// all three together.
TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlayerEntities)

} // namespace Tarv
