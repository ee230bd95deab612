#include "game/sync/SyncState.h"

#include "archive/FileArchiveSystem.h"
#include "entity/model/PresentationState.h"
#include "files/OpenedFile.h"
#include "files/Settings.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "foundation/text/Format.h"
#include "galaxy/Galaxy.h"
#include "galaxy/GalaxySection.h"

namespace Tarv {

namespace {

constexpr int32_t kReservedSlots = 10000;

bool IsMultipleOf(int32_t tick, int32_t period)
{
    return period >= 1 && tick % period == 0;
}

PathString ChecksumFilePath(std::u16string_view fileName)
{
    const PathString folder = GetFolderPath(kFolderChecksum);
    return PathString(std::u16string_view(FormatString(u"%s/%s.txt", folder, fileName)));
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
        WriteSnapshot(nullptr, FormatString(u"SnapShot-%d-%s", tick, recordingKind), galaxy);
}

void SyncState::SaveNamedSnapshot(std::u16string_view kindText, Galaxy& galaxy, std::u16string_view nameText)
{
    if (GetSettings().GetBool(kSettingSaveCheckSumSnapShotsOnSave))
        WriteSnapshot(nullptr, FormatString(u"SnapShot-%s-%s", nameText, kindText), galaxy);
}

PathString SyncState::WriteSnapshot(const SyncErrorInfo* info, std::u16string_view fileName, Galaxy& galaxy)
{
    const PathString path = ChecksumFilePath(fileName);
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(path.View(), true, false);
    if (!archive)
        return {};
    if (info) {
        SyncErrorInfo copy = *info;
        archive->WriteObject(u"SyncErrorInfo", copy);
    }
    // What only the local view uses differs between peers: it is left out.
    SetPresentationStateIncluded(false);
    WriteGalaxySection(*archive, galaxy);
    SetPresentationStateIncluded(true);
    OpenedFile* file = archive->File();
    FilePrintf(file, u"Tick:%d\n", GetGameTick());
    FilePrintf(file, u"CheckSum:%d\n", cachedCheckSum);
    FilePrintf(file, u"DRandomStream:%d\n", GetCore().SynchronisedRandom().State());
    FilePrintf(file, u"Galaxy:%d\n", galaxy.ComputeChecksum(true));
    galaxy.DumpChecksums(file);
    files.Close(archive);
    return path;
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
    CloseLog();
    if (!GetSettings().GetBool(kSettingIsCheckSumLoggingOn))
        return;
    const std::u16string name =
        FormatString(u"SyncLog-Player%d%s", localPlayerIndex, playingBack ? u"-Playback" : u"");
    logFile_ = OpenFile(ChecksumFilePath(name).View(), FileAccess::Write, FileMode::Text);
}

void SyncState::Reset()
{
    cachedCheckSum = 0;
    errorInfo = SyncErrorInfo();
    reportedCheckSums.Clear();
    firstReporterIndex = -1;
    CloseLog();
}

void SyncState::CloseLog()
{
    if (logFile_)
        CloseFile(logFile_);
    logFile_ = nullptr;
}

} // namespace Tarv
