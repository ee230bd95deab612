/*
 * Leads from an entity or a player entity to the facet that answers for it, with a neutral answer
 * when a step on the way is missing: null, -1, false or 0. The owner functions find the owning
 * player through GetEntityPlayer, so an entity outside a galaxy counts as unowned here. Float
 * research totals are read from IPlayer itself, the bool switches through PlayerQueries.
 */
#include "facets/PlayerQueries.h"

#include "entity/model/Entity.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerCombat.h"

namespace Tarv {

PlayerQueries* GetPlayerQueries(Entity* player)
{
    IPlayer* facet = player ? player->GetIPlayer() : nullptr;
    return facet ? facet->GetQueries() : nullptr;
}

const PlayerQueries* GetPlayerQueries(const Entity* player)
{
    const IPlayer* facet = player ? player->GetIPlayer() : nullptr;
    return facet ? facet->GetQueries() : nullptr;
}

int32_t GetPlayerIndexOf(const Entity* player)
{
    const PlayerQueries* queries = GetPlayerQueries(player);
    return queries ? queries->GetPlayerIndex() : -1;
}

PlayerQueries* GetOwnerQueries(const Entity& entity)
{
    return GetPlayerQueries(GetEntityPlayer(entity));
}

bool OwnerHasResearch(const Entity& entity, ResearchBoolModifier modifier)
{
    const PlayerQueries* owner = GetOwnerQueries(entity);
    return owner && owner->GetResearchBoolModifier(modifier);
}

PlayerCombat* GetPlayerCombat(Entity* player)
{
    IPlayer* facet = player ? player->GetIPlayer() : nullptr;
    return facet ? facet->GetCombat() : nullptr;
}

PlayerCombat* GetOwnerCombat(const Entity& entity)
{
    return GetPlayerCombat(GetEntityPlayer(entity));
}

float OwnerResearchFloat(const Entity& entity, ResearchFloatModifier modifier)
{
    const Entity* player = GetEntityPlayer(entity);
    return player ? PlayerResearchFloat(*player, modifier) : 0.0f;
}

float PlayerResearchFloat(const Entity& player, ResearchFloatModifier modifier)
{
    const IPlayer* research = player.GetIPlayer();
    return research ? research->GetResearchFloatModifier(modifier) : 0.0f;
}

float OwnerWeaponResearch(const Entity& entity, ResearchFloatModifier modifier, WeaponClassType weaponClass)
{
    const Entity* player = GetEntityPlayer(entity);
    const IPlayer* research = player ? player->GetIPlayer() : nullptr;
    // Both parts are raw modifiers, added before any conversion to a factor: 0.1 in general and
    // 0.2 for the class give 0.3, which ModifierToMultiplier turns into 1.3, not into 1.1 times
    // 1.2.
    return research ? research->GetResearchFloatModifier(modifier) +
                          research->GetWeaponClassResearchModifier(modifier, weaponClass)
                    : 0.0f;
}

} // namespace Tarv
