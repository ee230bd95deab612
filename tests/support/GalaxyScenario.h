#pragma once
// The shared scenario kit of the run-time tests: a real galaxy made from a
// data folder (by default tests/data/galaxy), entities placed in it from
// their definitions, ticks run as the game runs them, the sync checksum
// recorded every 100 ticks, and the game saved and loaded mid-run in either
// encoding. Later issues grow it; tests do not fork it.
//
// A tick runs, in the game's order: the scenario's own actions (where the
// commands of the tick would execute), the galaxy tick, the cached
// checksum (every 100 ticks, with the full galaxy), then the clock moves on.
// A save holds what a saved game holds of the simulation: the clock, the
// lobby setup of the players, the galaxy section, the simulation random
// stream and the checksum.

#include "entity/model/DefinitionEnums.h"
#include "facets/BuffModifierTypes.h"
#include "entitytypes/system/EntityPool.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/AllianceType.h"
#include "foundation/space/GalaxyPosition.h"
#include "facets/Price.h"
#include "facets/constants/GameplayConstants.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "game/NameSystem.h"
#include "game/sync/SyncState.h"
#include "player/setup/PlayerSetup.h"
#include "support/GameSimulationClock.h"
#include "support/ScopedSetting.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tarv {

class FrigateDef;
class PlayerFacet;
} // namespace Tarv

namespace Tarv::TestKit {

// One player of a scenario, in its lobby slot.
struct ScenarioPlayer {
    ScenarioPlayer(int32_t slotIndex, std::u16string raceName, PlayerSlotStatus slotStatus = PlayerSlotStatus::Human,
                   int32_t difficulty = static_cast<int32_t>(PlayerAIDifficulty::Medium), int32_t teamIndex = -1,
                   const Price& startingResources = Price())
        : slot(slotIndex), race(std::move(raceName)), status(slotStatus), aiDifficulty(difficulty), team(teamIndex),
          resources(startingResources)
    {
    }

    int32_t slot;
    std::u16string race;
    PlayerSlotStatus status;
    int32_t aiDifficulty;
    int32_t team;
    // Granted as the galaxy setup grants starting resources.
    Price resources;
    // The network player that holds the slot; the empty id: this machine.
    uint32_t networkId = 0;
    // The lobby draws the race among the playable ones.
    bool randomRace = false;
};

// Reloads the string table once the scenario's data folder is gone, when
// the scenario loaded it.
class ScenarioStrings {
public:
    ~ScenarioStrings();
    bool loaded = false;
};

struct TracePoint {
    int32_t tick = 0;
    int32_t checksum = 0;
    bool operator==(const TracePoint&) const = default;
};

// Where a run is saved and loaded back on its way: after so many of its
// ticks, in one encoding.
struct SavePoint {
    int32_t tick = 0;
    bool binary = false;
};

// Each tick in both encodings, text first.
std::vector<SavePoint> SavePointsAt(std::initializer_list<int32_t> ticks);

// What a run looks at where it is saved: at each save tick before its first
// save there, and after each load.
struct SaveChecks {
    std::function<void(const SavePoint&)> beforeSave{};
    std::function<void(const SavePoint&)> afterLoad{};
};

// The checksums of a trace from one tick up to (not including) another.
inline std::vector<TracePoint> TraceBetween(const std::vector<TracePoint>& trace, int32_t from, int32_t to)
{
    std::vector<TracePoint> kept;
    for (const TracePoint& point : trace) {
        if (point.tick >= from && point.tick < to)
            kept.push_back(point);
    }
    return kept;
}

// The two rivals' hand-built world: see PlaceRivalHomes.
struct RivalHomes {
    Entity* star = nullptr;
    Entity* homes[2] = {nullptr, nullptr};
    Entity* cruisers[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
};

// The hand-built world of the travel tests: see PlaceStarChain.
struct StarChain {
    std::vector<Entity*> stars;
    // At the first star, 150,000 out on +x.
    Entity* first = nullptr;
    // At the last star, 150,000 out on -x.
    Entity* last = nullptr;
};

class GalaxyScenario {
public:
    static constexpr int32_t kChecksumPeriod = 100;
    static constexpr int32_t kDefaultSeed = 7;

    // tests/data/galaxy.
    static std::string DefaultDataFolder();

    // The scenario files and the definitions they need (tests/data/scenario)
    // over tests/data/galaxy.
    static std::vector<std::string> ScenarioDataFolders();

    explicit GalaxyScenario(const std::string& dataFolder = DefaultDataFolder(), int32_t seed = kDefaultSeed);
    // The folders are searched in order.
    GalaxyScenario(const std::vector<std::string>& dataFolders, int32_t seed);
    ~GalaxyScenario();
    GalaxyScenario(const GalaxyScenario&) = delete;
    GalaxyScenario& operator=(const GalaxyScenario&) = delete;

    // The data folder's explosions, which the game holds until the
    // scenario ends; false when they cannot be read.
    bool LoadExplosions();
    // The frigate definition plays the explosion group of the name.
    void NameFrigateExplosion(std::u16string_view frigateDefinition, std::u16string_view group);
    // The frigate definition's exhaust shows the particle system of the
    // name.
    void NameFrigateExhaust(std::u16string_view frigateDefinition, std::u16string_view particles);
    // The buff definition gains a modifier of the type, of the value at
    // every level.
    void AddBuffModifier(std::u16string_view buffDefinition, BuffEntityModifierType type, float value);

    Galaxy& World() { return *galaxy_; }
    EntitySystem& Definitions() { return definitions_; }
    EntityPool& Pool() { return pool_; }
    GameSimulationClock& Clock() { return clock_; }
    SyncState& Sync() { return sync_; }

    // A new entity of the definition, joining at the next flush; fails the
    // test when none is made.
    Entity* Create(std::u16string_view definitionName);
    Entity* PlaceStar(std::u16string_view definitionName, const GalaxyPosition& position);
    // At the orbit body's position plus the offset, as its child.
    Entity* PlaceAt(std::u16string_view definitionName, Entity& orbitBody, const Vector3& offset);
    // A piece of debris thrown out of the source, at the orbit body.
    Entity* SpawnDebris(Entity& source, Entity& orbitBody, std::u16string_view meshName);
    // A cannon shell of the definition fired by the player from the place
    // (facing the galaxy's axes) at the planet, as a cannon launches it.
    Entity* FireCannonShell(std::u16string_view definitionName, Entity& planet, const GalaxyPosition& from,
                            int32_t player);
    // An entry vehicle of the definition launched from the launcher's
    // centre at the point of the planet's surface facing the launcher.
    Entity* LaunchEntryVehicle(std::u16string_view definitionName, Entity& launcher, Entity& planet);
    // A planet at the star, its mesh applied as the galaxy's build applies
    // it.
    Entity* PlacePlanet(std::u16string_view definitionName, Entity& star, const Vector3& offset);
    // A yellow star at the position with a terran planet at the offset.
    Entity* PlaceTerranWorld(const GalaxyPosition& position, const Vector3& offset);
    // A ship at the orbit body with its owner and the mesh it qualifies
    // for, as a ship is built.
    Entity* PlaceShip(std::u16string_view definitionName, Entity& orbitBody, const Vector3& offset,
                      int32_t owner = -1);
    // A star base made as the ability that builds it makes it: set up from
    // the creator (its owner, orbit body and place) with its upgrades.
    Entity* BuildStarBase(std::u16string_view definitionName, Entity& creator);
    // A planet module of the definition at the planet's position plus the
    // offset, owned by the player, as the planet places one it starts to
    // build: its planet's child with the mesh of its level and its weapons.
    Entity* PlaceModule(std::u16string_view definitionName, Entity& planet, const Vector3& offset, int32_t owner);
    // A point on the planet's placement ring for the module definition,
    // half way between its inner and outer radius, the turn (radians)
    // round the planet in its plane.
    GalaxyPosition OnModuleRing(Entity& planet, std::u16string_view moduleName, float turn);
    // The ship as it leaves the yard: full hull and shields, and its
    // weapons made in the galaxy.
    void ArmShip(Entity& ship);
    // The body's reference axes of placement, as the galaxy's build sets
    // them: its own orientation.
    void SetPlacementAxes(Entity& body);
    // A ship placed, armed and joined as a yard delivers it: in the galaxy
    // with its weapons and abilities.
    Entity* PlaceBuiltShip(std::u16string_view definitionName, Entity& orbitBody, const Vector3& offset, int32_t owner);
    // A phase lane or wormhole between the two bodies, listed by both.
    Entity* Connect(Entity& a, Entity& b, PlanetConnectionType type = PlanetConnectionType::PhaseLane);

    // Yellow stars in a row along x, 600,000 apart from the origin, each
    // joined to the next; a terran planet at the first and one at the last
    // (see StarChain), each joined to its star: the lanes run from the
    // first planet through the stars to the last. Placed in that order.
    StarChain PlaceStarChain(const GalaxyPosition& origin, int32_t stars);
    // The rivals (PlaceRivals, 20,000 of each resource) at a yellow star:
    // a terran home for each, 30,000 out on +x and -x, claimed by the
    // player as soon as it is placed, and two armed cruisers at each home,
    // 3,000 out and 1,500 apart. Placed in that order.
    RivalHomes PlaceRivalHomes(const std::function<void(Entity& home, int32_t player)>& claim);

    // The galaxy's flushes, as the end of a tick runs them.
    void Flush();

    // The players as the galaxy build makes them: the lobby setup (the last
    // human slot is the local player; the slots not given stay open and
    // play the first race given), a player entity for each of the ten
    // slots, the player table, then for each player in the galaxy's order its
    // alliance table, research subjects, ship name pools (two draws each),
    // computer control and starting resources; players of one team start
    // with every agreement and happy with each other.
    void PlacePlayers(const std::vector<ScenarioPlayer>& players);
    // The pirate raider player after the players placed, as the galaxy
    // build makes a scenario's raiding player: the next computer-only index
    // (10 for the first), of the first slot's race, every player's alliance
    // table grown to take it in.
    Entity* AddPiratePlayer();
    // The lobby alone, as PlacePlayers sets it, for a galaxy that makes its
    // own players.
    void SetLobby(const std::vector<ScenarioPlayer>& players);
    // That lobby's setup, for a game that starts from it.
    static PlayerSetup LobbySetup(const std::vector<ScenarioPlayer>& players);
    // The data folder's scenario definition in the game's table and its
    // string table's name pools published, until the scenario ends.
    void LoadGalaxyGeneration();
    // A new game's galaxy from the setup and the lobby set before, as the
    // start of a game makes it (Galaxy::Create). A generated galaxy is a
    // game: it runs the victory check, which worlds placed by hand (whose
    // players hold no planets) keep suspended.
    void Generate(const GalaxySetup& setup);
    // The setup of a scenario file of the scenario data (BuiltInSmall).
    static GalaxySetup SetupOfFile(std::u16string_view scenarioName);
    // The players of the motion scenarios: the first count slots play the
    // data folder's race (slot 0 a human, the local player; the others the
    // computer), each with the research that allows travel between stars
    // and a mean ship speed of 300.
    void PlaceTravellingPlayers(int32_t count);
    // Two rivals of the data folder's race at medium difficulty, each
    // granted the means: slot 0 a human (the local player), slot 1 the
    // computer.
    void PlaceRivals(const Price& means);
    // Both players offer the kind of agreement to each other.
    void Ally(int32_t a, int32_t b, AllianceType type);
    // The player at a table index; fails the test when there is none.
    PlayerFacet& PlayerAt(int32_t index);
    // The player's research subject of the definition takes one level at
    // once, paid for as a queued level is (the player needs the means).
    void GrantResearchLevel(int32_t index, std::u16string_view subjectName);
    // The data folder's string table ("String/English.str"), until the
    // scenario ends.
    void LoadStrings();

    // What the scenario does at the start of each tick, before the galaxy's
    // passes; given the tick.
    std::function<void(GalaxyScenario&, int32_t)> actions;
    // Runs the ticks; the trace has room for their checksums before the
    // first, so a long run's ticks allocate nothing of the kit's.
    void RunTicks(int32_t count);
    // Room in the trace for the checksums of that many more ticks.
    void ReserveTrace(int32_t ticks);
    // The checksum of every tick a multiple of 100 run so far.
    const std::vector<TracePoint>& Trace() const { return trace_; }

    // The bytes of a saved game holding the simulation.
    std::string Save(bool binary);
    // Replaces the galaxy by a fresh one holding the saved game; false when
    // its checksum does not match the loaded state.
    bool Load(const std::string& bytes);
    // Whether the last Load read its galaxy section whole, as the section's
    // read answered.
    bool SectionReadWhole() const { return sectionReadWhole_; }
    // Saves in the encoding and loads it back, as a saved game resumes; the
    // loaded galaxy must save to the same bytes. False when it did not load.
    bool Reload(bool binary);
    // Runs the ticks, reloaded at each save point on the way in turn (a
    // point's tick counts from the start of this run; none: straight
    // through). A save that does not load fails the test and ends the run.
    void RunThroughSaves(int32_t ticks, const std::vector<SavePoint>& saves, const SaveChecks& checks = {});
    // Goes on from a run of the same world that another scenario saved in
    // text at a tick (`before`: that run's trace up to then): loaded, held
    // to save to the same bytes and reloaded in binary, as RunThroughSaves
    // reloads at a point of SavePointsAt, then run until `ticks` from the
    // start. A straight run played anyway so lends its first ticks to the
    // run through its save. The whole run's trace: `before` up to the save,
    // then this scenario's.
    std::vector<TracePoint> ResumeThroughSaves(const std::string& textSave, const std::vector<TracePoint>& before,
                                               int32_t ticks);
    // Run by each Load around the galaxy it replaces: what the test holds of
    // the old galaxy is let go before, and found in the new one after.
    std::function<void()> beforeLoad;
    std::function<void()> afterLoad;

private:
    void MakeGalaxy();
    bool ReadSaved(const std::string& path);
    // Slot 0 a human, the rest the computer, all of the data folder's race.
    void PlaceRaceAtMedium(int32_t count, const Price& means);

    ScratchFolder scratch_;
    ScenarioStrings strings_;
    NameSystem names_;
    bool generationLoaded_ = false;
    bool savedVictoryCheckSuspended_ = false;
    OnlyDataRoot dataRoot_;
    ScopedSetting checksumFrequency_;
    ScopedSetting checksumDetail_;
    GameSimulationClock clock_;
    EntitySystem definitions_;
    // One for all the scenarios of a process: a pool's blocks, sized for
    // the largest game, cost a sanitizer process much to map and poison
    // afresh for each scenario. Its free elements stay poisoned.
    EntityPool& pool_;
    SyncState sync_;
    float savedJumpAngle_;
    PlanetData savedPlanetData_;
    std::unique_ptr<Galaxy> galaxy_;
    std::vector<TracePoint> trace_;
    FrigateDef* FindFrigateDef(std::u16string_view frigateDefinition);
    bool explosionsLoaded_ = false;
    bool sectionReadWhole_ = false;
};

// The number of draws that take the first stream to the second (-1 when
// more than the limit would).
int32_t DrawsBetween(const RandomStream& from, const RandomStream& to, int32_t limit);

// The ids of a list's entities, in list order.
std::vector<int32_t> IdsOf(const EntityList& list);

// The trace folded into one number, for pinning a long trace.
int32_t FoldTrace(const std::vector<TracePoint>& trace);

// The points of the trace at the multiples of the period, for pinning a
// long trace by samples.
std::vector<TracePoint> SampleTrace(const std::vector<TracePoint>& trace, int32_t period);

// The first list of the label in a text save that holds ids: the line
// "<label> <count>" and then an "id <n>" line an entry. Its ids; none
// without such a list.
std::vector<int32_t> SavedIds(const std::string& saved, std::string_view label);
// That list holds the ids given instead; false without such a list.
bool ReplaceSavedIds(std::string& saved, std::string_view label, const std::vector<int32_t>& ids);

// The text of one entity's saved state in a text save: from its id line to
// the next entity's name; npos for both without that id.
struct SavedEntityText {
    size_t start = std::string::npos;
    size_t end = std::string::npos;
};
SavedEntityText FindSavedEntity(const std::string& saved, int32_t id);
// Replaces the first `from` inside the entity's state with `to`; false when
// there is none.
bool ReplaceInSavedEntity(std::string& saved, int32_t id, const std::string& from, const std::string& to);

inline void PrintTo(const TracePoint& point, std::ostream* out)
{
    *out << "{" << point.tick << ", " << point.checksum << "}";
}

inline void PrintTo(const SavePoint& point, std::ostream* out)
{
    *out << "saved at tick " << point.tick << " in " << (point.binary ? "binary" : "text");
}

} // namespace Tarv::TestKit
