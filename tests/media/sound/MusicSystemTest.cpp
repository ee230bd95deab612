/*
 * Tests how music is chosen and played: which tracks fit the current action and emotion, how they
 * are scored and collected, how loud they should be, and how one track gives way to the next.
 * Tests set the music system's fields directly and then call a single step of it. Playback goes
 * through the globalMusic sound of the global sound system, while a context holds the track name,
 * volume and fade. A track starts, and a theme or announcement is requested, only with a current
 * context. Game time and the wall clock are set by the tests.
 */
#include "media/sound/MusicSystem.h"

#include "foundation/Core.h"
#include "media/scene/SceneTesting.h"
#include "media/sound/SoundSystem.h"
#include "support/DebugTextCapture.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::MusicRecord;
using TestKit::ReportCapture;
using TestKit::SoundNames;

class MusicSystemTest : public ::testing::Test {
protected:
    MusicSystemTest()
    {
        SoundDataPool::DialogueData line;
        line.name = u"Hello";
        line.fileName = u"Hello.wav";
        // The numbers are action level, action range, emotion level and emotion range, each range
        // reaching both ways from its level. Battle therefore accepts action from 0.6 to 1.0 and
        // emotion from -1.0 to 0.0.
        bench.Load({{MusicRecord(u"MUSIC_FRONTEND", 0.5f, 0.25f), MusicRecord(u"Calm", 0.1f, 0.2f, 0.0f, 0.5f),
                     MusicRecord(u"Battle", 0.8f, 0.2f, -0.5f, 0.5f), MusicRecord(u"Scary", 0.6f, 0.5f),
                     MusicRecord(u"Anthem", 0.5f, 0.5f)},
                    {},
                    {line}});
    }

    const SoundDataPool::SoundData* Track(std::u16string_view name) { return &bench.Data(name); }
    // Keeps the list's order and its duplicates, so a comparison checks both.
    std::vector<std::u16string> Names(const MusicSystem::CandidateList& list)
    {
        std::vector<std::u16string> names;
        for (const MusicSystem::ValidMusic& candidate : list)
            names.emplace_back(candidate.record->name.View());
        return names;
    }

    TestKit::SoundBench bench;
    MusicSystem music;
    // The one global system, which the music system uses too: what a test sets in globalMusic here
    // is what the music system sees.
    SoundSystem& sound = GetSoundSystem();
};

TEST_F(MusicSystemTest, ATrackQualifiesInsideBothRangesAndOnlyTheFrontEndTrackInTheFrontEnd)
{
    struct Case {
        const char16_t* track;
        bool inFrontEnd;
        float action;
        float emotion;
        bool valid;
    };
    // The front end track spans 0.25 to 0.75, so 0.8 fails. Calm ends at action 0.1 + 0.2 = 0.3
    // and at emotion 0.5, so 0.31 and 0.51 both fail. Anthem's ranges fit at 0.5, yet it is
    // refused in the front end.
    const Case cases[] = {
        {u"MUSIC_FRONTEND", true, 0.5f, 0.0f, true},   {u"MUSIC_FRONTEND", true, 0.8f, 0.0f, false},
        {u"MUSIC_FRONTEND", false, 0.5f, 0.0f, false}, {u"Anthem", true, 0.5f, 0.0f, false},
        {u"Anthem", false, 0.5f, 0.0f, true},          {u"Calm", false, 0.25f, 0.5f, true},
        {u"Calm", false, 0.31f, 0.0f, false},          {u"Calm", false, 0.1f, 0.51f, false},
    };
    for (const Case& c : cases) {
        music.inFrontEnd = c.inFrontEnd;
        EXPECT_EQ(music.IsTrackValid(Track(c.track), c.action, c.emotion), c.valid)
            << TestKit::Narrow(c.track) << " " << c.inFrontEnd << " " << c.action << " " << c.emotion;
    }
    // A null record may be passed and simply does not qualify.
    EXPECT_FALSE(music.IsTrackValid(nullptr, 0.5f, 0.0f));

    // A level of 0.5 and a range of 0.2 reach 0.7 but not 0.71.
    SoundDataPool::SoundData edge;
    edge.actionLevel = 0.5f;
    edge.actionRange = 0.2f;
    // Wide enough that emotion cannot decide the result; only the action bound is tested.
    edge.emotionRange = 1.0f;
    music.inFrontEnd = false;
    EXPECT_TRUE(music.IsTrackValid(&edge, 0.7f, 0.0f));
    EXPECT_FALSE(music.IsTrackValid(&edge, 0.71f, 0.0f));
}

TEST_F(MusicSystemTest, CandidatesScoreClosenessAndRecencyOnTheGameClock)
{
    bench.gameTime.time = 10.0;
    MusicSystem::CandidateList list;
    music.AddCandidate(list, Track(u"Anthem"), 0.7f, 0.5f);
    ASSERT_EQ(list.Count(), 1);
    // Three parts are added: recency, 0.2 for an action 0.2 away from the level, and 0.25 for the
    // emotion of 0.5. A track not yet played counts as started at -1, hence 11 seconds at game
    // time 10. A lower score is the better match, as the debug page's ranking shows.
    EXPECT_FLOAT_EQ(list[0].score, (1800.0f - 11.0f) / 1800.0f + 0.2f + 0.25f);

    // Started 1800 game seconds ago, whatever the wall clock says: no
    // recency left.
    bench.gameTime.time = 100.0;
    sound.globalMusic.data = &bench.Data(u"Anthem");
    ASSERT_TRUE(sound.Start(sound.globalMusic, 0.0f, 255.0f));
    // Starting the sound stamps its record with the game time, and recency is measured from that
    // stamp.
    EXPECT_EQ(bench.Data(u"Anthem").lastPlayGameTime, 100.0f);
    bench.gameTime.time = 1900.0;
    bench.ticks.Advance(2.0);
    list.Clear();
    music.AddCandidate(list, Track(u"Anthem"), 0.5f, 0.0f);
    // 1900 - 100 = 1800 seconds have passed, so recency is (1800 - 1800) / 1800 = 0. Action and
    // emotion sit exactly on the track's levels and add nothing.
    EXPECT_FLOAT_EQ(list[0].score, 0.0f);
    bench.gameTime.time = 1000.0;
    list.Clear();
    music.AddCandidate(list, Track(u"Anthem"), 0.5f, 0.0f);
    // 900 seconds have passed since the start, half of 1800, so half of the recency is left.
    EXPECT_FLOAT_EQ(list[0].score, 0.5f);
}

TEST_F(MusicSystemTest, CandidatesComeFromTheRaceThemesTheScareThemesAndTheGameThemes)
{
    music.inFrontEnd = false;
    music.musicThemes = SoundNames({u"Anthem", u"Calm", u"Missing", u"Battle"});
    bench.game.localPlayer = 1;
    bench.game.themes[1] = SoundNames({u"Anthem", u"MUSIC_FRONTEND"});
    bench.game.scareThemes[2] = SoundNames({u"Scary"});
    // The context names the player whose scare themes are added to the candidates.
    MusicSystem::MusicContext& context = music.AddContext();
    context.scarePlayer = 2;
    music.currentContext = &context;

    ReportCapture capture;
    MusicSystem::CandidateList list;
    music.CollectCandidates(u"", list, 0.5f, 0.0f, true);
    // A galaxy's start suppresses scare themes (for the debug page's
    // choices) and makes the change timer read as long expired.
    bench.gameTime.time = 20.0;
    music.OnGalaxyStarted();
    EXPECT_TRUE(music.scareSuppressed);
    // The timer's start is put at -1000000, so at game time 20 it reads 20 + 1000000.
    EXPECT_FLOAT_EQ(music.changeTimer.GetElapsedSeconds(), 1000020.0f);
    // The first Anthem comes from the local player's race, Scary from player 2's scare themes and
    // the second Anthem from the game themes; duplicates stay. MUSIC_FRONTEND is refused outside
    // the front end. At action 0.5, Calm (up to 0.3) and Battle (from 0.6) do not fit.
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Anthem", u"Scary", u"Anthem"}));
    list.Clear();
    // The first argument names a track to leave out, so both Anthems go. The last one turns scare
    // themes off: Scary would fit at 0.25, since its range starts at 0.1, but is not added.
    music.CollectCandidates(u"Anthem", list, 0.25f, 0.0f, false);
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Calm"}));
    // "Missing" has no record; it is passed over without a report.
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(MusicSystemTest, TheTargetVolumeRisesWithTheZoomInBattleAndDropsForDialogue)
{
    struct Case {
        const char* what;
        bool inFrontEnd;
        bool setting;
        float action;
        float zoom;
        bool dialogue;
        float volume;
    };
    // The volumes are shares of 255: 0.7 is 178.5, 0.85 is 216.75 and 0.55 is 140.25. A battle
    // raises 0.7 towards 1.0 as the camera zooms in, and 12500 is halfway, giving 0.85. A spoken
    // line takes off 0.3. With the setting off, neither battle nor dialogue moves it from 0.7.
    const Case cases[] = {
        {"front end", true, true, 0.0f, 0.0f, false, 255.0f},
        {"quiet game", false, true, 0.0f, 12500.0f, false, 178.5f},
        {"battle half zoomed", false, true, 0.5f, 12500.0f, false, 216.75f},
        {"battle zoomed in past the near end", false, true, 0.5f, 100.0f, false, 255.0f},
        {"battle zoomed out past the far end", false, true, 0.5f, 90000.0f, false, 178.5f},
        {"battle with a line spoken", false, true, 0.5f, 12500.0f, true, 140.25f},
        {"setting off", false, false, 0.5f, 12500.0f, true, 178.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        music.inFrontEnd = c.inFrontEnd;
        music.action = c.action;
        bench.game.zoom = c.zoom;
        GetSettings().SetBool(kSettingChangeMusicVolumeInBattle, c.setting);
        if (c.dialogue) {
            ASSERT_NE(sound.PlayEffect(u"Hello"), nullptr);
        }
        EXPECT_FLOAT_EQ(music.ComputeTargetVolume(), c.volume);
        // Ends the spoken line, so that it does not lower the volume of the next case.
        sound.StopAll();
        bench.ticks.Advance(1.0);
    }
    // The settings are global and outlive the test, so the value is put back to on.
    GetSettings().SetBool(kSettingChangeMusicVolumeInBattle, true);
}

TEST_F(MusicSystemTest, TheMusicDataNamesTheGameThemes)
{
    bench.root.AddFile("GameInfo/Game.musicdata",
                       TestKit::SceneTextFile({"musicThemeCount 2", "musicTheme \"Calm\"", "musicTheme \"Battle\""}));
    EXPECT_TRUE(music.LoadMusicData());
    ASSERT_EQ(music.musicThemes.Count(), 2);
    EXPECT_EQ(music.musicThemes[1].name.View(), u"Battle");

    bench.root.RemoveFile("GameInfo/Game.musicdata");
    ReportCapture capture;
    EXPECT_FALSE(music.LoadMusicData());
    EXPECT_TRUE(capture.Contains("Failed to find data file 'Game.musicdata'"));
    // A failed load leaves the themes read before in place.
    EXPECT_EQ(music.musicThemes.Count(), 2);
}

TEST_F(MusicSystemTest, PlayingATrackFadesTheLastOneOutAndStartsTheNewInTheContext)
{
    MusicSystem::MusicContext& context = music.AddContext();
    // Without a fade-in the track starts at the context's full volume, which the check for 200
    // relies on.
    context.fadeInTime = 0.0f;
    context.volume = 200.0f;
    music.currentContext = &context;

    music.PlayTrack(u"Calm"); // music not allowed yet
    EXPECT_FALSE(sound.globalMusic.HoldsVoice());
    // The context is marked as started and takes the track name even though no voice was given
    // out.
    EXPECT_TRUE(context.started);
    EXPECT_EQ(context.trackName.View(), u"Calm");

    music.allowMusic = true;
    bench.gameTime.time = 50.0;
    music.PlayTrack(u"Calm");
    ASSERT_TRUE(sound.globalMusic.HoldsVoice());
    EXPECT_EQ(sound.globalMusic.data, Track(u"Calm"));
    EXPECT_EQ(sound.globalMusic.volume, 200.0f);
    // The change timer restarts at the current game time when a track begins.
    EXPECT_EQ(music.changeTimer.GetStartTime(), 50.0f);

    music.changeFadeTime = 2.0f;
    // Kept because globalMusic is about to hold the new track; the old one is then found only by
    // its voice among the playing sounds.
    const int32_t calmVoice = sound.globalMusic.voice;
    music.PlayTrack(u"Battle");
    EXPECT_EQ(sound.globalMusic.data, Track(u"Battle"));
    ASSERT_EQ(sound.PlayingCount(), 2);
    EXPECT_EQ(sound.PlayingAt(0)->voice, calmVoice);
    // From a volume of 200 down to silence in 2 seconds is -100 a second.
    EXPECT_EQ(sound.PlayingAt(0)->fadeRate, -100.0f);

    // Without a context the playing track still fades and nothing starts.
    music.currentContext = nullptr;
    music.PlayTrack(u"Anthem");
    EXPECT_FALSE(sound.globalMusic.HoldsVoice());
    EXPECT_EQ(sound.globalMusic.data, Track(u"Battle"));
    // Calm and Battle are both still fading, as the clock has not advanced since.
    EXPECT_EQ(sound.PlayingCount(), 2);

    ReportCapture capture;
    music.currentContext = &context;
    music.PlayTrack(u"NoSuchTrack");
    // An unknown name clears the track data, unlike the call without a context above, which left
    // Battle in place.
    EXPECT_EQ(sound.globalMusic.data, nullptr);
    EXPECT_FALSE(sound.globalMusic.HoldsVoice());
}

TEST_F(MusicSystemTest, AnnouncementsAreDrawnForAPlayersRace)
{
    bench.game.announcements[3] = SoundNames({u"AnnounceA", u"AnnounceB", u"AnnounceC"});
    music.PickRaceAnnouncement(3);
    EXPECT_TRUE(music.requestedAnnouncement.IsEmpty()) << "no context";
    MusicSystem::MusicContext& context = music.AddContext();
    music.currentContext = &context;
    // A held context blocks announcements, though not race themes, as the next test shows.
    context.holdAnnouncement = true;
    music.PickRaceAnnouncement(3);
    EXPECT_TRUE(music.requestedAnnouncement.IsEmpty());
    context.holdAnnouncement = false;
    // Neither -1 nor 4 is a player with announcements, so both calls leave the request empty.
    music.PickRaceAnnouncement(-1);
    music.PickRaceAnnouncement(4);
    EXPECT_TRUE(music.requestedAnnouncement.IsEmpty());

    RandomStream& random = GetCore().PresentationRandom();
    random.Seed(11);
    // A second stream with the same seed foretells the draw. The seeding comes right before the
    // call, so nothing drawn earlier can shift the result.
    RandomStream expected(11);
    music.PickRaceAnnouncement(3);
    EXPECT_EQ(music.requestedAnnouncement.View(),
              bench.game.announcements[3][expected.RandomIndex(3)].name.View());

    music.ClearContexts();
    // The current context points into the list, so clearing the list has to reset the pointer as
    // well.
    EXPECT_EQ(music.currentContext, nullptr);
    EXPECT_TRUE(music.contexts.IsEmpty());
}

// A discovered planet's race has its themes drawn, hold or not; without a
// context or themes nothing is requested.
TEST_F(MusicSystemTest, RaceThemesAreDrawnForAPlayersRace)
{
    bench.game.themes[2] = SoundNames({u"ThemeA", u"ThemeB"});
    music.PickPlayerRaceTheme(2);
    EXPECT_TRUE(music.requestedTheme.IsEmpty()) << "no context";
    MusicSystem::MusicContext& context = music.AddContext();
    music.currentContext = &context;
    music.PickPlayerRaceTheme(-1);
    music.PickPlayerRaceTheme(5);
    EXPECT_TRUE(music.requestedTheme.IsEmpty());

    context.holdAnnouncement = true;
    GetCore().PresentationRandom().Seed(23);
    // As with announcements, a twin stream gives the expected index, here among two themes.
    RandomStream expected(23);
    music.PickPlayerRaceTheme(2);
    EXPECT_EQ(music.requestedTheme.View(), bench.game.themes[2][expected.RandomIndex(2)].name.View());
    // Themes and announcements are requested through separate fields, so drawing one leaves the
    // other untouched.
    EXPECT_TRUE(music.requestedAnnouncement.IsEmpty());
    music.ClearContexts();
}

// Supplies the name that the debug page prints for the first context.
class OwnerNamed final : public MusicContextOwner {
public:
    std::u16string_view GetMusicContextName() const override { return u"Vesta"; }
};

TEST_F(MusicSystemTest, TheDebugPageShowsTheStateTheContextsAndTheRankedChoices)
{
    OwnerNamed owner;
    music.inFrontEnd = false;
    music.allowMusic = true;
    music.action = 0.5f;
    music.emotion = 0.0f;
    music.danger = 0.25f;
    music.localEnemySupply = 12.4f;
    music.musicThemes = SoundNames({u"Calm", u"Battle", u"Scary", u"Anthem"});
    // This reference is still used after the second AddContext, so adding a context must not move
    // those already there.
    MusicSystem::MusicContext& first = music.AddContext();
    first.owner = &owner;
    first.trackName = u"Anthem";
    first.position = 1.3f;
    first.lastVisited = 3.5f;
    first.scarePlayer = 2;
    MusicSystem::MusicContext& second = music.AddContext();
    music.currentContext = &first;
    // With a count of 1 only the top choice is starred; among the contexts the star marks the
    // current one.
    music.bestChoiceCount = 1;
    bench.game.running = true;
    bench.game.localPlayer = 0;
    // At this zoom a battle no longer raises the volume, so the page shows 0.70.
    bench.game.zoom = 20000.0f;
    // Ten seconds after the timer's start at 3990, and far more than 1800 after any play, so
    // recency adds nothing. Scary's 0.10 is just its action level of 0.6 against 0.5.
    bench.gameTime.time = 4000.0;
    GetSettings().SetBool(kSettingChangeMusicVolumeInBattle, true);
    music.changeTimer.SetStartTime(3990.0f);
    // The data is set but the sound is not started, so the page names Battle while IsPlaying is
    // False. It is not valid because its action range begins at 0.6.
    sound.globalMusic.data = &bench.Data(u"Battle");
    second.trackName = u"";

    TestKit::DebugTextCapture text;
    music.WriteDebugPage();
    ASSERT_EQ(text.blocks.size(), 1u);
    const TestKit::DebugTextCapture::Block& block = text.blocks[0];
    // The text is right-aligned, so the position is its right edge, 5 in from the screen's width.
    EXPECT_EQ(block.position, (Point{GetCore().width - 5, 10}));
    EXPECT_EQ(block.alignment, DebugTextRender::kAlignRight);
    EXPECT_TRUE(block.split);
    EXPECT_EQ(block.separator, u' ');
    EXPECT_EQ(block.Texts(), (std::vector<std::string>{
                                 "AllowMusic: True IsPlaying: False",
                                 "ChangeTimer: 10.00 ",
                                 "Local: Yes BestVolume: 0.70",
                                 "Current Action: 0.50 Emotion: 0.00 ",
                                 "Track: Battle IsValid: False ",
                                 "Action  level: 0.80 Range: 1.00 - 0.60",
                                 "Emotion level: -0.50 Range: 0.00 - -1.00",
                                 "Danger: 0.25 Importance: 0.00",
                                 "Action from weaponfire: 0.00 supply: 0.00, fighterZoom: 0.00",
                                 "LocalFriendlySupply: 0 LocalEnemySupply: 12 ImportantSupply: 0",
                                 "",
                                 "**Contexts",
                                 "* Vesta Track: Anthem Position: 1.3 LastVisited: 3.50 Scare: 2",
                                 "    Track:  Position: 0.0 LastVisited: 0.00 Scare: -1",
                                 "",
                                 "**Choices",
                                 "* Anthem Correlation: 0.00",
                                 "  Scary Correlation: 0.10",
                             }));
}

} // namespace
} // namespace Tarv
