#pragma once
// Every file the system reads or writes lives in one of 32 named folders.
// Data folders are relative to the working directory (the data root);
// per-user folders live under the user's data folder, in "Velmora Games/
// Zorvane/<name>", and are created on demand.

#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

using PathString = FixedString<260>;

enum FolderIndex : int32_t {
    kFolderMiniDump = 1,
    kFolderSetting = 2,
    kFolderFont = 3,
    kFolderMesh = 4,
    kFolderTextures = 5,
    kFolderParticle = 6,
    kFolderPipelineEffect = 7,
    kFolderString = 8,
    kFolderSound = 9,
    kFolderMovie = 10,
    kFolderWindow = 11,
    kFolderGameInfo = 12,
    kFolderScreenShot = 13,
    kFolderChecksum = 14,
    kFolderSaveSinglePlayer = 15,
    kFolderSaveMultiPlayer = 16,
    kFolderAutoSaveSinglePlayer = 17,
    kFolderAutoSaveMultiPlayer = 18,
    kFolderRecordSinglePlayer = 19,
    kFolderRecordMultiPlayer = 20,
    kFolderAutoRecordSinglePlayer = 21,
    kFolderAutoRecordMultiPlayer = 22,
    kFolderTutorial = 23,
    kFolderStats = 24,
    kFolderGalaxy = 25,
    kFolderMapDesigner = 26,
    kFolderMorvick = 27,
    kFolderTextureAnimations = 28,
    kFolderDebug = 29,
    kFolderMods = 30,
    kFolderCache = 31,
    kFolderCount = 32,
};

enum class FolderKind : int32_t { Data = 0, PerUser = 1 };

struct DirectoryInfo {
    FolderKind kind = FolderKind::Data;
    PathString name;
};

// The caption that names this version's mods folder ("Mods-%s").
inline constexpr std::u16string_view kVersionCaption = u"1.00";

const DirectoryInfo& GetDirectoryInfo(int32_t index);
// Data folder: its name. Per-user folder: its full path, created when
// missing. An index outside the table gives an empty path.
PathString GetFolderPath(int32_t index);
// The user's data folder + "Velmora Games/" + subPath ("Zorvane/Setting"),
// each level created when missing.
PathString PerUserFolder(std::u16string_view subPath);

} // namespace Tarv
