#pragma once
// A question to the galaxy's orbit-body path finder (galaxy/
// OrbitBodyFindPath.h): which bodies must an entity or a player jump
// through to get from one body to another. Built on the caller's stack and
// handed to the galaxy (EntityGalaxyCallback::FindOrbitBodyPath).

#include <cstdint>

namespace Tarv {

class Entity;

struct OrbitBodyFindPathRequest {
    enum CostModel : int32_t { kConstant = 0, kDistance = 1, kTravelTime = 2 };

    // The finder's answers. On a failure the largest code of the edges
    // refused wins, so the order of 2, 3, 4, 5 and 8 decides the reason.
    enum Result : int32_t {
        kFound = 0,
        kNoPath = 1,
        kBlockedUnexplored = 2,
        kBlockedNoGalaxyTravel = 3,
        kBlockedHostile = 4,
        kBlockedNotTradePort = 5,
        kCannotHyperspace = 6,
        kCannotMove = 7,
        kBlockedOutmatched = 8,
    };

    // Sets checkExplored from the request's player (or the travelling
    // entity's owner): off for pirate raiders and rebels, on otherwise;
    // left as it was when neither names a player.
    void ApplyPlayerTravelFlags();
    // The request's player, or the travelling entity's owner.
    Entity* GetPlayer() const;

    // Null: the travelling entity's current orbit body.
    Entity* start = nullptr;
    Entity* goal = nullptr;
    Entity* travellingEntity = nullptr;
    Entity* player = nullptr;
    int32_t costModel = kTravelTime;
    bool allowPhaseGateJumps = true;
    bool allowWormholes = true;
    bool checkExplored = true;
    bool checkGalaxyTravel = true;
    bool avoidHostileForces = false;
    bool avoidOutmatchingForces = false;
    bool tradePortBodiesOnly = false;
    bool retryWithoutHostileAvoidance = false;
};

} // namespace Tarv
