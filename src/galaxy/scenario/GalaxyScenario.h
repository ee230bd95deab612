#pragma once
// The galaxy a game starts in: the browse data shown when choosing it,
// start options for the home planets, and either an explicit map (stars
// with their planets and lanes, lanes between star systems, players,
// reusable planet-item templates) or the parameters from which the
// randomizer makes one. It is the contents of a scenario file (".galaxy"),
// travels inside a galaxy setup, and is what galaxy generation reads.
//
// A scenario file is written with "versionNumber" 3; a file of another
// version reads nothing more and leaves the scenario as it was. With the
// random generator the file carries only the randomizer's parameters, and
// the explicit map is neither read nor written.
//
// Scenario files are found by a plain name and a location (the built-in
// folders listed in "galaxy.manifest", the player's own folders): a name
// is a file name, never a path, so nothing outside the scenario folders is
// ever read, written or deleted.

#include "archive/Archivable.h"
#include "archive/EnumNameField.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/space/GalaxyPosition.h"
#include "galaxy/scenario/GalaxyScenarioMap.h"
#include "galaxy/scenario/GalaxyScenarioPlanetItems.h"
#include "galaxy/scenario/GalaxyScenarioPlayer.h"
#include "galaxy/scenario/GalaxyScenarioRandomizer.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

class FileArchive;
class GalaxyScenarioDef;

#define TARV_GALAXY_SCENARIO_GAME_TYPE_NAMES(X)                                                                        \
    X(Solo) X(TwoTeamsOfTwo) X(TwoTeamsOfThree) X(TwoTeamsOfFour) X(TwoTeamsOfFive) X(ThreeTeamsOfTwo)                 \
    X(ThreeTeamsOfThree) X(FourTeamsOfTwo) X(FiveTeamsOfTwo) X(FFA)
TARV_NAMED_ENUM(GalaxyScenarioGameType, TARV_GALAXY_SCENARIO_GAME_TYPE_NAMES)

// "IDS_GalaxyScenarioGameType_" and the value's name; empty for Invalid.
FixedString<64> GalaxyScenarioGameTypeStringID(GalaxyScenarioGameType type);

// Where a scenario file lives, and how the files of a location are found.
enum class GalaxyScenarioFileLocation : int32_t {
    // The data folder "Galaxy", listed in "galaxy.manifest", by player
    // count: 1 to 3, 4 to 7, 8 to 10.
    BuiltInSmall = 0,
    BuiltInMedium = 1,
    BuiltInLarge = 2,
    // The per-user "MapDesigner" folder, where saves go.
    UserGenerated = 3,
    // The per-user "Morvick" folder.
    Morvick = 4,
};
inline constexpr int32_t kGalaxyScenarioFileLocationCount = 5;

class GalaxyScenario final : public Archivable {
public:
    static constexpr int32_t kVersion = 3;
    static constexpr int32_t kMaxGameTypes = 10;
    static constexpr int32_t kMaxNormalPlayers = 10;
    static constexpr int32_t kFileNameCapacity = 260;
    static constexpr std::u16string_view kExtension = u".galaxy";
    static constexpr std::u16string_view kManifestName = u"galaxy.manifest";

    using FileName = FixedString<kFileNameCapacity>;
    using HomePlanetLevels = FixedArray<int32_t, 6>;
    using NormalPlayers = FixedVector<GalaxyScenarioPlayer, kMaxNormalPlayers>;

    // A scenario for a list or the front end has no definition. Out of
    // line, as Assign: inline, they made every file that includes this
    // instantiate the copies and destructors of all the lists below.
    explicit GalaxyScenario(GalaxyScenarioDef* definition = nullptr);
    GalaxyScenario(const GalaxyScenario&) = default;
    GalaxyScenario& operator=(const GalaxyScenario&) = default;
    ~GalaxyScenario() = default;

    // Everything, deeply, the definition pointer included.
    void Assign(const GalaxyScenario& other);
    // Only the randomizer's setup: the generator flag, its parameters, the
    // flagship flag, the densities, the home-planet levels, the game types
    // and the extents; browse data, file, starting-position flag and the
    // explicit map stay.
    void CopyRandomizerSetup(const GalaxyScenario& other);

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // With the random generator the players the randomizer's stars seat;
    // otherwise the normal players.
    int32_t GetPlayerCount() const;
    // The most planets the map can hold.
    int32_t GetMaxPlanetCount() const;
    // The normal players in file order, the first ten.
    NormalPlayers GetNormalPlayers() const;
    GalaxyScenarioPlayerVector GetOtherPlayers() const;
    // A player whose design name is taken is reported and left out.
    void AddPlayer(const GalaxyScenarioPlayer& player);
    void AddPlayers(const GalaxyScenarioPlayerVector& players);
    // The browse name (looked up when it is a string ID), else the file name.
    FixedString<256> GetBrowseName() const;
    FixedString<256> GetBrowseDescription() const;
    // The map's centre is the galaxy's origin; map y grows toward -z.
    GalaxyPosition GetGalaxyPosition(Point position) const;

    // --- Files ---
    // A name is refused unless it is a plain file name that fits its field.
    static bool IsValidFileName(std::u16string_view name);
    // The path of the name's file at the location; empty for a refused name
    // or a location outside the table, or a built-in file not found.
    static FileName GetFilePath(std::u16string_view name, int32_t location);
    static bool FileExists(std::u16string_view name, int32_t location);
    // Open for reading, encoding detected; null when there is no such file.
    static FileArchive* OpenFile(std::u16string_view name, int32_t location);
    // Reads the file into the scenario, keeping the name and the archive's
    // running sum; false, with the scenario unchanged, when it does not open.
    static bool LoadByFileName(int32_t location, GalaxyScenario& scenario, std::u16string_view name);
    // Left unchanged when the file does not open.
    static void ReadBrowseName(std::u16string_view name, FixedString<256>& browseName, int32_t location);
    // Always into the player's own folder, as text; false when nothing was
    // written.
    static bool SaveToFile(std::u16string_view name, GalaxyScenario& scenario);
    static bool DeleteFile(std::u16string_view name);
    // The browsable scenarios of a location, by players, then planets, then
    // file name.
    static void ListFiles(int32_t location, std::vector<FileName>& names);

    GalaxyScenarioDef* scenarioDef = nullptr;
    FileName fileName;
    int32_t fileChecksum = 0;
    bool isVersionValid = false;
    bool isBrowsable = false;
    FixedString<256> browsePictureName;
    FixedString<256> browseName;
    FixedString<256> browseDescription;
    bool isFirstCapitalShipIsFlagship = true;
    float planetArtifactDensity = 0.0f;
    float planetBonusDensity = 0.0f;
    // One per upgrade path, Population to Infrastructure.
    HomePlanetLevels normalStartHomePlanetLevels;
    HomePlanetLevels quickStartHomePlanetLevels;
    FixedVector<GalaxyScenarioGameType, kMaxGameTypes> recommendedGameTypes;
    bool useRandomGenerator = false;
    bool randomizeStartingPositions = true;
    GalaxyScenarioRandomizer::Params randomizerParams;
    float galaxyWidth = 0.0f;
    float galaxyHeight = 0.0f;
    float metersPerGalaxyUnit = 1.0f;
    float pixelsPerGalaxyUnit = 1.0f;
    int32_t nextStarNameUniqueId = 0;
    int32_t nextPlanetNameUniqueId = 0;
    DynamicVector<GalaxyScenarioStar> stars;
    DynamicVector<GalaxyScenarioInterStarConnection> interStarConnections;
    GalaxyScenarioPlayerVector players;
    GalaxyScenarioPlanetItemsTemplateVector templates;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);
    template <class Fields>
    void ArchiveMap(Fields& fields);
};

} // namespace Tarv
