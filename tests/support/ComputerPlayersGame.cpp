#include "support/ComputerPlayersGame.h"

#include "support/CombatTesting.h"

#include "ai/player/ComputerPlayers.h"
#include "entity/model/Entity.h"
#include "facets/ResourceChangeContext.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tarv::TestKit {

namespace {

// What each player has to spend on top of what the generated galaxy
// grants, so that every planner finds something to buy.
const Price kOwnResources(20000.0f, 6000.0f, 3000.0f);

// Two of the races of tests/data/aigame, which name ships and modules to
// buy (the one lancers and siege frigates, the other twin launchers and
// siege frigates); hard players, so that every AI update plans.
const std::vector<ScenarioPlayer> kTwoComputers = {
    ScenarioPlayer(0, u"PlayerWarden", PlayerSlotStatus::AI, 2, 0, kOwnResources),
    ScenarioPlayer(1, u"PlayerForager", PlayerSlotStatus::AI, 2, 1, kOwnResources),
};

// Three races, and a fourth slot whose race the lobby draws among the
// playable ones; hard players, so that every AI update plans.
std::vector<ScenarioPlayer> FourComputers()
{
    std::vector<ScenarioPlayer> players = {
        ScenarioPlayer(0, u"PlayerWarden", PlayerSlotStatus::AI, 2, 0, kOwnResources),
        ScenarioPlayer(1, u"PlayerDrifter", PlayerSlotStatus::AI, 2, 1, kOwnResources),
        ScenarioPlayer(2, u"PlayerForager", PlayerSlotStatus::AI, 2, 2, kOwnResources),
        ScenarioPlayer(3, u"PlayerWarden", PlayerSlotStatus::AI, 2, 3, kOwnResources),
    };
    players[3].randomRace = true;
    return players;
}

std::vector<std::string> AIGameDataFolders()
{
    std::vector<std::string> folders = {std::string(TEST_DATA_DIR) + "/aigame"};
    for (const std::string& folder : GalaxyScenario::ScenarioDataFolders())
        folders.push_back(folder);
    return folders;
}

// Per style: ships, tactical, civilian and research modules, research,
// artifact, population and infrastructure levels, bounty bids, star-base
// stages.
constexpr int32_t kStyleCounts[4][PlayerAISharedDef::kBuildTypeCount] = {
    {4, 1, 1, 1, 1, 1, 1, 1, 2, 1},
    {2, 2, 1, 1, 1, 1, 1, 2, 1, 1},
    {2, 1, 1, 2, 3, 1, 1, 1, 1, 1},
    {2, 1, 2, 1, 1, 1, 2, 1, 1, 2},
};

} // namespace

ComputerPlayersGame::ComputerPlayersGame(const std::vector<std::string>& dataFolders, std::u16string_view scenario,
                                         const std::vector<ScenarioPlayer>& players, int32_t seed)
    : world_(std::make_unique<GalaxyScenario>(dataFolders, seed))
{
    world_->LoadGalaxyGeneration();
    // The lobby's draws (a random race) come from the presentation stream.
    GetCore().PresentationRandom().Seed(seed);
    world_->SetLobby(players);
    world_->Generate(GalaxyScenario::SetupOfFile(scenario));
    // A generated galaxy grants the scenario's starting resources; the
    // players' own come on top. Each player's first ships wait at its home
    // planet for its missions to take: a scout and a colony frigate.
    for (const ScenarioPlayer& player : players) {
        PlayerFacet& facet = world_->PlayerAt(player.slot);
        for (int32_t resource = 0; resource < kResourceCount; ++resource)
            facet.economy.AddResource(resource, ResourceChangeContext::GainedFromGameSetup,
                                      player.resources.GetResource(resource));
        Entity* home = facet.GetHomePlanet();
        world_->PlaceBuiltShip(u"FrigatePicket", *home, {4000.0f, 0.0f, 0.0f}, player.slot);
        world_->PlaceBuiltShip(u"FrigateColony", *home, {-4000.0f, 0.0f, 0.0f}, player.slot);
    }
    InstallComputerPlayers();
}

ComputerPlayersGame::~ComputerPlayersGame() = default;

void ComputerPlayersGame::InstallComputerPlayers()
{
    world_->Flush();
    ai_ = std::make_unique<ComputerPlayers>(world_->World());
    world_->beforeLoad = [this] { ai_.reset(); };
    world_->afterLoad = [this] { ai_ = std::make_unique<ComputerPlayers>(world_->World()); };
}

int32_t ComputerPlayersGame::ExploredPlanets(int32_t player)
{
    const Entity* home = world_->PlayerAt(player).GetHomePlanet();
    int32_t explored = 0;
    for (const Entity* planet : world_->World().EntitiesOfType(EntityType::Planet)) {
        const PlayerOrbitBodyInfo* record = planet->GetIOrbitBody()->Knowledge().GetPlayerInfo(player);
        if (planet != home && record && record->isExplored)
            ++explored;
    }
    return explored;
}

TwoComputerPlayersGame::TwoComputerPlayersGame(int32_t seed)
    : ComputerPlayersGame(AIGameDataFolders(), u"Skirmish", kTwoComputers, seed)
{
    // And a frigate of its race's that fights, for its first attack.
    const std::u16string_view armed[] = {u"FrigateLancer", u"FrigateTwin"};
    for (const ScenarioPlayer& player : kTwoComputers) {
        Entity* home = world_->PlayerAt(player.slot).GetHomePlanet();
        world_->PlaceBuiltShip(armed[player.slot], *home, {0.0f, 0.0f, 4000.0f}, player.slot);
    }
    world_->Flush();
}

ScopedAIGameConstants::ScopedAIGameConstants()
    : savedStyles_(GetGameplayConstants().playerAISharedDef), savedSupply_(GetGameplayConstants().fleetSupply),
      savedDamage_(GetGameplayConstants().damage)
{
    SetPlainDamage(GetGameplayConstants().damage);
    for (FleetSupplyData& supply : GetGameplayConstants().fleetSupply.records)
        supply.fleetSupplyScalar = 1.0f;
    PlayerAISharedDef& shared = GetGameplayConstants().playerAISharedDef;
    for (int32_t style = 1; style < PlayerAISharedDef::kStyleCount; ++style)
        for (int32_t type = 0; type < PlayerAISharedDef::kBuildTypeCount; ++type)
            shared.styleTables[style].counts[type] = kStyleCounts[style - 1][type];
}

ScopedAIGameConstants::~ScopedAIGameConstants()
{
    GetGameplayConstants().playerAISharedDef = savedStyles_;
    GetGameplayConstants().fleetSupply = savedSupply_;
    GetGameplayConstants().damage = savedDamage_;
}

FourComputerPlayersGame::FourComputerPlayersGame(int32_t seed)
    : ComputerPlayersGame(AIGameDataFolders(), u"Frontier", FourComputers(), seed)
{
}

int32_t FourComputerPlayersGame::PlayersInGame()
{
    int32_t inGame = 0;
    for (int32_t slot = 0; slot < kPlayerCount; ++slot)
        inGame += world_->PlayerAt(slot).IsOutOfGame() ? 0 : 1;
    return inGame;
}

int32_t FourComputerPlayersGame::RunToEnd(int32_t maxTicks, int32_t period)
{
    int32_t tick = 0;
    while (tick < maxTicks && PlayersInGame() > 1) {
        const int32_t step = std::min(period, maxTicks - tick);
        world_->RunTicks(step);
        tick += step;
    }
    return tick;
}

} // namespace Tarv::TestKit
