#pragma once
// Every game that does not replay a recording is recorded: the starting
// state goes into the cache file as a saved game, the checksum left by
// each tick is kept, and at the end (or when the player saves a recording)
// the recording file is written: the starting state replayed from the
// cache, "CheckSumTickCount" and one "Tick:%d" checksum per tick, and the
// command system's clumps. A playback loads the starting state and the
// clumps, which the tick loop then runs on their ticks.
//
// A playback checks itself: each tick's checksum must be the one recorded
// for it. The first that differs stops the playback there, reported, with
// a dump of the state (the game holds on its last tick). Recordings are
// shared between players, so a damaged one is refused whole and nothing of
// it stays.

#include "files/FolderTable.h"
#include "game/save/SavedGame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

class CommandSystem;

class Recorder {
public:
    enum Mode : int32_t { kIdle = 0, kRecording = 1, kPlayingBack = 2 };

    Recorder();

    // The galaxy is built: the cache holds the starting state. The file
    // written at the end goes to the autorecord folder of a multiplayer
    // game when the client is connected.
    void StartRecording(SavedGameParts& parts, bool clientConnected);
    // When recording and "IsAutoRecordOn": the recording is written. Then
    // idle.
    void StopRecordingOrPlayback(CommandSystem& commands);
    // False when nothing was written (the file could not be opened or the
    // cache replayed whole).
    bool WriteRecording(std::u16string_view path, CommandSystem& commands);
    // Loads the recording's starting state, checksums and clumps; a
    // recording that is missing or damaged plays no tick. False then.
    bool StartPlayback(SavedGameParts& parts, CommandSystem& commands, std::u16string_view path);
    // Step 2 of every tick, with the checksum the last tick left. False
    // when the tick must not run: the playback has ended, or stopped at
    // a checksum that differs from the recording's.
    bool Step(SavedGameParts& parts, int32_t localPlayerIndex);

    bool IsRecording() const { return recordMode == kRecording; }
    bool IsPlayingBack() const { return recordMode == kPlayingBack; }
    // The recorded ticks a playback still has to run.
    bool HasTicksToPlay() const { return playbackTicksRemaining > 0; }
    // The tick whose checksum stopped the playback; -1 while none did.
    int32_t StoppedAtTick() const { return stoppedAtTick_; }

    int32_t recordMode = kIdle;
    int32_t recordStartTick = -1;
    std::u16string recordName;
    std::vector<int32_t> recordedCheckSums;
    int32_t playbackTicksRemaining = 0;
    PathString recordPath;
    // Empty: "AutoRecord.cache" in the per-user "Cache" folder. Several
    // games in one process (a test's peers) each keep their own.
    PathString cachePath;
    // The chat window's system messages: playback started, finished or
    // stopped.
    std::function<void(std::u16string_view)> addSystemMessage;

private:
    void ReadCheckSums(Archive& archive);
    void Reset();
    PathString CachePath() const;

    int32_t stoppedAtTick_ = -1;
};

} // namespace Tarv
