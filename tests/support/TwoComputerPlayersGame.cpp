/*
 * Builds a generated galaxy for two AI slots and counts the planets a player has explored.
 * Construction runs in a fixed order: generation data, lobby, galaxy, starting ships, flush, and
 * last the computer players on the finished world. Two load hooks then keep those computer players
 * matched to whichever galaxy is current.
 */
#include "support/TwoComputerPlayersGame.h"

#include "ai/player/ComputerPlayers.h"
#include "entity/model/Entity.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <vector>

namespace Tarv::TestKit {

namespace {

const std::vector<ScenarioPlayer> kTwoComputers = {
    ScenarioPlayer(0, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, 0),
    ScenarioPlayer(1, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, 1),
};

} // namespace

TwoComputerPlayersGame::TwoComputerPlayersGame(int32_t seed)
    : world_(std::make_unique<GalaxyScenario>(GalaxyScenario::ScenarioDataFolders(), seed))
{
    world_->LoadGalaxyGeneration();
    world_->SetLobby(kTwoComputers);
    world_->Generate(GalaxyScenario::SetupOfFile(u"Frontier"));
    // Each player's first ships at its home planet: a scout and a colony
    // frigate, for its missions to take.
    for (const ScenarioPlayer& player : kTwoComputers) {
        Entity* home = world_->PlayerAt(player.slot).GetHomePlanet();
        world_->PlaceBuiltShip(u"FrigatePicket", *home, {4000.0f, 0.0f, 0.0f}, player.slot);
        world_->PlaceBuiltShip(u"FrigateColony", *home, {-4000.0f, 0.0f, 0.0f}, player.slot);
    }
    world_->Flush();
    ai_ = std::make_unique<ComputerPlayers>(world_->World());
    // The computer players are built on the current World(), so they go before a load replaces it
    // and are made again afterwards. Both hooks capture this, which stays valid because the class
    // can't be copied.
    world_->beforeLoad = [this] { ai_.reset(); };
    world_->afterLoad = [this] { ai_ = std::make_unique<ComputerPlayers>(world_->World()); };
}

// Defaulted here because the header only declares ComputerPlayers, and unique_ptr needs the
// complete type to delete it.
TwoComputerPlayersGame::~TwoComputerPlayersGame() = default;

int32_t TwoComputerPlayersGame::ExploredPlanets(int32_t player)
{
    const Entity* home = world_->PlayerAt(player).GetHomePlanet();
    int32_t explored = 0;
    for (const Entity* planet : world_->World().EntitiesOfType(EntityType::Planet)) {
        const PlayerOrbitBodyInfo* record = planet->GetIOrbitBody()->Knowledge().GetPlayerInfo(player);
        // A planet with no record for this player counts as unexplored.
        if (planet != home && record && record->isExplored)
            ++explored;
    }
    return explored;
}

} // namespace Tarv::TestKit
