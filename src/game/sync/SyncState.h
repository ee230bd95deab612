#pragma once
// The sync check of one game. Lockstep play is right only while every
// peer's simulation state is the same, so at each due tick the game caches a
// checksum of it (the simulation random stream, and with the detail asked
// for the galaxy's checksum), and it can write the diagnostics that let two
// peers' states be compared afterwards: snapshots of the whole state in
// text with exact floats, and a log with a line of partial sums per tick.
// All of them go to the per-user "Checksum" folder; a file that cannot be
// opened is skipped. The frequency of snapshots may come from a host, so
// they are capped: a game writes a bounded number, each of bounded size,
// and a snapshot is named by a plain file name only.
//
// On the game server it compares the checksums clients report for each
// 100-tick slot; the first that differs is a sync error, which every peer
// records once a game with a dump of its state.

#include "files/FolderTable.h"
#include "foundation/containers/DynamicVector.h"
#include "game/commands/SyncErrorInfo.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Galaxy;
struct OpenedFile;

class SyncState {
public:
    // The most snapshots a game writes when due or named (the sync error's
    // one dump aside), and the most bytes one may take: one that would pass
    // them is not kept. A test may lower them.
    struct SnapshotLimits {
        int32_t count = 100;
        int32_t bytes = 64 << 20;
    };

    // What "CalculateCheckSumDetail" asks the checksum to hold.
    enum Detail : int32_t { kNone = 0, kRandomStream = 1, kGalaxyEntities = 2, kFullGalaxy = 3 };

    // Clients report their checksum every so many ticks.
    static constexpr int32_t kReportPeriod = 100;

    SyncState();
    SyncState(const SyncState&) = delete;
    SyncState& operator=(const SyncState&) = delete;
    ~SyncState();

    // At every tick: when forced or the tick is a multiple of
    // "CalculateCheckSumTickFrequency", caches the checksum the detail asks
    // for. Logs the cached value in any case. True when it was due.
    bool UpdateCachedCheckSum(Galaxy& galaxy, bool forced);
    // At every tick: a snapshot every "SaveCheckSumSnapShotsInGameTickFrequency"
    // ticks.
    void SaveSnapshotIfDue(Galaxy& galaxy);
    // When saving, loading and the like, with "SaveCheckSumSnapShotsOnSave".
    void SaveNamedSnapshot(std::u16string_view kindText, Galaxy& galaxy, std::u16string_view nameText);
    // The state as text with exact floats, then the checksum lines and the
    // galaxy's report; the path written, empty when the file could not be
    // written whole or its name is not a plain file name (reported).
    PathString WriteSnapshot(const SyncErrorInfo* info, std::u16string_view fileName, Galaxy& galaxy);
    // At every tick while the log is open: the tick and the galaxy's
    // partial sums.
    void WriteLogLine(Galaxy& galaxy);
    // When a game starts: a log of the local player's ticks, when
    // "IsCheckSumLoggingOn".
    void OpenLog(int32_t localPlayerIndex, bool playingBack);
    // On the game server, a client's checksum for a tick: the first report
    // of each 100-tick slot is kept; one that differs from it is a sync
    // error, described in `detected` (true), unless one was saved already.
    // A negative tick has no slot and is refused.
    bool OnCheckSumReported(int32_t tick, int32_t playerIndex, int32_t checkSum, SyncErrorInfo& detected);
    // On every peer, the first detected sync error of the game: kept, and
    // the state dumped with it (once a game, of bounded size). The path
    // written; empty when nothing was.
    PathString SaveSyncError(const SyncErrorInfo& info, Galaxy& galaxy, int32_t localPlayerIndex, bool playingBack);
    void Reset();

    bool IsLogOpen() const { return logFile_ != nullptr; }

    int32_t cachedCheckSum = 0;
    SyncErrorInfo errorInfo;
    // The checksum first reported for each 100-tick slot, -1 while none.
    DynamicVector<int32_t> reportedCheckSums;
    int32_t firstReporterIndex = -1;
    // "Recording" or "Playing" while the game records or plays back, for
    // the names of the snapshots.
    std::u16string_view recordingKind = u"";
    SnapshotLimits snapshotLimits;

private:
    void CloseLog();
    // A due or named snapshot, while the game has not written the most it
    // may.
    void WriteCountedSnapshot(std::u16string_view fileName, Galaxy& galaxy);

    int32_t countedSnapshots_ = 0;
    bool snapshotCapReported_ = false;
    OpenedFile* logFile_ = nullptr;
};

} // namespace Tarv
