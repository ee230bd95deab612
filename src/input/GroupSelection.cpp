/*
 * Ranks entities by selection class and gathers those of the highest class offered into one list.
 * AddFiltered compares a newcomer with the list's first entry only, which suffices while the list
 * is filled through it, since all its entries then share one class. The ownership and ship-role
 * helpers here feed that ranking and also serve the hot-key groups and the capability tests.
 */
#include "input/GroupSelection.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/TradeCombatQueries.h"
#include "facets/combat/IAttacker.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/units/IModuleConstructor.h"

#include <algorithm>

namespace Tarv {

namespace {

bool IsModuleOfSlot(const Entity& entity, PlanetUpgradeSlotType slot)
{
    const IPlanetModule* module = entity.GetIPlanetModule();
    const IPlanetModuleDefinition* definition = module ? module->GetModuleDefinition() : nullptr;
    return definition && definition->planetUpgradeSlotType == slot;
}

} // namespace

const IPlayer* GetLocalPlayerOf(const Entity& entity)
{
    constexpr int32_t kMaxNormalPlayerIndex = 9;
    if (!entity.galaxy)
        return nullptr;
    const int32_t local = entity.galaxy->GetLocalPlayerIndex();
    if (local < 0 || local > kMaxNormalPlayerIndex)
        return nullptr;
    const Entity* player = entity.galaxy->GetPlayerEntity(local);
    return player ? player->GetIPlayer() : nullptr;
}

// Compares indices only, so unlike GetLocalPlayerOf it needs no player entity. The test for -1
// keeps unowned entities from counting as the local player's when there is no local player.
bool IsOwnedByLocalPlayer(const Entity& entity)
{
    const int32_t local = entity.galaxy ? entity.galaxy->GetLocalPlayerIndex() : -1;
    return local != -1 && GetEntityPlayerIndex(&entity) == local;
}

bool IsModuleConstructorShip(const Entity& entity)
{
    const IModuleConstructor* constructor = entity.GetIModuleConstructor();
    return constructor && constructor->IsModuleConstructor();
}

bool IsColonyFrigate(const Entity& entity)
{
    return HasFrigateRole(entity, FrigateRoleType::Colony);
}

bool IsStarBaseConstructorFrigate(const Entity& entity)
{
    return HasFrigateRole(entity, FrigateRoleType::StarBaseConstructor);
}

bool IsCombatShip(const Entity& entity)
{
    if (entity.GetICapitalShip())
        return true;
    if (!entity.GetIFrigate())
        return entity.GetISquad() != nullptr;
    return !IsCargoShip(entity) && !IsColonyFrigate(entity) && !IsModuleConstructorShip(entity) &&
           !IsStarBaseConstructorFrigate(entity);
}

// The order of the tests is part of the rule. Orbit bodies are ranked before ownership is asked,
// so a planet is 3 whoever owns it; foreign owners are settled next, so that the types below rank
// only what is left, which is why another player's warship is 2 and not 11.
int32_t GroupSelection::GetSelectionClass(const Entity& entity)
{
    if (entity.GetIOrbitBody())
        return 3;
    const IPlayer* local = GetLocalPlayerOf(entity);
    if (!local)
        return -1;
    const int32_t owner = GetEntityPlayerIndex(&entity);
    const bool friendly = local->IsFriendlyToPlayerIndex(owner);
    if (owner != local->GetPlayerIndex() && friendly)
        return 1;
    if (owner != -1 && !friendly)
        return 2;
    if (entity.GetISquad())
        return 10;
    if (IsCombatShip(entity))
        return 11;
    if (IsModuleOfSlot(entity, PlanetUpgradeSlotType::Civilian))
        return 5;
    if (IsModuleOfSlot(entity, PlanetUpgradeSlotType::Tactical))
        return 8;
    if (entity.GetIStarBase())
        return 9;
    if (IsModuleConstructorShip(entity))
        return 4;
    if (IsStarBaseConstructorFrigate(entity))
        return 7;
    if (IsColonyFrigate(entity))
        return 6;
    return 0;
}

int32_t GroupSelection::GetLowestClass(const EntityList& list)
{
    int32_t lowest = -1;
    // A class of -1 is a valid result, so the flag, not the value, tells whether anything was seen
    // yet. Starting from -1 without it, classes 11 and 3 would give -1 instead of 3.
    bool any = false;
    for (const Entity* entity : list) {
        if (!entity)
            continue;
        const int32_t c = GetSelectionClass(*entity);
        lowest = any ? std::min(lowest, c) : c;
        any = true;
    }
    return lowest;
}

int32_t GroupSelection::GetFirstClass() const
{
    const Entity* first = GetFirst();
    return first ? GetSelectionClass(*first) : -1;
}

// Offered classes 3, 11, 5 and 11 without a limit, the list holds the planet, is replaced by the
// first 11, ignores the 5 and ends with both 11s. A limit of 11 would keep the 5 alone.
void GroupSelection::AddFiltered(Entity* entity, int32_t limit)
{
    if (!entity || entities.Contains(entity))
        return;
    const int32_t c = GetSelectionClass(*entity);
    const int32_t first = GetFirstClass();
    if (limit >= 1 && c >= limit)
        return;
    if (first < c) {
        entities.Clear();
        entities.PushBack(entity);
    } else if (first == c) {
        entities.PushBack(entity);
    }
}

} // namespace Tarv
