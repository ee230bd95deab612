#pragma once
// How a galaxy is set up: which scenario (a file by name and location, or a
// scenario carried inside the setup), whether the game continues a saved
// game or runs a tutorial, the game's options and the rules for players who
// have lost. Every galaxy holds one; the host sends it to the other peers,
// and galaxy generation builds the galaxy from it.
//
// The setup also decides the end of a game: every 100th tick, outside
// previews and tutorials, players without planets are out and, once no two
// players left are enemies, those left have won. Every peer runs it inside
// the tick on the same state and reaches the same outcome on the same tick.

#include "archive/Archivable.h"
#include "facets/constants/GameOptions.h"
#include "foundation/text/FixedString.h"
#include "galaxy/scenario/GalaxyScenario.h"

#include <cstdint>

namespace Tarv {

class Galaxy;
class PlayerFacet;

class GalaxySetup final : public Archivable {
public:
    static constexpr int32_t kVictoryCheckPeriod = 100;

    GalaxySetup() = default;
    GalaxySetup(const GalaxySetup&) = default;
    GalaxySetup& operator=(const GalaxySetup&) = default;
    ~GalaxySetup() = default;

    // Field by field, the embedded scenario deeply, the flags that are not
    // saved included (out of line: see GalaxyScenario's).
    void Assign(const GalaxySetup& other);

    // A missing int reads -1; a missing flag or text keeps its value.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // Builds the galaxy's players and entities from the setup (galaxy
    // generation; the galaxy must be empty).
    void GenerateGalaxy(Galaxy& galaxy) const;
    // Every tick; acts on the multiples of 100.
    void CheckVictoryConditions(Galaxy& galaxy) const;
    // Out of the game, unless already won or out: the victory check's
    // losers and the computer players that give up.
    static void MarkDefeated(PlayerFacet& player);

    // A preview galaxy never ends and shows the local player everything.
    bool isPreview = false;
    // True: the galaxy is built from randomScenario; false: from the file.
    bool useRandomScenario = false;
    // Any scenario carried by value, made without a scenario definition;
    // usually one for the randomizer.
    Tarv::GalaxyScenario randomScenario;
    // A file name without folder or extension.
    FixedString<256> scenarioFileName;
    // A GalaxyScenarioFileLocation.
    int32_t scenarioFileLocation = -1;
    FixedString<256> savedGameFileName;
    // -1 unless the game continues a saved game.
    int32_t savedGameType = -1;
    // -1 outside tutorials.
    int32_t tutorialType = -1;
    GameOptions gameOptions;
    bool arePlayerIndicesRandomized = true;
    bool isFullVisibilityEnabledWhenLost = true;
    bool isChatEnabledWhenLost = false;
    // Not saved. While either is set, an orbit body answers the pick and
    // camera query that needs it.
    bool isOrbitBodyPickingEnabled = true;
    bool isOrbitBodyCameraTrackingEnabled = false;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);
    static void MarkWinner(PlayerFacet& player);
};

// The debug menu's switch that suspends the victory check; off in a game.
bool& VictoryCheckSuspended();

} // namespace Tarv
