#pragma once
// Three players of the galaxy tests' race at one star: slot 0 a human (the
// local player) and slots 1 and 2 the computer, each owning a planet, the
// three joined by lanes. The computer players are installed, slot 1 has
// discovered the others, the race's taunts are read from the scenario's
// string table, the chat lines the game shows are kept, and the treaty
// thresholds are the round ones below until the world ends.
#include "ai/player/ComputerPlayers.h"
#include "entity/model/Entity.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/planets/state/IPlanet.h"
#include "files/StringSystem.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandGameCallback.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerSensorInfo.h"
#include "player/race/IPlayerDef.h"
#include "player/setup/PlayerSetup.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv::TestKit {

// The chat lines the game shows, as "<sender>: <text>".
class ChatCapture final : public CommandGameCallback {
public:
    ChatCapture() : previous_(SetCommandGameCallback(this)) {}
    ~ChatCapture() { SetCommandGameCallback(previous_); }
    ChatCapture(const ChatCapture&) = delete;
    ChatCapture& operator=(const ChatCapture&) = delete;

    void AddChatMessage(int32_t fromPlayer, int32_t, std::u16string_view text) override
    {
        lines.push_back(std::to_string(fromPlayer) + ": " + Narrow(text));
    }

    std::vector<std::string> lines;

private:
    CommandGameCallback* previous_;
};

class DiplomacyWorld : public testing::Test {
protected:
    static constexpr int32_t kHuman = 0;
    static constexpr int32_t kComputer = 1;
    static constexpr int32_t kRival = 2;
    static constexpr float kOfferThreshold = 0.5f;
    static constexpr float kBreakThreshold = 0.2f;

    DiplomacyWorld() : savedDef_(GetGameplayConstants().playerDiplomacyAIDef)
    {
        PlayerDiplomacyAIDef& def = GetGameplayConstants().playerDiplomacyAIDef;
        for (int32_t kind = 0; kind < PlayerDiplomacyAIDef::kAllianceTypeCount; ++kind) {
            def.offerOrAcceptTreatyHappinessThreshold[kind] = kOfferThreshold;
            def.breakTreatyHappinessThreshold[kind] = kBreakThreshold;
        }
        def.timeBetweenTreatyOffers = 30.0f;
        def.timeBetweenQuests = 60.0f;
        scenario.LoadStrings();
        const Price means(1000.0f, 1000.0f, 1000.0f);
        scenario.PlacePlayers({{kHuman, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, -1, means},
                               {kComputer, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, -1, means},
                               {kRival, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, -1, means}});
        for (int32_t slot : {kHuman, kComputer, kRival}) {
            scenario.GrantResearchLevel(slot, u"ResearchTradeRoutes");
            Player(slot).ai.averageShipSpeed = 300.0f;
        }
        Computer().Race()->BuildTauntTable(GetStringSystem());
        const GalaxyPosition at(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
        Entity* star = scenario.PlaceStar(u"StarYellow", at);
        humanHome = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        computerHome = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        rivalHome = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, 150000.0f});
        scenario.Connect(*computerHome, *humanHome);
        scenario.Connect(*computerHome, *rivalHome);
        scenario.Flush();
        scenario.World().Start();
        Settle(*humanHome, kHuman);
        Settle(*computerHome, kComputer);
        Settle(*rivalHome, kRival);
        AllPlayerSensorInfo* sensors = Computer().GetSensorInfo();
        sensors->SetPlayerCount(scenario.World().Players().GetPlayerCount());
        sensors->SetDiscovered(kHuman);
        sensors->SetDiscovered(kRival);
        ai = std::make_unique<ComputerPlayers>(scenario.World());
    }
    ~DiplomacyWorld() override { GetGameplayConstants().playerDiplomacyAIDef = savedDef_; }

    void Settle(Entity& planet, int32_t player)
    {
        planet.GetIPlanet()->BeginColonizing(player, 0.0f);
        planet.GetIPlanet()->Colonize(false);
        scenario.Flush();
    }

    PlayerFacet& Player(int32_t slot) { return scenario.PlayerAt(slot); }
    PlayerFacet& Computer() { return Player(kComputer); }
    float Now() { return static_cast<float>(scenario.Clock().seconds); }

    // Runs tick by tick until the condition holds; the ticks run, or -1
    // within the limit.
    template <class Condition>
    int32_t RunUntil(int32_t limit, Condition condition)
    {
        for (int32_t tick = 1; tick <= limit; ++tick) {
            scenario.RunTicks(1);
            if (condition())
                return tick;
        }
        return -1;
    }

    ReportCapture reports;
    ChatCapture chat;
    GalaxyScenario scenario;
    std::unique_ptr<ComputerPlayers> ai;
    Entity* humanHome = nullptr;
    Entity* computerHome = nullptr;
    Entity* rivalHome = nullptr;

private:
    PlayerDiplomacyAIDef savedDef_;
};

} // namespace Tarv::TestKit
