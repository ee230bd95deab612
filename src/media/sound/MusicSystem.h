#pragma once
// One music track at a time, through the sound system's global music
// instance. The system keeps the game-wide music themes ("Game.musicdata"),
// the music contexts the game adds (places that each remember a track),
// and the battle state tracks are matched against: a music record carries
// an action level and range and an emotion level and range, and qualifies
// while the state lies inside both; qualifying tracks are ranked by
// closeness and by how long ago they last played. In the front end only
// "MUSIC_FRONTEND" qualifies, in a game every other track.
//
// Deciding when to change tracks, creating contexts and setting the battle
// state are the game's; music starts only through PlayTrack. Recency is
// measured on the game's clock, the same clock as the game time it is
// compared with.

#include "foundation/Timer.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/text/FixedString.h"
#include "media/sound/SoundDataPool.h"
#include "media/sound/SoundID.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

// What a music context names on the debug page.
class MusicContextOwner {
public:
    virtual std::u16string_view GetMusicContextName() const = 0;

protected:
    ~MusicContextOwner() = default;
};

class MusicSystem {
public:
    struct MusicContext {
        const MusicContextOwner* owner = nullptr;
        FixedString<256> trackName;
        float position = 0.0f;
        float lastVisited = 0.0f;
        int32_t scarePlayer = -1;
        // Used when its track starts.
        float fadeInTime = 0.0f;
        float volume = 255.0f;
        bool started = false;
        bool holdAnnouncement = false;
    };

    // A qualifying track and its score; lower is better.
    struct ValidMusic {
        const SoundDataPool::SoundData* record = nullptr;
        float score = 0.0f;
    };
    using CandidateList = DynamicVector<ValidMusic, 1>;

    static constexpr std::u16string_view kMusicDataFile = u"Game.musicdata";
    // Game seconds after which a track counts as long unplayed.
    static constexpr float kRecencyWindow = 1800.0f;

    MusicSystem();
    ~MusicSystem();
    MusicSystem(const MusicSystem&) = delete;
    MusicSystem& operator=(const MusicSystem&) = delete;

    // Reads the music themes; false (reported) when the file is missing,
    // which leaves them as they were.
    bool LoadMusicData();
    // A new context owned by the system.
    MusicContext& AddContext();
    void ClearContexts();
    // A galaxy starts: the change timer reads as long expired, and scare
    // themes are no candidates.
    void OnGalaxyStarted();
    // A random announcement of the player's race becomes the requested one.
    void PickRaceAnnouncement(int32_t playerIndex);
    // A random theme of the player's race becomes the requested theme (a
    // planet of that race was discovered).
    void PickPlayerRaceTheme(int32_t playerIndex);

    // Fades the playing track out and starts the named one in the current
    // context; without a context nothing starts.
    void PlayTrack(std::u16string_view name);
    void StartTrack(MusicContext& context);

    bool IsTrackValid(const SoundDataPool::SoundData* record, float actionValue, float emotionValue) const;
    void AddCandidate(CandidateList& list, const SoundDataPool::SoundData* record, float actionValue,
                      float emotionValue) const;
    // The qualifying tracks of the local player's race themes, the scare
    // player's race scare themes (when asked and there is one) and the
    // game's themes, in that order; excluded is left out.
    void CollectCandidates(std::u16string_view excluded, CandidateList& list, float actionValue, float emotionValue,
                           bool withScare) const;
    // 0 to 255.
    float ComputeTargetVolume() const;
    // The state of the music as debug text, at the screen's top right.
    void WriteDebugPage() const;

    SoundIDVector musicThemes;
    DynamicVector<MusicContext*, 1> contexts;
    MusicContext* currentContext = nullptr;
    FixedString<256> frontEndTrackName{u"MUSIC_FRONTEND"};
    FixedString<256> requestedAnnouncement;
    FixedString<256> requestedTheme;
    GameTimer changeTimer;
    // Fade-out time when a track is replaced.
    float changeFadeTime = 0.0f;
    // How many top-ranked tracks count as choices.
    int32_t bestChoiceCount = 4;
    bool allowMusic = false;
    bool scareSuppressed = false;
    bool inFrontEnd = true;
    float action = 0.0f;
    float emotion = 0.0f;
    float danger = 0.0f;
    float importance = 0.0f;
    float weaponFireAction = 0.0f;
    float supply = 0.0f;
    float fighterZoom = 0.0f;
    float localFriendlySupply = 0.0f;
    float localEnemySupply = 0.0f;
    float importantSupply = 0.0f;

private:
    void AddQualifying(const SoundIDVector* names, std::u16string_view excluded, CandidateList& list,
                       float actionValue, float emotionValue) const;
};

MusicSystem& GetMusicSystem();

} // namespace Tarv
