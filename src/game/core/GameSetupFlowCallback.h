#pragma once
// What the game asks of the game setup flow above it: the host's galaxy
// setup, which reaches every peer as a command while they wait in the
// game lobby, is the flow's to check and keep.

#include "galaxy/scenario/GalaxySetup.h"

#include <cstdint>

namespace Tarv {

class GameSetupFlowCallback {
public:
    virtual void OnGalaxyCreationInfo(const GalaxySetup& setup, int32_t scenarioChecksum) = 0;

protected:
    ~GameSetupFlowCallback() = default;
};

} // namespace Tarv
