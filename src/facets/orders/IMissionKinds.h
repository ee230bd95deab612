#pragma once
// The facets of the mission kinds beyond the mission facet. The colonise,
// capture-resources, star-base and mine missions answer whether a ship's
// route to their target crosses a threat; the raid keeps where it returns,
// whose planets it raids and its state.
//
// The raid is saved as "returnPlanet", "targetPlayerIndex" and "state".

#include "facets/FacetState.h"

#include <cstdint>

namespace Tarv {

class Archive;
class Entity;

class IMissionRoute {
public:
    // Some orbit body of the ship's route to the target holds a threat;
    // false without the ship or the target. The alternative route avoids
    // hostile forces where it can.
    virtual bool RouteHasThreat(const Entity* ship, bool alternative) const = 0;
    // Unless both the plain and the alternative route hold a threat.
    bool IsRouteSafe(const Entity* ship) const { return !RouteHasThreat(ship, false) || !RouteHasThreat(ship, true); }

protected:
    ~IMissionRoute() = default;
};

class IMissionCaptureResources : public IMissionRoute {};
class IMissionColonize : public IMissionRoute {};
class IMissionBuildStarBase : public IMissionRoute {};
class IMissionBuildMines : public IMissionRoute {};

class IMissionRaid : public ArchivedFacetState<IMissionRaid> {
public:
    enum State : int32_t { kNone = -1, kMoveToTarget = 0, kAttack = 1, kReturnToBase = 2 };

    // "MoveToTarget", "Attack", "ReturnToBase"; "" for none.
    const char16_t* GetStateName() const;

    Entity* returnPlanet = nullptr;
    int32_t targetPlayerIndex = -1;
    int32_t state = kNone;

protected:
    ~IMissionRaid() = default;

private:
    friend ArchivedFacetState<IMissionRaid>;
    // A checksum adds the return planet's id, the target player and the
    // state.
    template <class Fields>
    void ArchiveState(Fields& fields);
};

} // namespace Tarv
