#pragma once
// Games of computer players alone on a generated galaxy, their computer
// players installed beside it (and made again for a galaxy loaded in its
// place), each player with a scout and a colony frigate. Two: a Warden and
// a Forager of tests/data/aigame on "Skirmish" (tests/data/aigame/Galaxy:
// one star, the two homes and four free planets between them, no militia,
// so that the two meet within minutes). Four: one player of each of the
// three races of tests/data/aigame and one of a race drawn by the lobby,
// on "Frontier" (three stars). In both the
// planners follow a style table set for the games, trade and refinery
// ships take no supply, which is left for the ships that fight, and
// every shot hits with its full damage (the combat tests' plain damage
// tables). The AI tests run them.

#include "facets/constants/DamageData.h"
#include "facets/constants/GameSpeedData.h"
#include "facets/constants/PlayerAISharedDef.h"
#include "support/GalaxyScenario.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

class ComputerPlayers;

namespace TestKit {

// The constants of the computer players' games: style tables in which
// every planner buys, the fleet supply that research gives counted whole,
// and the plain damage tables.
class ScopedAIGameConstants {
public:
    ScopedAIGameConstants();
    ~ScopedAIGameConstants();
    ScopedAIGameConstants(const ScopedAIGameConstants&) = delete;
    ScopedAIGameConstants& operator=(const ScopedAIGameConstants&) = delete;

private:
    PlayerAISharedDef savedStyles_;
    GameSpeedRecords<FleetSupplyData> savedSupply_;
    DamageData savedDamage_;
};

class ComputerPlayersGame {
public:
    ComputerPlayersGame(const std::vector<std::string>& dataFolders, std::u16string_view scenario,
                        const std::vector<ScenarioPlayer>& players, int32_t seed);
    virtual ~ComputerPlayersGame();
    ComputerPlayersGame(const ComputerPlayersGame&) = delete;
    ComputerPlayersGame& operator=(const ComputerPlayersGame&) = delete;

    GalaxyScenario& World() { return *world_; }
    void Run(int32_t ticks) { world_->RunTicks(ticks); }
    // Planets other than its own the player has explored.
    int32_t ExploredPlanets(int32_t player);

protected:
    void InstallComputerPlayers();

    // Set before the galaxy is made, put back after it is gone.
    ScopedAIGameConstants constants_;
    std::unique_ptr<GalaxyScenario> world_;
    std::unique_ptr<ComputerPlayers> ai_;
};

class TwoComputerPlayersGame final : public ComputerPlayersGame {
public:
    static constexpr int32_t kTicks = 30000;
    static constexpr int32_t kSaveTick = 15000;

    explicit TwoComputerPlayersGame(int32_t seed = GalaxyScenario::kDefaultSeed);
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
};

// A game played straight through lends its first ticks to the run through
// its save: `play` plays a game of the kind and calls `save` once, at the
// save tick, which saves it in text; a fresh game then goes on from that
// save (GalaxyScenario::ResumeThroughSaves) until `ticks`. The run through
// the save's trace.
template <typename Game>
std::vector<TracePoint> PlayAndResumeThroughSaves(int32_t ticks,
                                                  const std::function<void(Game&, const std::function<void()>&)>& play)
{
    ReportCapture capture;
    std::string saved;
    std::vector<TracePoint> straight;
    {
        Game game;
        play(game, [&] { saved = game.World().Save(false); });
        straight = game.World().Trace();
    }
    Game resumed;
    return resumed.World().ResumeThroughSaves(saved, straight, ticks);
}

} // namespace TestKit
} // namespace Tarv
