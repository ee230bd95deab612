#pragma once
// The jump between gravity wells: a hyperspace move segment hands its work
// to this facet, which charges the jump at the orbit body, sends the ship
// through hyperspace (the ship physics moves it in a straight line) or a
// wormhole, and lands it at the destination, where the galaxy's orbit
// system takes it in and its player learns what is there.
//
// This is the state machine, its timing, the local player's arrival and
// en-route messages and, through the orders, the fleet auto-join. The
// charge and travel effects and sounds, the squads taken aboard and
// launched, the antimatter cost, the buffs' hyperspace triggers and the
// tutorial flags join these steps as the facets they reach are built.

#include "facets/FacetState.h"
#include "foundation/DebugTextRender.h"

#include <cstdint>

namespace Tarv {

class Entity;

class IHyperspace : public ArchivedFacetState<IHyperspace> {
public:
    enum State : int32_t {
        kNone = 0,
        kCharging = 1,
        kHyperspace = 2,
        // A wormhole passage has been asked for; 4 at the next update.
        kWormholeRequested = 3,
        kWormhole = 4,
    };
    // The kinds BeginHyperspace takes.
    static constexpr int32_t kJump = 2;
    static constexpr int32_t kWormholePassage = 4;

    explicit IHyperspace(Entity& owner) : owner_(owner) {}
    IHyperspace(const IHyperspace&) = delete;
    IHyperspace& operator=(const IHyperspace&) = delete;
    virtual ~IHyperspace() = default;

    // A jump (kind 2) starts charging unless jumps are blocked, with a new
    // random offset from the simulation stream; a wormhole passage (kind
    // 4) is asked for. Other kinds do nothing.
    void BeginHyperspace(int32_t kind, Entity* destination);
    // One step of the state machine, from the ship physics update.
    void UpdateHyperspace(float dt);
    // Completes at once whatever is going on; the state stays until the
    // next update finds the move queue empty.
    void FinishTravel(Entity* destination);

    // The race's charge time over the research and buff rates, plus the
    // random offset; never negative. 0 for a ship without a player.
    float GetChargeUpTime() const;
    bool IsCharged() const { return GetChargeUpTime() <= chargeUpProgress; }
    // By the game's switch, or by the ship's buffs.
    bool IsJumpBlocked() const;

    // "HyperState: %s" (no name for state 3), "HyperChargeUpProg: %.2f",
    // "Charged: %d", then an empty line.
    void DrawHyperspaceDebugText(DebugTextRender::StringList& lines) const;

    int32_t state = kNone;
    float chargeUpProgress = 0.0f;
    bool travelEffectOn = false;
    bool chargeUpEffectOn = false;
    bool enRouteMessageSent = false;
    // -1 none, 0 fleet beacon, 1 pirate raid, 2 rebellion.
    int32_t spawnType = -1;
    float randomJumpTimeOffset = 0.0f;

private:
    friend ArchivedFacetState<IHyperspace>;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields.IntOrInvalid(u"state", state);
        fields(u"chargeUpTimeProgress", chargeUpProgress);
        fields.IntOrInvalid(u"spawnType", spawnType);
        fields(u"randomJumpTimeOffset", randomJumpTimeOffset);
    }

    static constexpr int32_t kFleetBeaconSpawn = 0;

    void Enter(int32_t kind, Entity* destination);
    // The hostile en-route check, until it is done for the jump.
    void CheckEnRoute(const Entity* destination);
    void Arrive(int32_t kind, Entity* destination);
    void StopCharging();

    Entity& owner_;
};

// 0 without the facet.
int32_t GetHyperspaceState(const Entity& entity);
bool IsInHyperspaceState(const Entity& entity);
// None and Charging count as out (and so does a ship without the facet).
bool IsOutOfHyperspace(const Entity& entity);
// A ship that can make phase jumps: the facet, no squad, not busy building
// a module, and engines that can push it.
bool IsTravellingShip(const Entity& entity);
// The entity reaches the wormhole at the orbit body it is at, and its
// player may travel wormholes.
bool CanEnterWormhole(const Entity& entity, const Entity& orbitBody);

// The orbit body the entity is at or, jumping, the one it is jumping to, as
// the viewer may know it (reveal: as it is).
Entity* GetKnownOrbitBody(const Entity& entity, const Entity& viewer, bool reveal);
// The same with the entity's orbit body (GetEntityOrbitBody) given.
Entity* GetKnownOrbitBody(const Entity& entity, const Entity& viewer, bool reveal, Entity* entityBody);
// The same with the target of the entity's front order standing for it.
Entity* GetKnownOrbitBodyOfOrder(const Entity& entity, const Entity& viewer);
// Whether the mover knows the entity at another orbit body than its own.
bool IsTravellingAway(const Entity& entity, const Entity& mover);
// b jumps (its first hyperspace segment leads to a's orbit body) from
// another orbit body, not as a's formation follower; where it comes out.
bool IsJumpingInto(const Entity& a, const Entity& b, class GalaxyPosition* out);
// b's front order aims at a's orbit body from another one.
bool IsOrderedInto(const Entity& b, class GalaxyPosition* out, const Entity& a);
// The mover's player has explored both bodies.
bool AreBothOrbitBodiesExplored(const Entity& a, const Entity& mover, const Entity& b);

} // namespace Tarv
