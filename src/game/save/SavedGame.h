#pragma once
// A saved game: one archive of fourteen sections in a fixed order (the
// header, the lobby's player setup, the version text, the clock, the
// camera, selection, user interface and HUD, the game events, the galaxy,
// the simulation random stream, the checksum of the galaxy, and the
// statistics when they are not kept in a side file). Recordings start with
// the same sections.
//
// Saved games are shared between players, so a read is checked: a header
// of another version ends it with nothing changed, and a file that cannot
// be read in step or holds a galaxy that is not whole is refused with a
// report, the game left with nothing of it (an empty galaxy, the clock and
// the random stream as they were).

#include "game/save/GameSaveInfo.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Archivable;
class Archive;
class Galaxy;
class GameEventSystem;
class GameStats;
class PlayerSetup;
class RandomStream;
class SyncState;

// The sections the layers above the game keep in a saved game: the camera
// ("cameraSystem"), the selection ("selection"), the user interface
// ("userInterface") and the HUD ("hud"). A section nobody keeps is an
// empty block.
class SavedSectionsCallback {
public:
    // Null: the section is an empty block.
    virtual Archivable* GetSavedSection(std::u16string_view /*label*/) { return nullptr; }

protected:
    ~SavedSectionsCallback() = default;
};

// What of a game a saved game holds, where the game keeps it.
struct SavedGameParts {
    int32_t& gameTimeTick;
    double& gameTimeSeconds;
    Galaxy& galaxy;
    GameEventSystem& gameEvents;
    RandomStream& random;
    GameStats& stats;
    SyncState& sync;
    // Not owned; null: every screen section is an empty block.
    SavedSectionsCallback* screenSections = nullptr;
};

enum class SavedGameRead : int32_t {
    Read = 0,
    // The header is not of version 15: nothing else was read.
    InvalidHeader = 1,
    // Refused: the game holds nothing of it.
    Damaged = 2,
};

inline constexpr std::u16string_view kSavedGameVersionText = u"Kethrin v1.041";

// The statistics go into the save when they have no side file
// ("hasMostRecentGameStats").
void WriteSavedGame(Archive& archive, SavedGameParts& parts, bool embedStats);
SavedGameRead ReadSavedGame(Archive& archive, SavedGameParts& parts);

// The header alone of a saved file of the kind; false (the header as it
// was) when the file cannot be opened.
bool ReadSavedGameInfo(int32_t kind, std::u16string_view name, GameSaveInfo& info);
// The header and, when it is valid, the lobby's player setup.
bool ReadSavedGamePlayerSetup(int32_t kind, std::u16string_view name, GameSaveInfo& info, PlayerSetup& setup);

} // namespace Tarv
