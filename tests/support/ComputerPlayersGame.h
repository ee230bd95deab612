#pragma once
// Games of computer players alone on a galaxy generated from "Frontier",
// their computer players installed beside it (and made again for a galaxy
// loaded in its place). Two: slots 0 and 1 of the test race, each with a
// scout and a colony frigate. Four: one player of each of the three races
// of tests/data/aigame and one of a race drawn by the lobby, whose planners
// follow a style table set for the game; there trade and refinery ships
// take no supply, which is left for the ships that fight. The AI tests run
// them.

#include "facets/constants/GameSpeedData.h"
#include "facets/constants/PlayerAISharedDef.h"
#include "support/GalaxyScenario.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {

class ComputerPlayers;

namespace TestKit {

class ComputerPlayersGame {
public:
    ComputerPlayersGame(const std::vector<std::string>& dataFolders, const std::vector<ScenarioPlayer>& players,
                        int32_t seed);
    virtual ~ComputerPlayersGame();
    ComputerPlayersGame(const ComputerPlayersGame&) = delete;
    ComputerPlayersGame& operator=(const ComputerPlayersGame&) = delete;

    GalaxyScenario& World() { return *world_; }
    void Run(int32_t ticks) { world_->RunTicks(ticks); }
    // Planets other than its own the player has explored.
    int32_t ExploredPlanets(int32_t player);

protected:
    void InstallComputerPlayers();

    std::unique_ptr<GalaxyScenario> world_;
    std::unique_ptr<ComputerPlayers> ai_;
};

class TwoComputerPlayersGame final : public ComputerPlayersGame {
public:
    static constexpr int32_t kTicks = 30000;
    static constexpr int32_t kSaveTick = 15000;

    explicit TwoComputerPlayersGame(int32_t seed = GalaxyScenario::kDefaultSeed);
};

// The constants of the four-player game: style tables in which every
// planner buys, and the fleet supply that research gives counted whole.
class ScopedAIGameConstants {
public:
    ScopedAIGameConstants();
    ~ScopedAIGameConstants();
    ScopedAIGameConstants(const ScopedAIGameConstants&) = delete;
    ScopedAIGameConstants& operator=(const ScopedAIGameConstants&) = delete;

private:
    PlayerAISharedDef savedStyles_;
    GameSpeedRecords<FleetSupplyData> savedSupply_;
};

class FourComputerPlayersGame final : public ComputerPlayersGame {
public:
    // One game hour.
    static constexpr int32_t kMaxTicks = 360000;
    static constexpr int32_t kPlayerCount = 4;

    explicit FourComputerPlayersGame(int32_t seed = GalaxyScenario::kDefaultSeed);

    // The players still in the game; the game is over when one side is left.
    int32_t PlayersInGame();
    // Runs to the end of the game or the tick, whichever comes first, in
    // steps of the period; the tick it stopped on.
    int32_t RunToEnd(int32_t maxTicks, int32_t period);

private:
    ScopedAIGameConstants constants_;
};

} // namespace TestKit
} // namespace Tarv
