#pragma once
// What a scenario sees of a computer player's attack-planet mission as it
// runs, watched after each of the player's mission updates: the states it
// went through, in order, and the first tick at which every ship named
// stood at the staging body in one fleet. Entities are held by id, so the
// log reads on alike after a save and load.

#include "entity/model/Entity.h"
#include "entitytypes/missions/Mission_AttackPlanet.h"
#include "facets/movement/IChild.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IMission.h"
#include "galaxy/Galaxy.h"

#include <cstdint>
#include <vector>

namespace Tarv::TestKit {

struct AttackMissionLog {
    // The mission's state, or null once it has left the galaxy.
    const Mission_AttackPlanet* Mission(Galaxy& galaxy) const
    {
        const Entity* mission = galaxy.FindEntityByID(missionId);
        return mission ? static_cast<const Mission_AttackPlanet*>(mission->GetIMission()) : nullptr;
    }

    void Watch(Galaxy& galaxy, int32_t tick)
    {
        const Mission_AttackPlanet* attack = Mission(galaxy);
        if (!attack)
            return;
        if (states.empty() || states.back() != attack->state)
            states.push_back(attack->state);
        EntityList staged;
        for (const int32_t id : shipIds) {
            Entity* ship = galaxy.FindEntityByID(id);
            if (ship && GetEntityOrbitBody(ship) == galaxy.FindEntityByID(stagingBodyId))
                staged.PushBack(ship);
        }
        if (stagedTick < 0 && staged.Count() == static_cast<int32_t>(shipIds.size()) && AllShareOneFleetLeader(staged))
            stagedTick = tick;
    }

    int32_t missionId = -1;
    int32_t stagingBodyId = -1;
    std::vector<int32_t> shipIds;
    std::vector<int32_t> states;
    int32_t stagedTick = -1;
};

} // namespace Tarv::TestKit
