/*
 * Stores an entity's owner index and leads from an entity to its owning player. An index set in
 * play is announced to the galaxy and then to the entity class's hooks, while a restored one
 * reports only that player facts changed. The look-ups build on each other: entity to index, index
 * to player entity through the galaxy, and player entity to the research that adjusts a price.
 */
#include "facets/OwnedByPlayer.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/ModifierRule.h"
#include "facets/ResearchEnums.h"

namespace Tarv {

void OwnedByPlayer::SetPlayerIndex(int32_t playerIndex, bool flag)
{
    // Kept before the overwrite: the galaxy and the hook are handed the former owner, while
    // GetPlayerIndex already answers the new one.
    const int32_t oldIndex = playerIndex_;
    playerIndex_ = playerIndex;
    if (!owner_.galaxy)
        return;
    owner_.galaxy->OnPlayerFactsChanged();
    owner_.galaxy->OnEntityOwnerChanged(&owner_, oldIndex);
    OnPlayerIndexChanged(oldIndex, flag);
    AfterPlayerIndexChanged();
    ApplyPlayerColor();
}

void OwnedByPlayer::RestorePlayerIndex(int32_t playerIndex)
{
    playerIndex_ = playerIndex;
    OnPlayerIndexRead();
}

void OwnedByPlayer::OnPlayerIndexRead()
{
    if (owner_.galaxy)
        owner_.galaxy->OnPlayerFactsChanged();
}

int32_t GetEntityPlayerIndex(const Entity* entity)
{
    const IPlayerOwned* owned = entity ? entity->GetIPlayerOwned() : nullptr;
    return owned ? owned->GetPlayerIndex() : -1;
}

Entity* GetEntityPlayer(const Entity* entity)
{
    const int32_t index = GetEntityPlayerIndex(entity);
    return index == -1 ? nullptr : PlayerEntityOfIndex(*entity, index);
}

Entity* PlayerEntityOfIndex(const Entity& entity, int32_t playerIndex)
{
    if (playerIndex == -1 || !entity.galaxy)
        return nullptr;
    return entity.galaxy->GetPlayerEntity(playerIndex);
}

bool IsOwnedByLocalPlayer(const Entity* entity)
{
    if (!entity || !entity->galaxy || !entity->GetIPlayerOwned())
        return false;
    // Without the test for -1, an unowned entity would match a galaxy that has no local player.
    const int32_t local = entity->galaxy->GetLocalPlayerIndex();
    return local != -1 && entity->GetIPlayerOwned()->GetPlayerIndex() == local;
}

Price GetPriceForOwner(const Entity* entity, const Price& price)
{
    Price result = price;
    const Entity* player = GetEntityPlayer(entity);
    const IPlayer* owner = player ? player->GetIPlayer() : nullptr;
    if (!owner)
        return result;
    using enum ResearchFloatModifier;
    // A modifier of +1 gives the factor 2 and halves the price; -0.5 gives 1 / 1.5, so 100 metal
    // becomes 150.
    const float resourceFactor = ModifierToMultiplier(owner->GetResearchFloatModifier(ResourceCostAdjustment));
    result.credits /= ModifierToMultiplier(owner->GetResearchFloatModifier(CreditCostAdjustment));
    result.metal /= resourceFactor;
    result.crystal /= resourceFactor;
    return result;
}

} // namespace Tarv
