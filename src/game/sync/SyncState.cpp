/*
 * Caches a checksum of the simulation state and writes the dumps that let two peers' states be
 * compared. UpdateCachedCheckSum sets the cached value, and a snapshot prints it beside sums
 * computed afresh. Due and named snapshots pass a per-game counter before WriteSnapshot, while the
 * sync error's dump reaches it directly. On the server OnCheckSumReported only describes a
 * mismatch; SaveSyncError stores it in errorInfo, which then silences both methods until Reset.
 */
#include "game/sync/SyncState.h"

#include "archive/FileArchiveSystem.h"
#include "entity/model/PresentationState.h"
#include "files/DataFileSystem.h"
#include "files/OpenedFile.h"
#include "files/Settings.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"
#include "foundation/text/Format.h"
#include "galaxy/Galaxy.h"
#include "galaxy/GalaxySection.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr int32_t kReservedSlots = 10000;

bool IsMultipleOf(int32_t tick, int32_t period)
{
    // The period is tested first, so a frequency of 0 or less never reaches the modulo and is
    // simply not due. Tick 0 is due for every valid period.
    return period >= 1 && tick % period == 0;
}

PathString ChecksumFilePath(std::u16string_view fileName)
{
    const PathString folder = GetFolderPath(kFolderChecksum);
    return PathString(std::u16string_view(FormatString(u"%s/%s.txt", folder, fileName)));
}

// Whether the name can name a snapshot: a plain file name whose path fits.
bool IsSnapshotName(std::u16string_view fileName)
{
    if (!IsPlainName(fileName)) {
        ReportError(u"Refused snapshot name '%s': a snapshot is named by a plain file name.\n", fileName);
        return false;
    }
    // Built as a growing string because PathString has a fixed capacity; a path of exactly
    // kCapacity characters is refused too. The format must match ChecksumFilePath, or the length
    // tested is not the length used.
    const std::u16string path = FormatString(u"%s/%s.txt", GetFolderPath(kFolderChecksum), fileName);
    if (path.size() >= static_cast<size_t>(PathString::kCapacity)) {
        ReportError(u"Refused snapshot name '%s': the path is too long.\n", fileName);
        return false;
    }
    return true;
}

} // namespace

SyncState::SyncState()
{
    reportedCheckSums.Reserve(kReservedSlots);
}

SyncState::~SyncState()
{
    CloseLog();
}

bool SyncState::UpdateCachedCheckSum(Galaxy& galaxy, bool forced)
{
    const Settings& settings = GetSettings();
    const bool due = forced || IsMultipleOf(GetGameTick(), settings.GetInt(kSettingCalculateCheckSumTickFrequency));
    if (due) {
        const int32_t detail = settings.GetInt(kSettingCalculateCheckSumDetail);
        if (detail == kNone) {
            cachedCheckSum = 0;
        } else {
            cachedCheckSum = GetCore().SynchronisedRandom().State();
            if (detail == kGalaxyEntities || detail == kFullGalaxy) {
                // Added as unsigned so that it wraps: 2147483647 plus 1 gives -2147483648, where
                // signed addition would be undefined. A forced call passes true even at
                // kGalaxyEntities, as kFullGalaxy does on every due tick.
                const uint32_t sum = static_cast<uint32_t>(cachedCheckSum) +
                                     static_cast<uint32_t>(galaxy.ComputeChecksum(forced || detail == kFullGalaxy));
                cachedCheckSum = static_cast<int32_t>(sum);
            }
        }
    }
    if (logFile_)
        FilePrintf(logFile_, u"CheckSumCached: %d. (WasForced=%d)\n", cachedCheckSum, forced ? 1 : 0);
    return due;
}

void SyncState::SaveSnapshotIfDue(Galaxy& galaxy)
{
    const int32_t tick = GetGameTick();
    if (GetSettings().GetInt(kSettingSaveCheckSumSnapShotsInGameTickFrequency) > 0 &&
        IsMultipleOf(tick, GetSettings().GetInt(kSettingSaveCheckSumSnapShotsInGameTickFrequency)))
        WriteCountedSnapshot(FormatString(u"SnapShot-%d-%s", tick, recordingKind), galaxy);
}

void SyncState::SaveNamedSnapshot(std::u16string_view kindText, Galaxy& galaxy, std::u16string_view nameText)
{
    if (GetSettings().GetBool(kSettingSaveCheckSumSnapShotsOnSave))
        WriteCountedSnapshot(FormatString(u"SnapShot-%s-%s", nameText, kindText), galaxy);
}

void SyncState::WriteCountedSnapshot(std::u16string_view fileName, Galaxy& galaxy)
{
    if (countedSnapshots_ < snapshotLimits.count) {
        // Counted before the write, so a snapshot that fails still uses up one. With a count of
        // 100, call 101 reports the cap and later calls do nothing.
        ++countedSnapshots_;
        WriteSnapshot(nullptr, fileName, galaxy);
        return;
    }
    if (!snapshotCapReported_)
        ReportError(u"Checksum snapshots: this game has written the most it may (%d); no more are written.\n",
                    snapshotLimits.count);
    snapshotCapReported_ = true;
}

PathString SyncState::WriteSnapshot(const SyncErrorInfo* info, std::u16string_view fileName, Galaxy& galaxy)
{
    if (!IsSnapshotName(fileName))
        return {};
    const PathString path = ChecksumFilePath(fileName);
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(path.View(), true, false);
    if (!archive)
        return {};
    // A negative limit becomes 0; cast directly to uint64_t, -1 would turn into an enormous limit.
    LimitFileSize(archive->File(), static_cast<uint64_t>(std::max(snapshotLimits.bytes, 0)));
    if (info) {
        SyncErrorInfo copy = *info;
        archive->WriteObject(u"SyncErrorInfo", copy);
    }
    // What only the local view uses differs between peers: it is left out.
    SetPresentationStateIncluded(false);
    WriteGalaxySection(*archive, galaxy);
    // The flag outlives this call, so nothing between the two settings may return early and leave
    // it off.
    SetPresentationStateIncluded(true);
    OpenedFile* file = archive->File();
    FilePrintf(file, u"Tick:%d\n", GetGameTick());
    // This is the value of the last due tick, which can be older than the tick printed above; the
    // galaxy's sum below is computed now.
    FilePrintf(file, u"CheckSum:%d\n", cachedCheckSum);
    FilePrintf(file, u"DRandomStream:%d\n", GetCore().SynchronisedRandom().State());
    FilePrintf(file, u"Galaxy:%d\n", galaxy.ComputeChecksum(true));
    galaxy.DumpChecksums(file);
    if (files.Close(archive))
        return path;
    ReportError(u"Checksum snapshot '%s' could not be written whole (one takes at most %d bytes); it is not kept.\n",
                fileName, snapshotLimits.bytes);
    return {};
}

void SyncState::WriteLogLine(Galaxy& galaxy)
{
    if (!logFile_)
        return;
    int32_t entitySum = 0;
    int32_t spatialSum = 0;
    int32_t damageSum = 0;
    int32_t orderSum = 0;
    galaxy.ComputeChecksumParts(entitySum, spatialSum, damageSum, orderSum);
    FilePrintf(logFile_, u"%5d - Tl=%11d , Sp=%11d , Da=%11d , Od=%11d\n", GetGameTick(), entitySum, spatialSum,
               damageSum, orderSum);
}

void SyncState::OpenLog(int32_t localPlayerIndex, bool playingBack)
{
    // Closing first keeps a second call from losing the open handle, and ends an earlier log even
    // when logging is now off.
    CloseLog();
    if (!GetSettings().GetBool(kSettingIsCheckSumLoggingOn))
        return;
    const std::u16string name =
        FormatString(u"SyncLog-Player%d%s", localPlayerIndex, playingBack ? u"-Playback" : u"");
    logFile_ = OpenFile(ChecksumFilePath(name).View(), FileAccess::Write, FileMode::Text);
}

bool SyncState::OnCheckSumReported(int32_t tick, int32_t playerIndex, int32_t checkSum, SyncErrorInfo& detected)
{
    if (errorInfo.isDetected)
        return false;
    if (tick < 0) {
        ReportError(u"Refused a checksum report for tick %d: a reported tick is never negative.\n", tick);
        return false;
    }
    // Ticks 0 to 99 share slot 0; tick 250 gives slot 2, and the list is filled with -1 until it
    // holds three entries.
    const int32_t slot = tick / kReportPeriod;
    while (reportedCheckSums.Count() <= slot)
        reportedCheckSums.PushBack(-1);
    int32_t& first = reportedCheckSums[slot];
    if (first == -1) {
        first = checkSum;
        firstReporterIndex = playerIndex;
        return false;
    }
    if (checkSum == first)
        return false;
    // The mismatch goes only to the caller. Until SaveSyncError stores it in errorInfo, further
    // differing reports return true again.
    detected = SyncErrorInfo();
    detected.isDetected = true;
    detected.playerIndexA = firstReporterIndex;
    detected.playerIndexB = playerIndex;
    detected.tick = tick;
    return true;
}

PathString SyncState::SaveSyncError(const SyncErrorInfo& info, Galaxy& galaxy, int32_t localPlayerIndex,
                                    bool playingBack)
{
    if (errorInfo.isDetected)
        return {};
    // Stored before the dump is written, so a dump that fails is not tried again in this game.
    errorInfo = info;
    const std::u16string name = FormatString(u"SyncError-Tick%d-Player%d%s", GetGameTick(), localPlayerIndex,
                                             playingBack ? u"-Playback" : u"");
    return WriteSnapshot(&errorInfo, name, galaxy);
}

void SyncState::Reset()
{
    cachedCheckSum = 0;
    errorInfo = SyncErrorInfo();
    // Left in place, these would be compared with the next game's reports for the same slots.
    reportedCheckSums.Clear();
    firstReporterIndex = -1;
    countedSnapshots_ = 0;
    snapshotCapReported_ = false;
    CloseLog();
}

void SyncState::CloseLog()
{
    if (logFile_)
        CloseFile(logFile_);
    // The destructor, OpenLog and Reset all come here; the null keeps a repeated call from closing
    // the file twice.
    logFile_ = nullptr;
}

} // namespace Tarv
