/*
 * Sorts an entity into a pip cloud by a chain of refusals followed by facet checks: null, dying
 * and ownerless entities drop out first, then ships go one way and everything else another. The
 * owner index is worked out once, as the local player sees it, and friendliness is judged from
 * that same index. One file-wide callback pointer, null until installed, is read as ships are
 * sorted, so an installed answerer must outlive its use here.
 */
#include "facets/display/PipCloudKind.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IHyperspace.h"
#include "facets/units/FrigateRoles.h"

#include <utility>

namespace Tarv {

namespace {

PipCloudKindCallback* g_kindCallback = nullptr;

bool IsShip(const Entity& entity)
{
    return entity.GetICapitalShip() || entity.GetIFrigate() || entity.GetISquad();
}

PipCloudType ShipKind(const Entity& ship, int32_t ownerIndex, bool outsideHyperspaceOnly)
{
    if (IsFrigateOfRoleType(&ship, FrigateRoleType::Cargo) ||
        IsFrigateOfRoleType(&ship, FrigateRoleType::ModuleConstructor))
        return PipCloudType::Invalid;
    if (outsideHyperspaceOnly && !IsOutOfHyperspace(ship))
        return PipCloudType::Invalid;
    // Asked before friendliness, so a ship the callback claims joins Modules whoever owns it,
    // enemies included.
    if (g_kindCallback && ((ship.GetISquad() && g_kindCallback->IsSquadOfModuleOrStarBase(ship)) ||
                           g_kindCallback->IsActiveModuleConstructor(ship)))
        return PipCloudType::Modules;
    return IsLocalPlayerFriendlyTo(ship, ownerIndex) ? PipCloudType::FriendlyShips : PipCloudType::EnemyShips;
}

PipCloudType OtherKind(const Entity& entity)
{
    // The first match wins, so an entity with both a module and an orbit body facet counts as a
    // module.
    if (entity.GetIPlanetModule())
        return PipCloudType::Modules;
    if (entity.GetIOrbitBody())
        return PipCloudType::Planets;
    if (entity.GetIStarBase() || entity.GetISpaceMine())
        return PipCloudType::Modules;
    return PipCloudType::Invalid;
}

} // namespace

PipCloudKindCallback* SetPipCloudKindCallback(PipCloudKindCallback* callback)
{
    // Handing back the previous pointer lets a caller put it back later.
    return std::exchange(g_kindCallback, callback);
}

PipCloudType GetPipCloudKind(const Entity* entity, bool outsideHyperspaceOnly)
{
    if (!entity)
        return PipCloudType::Invalid;
    const IDamage* damage = entity->GetIDamage();
    if (damage && damage->IsDying())
        return PipCloudType::Invalid;
    const int32_t ownerIndex = GetPresentedOwnerIndex(*entity);
    if (ownerIndex == -1)
        return PipCloudType::Invalid;
    return IsShip(*entity) ? ShipKind(*entity, ownerIndex, outsideHyperspaceOnly) : OtherKind(*entity);
}

int32_t GetPresentedOwnerIndex(const Entity& entity)
{
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    if (!owned)
        return -1;
    return owned->GetPlayerIndexForViewer(entity.galaxy ? entity.galaxy->GetLocalPlayerIndex() : -1);
}

bool IsLocalPlayerFriendlyTo(const Entity& entity, int32_t playerIndex)
{
    const int32_t local = entity.galaxy ? entity.galaxy->GetLocalPlayerIndex() : -1;
    // Without a galaxy local is -1, so this return also guards the galaxy dereference below.
    if (local == -1)
        return false;
    if (playerIndex == local)
        return true;
    const Entity* player = entity.galaxy->GetPlayerEntity(local);
    const IPlayer* facet = player ? player->GetIPlayer() : nullptr;
    return facet && facet->IsFriendlyToPlayerIndex(playerIndex);
}

} // namespace Tarv
