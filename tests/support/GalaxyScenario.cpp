/*
 * Builds small galaxies for tests, steps them tick by tick and takes them through saved games. The
 * constructor changes process-wide state (gameplay constants, the entity system, the victory
 * check, the random streams), and the destructor puts the constants and the victory check back and
 * withdraws the entity system. Placing methods create entities in the current galaxy and attach
 * them to a body; RunTicks then advances the galaxy and collects checksums in a trace. Load
 * replaces the galaxy with one read from a save, so entity pointers taken earlier must be looked
 * up again. The free functions at the end work on traces, random streams and the text of saves.
 */
#include "support/GalaxyScenario.h"
#include "support/ShipPlacing.h"

#include "archive/FileArchiveSystem.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/Planet.h"
#include "entitytypes/definitions/BuffDef.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "entitytypes/modules/PlanetModuleOrbit.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/production/IStarBase.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IChangeMesh.h"
#include "facets/presentation/IMesh.h"
#include "facets/spawned/ICannonShell.h"
#include "facets/spawned/IEntryVehicle.h"
#include "facets/production/IResearchSubject.h"
#include "foundation/Core.h"
#include "files/Settings.h"
#include "files/StringSystem.h"
#include "galaxy/GalaxySection.h"
#include "galaxy/scenario/GalaxyNamesCallback.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"
#include "particles/effects/ExplosionData.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Tarv::TestKit {

namespace {

// The jump angle of the scenarios: 30 degrees.
constexpr float kJumpAngle = 0.5235988f;

// Built on first use and kept until the process ends, so scenarios made one after another are
// given the same pool.
EntityPool& SharedEntityPool()
{
    static EntityPool pool;
    return pool;
}

} // namespace

std::string GalaxyScenario::DefaultDataFolder()
{
    return std::string(TEST_DATA_DIR) + "/galaxy";
}

std::vector<std::string> GalaxyScenario::ScenarioDataFolders()
{
    return {std::string(TEST_DATA_DIR) + "/scenario", DefaultDataFolder()};
}

GalaxyScenario::GalaxyScenario(const std::string& dataFolder, int32_t seed)
    : GalaxyScenario(std::vector<std::string>{dataFolder}, seed)
{
}

// The initialisers read the jump angle and the planet constants before the body overwrites them;
// the destructor writes these values back.
GalaxyScenario::GalaxyScenario(const std::vector<std::string>& dataFolders, int32_t seed)
    : dataRoot_(dataFolders), checksumFrequency_(kSettingCalculateCheckSumTickFrequency, kChecksumPeriod),
      checksumDetail_(kSettingCalculateCheckSumDetail, static_cast<int32_t>(SyncState::kFullGalaxy)),
      pool_(SharedEntityPool()), savedJumpAngle_(GetGameplayConstants().jumpAngle.radians),
      savedPlanetData_(GetGameplayConstants().planet)
{
    // Generate lifts the suspension for a galaxy made from a setup. The destructor restores the
    // value found here, whichever of the two was in force.
    savedVictoryCheckSuspended_ = VictoryCheckSuspended();
    VictoryCheckSuspended() = true;
    GetGameplayConstants().jumpAngle.radians = kJumpAngle;
    // Planets a test gives an owner keep it: they are colonised with 1000
    // health and hold a base allegiance of 0.75 at any distance.
    PlanetData& planets = GetGameplayConstants().planet;
    planets.healthOnColonize = 1000.0f;
    for (float& allegiance : planets.planetBaseAllegianceAtDistance)
        allegiance = 0.75f;
    definitions_.LoadAll();
    SetEntitySystem(&definitions_);
    // Seeded before anything is placed, so the same seed and the same steps give the same draws.
    GetCore().SynchronisedRandom().Seed(seed);
    // A placed star draws its scenery (its saved skybox) from the
    // presentation stream: seeded too, so a world is the same whatever ran
    // before it in the process.
    GetCore().PresentationRandom().Seed(seed);
    // Comes last, so the galaxy is made with the constants, the definitions and both random
    // streams already in place.
    MakeGalaxy();
}

GalaxyScenario::~GalaxyScenario()
{
    // The galaxy goes first, while the entity system and the constants its entities have lived
    // with are still installed.
    galaxy_.reset();
    // Undoes LoadGalaxyGeneration. The names callback points at a member of this scenario, so it
    // has to be withdrawn before that member is destroyed.
    if (generationLoaded_) {
        GetGalaxyScenarioDef() = GalaxyScenarioDef();
        SetGalaxyNamesCallback(nullptr);
    }
    SetEntitySystem(nullptr);
    GetGameplayConstants().jumpAngle.radians = savedJumpAngle_;
    GetGameplayConstants().planet = savedPlanetData_;
    VictoryCheckSuspended() = savedVictoryCheckSuspended_;
    if (explosionsLoaded_) {
        ExplosionData& explosions = GetExplosionData();
        explosions.groups.Clear();
        // The generation moves on together with the emptied groups, so a number noted earlier no
        // longer matches.
        ++explosions.generation;
    }
}

bool GalaxyScenario::LoadExplosions()
{
    // Set before the load, so that the destructor also clears up after a load that fails part way.
    explosionsLoaded_ = true;
    return GetExplosionData().Load();
}

// The name must be that of a frigate definition, because the cast does not check the type. A
// missing definition records a test failure and gives null, which the two callers below skip.
FrigateDef* GalaxyScenario::FindFrigateDef(std::u16string_view frigateDefinition)
{
    EntityDefName name(frigateDefinition);
    auto* definition = static_cast<FrigateDef*>(definitions_.FindDefinition(name));
    EXPECT_NE(definition, nullptr) << Narrow(frigateDefinition);
    return definition;
}

void GalaxyScenario::NameFrigateExplosion(std::u16string_view frigateDefinition, std::u16string_view group)
{
    if (FrigateDef* definition = FindFrigateDef(frigateDefinition))
        definition->explosionName = ExplosionEffectDefGroupRef(group);
}

void GalaxyScenario::NameFrigateExhaust(std::u16string_view frigateDefinition, std::u16string_view particles)
{
    if (FrigateDef* definition = FindFrigateDef(frigateDefinition))
        definition->exhaustParticleSystemName = ParticleSimulationDefinitionRef(particles);
}

void GalaxyScenario::AddBuffModifier(std::u16string_view buffDefinition, BuffEntityModifierType type, float value)
{
    EntityDefName name(buffDefinition);
    auto* definition = static_cast<BuffDef*>(definitions_.FindDefinition(name));
    // On failure this returns from the helper only; the calling test goes on unless it looks for a
    // fatal failure itself.
    ASSERT_NE(definition, nullptr) << Narrow(buffDefinition);
    BuffEntityModifier& modifier = definition->buffDefinition.entityModifiers.PushBack();
    modifier.modifierType = type;
    // Filling each level makes the modifier's strength independent of the level at which the buff
    // is read.
    for (float& level : modifier.value.values)
        level = value;
}

void GalaxyScenario::MakeGalaxy()
{
    // The old galaxy is destroyed before the new one is constructed. The assignment alone would
    // build the new one first, and two galaxies would be using the same pool at once.
    galaxy_.reset();
    galaxy_ = std::make_unique<Galaxy>(pool_);
}

// A failure is recorded in the test but does not stop it, so callers still have to deal with a
// null result.
Entity* GalaxyScenario::Create(std::u16string_view definitionName)
{
    Entity* entity = CreateIn(*galaxy_, definitionName);
    EXPECT_NE(entity, nullptr) << Narrow(definitionName);
    return entity;
}


// A star is attached to no parent here: it is put straight at its position in the galaxy.
Entity* GalaxyScenario::PlaceStar(std::u16string_view definitionName, const GalaxyPosition& position)
{
    Entity* star = Create(definitionName);
    if (star)
        star->GetISpatialModification()->GetModifiableBasis().position = position;
    return star;
}

Entity* GalaxyScenario::PlaceAt(std::u16string_view definitionName, Entity& orbitBody, const Vector3& offset)
{
    Entity* entity = Create(definitionName);
    if (!entity)
        return nullptr;
    // The offset is added to the body's position without being turned by the body's orientation.
    // The position is written before AddChild, so the parent receives a child that already stands
    // in its place.
    if (ISpatialModification* spatial = entity->GetISpatialModification())
        spatial->GetModifiableBasis().position = orbitBody.GetISpatial()->GetBasis().position.Offset(offset);
    orbitBody.GetIParent()->AddChild(entity);
    return entity;
}

Entity* GalaxyScenario::SpawnDebris(Entity& source, Entity& orbitBody, std::u16string_view meshName)
{
    return galaxy_->Debris().SpawnDebrisPieceAt(source, meshName, orbitBody);
}

Entity* GalaxyScenario::PlacePlanet(std::u16string_view definitionName, Entity& star, const Vector3& offset)
{
    Entity* planet = PlaceAt(definitionName, star, offset);
    // As the galaxy's build does: the mesh through the mesh facet, then
    // health and allegiance.
    if (IMesh* mesh = planet ? planet->GetIMesh() : nullptr)
        mesh->ApplyMesh();
    if (IPlanet* facet = planet ? planet->GetIPlanet() : nullptr)
        facet->ResetHealthAndAllegiance();
    return planet;
}

Entity* GalaxyScenario::PlaceTerranWorld(const GalaxyPosition& position, const Vector3& offset)
{
    return PlacePlanet(u"PlanetTerran", *PlaceStar(u"StarYellow", position), offset);
}

// Takes the orientation as it is at the call, so a test that turns the body has to do so first.
void GalaxyScenario::SetPlacementAxes(Entity& body)
{
    body.GetIOrbitBody()->initialRot = body.GetISpatial()->GetBasis().orientation;
}

GalaxyPosition GalaxyScenario::OnModuleRing(Entity& planet, std::u16string_view moduleName, float turn)
{
    PlanetModules& modules = *planet.GetIPlanet()->GetModules();
    EntityDefName name(moduleName);
    // Halfway between the smallest and the largest radius at which this module may be placed. With
    // radii of 2000 and 3000 the middle is 2500: a turn of 0 gives the offset {2500, 0, 0}, and a
    // quarter turn, in radians, gives {0, 0, 2500}.
    const float middle = 0.5f * (modules.GetMinModulePlacementRadius(name) + modules.GetMaxModulePlacementRadius(name));
    return planet.GetISpatial()->GetBasis().position.Offset(
        Vector3{middle * std::cos(turn), 0.0f, middle * std::sin(turn)});
}

Entity* GalaxyScenario::PlaceShip(std::u16string_view definitionName, Entity& orbitBody, const Vector3& offset,
                                  int32_t owner)
{
    Entity* ship = PlaceShipIn(*galaxy_, definitionName, orbitBody, offset, owner);
    EXPECT_NE(ship, nullptr) << Narrow(definitionName);
    return ship;
}


Entity* GalaxyScenario::FireCannonShell(std::u16string_view definitionName, Entity& planet,
                                        const GalaxyPosition& from, int32_t player)
{
    Entity* shell = Create(definitionName);
    // The shell starts at the given position with no rotation. An entity without the shell facet
    // is returned without being launched.
    if (ICannonShell* facet = shell ? shell->GetICannonShell() : nullptr)
        facet->Launch(&planet, GalaxyBasis(IdentityMatrix3(), from), player);
    return shell;
}

Entity* GalaxyScenario::LaunchEntryVehicle(std::u16string_view definitionName, Entity& launcher, Entity& planet)
{
    const GalaxyBasis& body = planet.GetISpatial()->GetBasis();
    const Vector3 towardLauncher =
        NormalizedVector3(launcher.GetISpatial()->GetBasis().position.GetOffsetTo(body.position));
    // The surface distance is asked for in the planet's own axes, so the direction is turned by
    // the transposed orientation, which for a rotation matrix is its inverse.
    const Vector3 local = RotateVector3(towardLauncher, TransposeMatrix3(body.orientation));
    // The unit direction times the surface distance gives a point on the surface along that line.
    // It uses the direction in galaxy axes, not the local one, to agree with the kind of offset
    // named here.
    const GalaxyPositionOffset landing(GalaxyPositionOffset::kGalaxySpace,
                                       towardLauncher * planet.GetIPlanet()->GetSurfaceDistanceAlong(local));
    EntityDefName name(definitionName);
    Entity* vehicle = IEntryVehicle::Launch(name, launcher, {}, IdentityMatrix3(), &planet, landing);
    EXPECT_NE(vehicle, nullptr) << "no entry vehicle of that definition";
    return vehicle;
}

Entity* GalaxyScenario::PlaceModule(std::u16string_view definitionName, Entity& planet, const Vector3& offset,
                                    int32_t owner)
{
    // An entity of another class gives null here and fails the test, just as a failed creation
    // does.
    auto* module = dynamic_cast<PlanetModuleOrbit*>(Create(definitionName));
    EXPECT_NE(module, nullptr) << Narrow(definitionName);
    if (!module)
        return nullptr;
    // The owner is set first, so the module already belongs to the player when the planet takes it
    // in.
    module->SetPlayerIndex(owner, false);
    // Starts from the planet's basis, so the module takes over the planet's orientation and only
    // the position is moved.
    GalaxyBasis where = planet.GetISpatial()->GetBasis();
    where.position = where.position.Offset(offset);
    module->PlaceAtPlanet(planet, where);
    // Listed last, once the module has its owner and its place. At a planet that keeps no modules
    // it is still placed, but it joins no list.
    if (IPlanet* facet = planet.GetIPlanet(); facet && facet->GetModules())
        facet->GetModules()->AddModule(module);
    return module;
}

// No position or owner is set here: InitializeFromCreator is the one step after creation, and the
// creator is all it is given.
Entity* GalaxyScenario::BuildStarBase(std::u16string_view definitionName, Entity& creator)
{
    Entity* starBase = Create(definitionName);
    if (IStarBase* facet = starBase ? starBase->GetIStarBase() : nullptr)
        facet->InitializeFromCreator(&creator);
    return starBase;
}

void GalaxyScenario::ArmShip(Entity& ship)
{
    ArmNewShip(ship);
}


Entity* GalaxyScenario::PlaceBuiltShip(std::u16string_view definitionName, Entity& orbitBody, const Vector3& offset,
                                       int32_t owner)
{
    Entity* ship = PlaceBuiltShipIn(*galaxy_, definitionName, orbitBody, offset, owner);
    EXPECT_NE(ship, nullptr) << Narrow(definitionName);
    return ship;
}


// Makes two players without an alliance, each with a home and two armed cruisers around one star.
// The caller's function decides how a home becomes a player's; it runs after the players exist and
// before that home's cruisers are placed.
RivalHomes GalaxyScenario::PlaceRivalHomes(const std::function<void(Entity& home, int32_t player)>& claim)
{
    PlaceRivals(Price(20000.0f, 20000.0f, 20000.0f));
    RivalHomes world;
    world.star = PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    // The homes lie on opposite sides of the star, 60000 apart.
    const Vector3 places[2] = {{30000.0f, 0.0f, 0.0f}, {-30000.0f, 0.0f, 0.0f}};
    for (int32_t player = 0; player < 2; ++player) {
        Entity* home = PlacePlanet(u"PlanetTerran", *world.star, places[player]);
        // Lets the planet join the galaxy before the caller's function works on it.
        Flush();
        claim(*home, player);
        world.homes[player] = home;
        for (int32_t ship = 0; ship < 2; ++ship) {
            // The two cruisers stand 3000 from the home's centre along x, at 0 and 1500 along z,
            // so they do not overlap at one point.
            Entity* cruiser =
                PlaceBuiltShip(u"CapitalShipCruiser", *home, {3000.0f, 0.0f, 1500.0f * static_cast<float>(ship)}, player);
            // The cruiser joins the galaxy before it is armed.
            Flush();
            ArmShip(*cruiser);
            world.cruisers[player][ship] = cruiser;
        }
    }
    return world;
}

// Lays stars 600000 apart along x, with a planet beside the first and one beside the last, and
// links them in a row. Three stars stand at 0, 600000 and 1200000 from the origin and the planets
// at 150000 and 1050000, which takes four connections: planet to star, star to star twice, star to
// planet.
StarChain GalaxyScenario::PlaceStarChain(const GalaxyPosition& origin, int32_t stars)
{
    StarChain chain;
    for (int32_t i = 0; i < stars; ++i) {
        const GalaxyPosition at = i == 0 ? origin : origin.Offset({600000.0f * static_cast<float>(i), 0.0f, 0.0f});
        chain.stars.push_back(PlaceStar(u"StarYellow", at));
    }
    // Without stars there is no front or back to hang the planets on, so the chain is returned
    // empty.
    if (chain.stars.empty())
        return chain;
    chain.first = PlacePlanet(u"PlanetTerran", *chain.stars.front(), {150000.0f, 0.0f, 0.0f});
    chain.last = PlacePlanet(u"PlanetTerran", *chain.stars.back(), {-150000.0f, 0.0f, 0.0f});
    // Holds the body linked last, so each star is joined to the one before it and the loop ends on
    // the last star, ready for the final planet.
    Entity* from = chain.first;
    for (Entity* star : chain.stars) {
        Connect(*from, *star);
        from = star;
    }
    Connect(*from, *chain.last);
    return chain;
}

// Joins two orbit bodies that already stand in their places, since the length is measured once,
// here. Nothing looks for an existing link: a second call for the same pair adds a second
// connection.
Entity* GalaxyScenario::Connect(Entity& a, Entity& b, PlanetConnectionType type)
{
    Entity* connection = Create(u"PlanetConnection");
    if (!connection)
        return nullptr;
    IPlanetConnection& link = *connection->GetIPlanetConnection();
    link.endPointA = &a;
    link.endPointB = &b;
    link.type = type;
    link.length = Vector3Length(
        b.GetISpatial()->GetBasis().position.GetOffsetTo(a.GetISpatial()->GetBasis().position));
    // Both ends are told, so the link can be followed from either body.
    a.GetIOrbitBody()->AddConnection(connection);
    b.GetIOrbitBody()->AddConnection(connection);
    return connection;
}

// Applies what the galaxy holds pending without running a tick. Adds go first, so an entity
// waiting for both has joined before it is taken out.
void GalaxyScenario::Flush()
{
    galaxy_->FlushPendingAdds();
    galaxy_->FlushPendingRemovals();
}

void GalaxyScenario::SetLobby(const std::vector<ScenarioPlayer>& players)
{
    galaxy_->Players().SetPlayerSetup(LobbySetup(players));
}

PlayerSetup GalaxyScenario::LobbySetup(const std::vector<ScenarioPlayer>& players)
{
    PlayerSetup setup;
    setup.type = 1;
    // Every slot has a race; those not given play the first one given.
    for (PlayerSetupSlot& slot : setup.slots)
        slot.actualRace = EntityDefName(players.empty() ? std::u16string() : players.front().race);
    for (int32_t index = 0; index < PlayerSetup::kSlotCount; ++index)
        setup.slots[index].name = Wide("Player" + std::to_string(index));
    // A slot number must lie between 0 and kSlotCount - 1. If two entries name the same slot, the
    // fields of the later one stand.
    for (const ScenarioPlayer& player : players) {
        PlayerSetupSlot& slot = setup.slots[player.slot];
        slot.status = player.status;
        slot.actualRace = EntityDefName(player.race);
        if (player.randomRace)
            slot.SetRace(slot.actualRace, true);
        slot.teamIndex = player.team;
        slot.aiDifficulty = player.aiDifficulty;
        slot.networkPlayerID = player.networkId;
    }
    return setup;
}

// The flag is set first so that the destructor resets the scenario definition even if a later step
// fails. The names callback is installed once its pools are built, so no name is asked of it
// before then.
void GalaxyScenario::LoadGalaxyGeneration()
{
    generationLoaded_ = true;
    GetGalaxyScenarioDef().Load();
    LoadStrings();
    names_.BuildNamePools();
    SetGalaxyNamesCallback(&names_);
}

// The victory check stays on from here until the destructor restores the earlier value.
void GalaxyScenario::Generate(const GalaxySetup& setup)
{
    VictoryCheckSuspended() = false;
    galaxy_->Create(setup);
}

GalaxySetup GalaxyScenario::SetupOfFile(std::u16string_view scenarioName)
{
    GalaxySetup setup;
    setup.scenarioFileName = scenarioName;
    setup.scenarioFileLocation = static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInSmall);
    return setup;
}

// Makes a full table of players by hand, in an order that matters: the lobby is set and read back,
// each slot gets its player, the table is rebuilt, and only then are the parts filled in that
// depend on the player count. Resources and alliances come last, once each player's own tables
// exist.
void GalaxyScenario::PlacePlayers(const std::vector<ScenarioPlayer>& players)
{
    PlayerSystem& system = galaxy_->Players();
    SetLobby(players);
    const PlayerSetup& setup = system.GetPlayerSetup();
    // A player for every slot, whatever its status.
    for (int32_t index = 0; index < PlayerSetup::kSlotCount; ++index) {
        Entity* entity = Create(setup.slots[index].actualRace.View());
        system.SetNormalPlayer(index, entity);
        if (PlayerFacet* facet = GetPlayerFacet(entity))
            facet->InitFromRace(Wide("Player" + std::to_string(index)), u"", index, index);
    }
    // The alliance and diplomacy tables below are sized by the player count, so the table has to
    // hold the new players first.
    system.RebuildPlayerTable();
    for (Entity* entity : galaxy_->EntitiesOfType(EntityType::Player)) {
        PlayerFacet& facet = *GetPlayerFacet(entity);
        facet.alliance.ResetAllianceTable(system.GetPlayerCount());
        facet.research.CreateResearchSubjects();
        facet.economy.ComputeHighestPrices();
        facet.entities.InitShipNamePools();
        // The status of the slot decides: AI turns on control of both the player and its units,
        // and another status turns both off.
        const bool computer = system.GetPlayerSetup().slots[facet.index].status == PlayerSlotStatus::AI;
        facet.ai.isPlayerAIControlActive = facet.ai.isUnitAIControlActive = computer;
        facet.ai.diplomacy.SetPlayerCount(system.GetPlayerCount());
    }
    // Only the players asked for get resources; those made to fill the other slots are left as
    // they were created.
    for (const ScenarioPlayer& player : players) {
        PlayerFacet& facet = PlayerAt(player.slot);
        for (int32_t resource = 0; resource < kResourceCount; ++resource)
            facet.economy.AddResource(resource, ResourceChangeContext::GainedFromGameSetup,
                                      player.resources.GetResource(resource));
    }
    // Visits both orders of each pair, because each player keeps its own side of a treaty. With
    // teams 0, 0, 1 and -1 the first two ally with each other and the others with nobody. Two
    // players at -1 are not allied either, as -1 means no team.
    for (const ScenarioPlayer& a : players) {
        for (const ScenarioPlayer& b : players) {
            if (&a == &b || a.team == -1 || a.team != b.team)
                continue;
            for (int32_t kind = 0; kind < kAllianceTypeCount; ++kind)
                PlayerAt(a.slot).alliance.SetAllianceStatus(b.slot, static_cast<AllianceType>(kind), true);
            PlayerAt(a.slot).ai.diplomacy.SetHappiness(b.slot, 1.0f);
        }
    }
}

// Needs the players placed first: the pirates take the race of slot 0 and join the end of an
// existing setup.
Entity* GalaxyScenario::AddPiratePlayer()
{
    PlayerSystem& system = galaxy_->Players();
    Entity* entity = Create(system.GetPlayerSetup().slots[0].actualRace.View());
    system.AddNpcPlayer(entity);
    system.RebuildPlayerTable();
    PlayerFacet& pirates = *GetPlayerFacet(entity);
    pirates.InitFromRace(u"Pirates", u"", pirates.index, pirates.index);
    pirates.ai.isPirateRaider = true;
    pirates.ai.isUnitAIControlActive = true;
    pirates.research.CreateResearchSubjects();
    pirates.economy.ComputeHighestPrices();
    // The other players' tables were sized before this one came, so each is extended to the new
    // count.
    for (Entity* player : galaxy_->EntitiesOfType(EntityType::Player)) {
        GetPlayerFacet(player)->alliance.ExtendAllianceTable(system.GetPlayerCount());
    }
    return entity;
}

// Throws instead of handing back null, so callers can use the reference at once and a wrong index
// ends the test with a message that names it.
PlayerFacet& GalaxyScenario::PlayerAt(int32_t index)
{
    PlayerFacet* player = GetPlayerFacet(galaxy_->Players().GetPlayer(index));
    if (!player)
        throw std::runtime_error("no player at index " + std::to_string(index));
    return *player;
}

void GalaxyScenario::PlaceRaceAtMedium(int32_t count, const Price& means)
{
    std::vector<ScenarioPlayer> players;
    // Slot 0 is the human and the rest are computer players. All have team -1, so PlacePlayers
    // allies none of them: a count of 3 gives one human and two computer players, each alone.
    for (int32_t slot = 0; slot < count; ++slot)
        players.emplace_back(slot, u"PlayerSurveyor", slot == 0 ? PlayerSlotStatus::Human : PlayerSlotStatus::AI,
                             static_cast<int32_t>(PlayerAIDifficulty::Medium), -1, means);
    PlacePlayers(players);
}

void GalaxyScenario::PlaceRivals(const Price& means) { PlaceRaceAtMedium(2, means); }

void GalaxyScenario::PlaceTravellingPlayers(int32_t count)
{
    // Enough to pay for the research granted.
    PlaceRaceAtMedium(count, Price(1000.0f, 1000.0f, 1000.0f));
    for (int32_t slot = 0; slot < count; ++slot) {
        GrantResearchLevel(slot, u"ResearchTradeRoutes");
        // Routes without a ship are priced at it; the computer player works
        // it out once it is built.
        PlayerAt(slot).ai.averageShipSpeed = 300.0f;
    }
}

// Sets both sides, since each player answers from its own table.
void GalaxyScenario::Ally(int32_t a, int32_t b, AllianceType type)
{
    PlayerAt(a).alliance.SetAllianceStatus(b, type, true);
    PlayerAt(b).alliance.SetAllianceStatus(a, type, true);
}

// Grants one level per call. The subject is looked for among those the player already has, so the
// players must have been placed; an unknown name throws.
void GalaxyScenario::GrantResearchLevel(int32_t index, std::u16string_view subjectName)
{
    PlayerFacet& player = PlayerAt(index);
    EntityDefName name(subjectName);
    Entity* entity = player.research.FindResearchSubject(name);
    IResearchSubject* subject = entity ? entity->GetIResearchSubject() : nullptr;
    if (!subject)
        throw std::runtime_error("no research subject to grant");
    // Queued and completed at once; the queue lets go of it as the research
    // update does when a level completes.
    subject->QueueUpgrade();
    subject->CompleteUpgradeLevel();
    player.research.upgradeQueues[static_cast<int32_t>(subject->GetResearchField())].EraseValue(entity);
}

void GalaxyScenario::LoadStrings()
{
    // Covers the reload only: the variable is put aside so that the language set on the machine
    // does not choose the strings a test sees.
    const ScopedEnvironment language("DRAVIX_LANGUAGE", std::nullopt);
    GetStringSystem().Reload();
    strings_.loaded = true;
}

ScenarioStrings::~ScenarioStrings()
{
    // A scenario that did not load strings leaves the string system alone. Otherwise the strings
    // are loaded again, now under the process's own language setting, as the override in
    // LoadStrings ended with that function.
    if (!loaded)
        return;
    ReportCapture capture;
    GetStringSystem().Reload();
}

void GalaxyScenario::ReserveTrace(int32_t ticks)
{
    const int32_t period = GetSettings().GetInt(kSettingCalculateCheckSumTickFrequency);
    // No samples are due without a positive period, and a period of 0 would otherwise divide by
    // zero below.
    if (period <= 0 || ticks <= 0)
        return;
    // One more than the quotient, because the count depends on where the run starts: with a period
    // of 10, 95 ticks can touch 9 or 10 sample ticks.
    const size_t needed = trace_.size() + static_cast<size_t>(ticks / period) + 1;
    if (needed > trace_.capacity())
        trace_.reserve(std::max(needed, trace_.capacity() * 2));
}

// Runs whole ticks. The actions see the galaxy as the previous tick left it, then the galaxy
// updates, and the checksum is taken after that. The clock moves on last, so a trace point carries
// the number of the tick that produced it.
void GalaxyScenario::RunTicks(int32_t count)
{
    ReserveTrace(count);
    for (int32_t i = 0; i < count; ++i) {
        if (actions)
            actions(*this, clock_.tick);
        galaxy_->Update();
        if (sync_.UpdateCachedCheckSum(*galaxy_, false))
            trace_.push_back({clock_.tick, sync_.cachedCheckSum});
        clock_.EndTick();
    }
}

// Returns the bytes of the save, or an empty string with a test failure if the file cannot be
// opened. The fields must be written in the order in which ReadSaved reads them.
std::string GalaxyScenario::Save(bool binary)
{
    // The name is the same for each save, so the file is overwritten; the returned bytes are what
    // a caller keeps.
    const std::string path = scratch_.File("game.save");
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(Wide(path), true, binary);
    if (!archive) {
        ADD_FAILURE() << "cannot write " << path;
        return {};
    }
    archive->WriteInt(u"gameTick", clock_.tick);
    archive->WriteDouble(u"gameSeconds", clock_.seconds);
    PlayerSetup setup = galaxy_->Players().GetPlayerSetup();
    archive->WriteObject(u"playerSetup", setup);
    WriteGalaxySection(*archive, *galaxy_);
    archive->WriteObject(u"randomStream", GetCore().SynchronisedRandom());
    archive->WriteInt(u"checkSum", galaxy_->ComputeChecksum(true));
    // Closed before the file is read back, so that the bytes returned are the complete save.
    EXPECT_TRUE(files.Close(archive));
    return ReadFileBytes(path);
}

// Saves, loads and saves again: if the two saves have the same bytes, what is written survived the
// round trip. A difference fails the test but still returns true; false means that the load itself
// did not succeed.
bool GalaxyScenario::Reload(bool binary)
{
    const std::string saved = Save(binary);
    if (!Load(saved))
        return false;
    EXPECT_EQ(Save(binary), saved) << "the loaded galaxy saves otherwise";
    return true;
}

// Ticks count from the call, not from the clock, and the save points must come in rising order.
// Saves at 100, 100 and 250 with 300 ticks in all run 100, 0, 150 and finally 50 ticks. The run
// goes on from each loaded galaxy, so an error in loading shows in the later trace.
void GalaxyScenario::RunThroughSaves(int32_t ticks, const std::vector<SavePoint>& saves, const SaveChecks& checks)
{
    int32_t run = 0;
    bool firstAtTick = true;
    for (const SavePoint& save : saves) {
        SCOPED_TRACE(testing::PrintToString(save));
        RunTicks(save.tick - run);
        // Stays true for the first save at a tick, including one at tick 0 where nothing has run.
        // A second save at the same tick finds it false, so beforeSave is not called on a galaxy
        // that has just been loaded.
        firstAtTick = firstAtTick || save.tick != run;
        run = save.tick;
        if (checks.beforeSave && firstAtTick)
            checks.beforeSave(save);
        firstAtTick = false;
        // A fatal assertion inside the callback leaves only the callback, so the run has to ask
        // for it and stop here.
        if (testing::Test::HasFatalFailure())
            return;
        if (!Reload(save.binary)) {
            ADD_FAILURE() << "the saved game did not load";
            return;
        }
        if (checks.afterLoad)
            checks.afterLoad(save);
        if (testing::Test::HasFatalFailure())
            return;
    }
    RunTicks(ticks - run);
}

// Continues from a text save, taken through a binary save as well, and returns a trace that can be
// held against an unbroken run. Here ticks is a tick of the clock: with a save at 400 and ticks of
// 1000, 600 more are run, and the result joins the earlier trace up to the save to the points
// recorded since.
std::vector<TracePoint> GalaxyScenario::ResumeThroughSaves(const std::string& textSave,
                                                           const std::vector<TracePoint>& before, int32_t ticks)
{
    if (!Load(textSave)) {
        ADD_FAILURE() << "the saved game did not load";
        return {};
    }
    EXPECT_EQ(Save(false), textSave) << "the loaded galaxy saves otherwise";
    if (!Reload(true)) {
        ADD_FAILURE() << "the saved game did not load";
        return {};
    }
    const int32_t saveTick = clock_.tick;
    std::vector<TracePoint> trace = TraceBetween(before, 0, saveTick);
    // The scenario's own trace may already hold points from before the load; only those after this
    // place belong to the resumed run.
    const size_t loadedFrom = trace_.size();
    RunTicks(ticks - saveTick);
    trace.insert(trace.end(), trace_.begin() + static_cast<std::ptrdiff_t>(loadedFrom), trace_.end());
    return trace;
}

// Replaces the current galaxy with the one in the bytes. The first hook runs while the old galaxy
// still exists, to note ids, and the second when the new one has been read, to find the entities
// again. The second also runs after a failed read, so it must cope with missing entities.
bool GalaxyScenario::Load(const std::string& bytes)
{
    const std::string path = scratch_.File("loaded.save");
    WriteFileBytes(path, bytes);
    if (beforeLoad)
        beforeLoad();
    MakeGalaxy();
    const bool matches = ReadSaved(path);
    if (afterLoad)
        afterLoad();
    return matches;
}

bool GalaxyScenario::ReadSaved(const std::string& path)
{
    // Cleared first, so that a file that does not open cannot leave the result of an earlier load
    // standing.
    sectionReadWhole_ = false;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(Wide(path), true);
    if (!archive)
        return false;
    archive->ReadInt(u"gameTick", clock_.tick);
    archive->ReadDouble(u"gameSeconds", clock_.seconds);
    PlayerSetup setup;
    archive->ReadObject(u"playerSetup", setup);
    // The setup is given to the players before the galaxy section is read, in the order of the
    // save.
    galaxy_->Players().SetPlayerSetup(setup);
    sectionReadWhole_ = ReadGalaxySection(*archive, *galaxy_);
    // Restored after the galaxy, so numbers drawn while the entities are rebuilt do not shift the
    // stream.
    archive->ReadObject(u"randomStream", GetCore().SynchronisedRandom());
    int32_t saved = -1;
    archive->ReadInt(u"checkSum", saved);
    files.Close(archive);
    // Tells only whether the checksum agrees; whether the section was read to its end is kept
    // apart in sectionReadWhole_.
    return saved == galaxy_->ComputeChecksum(true);
}

// Gives two points for each tick, first text and then binary: 5 becomes {5, false} and {5, true}.
// RunThroughSaves takes both without a tick between them.
std::vector<SavePoint> SavePointsAt(std::initializer_list<int32_t> ticks)
{
    std::vector<SavePoint> points;
    for (const int32_t tick : ticks) {
        points.push_back({tick, false});
        points.push_back({tick, true});
    }
    return points;
}

// Counts the draws that lead from one state of the stream to the other by replaying a copy, so
// neither argument changes. Equal streams give 0. With a limit of 10, a stream 10 draws ahead is
// still found; one further on, or one that lies behind, gives -1.
int32_t DrawsBetween(const RandomStream& from, const RandomStream& to, int32_t limit)
{
    RandomStream replay = from;
    for (int32_t draws = 0; draws <= limit; ++draws) {
        if (replay == to)
            return draws;
        replay.NextFloat();
    }
    return -1;
}

// A null entry becomes -1, so the ids keep the length and the order of the list.
std::vector<int32_t> IdsOf(const EntityList& list)
{
    std::vector<int32_t> ids;
    for (const Entity* entity : list)
        ids.push_back(entity ? entity->id : -1);
    return ids;
}

int32_t FoldTrace(const std::vector<TracePoint>& trace)
{
    // Unsigned, so the fold wraps.
    uint32_t fold = 0;
    // The order of the points counts, but their tick numbers do not enter: checksums 2 and 5 give
    // 2 * 31 + 5 = 67, while 5 and 2 give 157.
    for (const TracePoint& point : trace)
        fold = fold * 31u + static_cast<uint32_t>(point.checksum);
    return static_cast<int32_t>(fold);
}

namespace {

// Where a saved id list stands: its label line and what follows its
// entries, and the indent of its lines.
struct SavedIdList {
    size_t start = std::string::npos;
    size_t end = std::string::npos;
    std::string indent;
    std::vector<int32_t> ids;
};

// Finds the first list under the label that has entries. The text is expected as a line with the
// label and a count, followed by that many lines with the same indent, each holding one id. If
// there is no such list, start stays npos.
SavedIdList FindSavedIdList(const std::string& saved, std::string_view label)
{
    const std::string head = std::string(label) + " ";
    for (size_t at = saved.find(head); at != std::string::npos; at = saved.find(head, at + 1)) {
        const size_t lineStart = saved.rfind('\n', at) + 1; // 0 on the first line
        const std::string indent = saved.substr(lineStart, at - lineStart);
        if (indent.find_first_not_of(" \t") != std::string::npos)
            continue; // the end of a longer label
        const int32_t count = std::stoi(saved.substr(at + head.size()));
        // Empty lists are passed over, so the result can come from a later entity than the first
        // one with this label.
        if (count <= 0)
            continue;
        // The start is at the label, behind its indent, and the end is just past the line break.
        // The end then moves on by one line for each entry.
        SavedIdList list{at, saved.find('\n', at) + 1, indent, {}};
        for (int32_t i = 0; i < count; ++i) {
            // The number begins after the indent and the three characters of the word and its
            // space: with an indent of two tabs, five characters into the line. The conversion
            // stops at the carriage return.
            list.ids.push_back(std::stoi(saved.substr(list.end + indent.size() + std::string("id ").size())));
            list.end = saved.find('\n', list.end) + 1;
        }
        return list;
    }
    return {};
}

} // namespace

std::vector<int32_t> SavedIds(const std::string& saved, std::string_view label)
{
    return FindSavedIdList(saved, label).ids;
}

// Swaps the entries of the list that SavedIds would read. The new list may be longer or shorter,
// as the count is rewritten too. Returns false and leaves the text alone if no list with entries
// is found, so an empty list cannot be filled this way.
bool ReplaceSavedIds(std::string& saved, std::string_view label, const std::vector<int32_t>& ids)
{
    const SavedIdList list = FindSavedIdList(saved, label);
    if (list.start == std::string::npos)
        return false;
    // The label gets no indent, because the replaced part begins behind the one already in the
    // text; the entry lines bring their own.
    std::string lines = std::string(label) + " " + std::to_string(ids.size()) + "\r\n";
    for (const int32_t id : ids)
        lines += list.indent + "id " + std::to_string(id) + "\r\n";
    saved.replace(list.start, list.end - list.start, lines);
    return true;
}

SavedEntityText FindSavedEntity(const std::string& saved, int32_t id)
{
    SavedEntityText text;
    // The line break after the number belongs to the search, so looking for 12 does not stop at
    // 123.
    text.start = saved.find("\n\tentityID " + std::to_string(id) + "\r\n");
    if (text.start != std::string::npos)
        text.end = saved.find("\n\tentityDefName", text.start + 1);
    return text;
}

// Changes the first match inside one entity's text and returns false if there is none. Positions
// found earlier in the text no longer hold after a replacement of another length.
bool ReplaceInSavedEntity(std::string& saved, int32_t id, const std::string& from, const std::string& to)
{
    const SavedEntityText entity = FindSavedEntity(saved, id);
    const size_t at = saved.find(from, entity.start);
    // A match at or past the end belongs to a later entity and must not be touched. For the last
    // entity the end is npos, so the rest of the save is searched.
    if (entity.start == std::string::npos || at == std::string::npos || at >= entity.end)
        return false;
    saved.replace(at, from.size(), to);
    return true;
}

// Thins a trace to the ticks that are multiples of the period, which must not be 0. Points at 10,
// 20, 30 and 40 with a period of 20 leave 20 and 40.
std::vector<TracePoint> SampleTrace(const std::vector<TracePoint>& trace, int32_t period)
{
    std::vector<TracePoint> kept;
    for (const TracePoint& point : trace) {
        if (point.tick % period == 0)
            kept.push_back(point);
    }
    return kept;
}

} // namespace Tarv::TestKit
