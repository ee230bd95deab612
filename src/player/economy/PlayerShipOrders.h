#pragma once
// The player's answers to the ship builders where it orders ships: its
// free supply and capital-ship slots, its resources, its first capital
// ship, its race's frigate pages and its capital-ship name pool. It keeps
// nothing of its own; everything lives in the player's components.

#include "facets/production/ShipBuilderPlayer.h"

namespace Tarv {

class PlayerFacet;

class PlayerShipOrders final : public ShipBuilderPlayer {
public:
    explicit PlayerShipOrders(PlayerFacet& player) : player_(player) {}
    PlayerShipOrders(const PlayerShipOrders&) = delete;
    PlayerShipOrders& operator=(const PlayerShipOrders&) = delete;
    ~PlayerShipOrders() = default;

    float GetAvailableSupply(bool alreadyPaid, bool includePending) const override;
    int32_t GetAvailableCapitalShipSlots(bool alreadyPaid, bool includePending) const override;
    float GetResourceAmount(int32_t resource, bool includePending) const override;
    bool HasHadCapitalShip() const override;
    void SetHasHadCapitalShip() override;
    bool IsFrigateOnBuildPage(const EntityDefName& frigate, int32_t page) const override;
    std::u16string_view TakeCapitalShipName() override;
    void RecountShipSlots() override;
    void RecordCapitalShipTypeBuilt(const EntityDefName& type) override;

private:
    PlayerFacet& player_;
};

} // namespace Tarv
