#include "game/GameEventSystem.h"
#include "facets/events/GameEventPostCallback.h"

#include "archive/ArchiveTesting.h"
#include "entity/model/ArchivableEntityPtrArray.h"
#include "media/brushes/BrushSystem.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/presentation/IGameEvent.h"
#include "media/sound/MusicSystem.h"
#include "support/GalaxyScenario.h"
#include "support/GameEventTesting.h"
#include "support/RecordingArchive.h"
#include "support/SoundTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using T = GameEventType;
using C = GameEventCategory;
using TestKit::ReportCapture;

constexpr char kDataPath[] = "GameInfo/GameEventData.gameeventdata";

std::string DataFile()
{
    return TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/game/GameInfo/GameEventData.gameeventdata");
}

std::string EventBrushes()
{
    std::string text = "\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand FALSE\r\nbrushCount 5\r\n";
    for (const char* name : {"EventDefault", "EventPing", "EventProduction", "EventAlliance", "EventThreat"}) {
        text += "brush\r\n\tname \"" + std::string(name) +
                "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Events.tga\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
    }
    return text;
}

// The test data file (times 6, 10, 2 and 60 s; the definitions below) and
// the button brushes, loaded; a local player 0 in a running game, with
// race voices on the recording audio device; game time 100. The events are
// about a galaxy of one star with two planets: player 0's cruiser and
// lancer at the first, its scout (another lancer) at the second.
//   ResearchComplete: Production, voice at most every 5 s.
//   PlayerUnitUnderAttack: Threat, once per 30 s at an orbit body, holding
//     back PlayerPlanetUnderAttack there too; not while in view.
//   Ping: Ping, only away from the camera's place, replacing similar ones.
//   CapitalShipLevelUp: Default, only about a selected unit.
//   QuestAdded, QuestCompleted, QuestFailed: Alliance, culled by two lists
//     (at most two of the first two types; none of the third).
//   BuyNoCredits: heard, listed nowhere.
class GameEventTest : public testing::Test {
protected:
    GameEventTest()
    {
        scenario.Flush();
        bench.root.AddFile(kDataPath, DataFile());
        bench.root.AddFile("Window/Events.brushes", EventBrushes());
        GetBrushSystem().AddBrushSet(bench.root.Root() + u"/Window/Events.brushes");
        bench.Load({{},
                    {TestKit::EffectRecord(u"VoiceResearch"), TestKit::EffectRecord(u"VoiceAttack"),
                     TestKit::EffectRecord(u"VoiceCredits"), TestKit::EffectRecord(u"VoiceRaidAlly"),
                     TestKit::EffectRecord(u"VoicePlanet")},
                    {}});
        game.SetVoice(0, T::ResearchComplete, u"VoiceResearch");
        game.SetVoice(0, T::PlayerUnitUnderAttack, u"VoiceAttack");
        game.SetVoice(0, T::BuyNoCredits, u"VoiceCredits");
        game.SetVoice(1, T::PirateRaidImminent, u"VoiceRaidAlly");
        game.SetVoice(0, T::NewPlanetDiscovered, u"VoicePlanet");
        At(100.0);
        ReportCapture capture;
        system.LoadDefinitions();
        loadReports = capture.Messages();
        system.SetCallback(&game);
        bench.device.calls.clear();
    }
    ~GameEventTest() override
    {
        GetBrushSystem().ClearAll();
        GetBrushSystem().brushSets.Clear();
    }

    void At(double seconds) { bench.gameTime.time = seconds; }
    void Post(T type, Entity* focus = nullptr, std::u16string_view text = u"text")
    {
        system.AddGameEvent(GameEvent::ConstructWithFocusEntity(type, text, focus));
    }
    // The planet's time of the event type, as its game-event facet keeps it.
    static float LastEventTime(Entity& body, T type) { return body.GetIGameEvent()->GetLastEventTime(type); }
    // The ship leaves its planet for the other.
    static void MoveTo(Entity& ship, Entity& body)
    {
        ship.GetIChild()->GetParent()->GetIParent()->RemoveChild(&ship);
        body.GetIParent()->AddChild(&ship);
    }
    // The race voices that reached the device since the last look.
    std::vector<std::string> Voices()
    {
        std::vector<std::string> voices;
        for (const std::string& call : std::exchange(bench.device.calls, {})) {
            if (call.rfind("AcquireVoice ", 0) == 0)
                voices.push_back(call.substr(13, call.find(".wav") - 13));
        }
        return voices;
    }
    std::vector<T> Listed(C category) const
    {
        std::vector<T> types;
        for (const GameEvent& event : system.Category(category).events)
            types.push_back(event.type);
        return types;
    }
    std::vector<int32_t> InstanceIds(C category) const
    {
        std::vector<int32_t> ids;
        for (const GameEvent& event : system.Category(category).events)
            ids.push_back(event.instanceId);
        return ids;
    }

    // Made before the sound bench, whose data root and game clock join
    // the galaxy's.
    TestKit::GalaxyScenario scenario;
    Entity& star = *scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    Entity& planet = *scenario.PlacePlanet(u"PlanetTerran", star, {30000.0f, 0.0f, 0.0f});
    Entity& otherPlanet = *scenario.PlacePlanet(u"PlanetTerran", star, {-30000.0f, 0.0f, 0.0f});
    Entity& ship = *scenario.PlaceShip(u"CapitalShipCruiser", planet, {0.0f, 0.0f, 2500.0f}, 0);
    Entity& frigate = *scenario.PlaceShip(u"FrigateLancer", planet, {0.0f, 0.0f, -2500.0f}, 0);
    Entity& scout = *scenario.PlaceShip(u"FrigateLancer", otherPlanet, {0.0f, 0.0f, 2500.0f}, 0);
    TestKit::SoundBench bench;
    TestKit::FakeEventGame game;
    GameEventSystem system;
    std::vector<std::u16string> loadReports;
};

TEST_F(GameEventTest, TheDataFileLoadsEveryDefinitionWithoutReport)
{
    EXPECT_TRUE(loadReports.empty());
    EXPECT_EQ(system.data.showNewGameEventTime, 10.0f);
    EXPECT_EQ(system.data.removeExpiredGameEventTime, 60.0f);
    const GameEventDef& attack = *system.data.Find(T::PlayerUnitUnderAttack);
    EXPECT_EQ(attack.categoryId, C::Threat);
    EXPECT_EQ(attack.hudButtonBrush.name, u"EventThreat");
    EXPECT_EQ(attack.entityThrottleTime, 30.0f);
    EXPECT_EQ(attack.throttleSharedGameEventId, T::PlayerPlanetUnderAttack);
    EXPECT_TRUE(attack.onlyAddIfNotInView);
    EXPECT_EQ(system.data.Find(T::PlayerCultureFlippedEnemyPlanet)->categoryId, C::Invalid);
    EXPECT_EQ(system.data.Find(T::Invalid), nullptr);
    ASSERT_EQ(system.data.cullLists.Count(), 2);
    EXPECT_EQ(system.data.cullLists[1].maxCount, -1);
    EXPECT_EQ(std::vector<T>(system.data.cullLists[0].eventTypes.begin(), system.data.cullLists[0].eventTypes.end()),
              (std::vector<T>{T::QuestAdded, T::QuestCompleted}));
}

// A damaged file reads on: unknown names become -1, lists beyond their
// capacity are cut with the shared report, a listed type without its
// button brush is named, and the reading keeps in step to the last list.
TEST_F(GameEventTest, ADamagedDataFileReadsOnWithReports)
{
    std::string damaged = TestKit::Replaced(DataFile(), "categoryId \"Production\"", "categoryId \"Shopping\"");
    damaged = TestKit::Replaced(damaged, "hudButtonBrush \"EventPing\"", "hudButtonBrush \"Nowhere\"");
    std::string lists = "cullLists 12\r\n";
    for (int32_t i = 0; i < 12; ++i) {
        lists += "cullList\r\n\tmaxCount " + std::to_string(i) + "\r\n\teventTypeCount " + (i == 0 ? "8" : "1") + "\r\n";
        for (int32_t k = 0; k < (i == 0 ? 8 : 1); ++k)
            lists += "\tevent \"" + std::string(k == 7 ? "Ping" : "QuestFailed") + "\"\r\n";
    }
    damaged = damaged.substr(0, damaged.find("cullLists")) + lists;
    bench.root.AddFile(kDataPath, damaged);

    GameEventSystem reread;
    ReportCapture capture;
    reread.LoadDefinitions();
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::u16string>{
                  u"Failed to find brush: Nowhere\n",
                  u"GameEventDef:Ping found with a valid categoryId but no valid hudButtonBrush.\n",
                  u"Failed to convert 'Shopping' to an enum value.\n",
                  u"cullLists exceeds the maximum allowed. 12 requested but only 10 allowed. If a larger number is "
                  u"needed bug a programmer!\n",
                  u"eventTypeCount exceeds the maximum allowed. 8 requested but only 6 allowed. If a larger number is "
                  u"needed bug a programmer!\n"}));
    EXPECT_EQ(reread.data.Find(T::ResearchComplete)->categoryId, C::Invalid);
    ASSERT_EQ(reread.data.cullLists.Count(), 10);
    EXPECT_EQ(reread.data.cullLists[0].eventTypes.Count(), 6);
    EXPECT_EQ(reread.data.cullLists[9].maxCount, 9);
    EXPECT_EQ(reread.data.cullLists[9].eventTypes[0], T::QuestFailed);

    // A list without its maximum is told and keeps none of its types.
    bench.root.AddFile(kDataPath, TestKit::Replaced(DataFile(), "\tmaxCount -1\r\n", ""));
    capture.Clear();
    reread.LoadDefinitions();
    EXPECT_EQ(capture.Messages().size(), 1u);
    EXPECT_TRUE(capture.Contains("Label: maxCount\n")) << capture.Text();
    EXPECT_EQ(reread.data.cullLists[1].maxCount, -1);

    // Without the file nothing changes.
    bench.root.RemoveFile(kDataPath);
    TestKit::OnlyDataRoot only(TestKit::Narrow(bench.root.Root()));
    capture.Clear();
    reread.LoadDefinitions();
    EXPECT_TRUE(capture.Contains("Failed to find data file 'GameEventData.gameeventdata'.")) << capture.Text();
    EXPECT_EQ(reread.data.cullLists.Count(), 2);
}

// A burst about ships at one planet is listed once per 30 s there, and
// holds back the planet's own under-attack event; another planet is not
// held back. The voice plays at most once per 10 s.
TEST_F(GameEventTest, ABurstOfOneKindIsThrottledAsTheDataFileSays)
{
    for (const double time : {100.0, 101.0, 105.0, 129.5})
        At(time), Post(T::PlayerUnitUnderAttack, &ship);
    At(110.0);
    Post(T::PlayerPlanetUnderAttack, &planet);
    Post(T::PlayerUnitUnderAttack, &scout);
    At(130.0);
    Post(T::PlayerUnitUnderAttack, &frigate);

    EXPECT_EQ(Listed(C::Threat), (std::vector<T>{T::PlayerUnitUnderAttack, T::PlayerUnitUnderAttack,
                                                 T::PlayerUnitUnderAttack}));
    EXPECT_EQ(system.Category(C::Threat).events[1].focusEntity, &scout);
    EXPECT_EQ(system.Category(C::Threat).events[2].focusEntity, &frigate);
    EXPECT_EQ(LastEventTime(planet, T::PlayerPlanetUnderAttack), 130.0f);
    // Heard at 100 and 130; at 110 the sound was still throttled.
    EXPECT_EQ(Voices(), (std::vector<std::string>{"VoiceAttack", "VoiceAttack"}));

    // Without an orbit body nothing throttles the listing, only the voice.
    for (const double time : {200.0, 202.0, 204.0, 206.0})
        At(time), Post(T::ResearchComplete);
    EXPECT_EQ(Listed(C::Production).size(), 4u);
    EXPECT_EQ(Voices(), (std::vector<std::string>{"VoiceResearch", "VoiceResearch"})); // 200 and 206
}

// The throttle goes by the times the orbit body keeps, whoever stamped
// them (a saved game, say): a unit under attack at 90 s at the second
// planet holds back another there until 120 s. A star keeps its own.
TEST_F(GameEventTest, TheThrottleReadsTheTimesTheOrbitBodyKeeps)
{
    otherPlanet.GetIGameEvent()->SetLastEventTime(T::PlayerUnitUnderAttack, 90.0f);
    Post(T::PlayerUnitUnderAttack, &scout);
    At(119.5);
    Post(T::PlayerUnitUnderAttack, &scout);
    EXPECT_TRUE(Listed(C::Threat).empty());
    At(120.5);
    Post(T::PlayerUnitUnderAttack, &scout);
    EXPECT_EQ(Listed(C::Threat), std::vector<T>{T::PlayerUnitUnderAttack});
    EXPECT_EQ(LastEventTime(otherPlanet, T::PlayerUnitUnderAttack), 120.5f);
    Post(T::PlayerUnitUnderAttack, &star);
    EXPECT_EQ(Listed(C::Threat).size(), 2u);
    EXPECT_EQ(LastEventTime(star, T::PlayerPlanetUnderAttack), 120.5f);
}

TEST_F(GameEventTest, TheFocusSelectionAndViewFiltersDecideWhoGetsAnEvent)
{
    // The camera looks at the planet: a ping there is neither listed nor
    // heard, but stamps the planet's time; one elsewhere is listed.
    game.cameraFocus = &planet;
    At(100.0);
    Post(T::Ping, &ship);
    EXPECT_TRUE(Listed(C::Ping).empty());
    EXPECT_EQ(LastEventTime(planet, T::Ping), 100.0f);
    Post(T::Ping, &scout);
    EXPECT_EQ(Listed(C::Ping), std::vector<T>{T::Ping});
    game.cameraFocus = nullptr;
    Post(T::Ping); // no place, and the camera has none either
    EXPECT_EQ(Listed(C::Ping).size(), 1u);

    // Only about a selected unit.
    Post(T::CapitalShipLevelUp, &ship);
    game.selection.push_back(&ship);
    Post(T::CapitalShipLevelUp, &ship);
    EXPECT_EQ(Listed(C::Default), std::vector<T>{T::CapitalShipLevelUp});

    // Not while the unit's orbit body is in view.
    game.inView.insert(&otherPlanet);
    Post(T::PlayerUnitUnderAttack, &scout);
    Post(T::PlayerUnitUnderAttack, &ship);
    ASSERT_EQ(Listed(C::Threat).size(), 1u);
    EXPECT_EQ(system.Category(C::Threat).events[0].focusEntity, &ship);

    // No local player, or no game running: nothing at all.
    game.localPlayer = -1;
    Post(T::ResearchComplete);
    game.localPlayer = 0;
    game.running = false;
    Post(T::ResearchComplete);
    system.AddGameEvent(GameEvent());
    EXPECT_TRUE(Listed(C::Production).empty());
    EXPECT_EQ(system.nextInstanceId, 3);
}

// The voice is the local player's race's, or that of the player the
// event's action names; an event listed nowhere is heard and takes no
// instance id; a discovered planet of a race asks for that race's theme.
TEST_F(GameEventTest, TheVoiceReachesTheAudioDevice)
{
    Post(T::BuyNoCredits);
    EXPECT_EQ(Voices(), std::vector<std::string>{"VoiceCredits"});
    EXPECT_EQ(system.nextInstanceId, 0);

    system.AddGameEvent(GameEvent::ConstructWithFocusAction(T::PirateRaidImminent, u"Raid",
                                                            GameEventFocusActionType::OpenPirateWindow, 1,
                                                            ResearchField::Invalid));
    EXPECT_EQ(Voices(), std::vector<std::string>{"VoiceRaidAlly"});
    // A player that does not exist says nothing.
    system.AddGameEvent(GameEvent::ConstructWithFocusAction(T::QuestAdded, u"Quest",
                                                            GameEventFocusActionType::OpenPlayerWindow, 7,
                                                            ResearchField::Invalid));
    EXPECT_TRUE(Voices().empty());
    EXPECT_EQ(system.nextInstanceId, 2);

    MusicSystem& music = GetMusicSystem();
    music.currentContext = &music.AddContext();
    bench.game.themes[1] = TestKit::SoundNames({u"ThemeOfOne"});
    otherPlanet.GetIPlayerOwned()->SetPlayerIndex(1, false);
    Post(T::NewPlanetDiscovered, &otherPlanet);
    EXPECT_EQ(Voices(), std::vector<std::string>{"VoicePlanet"});
    EXPECT_EQ(music.requestedTheme, u"ThemeOfOne");
    music.ClearContexts();
    music.requestedTheme.Clear();
}

TEST_F(GameEventTest, ACategoryKeepsItsTenNewestWithGrowingInstanceIds)
{
    for (int32_t i = 0; i < 11; ++i)
        At(100.0 + i), Post(T::ResearchComplete);
    EXPECT_EQ(InstanceIds(C::Production), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(system.nextInstanceId, 11);
    EXPECT_EQ(system.Category(C::Production).events[0].gameTime, 101.0f);
}

// Facets, players and the galaxy post through the installed event system;
// with none installed an event goes nowhere.
TEST_F(GameEventTest, PostedEventsReachTheInstalledSystem)
{
    PostGameEvent(GameEvent::Construct(T::ResearchComplete, u"lost"));
    GameEventPostCallback* previous = SetGameEventPostCallback(&system);
    PostGameEvent(GameEvent::Construct(T::ResearchComplete, u"kept"));
    SetGameEventPostCallback(previous);
    PostGameEvent(GameEvent::Construct(T::ResearchComplete, u"lost again"));
    ASSERT_EQ(system.Category(C::Production).events.Count(), 1);
    EXPECT_EQ(system.Category(C::Production).events[0].contextString.View(), u"kept");
}

// A new ping at the same place replaces the listed one, and one about the
// same unit elsewhere too; an event with a focus action never replaces.
TEST_F(GameEventTest, SimilarEventsAreReplaced)
{
    Post(T::Ping, &ship);
    Post(T::Ping, &scout);
    Post(T::Ping, &frigate); // at the ship's planet
    EXPECT_EQ(InstanceIds(C::Ping), (std::vector<int32_t>{1, 2}));
    MoveTo(frigate, otherPlanet);
    Post(T::Ping, &frigate); // same unit, now where the scout is: both go
    EXPECT_EQ(InstanceIds(C::Ping), std::vector<int32_t>{3});

    for (int32_t i = 0; i < 2; ++i)
        system.AddGameEvent(GameEvent::ConstructWithFocusAction(
            T::PirateRaidImminent, u"Raid", GameEventFocusActionType::OpenPirateWindow, -1, ResearchField::Invalid));
    EXPECT_EQ(InstanceIds(C::Threat), (std::vector<int32_t>{4, 5}));
}

// At most two of QuestAdded and QuestCompleted, counted from the newest,
// QuestAdded first; no QuestFailed at all.
TEST_F(GameEventTest, CullListsCapTheirTypesInACategory)
{
    for (const T type : {T::QuestCompleted, T::QuestAdded, T::QuestFailed, T::QuestAdded})
        Post(type);
    EXPECT_EQ(Listed(C::Alliance), (std::vector<T>{T::QuestAdded, T::QuestAdded}));
    EXPECT_EQ(InstanceIds(C::Alliance), (std::vector<int32_t>{1, 3}));
    Post(T::QuestFailed);
    EXPECT_EQ(InstanceIds(C::Alliance), (std::vector<int32_t>{1, 3}));
}

TEST_F(GameEventTest, UpdateExpiresEventsAndResetsSelectionsOnWholeSeconds)
{
    At(100.0);
    Post(T::ResearchComplete);
    At(130.0);
    Post(T::ResearchComplete);
    system.CycleCategory(C::Production, true);
    ASSERT_EQ(system.Category(C::Production).selectedInstanceId, 0);

    At(170.0);
    system.Update(15050);
    EXPECT_EQ(InstanceIds(C::Production), (std::vector<int32_t>{0, 1}));
    system.Update(15100);
    EXPECT_EQ(InstanceIds(C::Production), std::vector<int32_t>{1}); // 70 s old goes, 40 s stays
    EXPECT_EQ(system.Category(C::Production).selectedInstanceId, -1);
    EXPECT_EQ(system.Category(C::Production).selectedTime, 170.0f);
    EXPECT_EQ(system.selectedInstanceId, -1);
}

// Shown 10 s with the last 2 fading: full until 108, half at 109, none at
// 110 and after.
TEST_F(GameEventTest, ANewEventIsShownAndFadesOut)
{
    Post(T::ResearchComplete);
    const auto shown = [this](double time) {
        At(time);
        return system.GetCategoryDisplayEvent(C::Production);
    };
    EXPECT_EQ(shown(108.0).alpha, 1.0f);
    EXPECT_EQ(shown(109.0).alpha, 0.5f);
    EXPECT_EQ(shown(110.0).alpha, 0.0f);
    EXPECT_NE(shown(110.0).event, nullptr);
    EXPECT_EQ(shown(110.5).event, nullptr);

    // A selected event is shown for the reset time (6 s) from its
    // selection at 110.5.
    system.CycleCategory(C::Production, true);
    EXPECT_EQ(shown(114.5).alpha, 1.0f);
    EXPECT_EQ(shown(115.5).alpha, 0.5f);
    EXPECT_EQ(system.GetCategoryCurrentEvent(C::Production)->instanceId, 0);
    EXPECT_EQ(system.GetCategoryCurrentEvent(C::Threat), nullptr);

    // Without a fade time nothing fades.
    system.data.fadeGameEventTime = 0.0f;
    EXPECT_EQ(shown(116.0).alpha, 1.0f);
}

TEST_F(GameEventTest, CyclingWrapsAndSelectsTheFocusEntity)
{
    Post(T::ResearchComplete, &ship);
    Post(T::ResearchComplete, &frigate);
    Post(T::ResearchComplete, &scout);
    const auto cycle = [this](bool newer) {
        system.CycleCategory(C::Production, newer);
        return system.Category(C::Production).selectedInstanceId;
    };
    EXPECT_EQ(cycle(true), 0);
    EXPECT_EQ(cycle(true), 1);
    EXPECT_EQ(cycle(true), 2);
    EXPECT_EQ(cycle(true), 0); // past the newest, the oldest
    EXPECT_EQ(cycle(false), 2); // before the oldest, the newest
    EXPECT_EQ(game.selection, std::vector<Entity*>{&scout});
    EXPECT_EQ(system.lastFocusedEntity, &scout);
    EXPECT_EQ(system.selectedInstanceId, 2);

    // Holding the modifier swaps the last focused unit for the next one.
    game.selection.push_back(&planet);
    game.addToSelectionHeld = true;
    EXPECT_EQ(cycle(false), 1);
    EXPECT_EQ(game.selection, (std::vector<Entity*>{&planet, &frigate}));

    // In a targeting mode the current event's unit is targeted instead.
    game.targeting = true;
    EXPECT_EQ(cycle(true), 1);
    EXPECT_EQ(game.targeted, std::vector<Entity*>{&frigate});
}

// With nothing selected the last event's action runs and its unit is
// selected; with a selection the input action does its own part.
TEST_F(GameEventTest, FocusingTheLastEventRunsItsActionAndSelectsItsUnit)
{
    Post(T::ResearchComplete, &ship);
    GameEvent raid = GameEvent::ConstructWithFocusAction(T::PirateRaidImminent, u"Raid",
                                                         GameEventFocusActionType::OpenPirateWindow, 1,
                                                         ResearchField::Invalid);
    raid.focusEntity = &scout;
    system.AddGameEvent(raid);
    EXPECT_TRUE(system.FocusLastEvent());
    ASSERT_EQ(game.focusActions.size(), 1u);
    EXPECT_EQ(game.focusActions[0].action, GameEventFocusActionType::OpenPirateWindow);
    EXPECT_EQ(game.selection, std::vector<Entity*>{&scout});
    EXPECT_FALSE(system.FocusLastEvent());
    EXPECT_EQ(game.focusActions.size(), 1u);

    At(101.0);
    Post(T::ResearchComplete);
    EXPECT_EQ(system.GetMostRecentEvent()->instanceId, 2);
}

// The ship's parent is its planet; the star has none.
TEST_F(GameEventTest, ARemovedEntityLeavesItsParentInItsPlace)
{
    Post(T::ResearchComplete, &ship);
    system.AddGameEvent(GameEvent::ConstructWithOrbitBody(T::ResearchComplete, u"text", &scout, &otherPlanet));
    Post(T::ResearchComplete, &star);
    system.lastFocusedEntity = &ship;
    system.OnEntityRemoved(ship);
    system.OnEntityRemoved(otherPlanet);
    const GameEventSystem::GameEvents& events = system.Category(C::Production).events;
    EXPECT_EQ(events[0].focusEntity, &planet);
    EXPECT_EQ(events[1].orbitBody, nullptr);
    EXPECT_EQ(system.lastFocusedEntity, nullptr);
    system.OnEntityRemoved(star);
    EXPECT_EQ(events[2].focusEntity, nullptr);
    EXPECT_EQ(events[1].focusEntity, &scout);
}

// Records the fix-ups a reader queues, and resolves them as the load does
// once every entity is read.
class RecordedFixUps final : public EntityFixUpQueue {
public:
    void QueueFixUp(Entity** slot, int32_t id) override { queued.emplace_back(slot, id); }
    void Resolve(const std::vector<Entity*>& entities)
    {
        for (const auto& [slot, id] : queued) {
            *slot = nullptr;
            for (Entity* entity : entities) {
                if (entity->id == id)
                    *slot = entity;
            }
        }
    }
    std::vector<std::pair<Entity**, int32_t>> queued;
};

// The saved list survives save -> load -> save byte for byte in both
// encodings, its units by id for the load to resolve.
TEST_F(GameEventTest, TheSavedListSurvivesSaveLoadSave)
{
    Post(T::ResearchComplete, &ship, u"Research done");
    At(104.5);
    system.AddGameEvent(GameEvent::ConstructWithFocusAction(T::PirateRaidImminent, u"Raid",
                                                            GameEventFocusActionType::OpenPirateWindow, 1,
                                                            ResearchField::Fleet));
    Post(T::Ping, &scout);
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const TestKit::Encoding encoding{binary};
        TestKit::ScratchFolder folder;
        ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("first"), system, encoding, u"gameEventSystem"));
        GameEventSystem loaded;
        RecordedFixUps fixUps;
        loaded.fixUps = &fixUps;
        ReportCapture capture;
        const TestKit::ReadOutcome outcome =
            TestKit::ReadArchiveFile(folder.WideFile("first"), loaded, false, u"gameEventSystem");
        EXPECT_TRUE(outcome.found && outcome.atEnd && outcome.closed);
        EXPECT_TRUE(capture.Messages().empty()) << capture.Text();

        const GameEvent& ping = loaded.Category(C::Ping).events[0];
        const GameEvent& research = loaded.Category(C::Production).events[0];
        const GameEvent& raid = loaded.Category(C::Threat).events[0];
        EXPECT_EQ(fixUps.queued, (std::vector<std::pair<Entity**, int32_t>>{
                                     {const_cast<Entity**>(&ping.focusEntity), scout.id},
                                     {const_cast<Entity**>(&research.focusEntity), ship.id},
                                     {const_cast<Entity**>(&raid.focusEntity), -1}}));
        fixUps.Resolve({&ship, &scout});
        EXPECT_EQ(research.focusEntity, &ship);
        EXPECT_EQ(raid.contextString, u"Raid");
        EXPECT_EQ(raid.gameTime, 104.5f);
        EXPECT_EQ(raid.focusAction.researchField, ResearchField::Fleet);
        EXPECT_EQ(loaded.nextInstanceId, 3);

        ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("second"), loaded, encoding, u"gameEventSystem"));
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("second")), TestKit::ReadFileBytes(folder.File("first")));
    }
}

TEST_F(GameEventTest, TheSavedFormAndTheSyncDumpForm)
{
    Post(T::Ping, &scout, u"Look");
    TestKit::RecordingArchive archive;
    system.Write(archive);
    const std::vector<std::string> empty{"gameEvents {", "eventCount 0", "}", "}"};
    std::vector<std::string> expected{"nextInstanceId 1", "Default {"};
    expected.insert(expected.end(), empty.begin(), empty.end());
    for (const std::string& block : std::initializer_list<std::string>{
             "Ping {", "gameEvents {", "eventCount 1", "event {", "id Ping", "gameTime 100", "contextString Look",
          "focusEntity " + std::to_string(scout.id), "focusAction {", "type Invalid", "playerIndex -1", "researchField Invalid", "}",
          "instanceId 0", "}", "}", "}"})
        expected.push_back(block);
    for (const char* name : {"Production {", "Alliance {", "Threat {"}) {
        expected.push_back(name);
        expected.insert(expected.end(), empty.begin(), empty.end());
    }
    EXPECT_EQ(archive.Lines(), expected);

    TestKit::RecordingArchive dump;
    system.WriteForSyncDump(dump);
    std::vector<std::string> dumped{"nextInstanceId 0"};
    for (const char* name : {"Default {", "Ping {", "Production {", "Alliance {", "Threat {"}) {
        dumped.push_back(name);
        dumped.insert(dumped.end(), empty.begin(), empty.end());
    }
    EXPECT_EQ(dump.Lines(), dumped);
}

// A saved list is outside data: more events than a category holds are
// reported and dropped without queuing their units, and an unknown type
// reads as none.
TEST_F(GameEventTest, ADamagedSavedListReadsWithinItsCategories)
{
    std::vector<std::string> lines{"nextInstanceId 40", "Default", "\tgameEvents", "\t\teventCount 12"};
    for (int32_t i = 0; i < 12; ++i) {
        for (const std::string& line :
             {std::string("event"), "\tid \"" + std::string(i == 0 ? "Bogus" : "ResearchComplete") + "\"",
              std::string("\tgameTime 1.000000"), std::string("\tcontextString \"x\""),
              "\tfocusEntity " + std::to_string(i), std::string("\tfocusAction"), std::string("\t\ttype \"Invalid\""),
              std::string("\t\tplayerIndex -1"), std::string("\t\tresearchField \"Invalid\""),
              "\tinstanceId " + std::to_string(i)})
            lines.push_back("\t\t" + line);
    }
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("saved"), TestKit::TextArchiveFile(lines));
    GameEventSystem loaded;
    RecordedFixUps fixUps;
    loaded.fixUps = &fixUps;
    ReportCapture capture;
    FileArchive* archive = GetFileArchiveSystem().OpenForRead(folder.WideFile("saved"), false);
    ASSERT_NE(archive, nullptr);
    loaded.Read(*archive);
    GetFileArchiveSystem().Close(archive);
    EXPECT_TRUE(capture.Contains("Failed to convert 'Bogus' to an enum value.\n"));
    EXPECT_TRUE(capture.Contains("eventCount exceeds the maximum allowed. 12 requested but only 10 allowed."));
    const GameEventSystem::GameEvents& events = loaded.Category(C::Default).events;
    ASSERT_EQ(events.Count(), 10);
    EXPECT_EQ(events[0].type, T::Invalid);
    EXPECT_EQ(events[9].instanceId, 9);
    EXPECT_EQ(fixUps.queued.size(), 10u);
    EXPECT_EQ(fixUps.queued.back(), (std::pair<Entity**, int32_t>{const_cast<Entity**>(&events[9].focusEntity), 9}));
    EXPECT_EQ(loaded.nextInstanceId, 40);
}

} // namespace
} // namespace Tarv
