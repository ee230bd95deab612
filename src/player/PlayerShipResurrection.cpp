/*
 * Keeps the highest level among a player's destroyed capital ships of each type. A destroyed
 * entity is first matched to this player, then its definition name finds or makes a record whose
 * level can only rise here.
 */
#include "player/PlayerShipResurrection.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/OwnedByPlayer.h"
#include "facets/units/ICapitalShip.h"
#include "foundation/CheckSum.h"
#include "player/PlayerFacet.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerShipResurrection::DeadShipLevelInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerShipResurrection)

void PlayerShipResurrection::OnEntityDestroyed(const Entity& entity)
{
    const ICapitalShip* ship = entity.GetICapitalShip();
    // An index of -1 is refused even when both sides match on it.
    if (!ship || GetEntityPlayerIndex(&entity) != player_.index || player_.index == -1)
        return;
    RecordLostShip(entity.definition->name, ship->GetExperienceLevel());
}

void PlayerShipResurrection::RecordLostShip(const EntityDefName& shipType, int32_t level)
{
    DeadShipLevelInfo* record = FindDeadShipLevelInfo(shipType);
    if (!record) {
        record = deadShipLevels.AppendSlot();
        // With the list full a new type is dropped, but types already recorded can still rise.
        if (!record)
            return;
        record->shipType = shipType;
        record->level = 0;
    }
    // Losses at levels 5 and then 3 leave 5.
    record->level = std::max(record->level, level);
}

PlayerShipResurrection::DeadShipLevelInfo* PlayerShipResurrection::FindDeadShipLevelInfo(const EntityDefName& shipType)
{
    for (DeadShipLevelInfo& record : deadShipLevels) {
        if (record.shipType.Equals(shipType))
            return &record;
    }
    return nullptr;
}

} // namespace Tarv
