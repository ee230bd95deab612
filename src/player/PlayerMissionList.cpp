/*
 * Prunes a computer player's mission list after a load and keeps it free of entities that have
 * gone. Both removal handlers use each entry's mission facet unchecked, so the pruning must come
 * before them.
 */
#include "player/PlayerMissionList.h"

#include "entity/model/Entity.h"
#include "facets/EntityReferences.h"
#include "facets/orders/IMission.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerMissionList)

void PlayerMissionList::DropEntriesNamingNoMission(int32_t playerIndex)
{
    EntityList kept;
    for (Entity* entity : missions) {
        const IMission* mission = entity ? entity->GetIMission() : nullptr;
        if (mission && mission->playerOwnerIndex == playerIndex && !kept.Contains(entity))
            kept.PushBack(entity);
    }
    missions.Swap(kept);
}

void PlayerMissionList::OnEntityRemoved(const Entity& entity)
{
    // Erased first, so a removed mission is not told of its own removal.
    missions.EraseValue(const_cast<Entity*>(&entity));
    for (Entity* mission : missions)
        mission->GetIMission()->OnEntityRemoved(entity);
}

void PlayerMissionList::OnTargetRemoved(const Entity& entity)
{
    for (Entity* mission : missions) {
        IMission* facet = mission->GetIMission();
        if (facet->target == &entity)
            facet->target = nullptr;
    }
}

} // namespace Tarv
