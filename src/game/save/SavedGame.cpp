/*
 * Writes and reads a whole game as one sequence of archive sections, and reads the first sections
 * alone for lists and lobbies. WriteSavedGame and ReadSavedGame must visit the same labels in the
 * same order; the four screen sections share one loop for that. ReadSavedGame loads straight into
 * the live parts, so it first keeps the clock and the random stream, and ForgetRead puts them back
 * when the file is refused. The two short readers open the file by kind and name and close it
 * themselves.
 */
#include "game/save/SavedGame.h"

#include "archive/FileArchiveSystem.h"
#include "files/SavedFilePaths.h"
#include "entity/model/EntityUIDMap.h"
#include "foundation/ErrorReport.h"
#include "foundation/RandomStream.h"
#include "foundation/text/FixedString.h"
#include "galaxy/Galaxy.h"
#include "galaxy/GalaxySection.h"
#include "game/GameEventSystem.h"
#include "game/stats/GameStats.h"
#include "game/sync/SyncState.h"
#include "player/setup/PlayerSetup.h"

namespace Tarv {

namespace {

// The sections of the camera, selection, user interface and HUD: what the
// layers above keep, or an empty block.
class EmptySection final : public Archivable {
public:
    void Read(Archive&) override {}
    void Write(Archive&) override {}
};

constexpr std::u16string_view kScreenSections[] = {u"cameraSystem", u"selection", u"userInterface", u"hud"};
constexpr int32_t kVersionTextWritten = 19;

// Both directions go through this loop, so labels and order cannot differ between them. Without a
// callback, or when it returns null, the label is still visited with the empty section, which
// keeps the sequence the same.
template <class Each>
void ForEachScreenSection(SavedGameParts& parts, Each each)
{
    EmptySection empty;
    for (const std::u16string_view label : kScreenSections) {
        Archivable* section = parts.screenSections ? parts.screenSections->GetSavedSection(label) : nullptr;
        each(label, section ? *section : empty);
    }
}

void WriteScreenSections(Archive& archive, SavedGameParts& parts)
{
    ForEachScreenSection(parts, [&archive](std::u16string_view label, Archivable& section) {
        archive.WriteObject(label, section);
    });
}

// Before the galaxy: the references they hold are resolved with the
// galaxy's, once every entity exists.
void ReadScreenSections(Archive& archive, SavedGameParts& parts)
{
    // Made before the first section is read, because the sections can already hold references to
    // entities that do not exist yet.
    CreateEntityUIDMap();
    ForEachScreenSection(parts, [&archive](std::u16string_view label, Archivable& section) {
        archive.ReadObject(label, section);
    });
}

// The game as it was before a refused read: nothing of the file stays.
void ForgetRead(SavedGameParts& parts, int32_t tick, double seconds, const RandomStream& random)
{
    parts.galaxy.Clear();
    parts.gameEvents.Reset();
    parts.stats.Reset();
    parts.gameTimeTick = tick;
    parts.gameTimeSeconds = seconds;
    parts.random = random;
}

FileArchive* OpenSaved(int32_t kind, std::u16string_view name)
{
    // An empty path means no file to open and gives null, as a failed open does. The caller has to
    // close an archive it gets.
    const PathString path = SavedFilePath(kind, name);
    if (path.View().empty())
        return nullptr;
    return GetFileArchiveSystem().OpenForRead(path.View(), true);
}

} // namespace

// The tick, the checksum and the other fields must describe one moment, so no tick may run during
// the call. The flag goes in front of the statistics to tell the reader whether they follow.
void WriteSavedGame(Archive& archive, SavedGameParts& parts, bool embedStats)
{
    GameSaveInfo info;
    info.Build(parts.galaxy, parts.gameTimeSeconds);
    archive.WriteObject(u"gameSaveInfo", info);
    PlayerSetup setup = parts.galaxy.Players().GetPlayerSetup();
    archive.WriteObject(u"playerSetup", setup);
    FixedString<kVersionTextWritten + 1> version(kSavedGameVersionText);
    WriteValue(archive, u"zorvVersion", version);
    archive.WriteInt(u"gameTick", parts.gameTimeTick);
    archive.WriteDouble(u"gameSeconds", parts.gameTimeSeconds);
    WriteScreenSections(archive, parts);
    archive.WriteObject(u"gameEventSystem", parts.gameEvents);
    WriteGalaxySection(archive, parts.galaxy);
    archive.WriteObject(u"randomStream", parts.random);
    archive.WriteInt(u"checkSum", parts.galaxy.ComputeChecksum(true));
    archive.WriteBool(u"hasMostRecentGameStats", embedStats);
    if (embedStats)
        parts.stats.WriteMostRecent(archive);
}

SavedGameRead ReadSavedGame(Archive& archive, SavedGameParts& parts)
{
    GameSaveInfo info;
    archive.ReadObject(u"gameSaveInfo", info);
    if (!info.IsValid())
        return SavedGameRead::InvalidHeader;
    // Taken after the header check, since an invalid header returns with the parts untouched, and
    // before the first read that changes them.
    const int32_t tickBefore = parts.gameTimeTick;
    const double secondsBefore = parts.gameTimeSeconds;
    const RandomStream randomBefore = parts.random;
    PlayerSetup setup;
    archive.ReadObject(u"playerSetup", setup);
    FixedString<256> version;
    ReadValue(archive, u"zorvVersion", version);
    // A clock that is not read stays negative, and the check below then refuses the file: tick 0
    // is accepted, -1 is not.
    parts.gameTimeTick = -1;
    parts.gameTimeSeconds = -1.0;
    archive.ReadInt(u"gameTick", parts.gameTimeTick);
    archive.ReadDouble(u"gameSeconds", parts.gameTimeSeconds);
    ReadScreenSections(archive, parts);
    archive.ReadObject(u"gameEventSystem", parts.gameEvents);
    const bool galaxyWhole = ReadGalaxySection(archive, parts.galaxy);
    archive.ReadObject(u"randomStream", parts.random);
    int32_t checkSum = -1;
    archive.ReadInt(u"checkSum", checkSum);
    bool hasStats = false;
    archive.ReadBool(u"hasMostRecentGameStats", hasStats);
    if (hasStats)
        parts.stats.ReadMostRecent(archive);
    // Errors are looked at once, after the last section, so by now the parts may be half filled
    // and have to be cleared.
    if (!galaxyWhole || archive.HasError() || parts.gameTimeTick < 0) {
        ReportError(u"Refused the saved game: it could not be read whole.\n");
        ForgetRead(parts, tickBefore, secondsBefore, randomBefore);
        return SavedGameRead::Damaged;
    }
    // A checksum that differs does not refuse the game: the state is dumped and reported, and the
    // result is still Read. The argument must be the one used when writing.
    if (checkSum != parts.galaxy.ComputeChecksum(true)) {
        parts.sync.SaveNamedSnapshot(u"Load", parts.galaxy, u"InvalidChecksum");
        ReportError(u"Error - the state of the game loaded in isn't the same as the state of the game saved out.\n");
    }
    return SavedGameRead::Read;
}

// True means only that the file was opened. The caller has to ask info.IsValid() before using the
// other fields.
bool ReadSavedGameInfo(int32_t kind, std::u16string_view name, GameSaveInfo& info)
{
    FileArchive* archive = OpenSaved(kind, name);
    if (!archive)
        return false;
    archive->ReadObject(u"gameSaveInfo", info);
    GetFileArchiveSystem().Close(archive);
    return true;
}

bool ReadSavedGamePlayerSetup(int32_t kind, std::u16string_view name, GameSaveInfo& info, PlayerSetup& setup)
{
    FileArchive* archive = OpenSaved(kind, name);
    if (!archive)
        return false;
    archive->ReadObject(u"gameSaveInfo", info);
    // With a header of another version the setup stays as the caller passed it, and the result is
    // still true.
    if (info.IsValid())
        archive->ReadObject(u"playerSetup", setup);
    GetFileArchiveSystem().Close(archive);
    return true;
}

} // namespace Tarv
