#pragma once
// Builds a new galaxy from a galaxy setup: the working scenario (the
// setup's own, or its file), the militia it draws, the randomizer's map
// when it has none, then the players (the ten lobby players and the
// scenario's computer-only ones), the stars with their planets, lanes and
// planet items, the lanes between star systems, the heights, the bonuses
// and artifacts. Every choice is drawn from the simulation stream in one
// fixed order, so every peer with the same setup, lobby and seed builds the
// same galaxy, entity ids included.
//
// A short-lived context: it lives for one run and leaves nothing behind
// but the galaxy's entities and players.

#include "entity/model/EntityDefName.h"
#include "galaxy/scenario/GalaxyScenario.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

class Entity;
class Galaxy;
class GalaxyScenarioDef;
class GalaxySetup;
class PlayerFacet;
class RandomStream;

class GalaxyGenerator {
public:
    GalaxyGenerator(Galaxy& galaxy, const GalaxySetup& setup);
    GalaxyGenerator(const GalaxyGenerator&) = delete;
    GalaxyGenerator& operator=(const GalaxyGenerator&) = delete;

    void Run();

    // --- What the planet items ask of the run ---
    Galaxy& World() const { return galaxy_; }
    const Tarv::GalaxyScenario& Scenario() const { return scenario_; }
    const GalaxyScenarioDef& Definition() const { return definition_; }
    RandomStream& Random() const { return random_; }
    bool IsQuickStart() const;
    // "" -1; "PlanetOwner" the entity's owner; "RandomMilitia" a militia
    // player, drawn when none holds a child of the entity; otherwise the
    // player whose scenario name it is (-1 for none).
    int32_t ResolveOwner(std::u16string_view owner, Entity& entity) const;
    // The scenario's record of the player at the index; null for none.
    const GalaxyScenarioPlayer* FindScenarioPlayer(int32_t playerIndex) const;
    // Colonised by the player at once, as a new colony is.
    void Colonize(Entity& planet, int32_t playerIndex) const;

private:
    void LoadScenario();
    void AddPlayersOfTheDefinition();

    void CreatePlayers();
    std::vector<const GalaxyScenarioPlayer*> RecordsInSlotOrder(const Tarv::GalaxyScenario::NormalPlayers& normal);
    Entity* CreateNormalPlayer(int32_t slot);
    void CreateNpcPlayers();
    void InitializePlayers();
    void AllyTeams();
    void NameComputerPlayers();

    void CreateStars();
    Entity* CreateStar(const GalaxyScenarioStar& record);
    std::vector<Entity*> CreatePlanets(const GalaxyScenarioStar& record, Entity& star);
    Entity* CreatePlanet(const GalaxyScenarioPlanet& record, Entity& star);
    void SetStartLevels(const GalaxyScenarioPlanet& record, Entity& planet) const;
    void CreateStarLanes(const GalaxyScenarioStar& record, Entity& star, const std::vector<Entity*>& planets);
    void AddPlanetItemsOfStar(const GalaxyScenarioStar& record);
    void RefreshPlanetsAfterStar();
    void ComputeSystemRadius(Entity& star) const;
    void CreateInterStarConnections();
    void RandomizeHeights();
    void PlaceBonusesAndArtifacts();
    void FinishRenderBases();

    // The next name of the pool, or the scenario's own name.
    void NameBody(Entity& body, std::u16string_view inGameName, std::vector<int32_t>& pool, size_t& cursor) const;
    Entity* CreateConnection(Entity& a, Entity& b, PlanetConnectionType type);

    Galaxy& galaxy_;
    const GalaxySetup& setup_;
    GalaxyScenarioDef& definition_;
    RandomStream& random_;
    Tarv::GalaxyScenario scenario_;
    std::vector<int32_t> starNames_;
    std::vector<int32_t> planetNames_;
    size_t starNameCursor_ = 0;
    size_t planetNameCursor_ = 0;
    std::vector<Entity*> stars_;
};

} // namespace Tarv
