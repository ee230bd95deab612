#pragma once
// The two computer players' game: a galaxy generated from "Frontier" with
// slots 0 and 1 played by the computer, their computer players installed
// beside it (and made again for a galaxy loaded in its place). The AI
// tests run it, the benchmark times it.

#include "support/GalaxyScenario.h"

#include <cstdint>
#include <memory>

namespace Tarv {

class ComputerPlayers;

namespace TestKit {

class TwoComputerPlayersGame {
public:
    static constexpr int32_t kTicks = 30000;
    static constexpr int32_t kSaveTick = 15000;

    explicit TwoComputerPlayersGame(int32_t seed = GalaxyScenario::kDefaultSeed);
    ~TwoComputerPlayersGame();
    TwoComputerPlayersGame(const TwoComputerPlayersGame&) = delete;
    TwoComputerPlayersGame& operator=(const TwoComputerPlayersGame&) = delete;

    GalaxyScenario& World() { return *world_; }
    void Run(int32_t ticks) { world_->RunTicks(ticks); }
    // Planets other than its own the player has explored.
    int32_t ExploredPlanets(int32_t player);

private:
    std::unique_ptr<GalaxyScenario> world_;
    std::unique_ptr<ComputerPlayers> ai_;
};

} // namespace TestKit
} // namespace Tarv
