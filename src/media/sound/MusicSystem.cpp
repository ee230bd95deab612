/*
 * Starts music on the sound system's global music instance and works out which tracks suit the
 * battle state. PlayTrack fades the old voice out, records the new track in the current context
 * and passes that context to StartTrack, which looks the record up and starts it.
 * CollectCandidates runs each theme list through AddQualifying, where IsTrackValid filters and
 * AddCandidate scores; WriteDebugPage takes the same path to show the ranking. Contexts are heap
 * objects owned here, and without a current one the race picks change nothing and PlayTrack goes
 * no further than the fade.
 */
#include "media/sound/MusicSystem.h"

#include "archive/ArchiveFields.h"
#include "files/Settings.h"
#include "foundation/Core.h"
#include "foundation/DebugTextRender.h"
#include "foundation/GameClock.h"
#include "media/scene/SceneDataFile.h"
#include "media/sound/SoundGameCallback.h"
#include "media/sound/SoundSystem.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

// A name of the list, drawn from the presentation stream; nothing changes
// for an empty list.
void PickFrom(const SoundIDVector* names, FixedString<256>& picked)
{
    // The empty check also keeps RandomIndex from being asked for an index out of zero names.
    if (names && !names->IsEmpty())
        picked = (*names)[GetCore().PresentationRandom().RandomIndex(names->Count())].name.View();
}

const char16_t* TrueOrFalse(bool value)
{
    return value ? u"True" : u"False";
}

// A level's range as the debug page shows it: above, then below, each kept
// within the scale.
struct ShownRange {
    float high;
    float low;
};

// Clamps each end separately: level 0.9 with range 0.3 on a 0 to 1 scale shows as 1.0 and 0.6.
ShownRange RangeWithin(float level, float range, float lowest, float highest)
{
    return {std::clamp(level + range, lowest, highest), std::clamp(level - range, lowest, highest)};
}

} // namespace

// Gives the sound system the address of the member, not a copy, so later changes to the name are
// seen there and the pointer holds only while this object lives.
MusicSystem::MusicSystem()
{
    changeTimer.Start();
    GetSoundSystem().frontEndTrackName = &frontEndTrackName;
}

MusicSystem::~MusicSystem()
{
    ClearContexts();
    SoundSystem& sound = GetSoundSystem();
    // Withdraws the pointer before the member dies, but only if it is still this object's own;
    // another name set since then stays.
    if (sound.frontEndTrackName == &frontEndTrackName)
        sound.frontEndTrackName = nullptr;
}

bool MusicSystem::LoadMusicData()
{
    return ReadSceneDataFile(
        kMusicDataFile,
        [this](Archive& archive) {
            FieldReader fields(archive);
            fields(u"musicThemeCount", u"musicTheme", static_cast<DynamicVector<SoundID, 1>&>(musicThemes));
        },
        true);
}

MusicSystem::MusicContext& MusicSystem::AddContext()
{
    return *contexts.PushBack(new MusicContext);
}

// The vector holds plain pointers, so the contexts must be deleted before it is emptied.
// References from AddContext dangle afterwards, and currentContext is reset for the same reason.
void MusicSystem::ClearContexts()
{
    for (MusicContext* context : contexts)
        delete context;
    contexts.Clear();
    currentContext = nullptr;
}

void MusicSystem::OnGalaxyStarted()
{
    // A start time far in the past makes any ordinary waiting time count as already over.
    changeTimer.SetStartTime(-1000000.0f);
    scareSuppressed = true;
}

void MusicSystem::PickRaceAnnouncement(int32_t playerIndex)
{
    // -1 stands for no player. A context with holdAnnouncement set keeps the announcement
    // requested earlier.
    if (playerIndex == -1 || !currentContext || currentContext->holdAnnouncement)
        return;
    PickFrom(GetSoundGame().GetRaceMusic(playerIndex).announcements, requestedAnnouncement);
}

void MusicSystem::PickPlayerRaceTheme(int32_t playerIndex)
{
    if (playerIndex == -1 || !currentContext)
        return;
    PickFrom(GetSoundGame().GetRaceMusic(playerIndex).themes, requestedTheme);
}

void MusicSystem::PlayTrack(std::u16string_view name)
{
    SoundSystem& sound = GetSoundSystem();
    // The fade has to come before StartTrack, which points the same global instance at the new
    // record. It happens even when there is no current context, so the call can end in silence.
    if (sound.globalMusic.HoldsVoice())
        sound.FadeOutMusic(changeFadeTime);
    if (!currentContext)
        return;
    // StartTrack reads the name from the context, so it is filled in first. The context remembers
    // the track even if StartTrack then declines because music is not allowed.
    currentContext->started = true;
    currentContext->trackName = name;
    currentContext->position = 0.0f;
    StartTrack(*currentContext);
}

void MusicSystem::StartTrack(MusicContext& context)
{
    // Leaving here touches neither the global instance nor the change timer.
    if (!allowMusic || context.trackName.IsEmpty())
        return;
    SoundSystem& sound = GetSoundSystem();
    sound.globalMusic.data = sound.soundData.FindSound(context.trackName.View(), true);
    sound.Start(sound.globalMusic, context.fadeInTime, context.volume);
    changeTimer.Start();
}

// Both range ends count as inside: level 0.5 with range 0.25 accepts 0.25 to 0.75. A negative
// range, the default for records that are not music, can never match, because a distance is at
// least 0.
bool MusicSystem::IsTrackValid(const SoundDataPool::SoundData* record, float actionValue, float emotionValue) const
{
    if (!record)
        return false;
    // Compares two truths: in the front end the name must be the front end track's, and in a game
    // it must not be.
    if ((record->name == frontEndTrackName.View()) != inFrontEnd)
        return false;
    return std::fabs(record->actionLevel - actionValue) <= record->actionRange &&
           std::fabs(record->emotionLevel - emotionValue) <= record->emotionRange;
}

// Sums three penalties. A track played 450 game seconds ago has recency (1800 - 450) / 1800 =
// 0.75; if action is off by 0.1 and emotion by 0.2, the score is 0.75 + 0.1 + 0.1 = 0.95. After
// 1800 seconds recency is 0 and only closeness counts. The record must not be null.
void MusicSystem::AddCandidate(CandidateList& list, const SoundDataPool::SoundData* record, float actionValue,
                               float emotionValue) const
{
    const float gameTime = static_cast<float>(GetGameTime());
    const float sincePlayed = gameTime - record->lastPlayGameTime;
    const float recency = std::clamp((kRecencyWindow - sincePlayed) / kRecencyWindow, 0.0f, 1.0f);
    const float score = recency + std::fabs(record->actionLevel - actionValue) +
                        0.5f * std::fabs(record->emotionLevel - emotionValue);
    list.PushBack(ValidMusic{record, score});
}

// Names without a record are passed over silently, as this look-up does not report. Nothing checks
// the list for repeats, so a track named in two theme lists becomes two candidates.
void MusicSystem::AddQualifying(const SoundIDVector* names, std::u16string_view excluded, CandidateList& list,
                                float actionValue, float emotionValue) const
{
    if (!names)
        return;
    const SoundDataPool& data = GetSoundSystem().soundData;
    for (const SoundID& name : *names) {
        const SoundDataPool::SoundData* record = data.FindSound(name.name.View());
        if (record && IsTrackValid(record, actionValue, emotionValue) && !(record->name == excluded))
            AddCandidate(list, record, actionValue, emotionValue);
    }
}

void MusicSystem::CollectCandidates(std::u16string_view excluded, CandidateList& list, float actionValue,
                                    float emotionValue, bool withScare) const
{
    const SoundGameCallback& game = GetSoundGame();
    // A negative index means there is no local player, and then no race themes are looked up.
    if (const int32_t localPlayer = game.GetLocalPlayerIndex(); localPlayer >= 0)
        AddQualifying(game.GetRaceMusic(localPlayer).themes, excluded, list, actionValue, emotionValue);
    if (withScare && currentContext && currentContext->scarePlayer != -1)
        AddQualifying(game.GetRaceMusic(currentContext->scarePlayer).scareThemes, excluded, list, actionValue,
                      emotionValue);
    AddQualifying(&musicThemes, excluded, list, actionValue, emotionValue);
}

// Starts from full volume in the front end and 0.7 in a game, then adjusts for battle and dialogue
// if the setting is on. The result lies between 102 and 255.
float MusicSystem::ComputeTargetVolume() const
{
    float base = inFrontEnd ? 1.0f : 0.7f;
    if (GetSettings().GetBool(kSettingChangeMusicVolumeInBattle)) {
        if (action > 0.1f) {
            // Music rises towards full volume as the camera closes in. From a base of 0.7, a
            // distance of 20000 or more leaves 0.7, 12500 gives 0.85, and 5000 or less gives 1.0.
            // A base of 1.0 does not change.
            const float zoom = std::clamp(GetSoundGame().GetCameraZoomDistance(), 5000.0f, 20000.0f);
            base = base + (base - 1.0f) * (zoom - 20000.0f) / 15000.0f;
        }
        // Dialogue lowers the music by 0.3 of full scale after the battle adjustment: 0.7 becomes
        // 0.4, which is 102.
        if (GetSoundSystem().dialoguePlaying)
            return (base - 0.3f) * 255.0f;
    }
    return base * 255.0f;
}

void MusicSystem::WriteDebugPage() const
{
    using Text = DebugTextRender;
    Text::StringList lines;
    const SoundDataPool::SoundData* track = GetSoundSystem().globalMusic.data;

    Text::Print(lines, u"AllowMusic: %s IsPlaying: %s", TrueOrFalse(allowMusic), TrueOrFalse(false));
    Text::Print(lines, u"ChangeTimer: %.2f ", changeTimer.GetElapsedSeconds());
    Text::Print(lines, u"Local: %s BestVolume: %.2f", currentContext && currentContext->owner ? u"Yes" : u"No",
                ComputeTargetVolume() / 255.0f);
    Text::Print(lines, u"Current Action: %.2f Emotion: %.2f ", action, emotion);
    if (track) {
        const ShownRange actionRange = RangeWithin(track->actionLevel, track->actionRange, 0.0f, 1.0f);
        const ShownRange emotionRange = RangeWithin(track->emotionLevel, track->emotionRange, -1.0f, 1.0f);
        // A playing track can read as not valid here: the test uses the present battle state,
        // which may have moved since the track started.
        Text::Print(lines, u"Track: %s IsValid: %s ", track->name, TrueOrFalse(IsTrackValid(track, action, emotion)));
        Text::Print(lines, u"Action  level: %.2f Range: %.2f - %.2f", track->actionLevel, actionRange.high,
                    actionRange.low);
        Text::Print(lines, u"Emotion level: %.2f Range: %.2f - %.2f", track->emotionLevel, emotionRange.high,
                    emotionRange.low);
    } else {
        Text::Print(lines, u"No track playing");
    }
    Text::Print(lines, u"Danger: %.2f Importance: %.2f", danger, importance);
    Text::Print(lines, u"Action from weaponfire: %.2f supply: %.2f, fighterZoom: %.2f", weaponFireAction, supply,
                fighterZoom);
    Text::Print(lines, u"LocalFriendlySupply: %.0f LocalEnemySupply: %.0f ImportantSupply: %.0f",
                localFriendlySupply, localEnemySupply, importantSupply);
    Text::Print(lines, u"");
    Text::Print(lines, u"**Contexts");
    for (const MusicContext* context : contexts) {
        Text::Print(lines, u"%s %s Track: %s Position: %.1f LastVisited: %.2f Scare: %d",
                    context == currentContext ? u"*" : u" ",
                    context->owner ? context->owner->GetMusicContextName() : std::u16string_view(u" "),
                    context->trackName, context->position, context->lastVisited, context->scarePlayer);
    }

    const SoundGameCallback& game = GetSoundGame();
    if (game.IsGameRunning() && game.GetLocalPlayerIndex() >= 0) {
        CandidateList candidates;
        // The playing track is left out, so the list shows what could follow it.
        CollectCandidates(track ? track->name.View() : std::u16string_view(), candidates, action, emotion,
                          !scareSuppressed);
        // Ascending, because a lower score is better; the stars below then mark the first
        // bestChoiceCount entries, indices 0 to 3 at the default of 4.
        std::sort(candidates.begin(), candidates.end(),
                  [](const ValidMusic& a, const ValidMusic& b) { return a.score < b.score; });
        Text::Print(lines, u"");
        Text::Print(lines, u"**Choices");
        for (int32_t i = 0; i < candidates.Count(); ++i) {
            Text::Print(lines, u"%s %s Correlation: %.2f", i < bestChoiceCount ? u"*" : u" ",
                        candidates[i].record->name, candidates[i].score);
        }
    }
    Text::DrawStrings(Point{GetCore().width - 5, 10}, lines, Text::kAlignRight, true, u' ');
}

// The system is built on the first call, so its constructor reaches for the sound system then and
// not during program start-up.
MusicSystem& GetMusicSystem()
{
    static MusicSystem system;
    return system;
}

} // namespace Tarv
