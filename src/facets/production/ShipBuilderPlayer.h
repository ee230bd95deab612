#pragma once
// What a ship builder asks of the player ordering a ship beyond the
// player facet: its free supply and capital-ship slots, its resources, its
// first capital ship, its race's frigate build pages and its capital-ship
// name pool. The player answers it (IPlayer::GetShipBuilderPlayer).

#include "entity/model/EntityDefName.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class ShipBuilderPlayer {
public:
    // The maximum supply (the queued maximum unless already paid) less what
    // the player's ships and queued ships use.
    virtual float GetAvailableSupply(bool alreadyPaid, bool includePending) const = 0;
    // The same for capital-ship slots.
    virtual int32_t GetAvailableCapitalShipSlots(bool alreadyPaid, bool includePending) const = 0;
    // Credits, metal or crystal held.
    virtual float GetResourceAmount(int32_t resource, bool includePending) const = 0;
    // Set once the player's first capital ship has been made.
    virtual bool HasHadCapitalShip() const = 0;
    virtual void SetHasHadCapitalShip() = 0;
    // Whether the race lists the frigate on the build page.
    virtual bool IsFrigateOnBuildPage(const EntityDefName& frigate, int32_t page) const = 0;
    // The next name of the capital-ship name pool, the pool's cursor
    // moving on; empty for an empty pool. The text is the string table's.
    virtual std::u16string_view TakeCapitalShipName() = 0;
    // The supply and capital-ship slots counted again over every builder.
    virtual void RecountShipSlots() = 0;
    // A capital ship of the type (its resolved definition) was built.
    virtual void RecordCapitalShipTypeBuilt(const EntityDefName& type) = 0;

protected:
    ~ShipBuilderPlayer() = default;
};

} // namespace Tarv
