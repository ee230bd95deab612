/*
 * Answers the ship builders by reading the player's economy, race definition and entities at the
 * moment of each call, so there is no copy to refresh. Free capacity is a maximum less what is in
 * use, and whether the order is already paid decides which maximum counts. The few changing calls
 * write straight through to the same components.
 */
#include "player/economy/PlayerShipOrders.h"

#include "files/StringSystem.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"

namespace Tarv {

float PlayerShipOrders::GetAvailableSupply(bool alreadyPaid, bool includePending) const
{
    const PlayerEconomyShipSlots& slots = player_.economy.shipSlots;
    const float maximum = alreadyPaid ? slots.maxSupplySlots : slots.maxQueuedSupplySlots;
    // Nothing holds the result at 0: a maximum of 100 with 120 in use gives -20, so callers must
    // expect negative room.
    return maximum - slots.GetSupplySlotsUsedByShips(includePending);
}

int32_t PlayerShipOrders::GetAvailableCapitalShipSlots(bool alreadyPaid, bool includePending) const
{
    const PlayerEconomyShipSlots& slots = player_.economy.shipSlots;
    const int32_t maximum = alreadyPaid ? slots.maxCapitalShipSlots : slots.maxQueuedCapitalShipSlots;
    // This too can fall below 0 when more slots are used than the chosen maximum.
    return maximum - slots.usedCapitalShipSlots.Get(includePending);
}

float PlayerShipOrders::GetResourceAmount(int32_t resource, bool includePending) const
{
    return player_.economy.GetResource(resource, includePending);
}

bool PlayerShipOrders::HasHadCapitalShip() const
{
    return player_.economy.hasBuiltFirstCapitalShip;
}

void PlayerShipOrders::SetHasHadCapitalShip()
{
    player_.economy.hasBuiltFirstCapitalShip = true;
}

bool PlayerShipOrders::IsFrigateOnBuildPage(const EntityDefName& frigate, int32_t page) const
{
    const IPlayerDef* race = player_.Race();
    // Pages count from 0, so with 3 pages only 0 to 2 pass; this must precede the indexing below.
    if (!race || page < 0 || page >= race->entities.frigateInfo.pages.Count())
        return false;
    for (const EntityDefName& name : race->entities.frigateInfo.pages[page].names) {
        if (name.Equals(frigate))
            return true;
    }
    return false;
}

std::u16string_view PlayerShipOrders::TakeCapitalShipName()
{
    const int32_t index = player_.entities.TakeCapitalShipNameIndex();
    // A negative index, or one without a string entry, yields an empty view. The view owns no
    // text, so it must not outlive the string behind it.
    const StringSystem::StringInfo* info = index >= 0 ? GetStringSystem().GetStringInfo(index) : nullptr;
    return info ? info->value.View() : std::u16string_view();
}

void PlayerShipOrders::RecountShipSlots()
{
    player_.economy.UpdateShipSlots();
}

void PlayerShipOrders::RecordCapitalShipTypeBuilt(const EntityDefName& type)
{
    player_.entities.builtCapitalShipTypes.PushBack(type.defIndex);
}

} // namespace Tarv
