#pragma once
// The options of one game, chosen when it is set up: pirates on or off,
// teams locked, and the value (0, 1 or 2) of each speed setting, which
// picks that setting's record among the gameplay constants. The galaxy
// holds the options of the game it runs; facets and players read them
// through their galaxy.

#include "archive/ArchiveFields.h"

#include <cstdint>

namespace Tarv {

class GameOptions final : public ArchivedRecord<GameOptions> {
public:
    // What the game lobby notices as a change: pirates, locked teams or any
    // speed setting; quick start is not compared.
    bool DiffersFrom(const GameOptions& other) const
    {
        return arePiratesActive != other.arePiratesActive || areTeamsLocked != other.areTeamsLocked ||
               buildSpeed != other.buildSpeed || cultureSpeed != other.cultureSpeed ||
               researchSpeed != other.researchSpeed || incomeSpeed != other.incomeSpeed ||
               shipPhysicsSpeed != other.shipPhysicsSpeed || fleetSupplyScalar != other.fleetSupplyScalar;
    }

    bool arePiratesActive = true;
    bool areTeamsLocked = false;
    int32_t buildSpeed = 1;
    int32_t cultureSpeed = 1;
    int32_t researchSpeed = 1;
    int32_t incomeSpeed = 1;
    int32_t shipPhysicsSpeed = 1;
    // Small, Normal or Large.
    int32_t fleetSupplyScalar = 1;
    bool useQuickStart = false;

private:
    friend ArchivedRecord<GameOptions>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"arePiratesActive", arePiratesActive);
        fields(u"areTeamsLocked", areTeamsLocked);
        fields(u"buildSpeed", buildSpeed);
        fields(u"cultureSpeed", cultureSpeed);
        fields(u"researchSpeed", researchSpeed);
        fields(u"incomeSpeed", incomeSpeed);
        fields(u"shipPhysicsSpeed", shipPhysicsSpeed);
        fields(u"fleetSupplyScalar", fleetSupplyScalar);
        fields(u"useQuickStart", useQuickStart);
    }
};
// Read and Write are made in GameOptions.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GameOptions)

} // namespace Tarv
