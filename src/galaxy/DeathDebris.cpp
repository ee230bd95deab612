/*
 * Gathers the mesh names and piece counts for a dying entity and hands them to the debris system
 * in one call. The counts and the entity's own meshes come from its damage definition, the random
 * names from its owner's race. An entity without a damage facet leaves nothing.
 */
#include "galaxy/DeathDebris.h"

#include "entity/model/Entity.h"
#include "facets/OwnedByPlayer.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IDamageDefinition.h"
#include "galaxy/DebrisSystem.h"
#include "player/IPlayerDef.h"
#include "player/PlayerFacet.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Tarv {

namespace {

constexpr size_t kMostDebrisNames = PlayerDebrisData::kMaxMeshNames;

// The views of a list of names, for as long as the list lives.
template <class Names>
DebrisSystem::DebrisNames ViewsOf(const Names& names, std::array<std::u16string_view, kMostDebrisNames>& views)
{
    size_t count = 0;
    for (const auto& name : names) {
        // Names beyond the array's size are dropped rather than written past its end.
        if (count == views.size())
            break;
        views[count++] = name.View();
    }
    // The result points into the caller's array, so that array must outlive its use.
    return {views.data(), count};
}

} // namespace

void SpawnDeathDebrisOf(DebrisSystem& debris, Entity& dying)
{
    const IDamage* damage = dying.GetIDamage();
    if (!damage)
        return;
    const IDamageDefinition& definition = damage->Definition();
    std::array<std::u16string_view, kMostDebrisNames> small{};
    std::array<std::u16string_view, kMostDebrisNames> large{};
    std::array<std::u16string_view, kMostDebrisNames> own{};
    // These stay empty without an owner or a race, while the entity's own meshes are still
    // spawned.
    DebrisSystem::DebrisNames smallNames;
    DebrisSystem::DebrisNames largeNames;
    const PlayerFacet* player = GetPlayerFacet(GetEntityPlayer(dying));
    if (const IPlayerDef* race = player ? player->Race() : nullptr) {
        smallNames = ViewsOf(race->debrisData.smallMeshNames, small);
        largeNames = ViewsOf(race->debrisData.largeMeshNames, large);
    }
    debris.SpawnDebris(dying, smallNames, definition.numRandomDebrisSmall, largeNames,
                       definition.numRandomDebrisLarge, ViewsOf(definition.specificDebrisMeshNames, own));
}

} // namespace Tarv
