#pragma once
// The scripted two-player game on "Duel" for the game's benchmarks
// (tests/support/LockstepScript.h: each player's two cruisers ordered
// about, research queued): the scenario data loaded once, and one game
// alone or several over the in-memory network (one server, its clients).

#include "files/DataFileSystem.h"
#include "files/Settings.h"
#include "files/StringSystem.h"
#include "game/commands/SessionCommands.h"
#include "game/core/Game.h"
#include "game/transport/InMemoryNetwork.h"
#include "support/LockstepScript.h"
#include "support/Silence.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarv::Bench {

inline constexpr uint32_t kServerId = 101;

inline GalaxySetup DuelSetup()
{
    GalaxySetup setup;
    setup.scenarioFileName = u"Duel";
    setup.scenarioFileLocation = static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInSmall);
    return setup;
}

inline PlayerSetup DuelLobby()
{
    PlayerSetup setup;
    setup.type = 1;
    for (int32_t index = 0; index < PlayerSetup::kSlotCount; ++index) {
        PlayerSetupSlot& slot = setup.slots[index];
        slot.actualRace = EntityDefName(u"PlayerSurveyor");
        slot.status = index < 2 ? PlayerSlotStatus::Human : PlayerSlotStatus::Available;
        slot.networkPlayerID = index < 2 ? kServerId + static_cast<uint32_t>(index) : 0;
    }
    return setup;
}

// The scenario data loaded once by the first game, the checksum taken
// every 100 ticks with the whole galaxy, as the tests take it.
class Peers final : public GameTickObserver {
public:
    explicit Peers(int32_t count)
    {
        static const bool loaded = LoadData();
        (void)loaded;
        GetSettings().SetInt(kSettingCalculateCheckSumTickFrequency, 100);
        GetSettings().SetInt(kSettingCalculateCheckSumDetail, 3);
        for (int32_t peer = 0; peer < count; ++peer) {
            auto game = std::make_unique<Game>();
            game->Init(false);
            game->SetTickObserver(this);
            if (count > 1)
                game->SetTransport(peer == 0 ? &network_.AddServer(kServerId)
                                             : &network_.AddClient(kServerId + static_cast<uint32_t>(peer)));
            games.push_back(std::move(game));
        }
        StartGameCommand start(DuelSetup(), DuelLobby(), 7);
        games.front()->Send(start);
    }
    ~Peers()
    {
        for (std::unique_ptr<Game>& game : games)
            game->Shutdown();
    }
    void OnGameStarted(Game& game) override { TestKit::PlaceDuelFleets(game.GetGalaxy()); }
    void OnTickRun(Game&, int32_t) override {}

    void Frame()
    {
        for (int32_t peer = 0; peer < static_cast<int32_t>(games.size()); ++peer) {
            orders.OnFrame(peer, *games[peer]);
            games[peer]->Update();
        }
    }

    std::vector<std::unique_ptr<Game>> games;
    TestKit::LockstepOrders orders;

private:
    static bool LoadData()
    {
        Silence silence;
        DataFileSystem& files = GetDataFileSystem();
        files.AddBaseRoot(u"" SCENARIO_DATA_DIR);
        files.AddBaseRoot(u"" GALAXY_DATA_DIR);
        GetStringSystem().Reload();
        static Game loader;
        loader.Init(true);
        return true;
    }

    InMemoryNetwork network_;
};

} // namespace Tarv::Bench
