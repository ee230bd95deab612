// The game's saved games: saving and loading whole games, their side file
// of statistics, the lists, and the autosave of the tick.
#include "game/core/Game.h"

#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "files/SavedFilePaths.h"
#include "files/Settings.h"
#include "files/StringSystem.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "foundation/text/Format.h"
#include "platform/FileSystem.h"

namespace Tarv {

namespace {

constexpr int32_t kFileErrorStyle = 17;
constexpr std::u16string_view kStatsExtension = u".stats";

// A false answer covers recordings and also kinds out of range. SaveGame, LoadGame and
// DeleteSavedFile therefore turn away an empty SavedFilePath first, and can then take false to
// mean a recording.
bool IsSaveKind(int32_t kind)
{
    return IsSavedFileKind(kind) && kind < kFirstRecordKind;
}

// The side file of a saved game: its path with ".stats" for its extension.
PathString StatsFilePath(std::u16string_view savePath)
{
    // The old extension is replaced, not added to, so a save at "Games/Foo.sav" would get
    // "Games/Foo.stats".
    PathString path = RemoveExtension(savePath);
    path.Append(kStatsExtension);
    return path;
}

} // namespace

SavedGameParts Game::Parts()
{
    return SavedGameParts{gameTimeTick,       gameTimeSeconds, galaxy_,    gameEvents_,
                          SimulationRandom(), gameStats_,      syncState_, screens_};
}

void Game::WriteSavedGame(Archive& archive)
{
    // The scope opens before Parts picks the simulation random stream, since the process's stream
    // belongs to this game only while it is in scope. Callers that already hold a scope may nest
    // this one.
    Scope scope(*this);
    SavedGameParts parts = Parts();
    // The last argument is the inverse of the setting that makes SaveGame write the side file of
    // statistics.
    Tarv::WriteSavedGame(archive, parts, !GetSettings().GetBool(kSettingSaveStats));
}

SavedGameRead Game::ReadSavedGame(Archive& archive)
{
    Scope scope(*this);
    SavedGameParts parts = Parts();
    return Tarv::ReadSavedGame(archive, parts);
}

void Game::ShowFileError(std::u16string_view textId, std::u16string_view path)
{
    screens_->ShowMessageWindow(u"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR",
                                FormatString(GetStringSystem().GetString(textId), path), kFileErrorStyle);
}

bool Game::SaveGame(std::u16string_view name, int32_t kind, bool announce)
{
    Scope scope(*this);
    const PathString path = SavedFilePath(kind, name);
    // An empty path is how SavedFilePath refuses a name or kind. This refusal is only reported to
    // the error log; the message window is kept for files that fail to be written.
    if (path.View().empty()) {
        ReportError(u"Refused to save '%s': a saved game is named by a plain file name, in one of the eight kinds.\n",
                    name);
        return false;
    }
    bool written = false;
    if (!IsSaveKind(kind)) {
        // A recording is assembled by the recorder from its cached start, its checksums and the
        // command system's clumps, so none of the current game state is written here.
        written = recorder_.WriteRecording(path.View(), commandSystem_);
    } else {
        FileArchiveSystem& files = GetFileArchiveSystem();
        const bool binary = GetSettings().GetInt(kSettingSavedGameFileFormat) == kArchiveBinary;
        if (FileArchive* archive = files.OpenForWrite(path.View(), true, binary)) {
            WriteSavedGame(*archive);
            syncState_.SaveNamedSnapshot(u"Save", galaxy_, name);
            // Only a successful Close counts as written. If the file could not be opened, the flag
            // stays false and the same error window is shown.
            written = files.Close(archive);
        }
        // The statistics follow only a save that succeeded, and their own outcome does not change
        // the answer of SaveGame.
        if (written && GetSettings().GetBool(kSettingSaveStats))
            WriteStatsFile(path.View());
    }
    if (!written) {
        ShowFileError(u"IDS_NOTIFY_FAILED_TO_OPEN_FILE_FOR_SAVE", path.View());
        return false;
    }
    if (announce)
        screens_->AddSystemMessage(FormatString(GetStringSystem().GetString(u"IDS_NOTIFY_SAVED_GAME"), name));
    return true;
}

bool Game::LoadGame(int32_t kind, std::u16string_view name)
{
    Scope scope(*this);
    const PathString path = SavedFilePath(kind, name);
    if (path.View().empty()) {
        ReportError(u"Refused to load '%s': a saved game is named by a plain file name, in one of the eight kinds.\n",
                    name);
        return false;
    }
    if (!IsSaveKind(kind)) {
        SavedGameParts parts = Parts();
        // The flag goes up before the recorder reads anything; while it is set, AutoSaveIfDue does
        // nothing.
        isPlayingBack = true;
        return recorder_.StartPlayback(parts, commandSystem_, path.View());
    }
    bool loaded = false;
    FileArchiveSystem& files = GetFileArchiveSystem();
    if (FileArchive* archive = files.OpenForRead(path.View(), true)) {
        loaded = ReadSavedGame(*archive) == SavedGameRead::Read;
        if (loaded)
            syncState_.SaveNamedSnapshot(u"Load", galaxy_, name);
        files.Close(archive);
    }
    // Statistics are read after the game itself and only if it was accepted, so a refused save
    // leaves them untouched by its side file.
    if (loaded)
        ReadStatsFile(path.View());
    return loaded;
}

void Game::WriteStatsFile(std::u16string_view savePath)
{
    FileArchiveSystem& files = GetFileArchiveSystem();
    if (FileArchive* archive = files.OpenForWrite(StatsFilePath(savePath).View(), true, true)) {
        gameStats_.WriteAll(*archive);
        files.Close(archive);
    }
}

void Game::ReadStatsFile(std::u16string_view savePath)
{
    const PathString path = StatsFilePath(savePath);
    // A save without a side file is normal: the statistics then stay as the load left them.
    if (!FileExists(path.View()))
        return;
    FileArchiveSystem& files = GetFileArchiveSystem();
    if (FileArchive* archive = files.OpenForRead(path.View(), true)) {
        gameStats_.ReadAll(*archive);
        // A side file that was damaged or cut short may have filled part of the statistics, so
        // they are reset as a whole rather than kept half read. The load of the game still stands.
        if (!files.CloseRead(archive).ReadCleanly())
            gameStats_.Reset();
    }
}

bool Game::DoesSaveFileExist(int32_t kind, std::u16string_view name) const
{
    const PathString path = SavedFilePath(kind, name);
    // Something other than a regular file under that name, such as a folder, does not count as a
    // save.
    return !path.View().empty() && Platform::StatPath(Platform::NativePath(path.View())).regular;
}

void Game::ListSavedFiles(int32_t kind, std::vector<SavedFileEntry>& list) const
{
    ListSavedFilesInFolder(kind, list);
}

bool Game::DeleteSavedFile(int32_t kind, std::u16string_view name)
{
    const PathString path = SavedFilePath(kind, name);
    if (path.View().empty() || !Platform::RemoveFile(Platform::NativePath(path.View()))) {
        // A refused name has no path to show, so the message falls back on the name that was asked
        // for.
        ShowFileError(u"IDS_NOTIFY_FAILED_TO_ERASE_FILE", path.View().empty() ? name : path.View());
        return false;
    }
    // The result is ignored because the side file exists only if statistics were being saved.
    // Recordings have none.
    if (IsSaveKind(kind))
        Platform::RemoveFile(Platform::NativePath(StatsFilePath(path.View()).View()));
    return true;
}

void Game::AutoSaveIfDue()
{
    if (!GetSettings().GetBool(kSettingIsAutoSaveOn) || galaxy_.galaxySetup.tutorialType != -1 || isPlayingBack)
        return;
    // The setting counts in hundreds of ticks, which is seconds at 0.01 second a tick. The check
    // for zero or less turns the autosave off and also keeps the remainder below from dividing by
    // zero.
    const int32_t period = 100 * GetSettings().GetInt(kSettingAutoSaveTickFrequency);
    if (period <= 0 || gameTimeTick % period != 0)
        return;
    // The flag is used up only on a tick where a save is due. Tick 0 is such a tick for every
    // period, as 0 % period is 0.
    if (skipNextAutoSave) {
        skipNextAutoSave = false;
        return;
    }
    // The number counts periods, not saves: with a setting of 60 the period is 6000, and tick
    // 18000 writes "AutoSave-3".
    const std::u16string name = FormatString(u"AutoSave-%d", gameTimeTick / period);
    screens_->AddSystemMessage(FormatString(GetStringSystem().GetString(u"IDS_NOTIFY_AUTOSAVING"), name));
    screens_->RefreshEmpireWindow();
    // One frame is drawn between the notice and the save, because the save then runs to its end
    // within this call.
    Render(true);
    SaveGame(name, IsClientConnected() ? kMultiPlayerAutoSaveKind : kSinglePlayerAutoSaveKind, false);
}

} // namespace Tarv
