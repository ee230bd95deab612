#pragma once
// What the sound and music systems ask of the game around them: its pause
// state and frame, a request to silence everything, the entities' movement
// sounds, and for the music the local player, the races' music lists and
// the camera's zoom. Those live in higher subsystems, which implement this
// interface and install it; until then the answers are those of no game
// (not paused, frame 0, no player, no lists).

#include <cstdint>

namespace Tarv {

class SoundIDVector;

// The three sound lists of a player race's music data.
struct RaceMusic {
    const SoundIDVector* themes = nullptr;
    const SoundIDVector* scareThemes = nullptr;
    const SoundIDVector* announcements = nullptr;
};

class SoundGameCallback {
public:
    virtual ~SoundGameCallback() = default;

    virtual bool IsGamePaused() const { return false; }
    // True once for each request the game made to stop every sound; the
    // request is cleared.
    virtual bool TakeStopAllSoundsRequest() { return false; }
    // The number of the frame being run.
    virtual int32_t GetFrameNumber() const { return 0; }
    // The entities' looping movement sounds follow their entities.
    virtual void UpdateEntityMovementSounds() {}

    virtual bool IsGameRunning() const { return false; }
    // -1 when there is none.
    virtual int32_t GetLocalPlayerIndex() const { return -1; }
    // The music lists of the player's race; all null for no such player.
    virtual RaceMusic GetRaceMusic(int32_t /*playerIndex*/) const { return {}; }
    virtual float GetCameraZoomDistance() const { return 0.0f; }
};

// The installed callback, or the one of no game.
SoundGameCallback& GetSoundGame();
// Installs a callback (null: none) and returns the previous one.
SoundGameCallback* SetSoundGameCallback(SoundGameCallback* callback);

} // namespace Tarv
