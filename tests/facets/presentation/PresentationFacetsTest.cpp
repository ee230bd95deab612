// The presentation facets on their own: the unit sounds' repeat rule and
// the voices it sends to the recording audio device, the highlight fades
// on the wall clock, the empire window's row records, the game-event
// times, and the geometry of main-view icons.
#include "entitytypes/bases/ShipSounds.h"
#include "entitytypes/definitions/EmpireWindowNodeDef.h"
#include "facets/presentation/IEmpireWindow.h"
#include "facets/presentation/IGameEvent.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/IMovingSound.h"
#include "facets/presentation/IUnitSound.h"
#include "facets/presentation/IUserInterface.h"
#include "facets/presentation/MainViewIcons.h"
#include "foundation/RandomStream.h"
#include "media/sound/Sound.h"
#include "media/sound/SoundSystem.h"
#include "support/EffectTesting.h"
#include "support/FakeTicks.h"
#include "support/PlainEntity.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using Event = OrderAcknowledgementType;

IUnitSoundDefinition Voices(Event event, const std::vector<std::u16string>& names)
{
    IUnitSoundDefinition definition;
    for (const std::u16string& name : names)
        definition.sounds[static_cast<int32_t>(event)].PushBack(SoundID(name));
    return definition;
}

std::vector<int32_t> Picks(IUnitSound& sounds, Event event, RandomStream& random, int32_t count)
{
    std::vector<int32_t> picks;
    for (int32_t index = 0; index < count; ++index)
        picks.push_back(sounds.ChooseSound(event, random));
    return picks;
}

// A stream seeded with 0 draws 0 for ever, so every pick would be the
// first sound but for the repeat rule.
TEST(UnitSound, AnEventNeverRepeatsItsLastSoundUnlessItHasOnlyOne)
{
    struct Case {
        int32_t soundCount;
        std::vector<int32_t> picks;
    };
    const Case cases[] = {
        {0, {-1, -1, -1}},
        {1, {0, 0, 0, 0}},
        {2, {0, 1, 0, 1}},
        {3, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> names;
        for (int32_t index = 0; index < c.soundCount; ++index)
            names.push_back(u"Voice" + std::u16string(1, static_cast<char16_t>(u'A' + index)));
        const IUnitSoundDefinition definition = Voices(Event::ONSELECTED, names);
        IUnitSound sounds(definition);
        RandomStream zeros(0);
        EXPECT_EQ(Picks(sounds, Event::ONSELECTED, zeros, static_cast<int32_t>(c.picks.size())), c.picks)
            << c.soundCount << " sounds";
    }
}

TEST(UnitSound, RandomPicksOfTwoSoundsAlternateAndThreeUseEverySound)
{
    for (const int32_t count : {2, 3, 6}) {
        std::vector<std::u16string> names(count, u"Voice");
        const IUnitSoundDefinition definition = Voices(Event::ONATTACKORDERISSUED, names);
        IUnitSound sounds(definition);
        RandomStream random(12345);
        const std::vector<int32_t> picks = Picks(sounds, Event::ONATTACKORDERISSUED, random, 300);
        std::vector<int32_t> uses(count, 0);
        for (size_t index = 0; index < picks.size(); ++index) {
            ASSERT_TRUE(picks[index] >= 0 && picks[index] < count) << index;
            ++uses[picks[index]];
            if (index > 0) {
                EXPECT_NE(picks[index], picks[index - 1]) << count << " sounds, pick " << index;
            }
        }
        for (int32_t sound = 0; sound < count; ++sound)
            EXPECT_GT(uses[sound], 0) << count << " sounds, sound " << sound;
    }
}

// Only the last (event, sound) pair is remembered: another event in
// between lets the first event's sound come again.
TEST(UnitSound, EventsShareOneRememberedPair)
{
    IUnitSoundDefinition definition = Voices(Event::ONSELECTED, {u"SelectA", u"SelectB"});
    definition.sounds[static_cast<int32_t>(Event::ONGENERALORDERISSUED)].PushBack(SoundID(u"MoveA"));
    definition.sounds[static_cast<int32_t>(Event::ONGENERALORDERISSUED)].PushBack(SoundID(u"MoveB"));
    IUnitSound sounds(definition);
    RandomStream zeros(0);
    const std::vector<std::pair<Event, int32_t>> expected = {
        {Event::ONSELECTED, 0}, {Event::ONSELECTED, 1}, {Event::ONGENERALORDERISSUED, 0},
        {Event::ONSELECTED, 0}, {Event::ONSELECTED, 1}, {Event::ONSELECTED, 0},
    };
    for (const auto& [event, pick] : expected)
        EXPECT_EQ(sounds.ChooseSound(event, zeros), pick) << static_cast<int32_t>(event);
    EXPECT_EQ(sounds.LastSoundEvent(), static_cast<int32_t>(Event::ONSELECTED));
    EXPECT_EQ(sounds.LastSoundIndex(), 0);
    // An event value outside the five has no sounds and leaves the pair.
    EXPECT_EQ(sounds.ChooseSound(Event::Invalid, zeros), -1);
    EXPECT_EQ(sounds.LastSoundIndex(), 0);
}

TEST(UnitSound, PlayedVoicesReachTheDeviceWithoutRepeats)
{
    TestKit::SoundBench bench;
    bench.Load({{},
                {TestKit::EffectRecord(u"SelectA"), TestKit::EffectRecord(u"SelectB"), TestKit::EffectRecord(u"Built")},
                {}});
    IUnitSoundDefinition definition = Voices(Event::ONSELECTED, {u"SelectA", u"SelectB"});
    definition.sounds[static_cast<int32_t>(Event::ONCREATION)].PushBack(SoundID(u"Built"));
    IUnitSound sounds(definition);
    std::vector<std::string> heard;
    for (int32_t round = 0; round < 20; ++round) {
        sounds.PlayEventSound(Event::ONSELECTED);
        for (const std::string& voice : bench.TakeVoices())
            heard.push_back(voice);
    }
    ASSERT_EQ(heard.size(), 20u);
    for (size_t index = 1; index < heard.size(); ++index)
        EXPECT_NE(heard[index], heard[index - 1]) << index;
    for (int32_t round = 0; round < 3; ++round) {
        sounds.PlayEventSound(Event::ONCREATION);
        EXPECT_EQ(bench.TakeVoices(), std::vector<std::string>{"Built"}) << round;
    }
    // No sounds for the event: nothing reaches the device.
    sounds.PlayEventSound(Event::ONSTARTPHASEJUMP);
    EXPECT_TRUE(bench.TakeVoices().empty());
}

// An entity whose wanted sound the test sets.
class Hum final : public IMovingSound {
public:
    explicit Hum(Entity& owner) : IMovingSound(owner) {}
    Sound3D* GetMovingSound() override { return wanted; }
    Sound3D* wanted = nullptr;
};

TEST(MovingSound, TheWantedSoundPlaysWithinHearingAndAReplacedOneFadesOut)
{
    TestKit::SoundBench sounds;
    SoundDataPool::EffectData engine = TestKit::EffectRecord(u"Engine");
    SoundDataPool::EffectData drive = TestKit::EffectRecord(u"Drive");
    for (SoundDataPool::EffectData* looping : {&engine, &drive}) {
        looping->isLooping = true;
        looping->fadeOutTime = 1.0f;
    }
    sounds.Load({{}, {engine, drive}, {}});
    TestKit::EffectBench effects;
    TestKit::EffectThing& ship = effects.Make(500.0f);
    Sound3D engineSound;
    Sound3D driveSound;
    engineSound.data = &sounds.Data(u"Engine");
    driveSound.data = &sounds.Data(u"Drive");
    Hum hum(ship);

    hum.UpdateMovingSound();
    EXPECT_TRUE(sounds.device.Voices().empty());
    hum.wanted = &engineSound;
    hum.UpdateMovingSound();
    ASSERT_TRUE(engineSound.HoldsVoice());
    EXPECT_EQ(sounds.device.FindVoice(engineSound.voice)->file, u"Engine.wav");

    // The drive replaces the engine, which fades out on a copy at once.
    const int32_t engineVoice = engineSound.voice;
    hum.wanted = &driveSound;
    hum.UpdateMovingSound();
    EXPECT_FALSE(engineSound.HoldsVoice());
    EXPECT_EQ(hum.PreviousSound(), &engineSound);
    ASSERT_TRUE(driveSound.HoldsVoice());
    ASSERT_NE(sounds.device.FindVoice(engineVoice), nullptr);
    EXPECT_EQ(GetSoundSystem().PlayingCount(), 2);

    // Out of hearing the sound stops at once; back within, it starts again.
    ship.rows[0].cameraDistance = 5000.0f;
    hum.UpdateMovingSound();
    EXPECT_FALSE(driveSound.HoldsVoice());
    ship.rows[0].cameraDistance = 50.0f;
    hum.UpdateMovingSound();
    EXPECT_TRUE(driveSound.HoldsVoice());

    hum.StopMovingSounds();
    EXPECT_FALSE(driveSound.HoldsVoice());
    EXPECT_EQ(hum.CurrentSound(), nullptr);
    sounds.device.FinishVoice(engineVoice);
    sounds.Update(2.0);
}

// A ship's engine plays while it is heard; a ship that goes away takes
// its playing sound out of the sound system with it.
TEST(MovingSound, AShipsEngineStopsWithTheShip)
{
    TestKit::SoundBench sounds;
    SoundDataPool::EffectData engine = TestKit::EffectRecord(u"Engine");
    engine.isLooping = true;
    sounds.Load({{}, {engine}, {}});
    TestKit::EffectBench effects;
    TestKit::EffectThing& ship = effects.Make(500.0f);
    const SoundID none;
    const SoundID engineName(u"Engine");
    auto shipSounds = std::make_unique<ShipSounds>(ship, ShipSounds::Names{none, none, engineName});
    shipSounds->UpdateMovingSound();
    ASSERT_NE(shipSounds->CurrentSound(), nullptr);
    EXPECT_TRUE(shipSounds->CurrentSound()->HoldsVoice());
    EXPECT_EQ(GetSoundSystem().PlayingCount(), 1);
    shipSounds.reset();
    EXPECT_EQ(GetSoundSystem().PlayingCount(), 0);
    EXPECT_TRUE(sounds.device.Voices().empty());
}

TEST(UserInterface, TheHighlightFadesOverThreeSecondsFromOrderOrSelection)
{
    TestKit::FakeTicks ticks;
    IUserInterface facet(nullptr);
    ticks.SetSeconds(100.0);
    EXPECT_FLOAT_EQ(facet.GetHighlightIntensity(), 0.0f);
    facet.MarkOrderIssued();
    ticks.Advance(1.5);
    EXPECT_FLOAT_EQ(facet.GetHighlightIntensity(), 0.5f);
    // Selected a second later: its fade is the stronger one.
    facet.MarkSelected(true);
    ticks.Advance(0.75);
    EXPECT_FLOAT_EQ(facet.GetHighlightIntensity(), 0.75f);
    // Deselected, only the order's fade is left, and it ends at 3 s.
    facet.MarkSelected(false);
    EXPECT_FLOAT_EQ(facet.GetHighlightIntensity(), 0.25f);
    ticks.Advance(0.75);
    EXPECT_FLOAT_EQ(facet.GetHighlightIntensity(), 0.0f);
    // Staying selected does not restart the selection fade.
    facet.MarkSelected(true);
    facet.MarkSelected(true);
    ticks.Advance(3.0);
    EXPECT_FLOAT_EQ(facet.GetHighlightIntensity(), 0.0f);
    // The defaults of an entity class that answers nothing itself.
    EXPECT_TRUE(facet.CanBeSelected());
    EXPECT_TRUE(facet.CanBeTargeted());
    EXPECT_FLOAT_EQ(facet.GetMinZoomDistance(), 0.0f);
    EXPECT_FLOAT_EQ(facet.GetZoomMultiple(), 1.0f);
}

TEST(EmpireWindow, ARowResetsForANewStampButKeepsItsExpansion)
{
    EmpireWindowNodeDef definition;
    TestKit::PlainEntity owner(definition, 1);
    TestKit::PlainEntity child(definition, 2);
    IEmpireWindow facet(owner);
    IEmpireWindow::EmpireWindowInfo& row = facet.infos[0];
    EXPECT_TRUE(row.areChildrenVisible);
    EXPECT_EQ(row.stamp, -1);
    row.Reset(7);
    row.children.PushBack(&child);
    row.isTopLevel = true;
    row.iconArea = {1, 2, 3, 4};
    row.row = 3;
    row.areChildrenVisible = false;
    // The same stamp again: nothing changes.
    row.Reset(7);
    EXPECT_EQ(row.children.Count(), 1);
    EXPECT_EQ(row.row, 3);
    row.Reset(8);
    EXPECT_EQ(row.stamp, 8);
    EXPECT_TRUE(row.children.IsEmpty());
    EXPECT_FALSE(row.isTopLevel);
    EXPECT_EQ(row.iconArea, IntRect{});
    EXPECT_EQ(row.row, -1);
    EXPECT_EQ(row.column, -1);
    EXPECT_FALSE(row.areChildrenVisible);
    // The defaults of an entity class that answers nothing itself.
    EXPECT_FALSE(facet.CanStackWith(child));
    EXPECT_EQ(facet.GetGroupKey(), -1);
    EXPECT_EQ(facet.GetIconBrush(), nullptr);
    EXPECT_FLOAT_EQ(facet.GetIconColor(0.5f).alpha, 0.5f);
}

TEST(GameEventTimes, EveryTypeStartsNeverRaisedAndOutsideValuesAreRefused)
{
    IGameEvent times;
    EXPECT_EQ(IGameEvent::kTypeCount, 158);
    for (const float time : times.lastGameEventTimes.items)
        EXPECT_EQ(time, -10000.0f);
    times.SetLastEventTime(GameEventType::MarketCrash, 42.0f);
    times.SetLastEventTime(GameEventType::Invalid, 7.0f);
    times.SetLastEventTime(static_cast<GameEventType>(158), 7.0f);
    EXPECT_EQ(times.GetLastEventTime(GameEventType::MarketCrash), 42.0f);
    EXPECT_EQ(times.GetLastEventTime(GameEventType::Invalid), -10000.0f);
    EXPECT_EQ(times.GetLastEventTime(static_cast<GameEventType>(158)), -10000.0f);
}

TEST(MainViewIcons, ARectangleIsCentredWithIntegerHalves)
{
    EXPECT_EQ(CentredRect({16, 9}, {100, 50}), (IntRect{92, 46, 108, 54}));
    EXPECT_EQ(CentredRect({0, 0}, {-3, 4}), (IntRect{-3, 4, -3, 4}));
}

// An icon 20 wide at (100, 100) over a planet at (104, 100): pushed by
// 20 - 4 = 16 pixels at (id mod 20) / 20 x 280 + 40 degrees from up
// towards +x, each component cut towards zero.
TEST(MainViewIcons, AnIconOverItsPlanetIsPushedAwayByItsId)
{
    const IntRect icon = CentredRect({20, 20}, {100, 100});
    struct Case {
        int32_t id;
        double degrees;
    };
    for (const Case c : {Case{0, 40.0}, Case{20, 40.0}, Case{10, 180.0}, Case{19, 306.0}, Case{33, 222.0}}) {
        const double radians = c.degrees * std::numbers::pi / 180.0;
        const int32_t dx = static_cast<int32_t>(std::sin(radians) * 16.0);
        const int32_t dy = static_cast<int32_t>(-std::cos(radians) * 16.0);
        EXPECT_EQ(PushIconOffOrbitBody(icon, {100, 100}, 20, {104, 100}, c.id),
                  (IntRect{90 + dx, 90 + dy, 110 + dx, 110 + dy}))
            << c.id;
    }
    // Id 10: straight down.
    EXPECT_EQ(PushIconOffOrbitBody(icon, {100, 100}, 20, {104, 100}, 10), (IntRect{90, 106, 110, 126}));
    // A planet on the edge or outside leaves the icon where it is.
    for (const Point body : {Point{110, 100}, Point{100, 90}, Point{200, 200}})
        EXPECT_EQ(PushIconOffOrbitBody(icon, {100, 100}, 20, body, 3), icon);
    // Farther apart than the icon is wide: no push.
    EXPECT_EQ(PushIconOffOrbitBody(CentredRect({60, 60}, {100, 100}), {100, 100}, 20, {125, 100}, 3),
              CentredRect({60, 60}, {100, 100}));
}

TEST(MainViewIcons, TheIconAngleIsSignedBySide)
{
    const Vector3 first{1.0f, 0.0f, 0.0f};
    const Vector3 second{0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(IconAngle({5.0f, 0.0f, 0.0f}, first, second), 0.0f);
    EXPECT_FLOAT_EQ(IconAngle({0.0f, 0.0f, 3.0f}, first, second), std::numbers::pi_v<float> / 2.0f);
    EXPECT_FLOAT_EQ(IconAngle({0.0f, 2.0f, 0.0f}, first, second), -std::numbers::pi_v<float> / 2.0f);
    EXPECT_FLOAT_EQ(IconAngle({}, first, second), 0.0f);
}

TEST(MainViewIcons, TheListTakesAtMost1999IconsWithTheRecordsAlpha)
{
    MainViewIconList& list = *GetMainViewIconList(0);
    EXPECT_EQ(GetMainViewIconList(1), nullptr);
    list.Clear();
    EmpireWindowNodeDef definition;
    TestKit::PlainEntity owner(definition, 4);
    IMainViewIcon icon(owner);
    icon.viewRecords[0].iconAlpha = 0.25f;
    icon.AddIcon(0, {10, 10}, {8, 8}, 1.5f, 0.5f);
    icon.AddIcon(1, {10, 10}, {8, 8}, 1.5f, 0.5f);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0].entity, &owner);
    EXPECT_EQ(list[0].rect, (IntRect{6, 6, 14, 14}));
    EXPECT_FLOAT_EQ(list[0].alpha, 0.25f);
    EXPECT_FLOAT_EQ(list[0].scale, 1.5f);
    while (list.Count() < MainViewIconList::kCapacity)
        list.Add({});
    EXPECT_FALSE(list.Add({}));
    EXPECT_EQ(list.Count(), 1999);
    list.Clear();
}

} // namespace
} // namespace Tarv
