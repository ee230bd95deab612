#pragma once
// The cargo-ship facet of a frigate whose definition names a cargo type.
// The ship carries nothing in the simulation: it flies from its home (the
// trade port or refinery that spawned it) to a pickup module and back, in
// four states, looking for a pickup at most every 15 seconds. Its home's
// income counts it while it lives; destroying it pays its cargo's value to
// the killer's player.

#include "facets/FacetState.h"
#include "facets/TradeCombatQueries.h"
#include "foundation/DebugTextRender.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class CargoShipController;
class Entity;
class ICargoShipDef;

enum class CargoShipState : int32_t {
    Invalid = -1,
    FindPickupModule = 0,
    Pickup = 1,
    FindDropoffModule = 2,
    Dropoff = 3,
};

class ICargoShip : public ArchivedFacetState<ICargoShip> {
public:
    static constexpr float kPickupSearchInterval = 15.0f;

    ICargoShip(Entity& owner, const ICargoShipDef& definition) : owner_(owner), definition_(definition) {}
    ICargoShip(const ICargoShip&) = delete;
    ICargoShip& operator=(const ICargoShip&) = delete;
    // Leaves its home's list.
    virtual ~ICargoShip();

    // One step of the cycle; nothing while dead or in hyperspace.
    void Update();
    // Its home leaving destroys the ship; its pickup leaving sends it back
    // to searching.
    void OnEntityRemoved(const Entity& removed);
    // The ship leaves play: its home's list forgets it, and it both links.
    void LeaveHome();
    // The home's refinery controller, else its trade-port controller; null
    // without either.
    CargoShipController* GetController() const;
    // "maxCargoCapacity" x the owner's cargo capacity research, and for
    // trade credits x its trade goods value research.
    float GetCargoValue() const;
    // Whether the definition names a cargo type.
    bool IsCargoShip() const;

    // The name the debug text shows ("FindPickupModule", ...); "Invalid"
    // for any other value.
    static std::u16string_view GetStateName(CargoShipState state);
    // "cargoShipState: %s", "pickupModule: %d", "dropoffModule: %d" (ids, -1
    // for none).
    void DrawCargoDebugText(DebugTextRender::StringList& lines) const;

    const ICargoShipDef& GetDefinition() const { return definition_; }

    CargoShipState state = CargoShipState::FindPickupModule;
    Entity* pickupModule = nullptr;
    Entity* dropoffModule = nullptr;
    float lastFindPickupModuleTime = 0.0f;

private:
    friend ArchivedFacetState<ICargoShip>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    Entity* FindPickupModule();
    Entity* FindTradePickup();
    Entity* FindRefineryPickup();
    bool IsPickupValid() const;
    void MoveTo(Entity& target);
    // No active order, or within the arrival tolerance of the target's
    // surface.
    bool HasArrivedAt(const Entity& target) const;
    void ClearOrders();

    Entity& owner_;
    const ICargoShipDef& definition_;
};

// The cargo's value to the killer's player, when the ship is a cargo ship
// and the killer has a player: its credits grow, recorded as cargo-ship
// killing.
void AwardCargoToKiller(const Entity* killer, const Entity& cargoShip);

} // namespace Tarv
