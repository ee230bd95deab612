/*
 * Records a running game and plays it back, checking on the way that the replay still matches. A
 * recording is a saved game of its start, one checksum per tick and the command clumps.
 * StartRecording puts the saved game in a cache file, Step collects the checksums, and
 * WriteRecording joins these with the clumps into one file. StartPlayback reads the parts in that
 * same order, after which Step compares each tick's checksum with the recorded one and stops at
 * the first difference.
 */
#include "game/recording/Recorder.h"

#include "archive/CacheArchive.h"
#include "archive/CountedArrayField.h"
#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "files/SavedFilePaths.h"
#include "files/Settings.h"
#include "files/StringSystem.h"
#include "foundation/ErrorReport.h"
#include "foundation/text/Format.h"
#include "galaxy/Galaxy.h"
#include "game/sync/SyncState.h"
#include "game/transport/CommandSystem.h"
#include "platform/Clock.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr int32_t kSinglePlayerAutoRecordKind = 6;
constexpr int32_t kMultiPlayerAutoRecordKind = 7;
constexpr std::u16string_view kTickCountLabel = u"CheckSumTickCount";

// The index counts from the start of the recording, not of the game, so the first entry is
// "Tick:0" even if recording began at tick 500.
std::u16string TickLabel(int32_t index)
{
    return FormatString(u"Tick:%d", index);
}

} // namespace

Recorder::Recorder() = default;

// The cache path and the message callback are left alone, so they survive from one recording to
// the next.
void Recorder::Reset()
{
    recordedCheckSums.clear();
    recordMode = kIdle;
    recordStartTick = -1;
    recordName.clear();
    recordPath.Clear();
    playbackTicksRemaining = 0;
    stoppedAtTick_ = -1;
}

PathString Recorder::CachePath() const
{
    return cachePath.View().empty() ? CacheArchive::AutoRecordPath() : cachePath;
}

void Recorder::StartRecording(SavedGameParts& parts, bool clientConnected)
{
    // This has to come first, as it would wipe the name, path, mode and start tick set below.
    Reset();
    const Platform::CalendarTime now = Platform::LocalCalendarTime();
    // The date and time go in as two digits each, so 7 March at 14:05 contributes 03071405.
    recordName = FormatString(u"%s%s%02d%02d%02d%02d%s", u"", u"", now.month, now.day, now.hour, now.minute, u"");
    recordPath = SavedFilePath(clientConnected ? kMultiPlayerAutoRecordKind : kSinglePlayerAutoRecordKind,
                               FormatString(u"AutoRecord-%s%s", recordName, u""));
    if (std::unique_ptr<CacheArchive> cache = CacheArchive::Create(CachePath().View())) {
        // The start state must be saved now, because the galaxy will have moved on by the time the
        // recording is written.
        WriteSavedGame(*cache, parts, true);
        cache->End();
    }
    recordMode = kRecording;
    recordStartTick = parts.gameTimeTick;
    // Both ends of a recording start from the same cached checksum.
    parts.sync.cachedCheckSum = 0;
    parts.sync.recordingKind = u"Recording";
    parts.sync.SaveNamedSnapshot(u"StartRecord", parts.galaxy, u"Recording");
}

void Recorder::StopRecordingOrPlayback(CommandSystem& commands)
{
    // Writing comes before Reset, which clears the checksums and the path it needs. With
    // auto-recording off, or during playback, everything is simply dropped.
    if (IsRecording() && GetSettings().GetBool(kSettingIsAutoRecordOn) && !recordPath.View().empty())
        WriteRecording(recordPath.View(), commands);
    Reset();
}

bool Recorder::WriteRecording(std::u16string_view path, CommandSystem& commands)
{
    FileArchiveSystem& files = GetFileArchiveSystem();
    const bool binary = GetSettings().GetInt(kSettingRecordedGameFileFormat) == kArchiveBinary;
    FileArchive* archive = files.OpenForWrite(path, true, binary);
    if (!archive)
        return false;
    // A cache cut short would make a recording without its start: it is
    // not written.
    const bool replayed = CacheArchive::Replay(CachePath().View(), *archive);
    archive->WriteInt(kTickCountLabel, static_cast<int32_t>(recordedCheckSums.size()));
    for (size_t index = 0; index < recordedCheckSums.size(); ++index)
        archive->WriteInt(TickLabel(static_cast<int32_t>(index)), recordedCheckSums[index]);
    commands.WriteClumps(*archive);
    // The file is marked as abandoned before Close, while the archive is still open. Close stands
    // first in the return so that it runs even when the replay failed; the other way round, the &&
    // would skip it and leave the archive open.
    if (!replayed)
        AbandonFile(archive->File());
    return files.Close(archive) && replayed;
}

void Recorder::ReadCheckSums(Archive& archive)
{
    recordedCheckSums.clear();
    // The count starts at -1, so a missing entry is not mistaken for an empty list when it is
    // checked.
    int32_t count = -1;
    archive.ReadInt(kTickCountLabel, count);
    const int32_t stored = CheckArchivedCount(archive, kTickCountLabel, count, INT32_MAX);
    // Room for what the file could hold; more grows as it arrives.
    recordedCheckSums.reserve(static_cast<size_t>(
        std::clamp<int64_t>(archive.FillableItems(sizeof(int32_t)), 0, static_cast<int64_t>(stored))));
    ReadListItems(archive, kTickCountLabel, stored, [&](int32_t index) {
        int32_t checkSum = -1;
        if (!archive.ReadInt(TickLabel(index), checkSum))
            return false;
        recordedCheckSums.push_back(checkSum);
        return true;
    });
}

bool Recorder::StartPlayback(SavedGameParts& parts, CommandSystem& commands, std::u16string_view path)
{
    Reset();
    bool loaded = false;
    FileArchiveSystem& files = GetFileArchiveSystem();
    if (FileArchive* archive = files.OpenForRead(path, true)) {
        const SavedGameRead read = ReadSavedGame(*archive, parts);
        // Checksums and clumps follow the saved game in the file, so they can be read only once it
        // has been read in full.
        if (read == SavedGameRead::Read) {
            ReadCheckSums(*archive);
            commands.ReadClumps(*archive);
        }
        const FileReadOutcome outcome = files.CloseRead(archive);
        loaded = read == SavedGameRead::Read && !outcome.failed;
        // Here the game itself was read but something in the file failed, so the galaxy is already
        // filled and must be emptied again.
        if (read == SavedGameRead::Read && !loaded) {
            ReportError(u"Refused the recording '%s': it could not be read whole.\n", path);
            parts.galaxy.Clear();
        }
    }
    // Checksums and clumps may have arrived in part. The clump index goes back to 0 with the list
    // so that it does not point past its end.
    if (!loaded) {
        recordedCheckSums.clear();
        commands.clumps.clear();
        commands.nextClumpIndex = 0;
    }
    parts.sync.cachedCheckSum = 0;
    parts.sync.recordingKind = u"Playing";
    parts.sync.SaveNamedSnapshot(u"StartPlayback", parts.galaxy, u"Recording");
    recordMode = kPlayingBack;
    recordStartTick = parts.gameTimeTick;
    // Each checksum stands for one recorded tick, so their number is the length of the playback;
    // 6000 of them are announced as 60 seconds.
    playbackTicksRemaining = static_cast<int32_t>(recordedCheckSums.size());
    if (addSystemMessage)
        addSystemMessage(FormatString(GetStringSystem().GetString(u"IDS_NOTIFY_RECORDED_GAME_PLAYBACK_STARTED"),
                                      static_cast<double>(playbackTicksRemaining) * 0.01));
    return loaded;
}

// Answers whether the game may go on. It is true when neither recording nor playing, and false
// once a playback has run out or no longer matches.
bool Recorder::Step(SavedGameParts& parts, int32_t localPlayerIndex)
{
    if (IsRecording()) {
        recordedCheckSums.push_back(parts.sync.cachedCheckSum);
        return true;
    }
    if (!IsPlayingBack())
        return true;
    if (playbackTicksRemaining <= 0)
        return false;
    const int32_t index = parts.gameTimeTick - recordStartTick;
    // With a start at tick 500, tick 503 looks up entry 3. A tick outside the list is given the
    // current checksum, so it compares as equal and does not stop the playback.
    const int32_t recorded = index >= 0 && index < static_cast<int32_t>(recordedCheckSums.size())
                                 ? recordedCheckSums[index]
                                 : parts.sync.cachedCheckSum;
    if (recorded != parts.sync.cachedCheckSum) {
        // The checksum was left by the tick before this one.
        stoppedAtTick_ = parts.gameTimeTick - 1;
        // Clearing the remaining ticks makes later calls answer false as well, without reporting
        // the same error again.
        playbackTicksRemaining = 0;
        ReportError(u"Playback stopped at tick %d: its checksum is %d, the recording holds %d.\n", stoppedAtTick_,
                    parts.sync.cachedCheckSum, recorded);
        SyncErrorInfo info;
        info.isDetected = true;
        info.tick = stoppedAtTick_;
        parts.sync.SaveSyncError(info, parts.galaxy, localPlayerIndex, true);
        if (addSystemMessage)
            addSystemMessage(FormatString(u"Playback stopped at tick %d: the game no longer follows the recording.",
                                          stoppedAtTick_));
        return false;
    }
    // The last recorded tick still answers true after the notice; it is the next call that answers
    // false.
    if (--playbackTicksRemaining == 0 && addSystemMessage)
        addSystemMessage(GetStringSystem().GetString(u"IDS_NOTIFY_RECORDED_GAME_PLAYBACK_FINISHED"));
    return true;
}

} // namespace Tarv
