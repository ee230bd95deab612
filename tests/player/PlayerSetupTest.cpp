/*
 * Exercises PlayerSetup, the ten-slot table of who plays a game, from reset and scenario through
 * joining, slot changes, host checks and saved games. Tests typically build one with MakeSetup,
 * whose fixed seed makes the dealt colours and looks repeat, then call the operation under test
 * and compare the slots. RecordingSetupFlow replaces the global callback while it lives, answers
 * the setup's questions from plain fields and writes what the setup sends as text lines in `sent`,
 * in order, so it has to exist before that call. The random stream, settings and themes are shared
 * between tests, hence the reseeding, scoped settings and final unload.
 */
#include "player/setup/PlayerSetup.h"

#include "archive/ArchiveTesting.h"
#include "files/Settings.h"
#include "foundation/Core.h"
#include "foundation/text/Utf.h"
#include "player/setup/PlayerSetupCallback.h"
#include "player/race/PlayerThemesDef.h"
#include "support/GalaxyScenario.h"
#include "support/GoldenArchive.h"
#include "support/RenderTesting.h"
#include "support/ScopedSetting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;
using enum PlayerSlotStatus;

constexpr uint32_t kHostID = 100;

// The network, command and lobby layers as one recording stand-in: every
// command and message the setup sends is one line.
class RecordingSetupFlow final : public PlayerSetupCallback {
public:
    // Installs this object as the global callback and keeps the one it replaces for the destructor
    // to put back. Nested objects must end in reverse order of creation, as block scope ensures,
    // or a destroyed one would be installed again.
    RecordingSetupFlow() { previous_ = SetPlayerSetupCallback(this); }
    ~RecordingSetupFlow() override { SetPlayerSetupCallback(previous_); }
    // A copy's destructor would put previous_ back while the original is still meant to be
    // recording.
    RecordingSetupFlow(const RecordingSetupFlow&) = delete;
    RecordingSetupFlow& operator=(const RecordingSetupFlow&) = delete;

    uint32_t LocalNetworkPlayerID() const override { return localID; }
    bool IsClientConnected() const override { return connected; }
    int32_t OnlineLobbyState() const override { return lobbyState; }
    // Game type 2 is a four-player one; the other types answer -1. The start check of setup type
    // 13 depends on this four.
    int32_t OnlineGameTypePlayerCount(int32_t gameType) const override { return gameType == 2 ? 4 : -1; }

    // Writes the index and the numeric status, so slot 3 held by a human reads "slot 3 2". The
    // slot's other fields are not recorded; a test that cares about them has to look at the setup
    // itself.
    void SendChangeSlotCommand(int32_t slotIndex, const PlayerSetupSlot& slot) override
    {
        sent.push_back("slot " + std::to_string(slotIndex) + " " + std::to_string(static_cast<int>(slot.status)));
    }
    void SendGalaxyCreationInfo(int32_t scenarioChecksum) override
    {
        sent.push_back("galaxy " + std::to_string(scenarioChecksum));
    }
    // The build speed stands for the whole options object: a 2 in the line shows that the setup
    // passed on what SetupGameOptions returned.
    void SendClientSetupType(int32_t setupType, const GameOptions& options, const HostExeInfo& host) override
    {
        sent.push_back("type " + std::to_string(setupType) + " speed " + std::to_string(options.buildSpeed) + " " +
                       ToUtf8(host.exeStats.gameVersionString.View()) + " " + ToUtf8(host.savedGameFileName.View()));
    }
    // The two flags come first without a space, then humans, computers, open slots and slots kept
    // for friends. "lobby 10 1 0 8 1" is thus flags 1 and 0, one human, no computer, eight open
    // slots and one for a friend.
    void SendHostedGameSettings(const PlayerSetupSnapshot& s) override
    {
        sent.push_back("lobby " + std::to_string(s.flagA) + std::to_string(s.flagB) + " " +
                       std::to_string(s.humanCount) + " " + std::to_string(s.aiCount) + " " +
                       std::to_string(s.availableCount) + " " + std::to_string(s.availableForFriendCount) +
                       " speed " + std::to_string(s.options.buildSpeed));
    }
    GameOptions SetupGameOptions() const override
    {
        GameOptions options;
        options.buildSpeed = 2;
        return options;
    }
    std::u16string_view SetupSavedGameFileName() const override { return savedGame; }
    ExeStats LocalExeStats() const override { return local; }
    bool MultiplayerSavedGameExists(std::u16string_view name, bool autosave) const override
    {
        // The two kinds of save are separate sets, so a name held only as an autosave is not found
        // when asked for with autosave false.
        return (autosave ? autosaves : saves).count(std::u16string(name)) > 0;
    }
    void LeaveGameLobby() override { sent.push_back("leave"); }
    // Only the string id is kept; the second text is dropped, so no expectation covers it.
    void ShowNetworkError(std::u16string_view stringId, std::u16string_view) override
    {
        sent.push_back("error " + ToUtf8(stringId));
    }

    // These answers are read afresh at each call, so a test may change them halfway, for instance
    // to go from offline to connected or to become another machine.
    uint32_t localID = kHostID;
    bool connected = true;
    int32_t lobbyState = 0;
    std::u16string savedGame;
    ExeStats local;
    std::set<std::u16string> saves;
    std::set<std::u16string> autosaves;
    // Grows until the test clears it. An expectation on the whole vector therefore covers
    // everything sent since the flow was created or last cleared.
    std::vector<std::string> sent;

private:
    PlayerSetupCallback* previous_ = nullptr;
};

// A setup of the type with every slot as listed (statuses, then the rest
// at the reset's values), the presentation stream seeded first.
PlayerSetup MakeSetup(int32_t type, std::initializer_list<PlayerSlotStatus> statuses)
{
    // Has to come before Reset, which draws the themes, pictures and colours from this stream.
    // With the fixed seed, setups made under the same loaded data get the same looks.
    GetCore().PresentationRandom().Seed(7);
    PlayerSetup setup;
    setup.Reset(Available);
    setup.type = type;
    // The index is not checked, so at most ten statuses may be listed. Slots past the list stay
    // Available: {Human, Human} leaves eight open ones.
    int32_t k = 0;
    for (PlayerSlotStatus status : statuses)
        setup.slots[k++].status = status;
    return setup;
}

TEST(PlayerSetupTest, AResetDealsTenColoursFromTheShrinkingListAndPutsSlotKOnTeamK)
{
    GetCore().PresentationRandom().Seed(11);
    PlayerSetup setup;
    // Values a reset must wipe out, so that the expectations below do not pass merely because the
    // object is new.
    setup.type = 5;
    setup.gameType = 3;
    setup.scenarioChecksum = 9;
    setup.slots[4].status = Human;
    setup.Reset(AvailableForFriend);

    // Without loaded races no race is drawn: each slot draws its theme and
    // picture, then the ten colours follow, each an index into what is left.
    RandomStream expected(11);
    // Mirrors the setup's own list of colours not yet dealt. If the first draw were 3, colour 3
    // would go, and a second draw of 3 would then give colour 4.
    std::vector<int32_t> left = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int32_t> looks;
    // Twenty draws, two for each slot: the theme of slot k is at 2k and its picture at 2k + 1.
    // They must be taken before the first colour draw, or `expected` would run out of step with
    // the setup.
    for (int32_t k = 0; k < 20; ++k)
        looks.push_back(expected.RandomIndex(100));
    EXPECT_EQ(setup.type, -1);
    EXPECT_EQ(setup.gameType, -1);
    EXPECT_EQ(setup.scenarioChecksum, 0);
    for (int32_t k = 0; k < PlayerSetup::kSlotCount; ++k) {
        const PlayerSetupSlot& slot = setup.slots[k];
        // The range shrinks with the list, from 10 for slot 0 down to 1 for slot 9, which gets the
        // last colour left. Each colour is therefore dealt exactly once.
        const int32_t i = expected.RandomIndex(static_cast<int32_t>(left.size()));
        EXPECT_EQ(slot.colorIndex, left[static_cast<size_t>(i)]) << k;
        left.erase(left.begin() + i);
        EXPECT_EQ(slot.teamIndex, k);
        EXPECT_EQ(slot.status, Available);
        // The argument of Reset is only the status a slot falls back to later; the slot's present
        // status is Available all the same.
        EXPECT_EQ(slot.defaultAvailableStatus, AvailableForFriend);
        EXPECT_EQ(slot.themeIndex, looks[static_cast<size_t>(2 * k)]);
        EXPECT_EQ(slot.pictureIndex, looks[static_cast<size_t>(2 * k + 1)]);
        EXPECT_TRUE(slot.isRaceRandom);
    }
}

// The number of open slots is the number of players the scenario names, held between 1 and 10. A
// fixed map counts its team list, a random one the sum of its generator entries, here 2 + 3 = 5.
TEST(PlayerSetupTest, AScenarioOpensOneSlotPerPlayerAndAtLeastOne)
{
    struct Case {
        const char* name;
        bool random;
        std::vector<int32_t> teams;
        std::vector<int32_t> randomCounts;
        int32_t openCount;
        std::vector<int32_t> firstTeams;
        bool reported;
    };
    // In the second case team 3 is taken as it is, -1 gives slot 1 its own index, and 12 is
    // refused with a report so that slot 2 keeps team 2. Twelve players are cut to ten slots, and
    // a count of -5 still leaves one open.
    const Case cases[] = {
        {"no players", false, {}, {}, 1, {0, 1, 2}, false},
        {"teams kept, reset and refused", false, {3, -1, 12}, {}, 3, {3, 1, 2}, true},
        {"randomizer entries summed", true, {}, {2, 3}, 5, {0, 1, 2}, false},
        {"more players than slots", false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, 10, {0, 0, 0}, false},
        {"negative randomizer count", true, {}, {-5}, 1, {0, 1, 2}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PlayerSetup setup = MakeSetup(-1, {});
        PlayerSetupScenario scenario;
        scenario.fileChecksum = 77;
        scenario.usesRandomGenerator = test.random;
        scenario.playerTeamIndices = test.teams;
        scenario.randomPlayerCounts = test.randomCounts;
        // Has to be listening before the slots are applied, since the report on a bad team is made
        // during that call.
        ReportCapture capture;
        setup.ApplyScenarioPlayerSlots(scenario, AvailableForFriend);
        EXPECT_EQ(setup.scenarioChecksum, 77);
        for (int32_t k = 0; k < PlayerSetup::kSlotCount; ++k) {
            // The open slots are the first ones without gaps. Those past the count are closed and
            // lose canBeAvailable too.
            const bool open = k < test.openCount;
            EXPECT_EQ(setup.slots[k].status, open ? AvailableForFriend : Closed) << k;
            EXPECT_EQ(setup.slots[k].canBeAvailable, open) << k;
        }
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(setup.slots[k].teamIndex, test.firstTeams[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(capture.Contains("Scenario teamIndex is out of range. Must be between -1 and 9.\n"), test.reported);
    }
}

// The search counts the open slots of each team and returns the first open slot of the fullest
// one, or -1 when no slot is open.
TEST(PlayerSetupTest, AJoiningPlayerLandsOnTheTeamWithTheMostOpenSlots)
{
    RecordingSetupFlow flow;
    PlayerSetup setup = MakeSetup(5, {Human, Available, Available, Available, AvailableForFriend, AvailableForFriend,
                                      AvailableForFriend, Closed, Closed, Closed});
    // One human sits alone on team 0, and slots 4 to 6 on team 5 are kept for friends. The closed
    // slots share team 7, where their number must not win.
    const int32_t teams[] = {0, 1, 3, 3, 5, 5, 5, 7, 7, 7};
    for (int32_t k = 0; k < PlayerSetup::kSlotCount; ++k)
        setup.slots[k].teamIndex = teams[k];
    // Team 3 has two open slots, team 1 one; friends' slots count only when
    // asked for.
    EXPECT_EQ(setup.FindOpenSlotOnMostOpenTeam(false), 2);
    // With friends' slots counted, team 5 has three open ones against two on team 3, so its first
    // slot, 4, is chosen.
    EXPECT_EQ(setup.FindOpenSlotOnMostOpenTeam(true), 4);
    setup.slots[3].teamIndex = 1;
    EXPECT_EQ(setup.FindOpenSlotOnMostOpenTeam(false), 1); // a tie goes to the lower team
    // IsOpen(true) covers both open statuses, so after this loop there is no slot left that even a
    // friend could take.
    for (PlayerSetupSlot& slot : setup.slots)
        slot.status = slot.IsOpen(true) ? Closed : slot.status;
    EXPECT_EQ(setup.FindOpenSlotOnMostOpenTeam(true), -1);
}

// Each slot sits on its own team after the reset, so the open teams tie at one slot and the lowest
// takes the next player. Only a name match, as for "Reserved", goes ahead of that.
TEST(PlayerSetupTest, TheHostSeatsJoiningPeersUnderUniqueNamesAndAnnouncesTheSetup)
{
    RecordingSetupFlow flow;
    flow.local.gameVersionString = u"v1";
    flow.savedGame = u"Campaign";
    PlayerSetup setup = MakeSetup(5, {Human, Available, Available, Available, Closed, Closed, Closed, Closed, Closed,
                                      Closed});
    setup.scenarioChecksum = 31;
    setup.slots[0].name = u"Vega";
    setup.slots[0].networkPlayerID = kHostID;
    setup.slots[3].name = u"Reserved";
    // Read before the player joins, because seating hands this colour to slot 3 and slot 1 then no
    // longer holds it.
    const int32_t openColor = setup.slots[1].colorIndex;

    // A name an open slot was kept for finds that slot.
    EXPECT_EQ(setup.AssignJoiningPlayer(7, u"Reserved", 12, 13, openColor, false), 3);
    EXPECT_EQ(setup.slots[3].status, Human);
    EXPECT_EQ(setup.slots[3].networkPlayerID, 7u);
    EXPECT_EQ(setup.slots[3].themeIndex, 12);
    EXPECT_EQ(setup.slots[3].pictureIndex, 13);
    EXPECT_EQ(setup.slots[3].colorIndex, openColor); // taken from an open slot
    // The order is part of the check: first the galaxy, then the setup type with the host's data,
    // then the lobby summary, then the ten slots. The lobby line already counts two humans, so the
    // new player is seated before anything goes out.
    const std::vector<std::string> announced = {"galaxy 31",      "type 5 speed 2 v1 Campaign",
                                                "lobby 10 2 0 2 0 speed 2",
                                                "slot 0 2",       "slot 1 0",
                                                "slot 2 0",       "slot 3 2",
                                                "slot 4 4",       "slot 5 4",
                                                "slot 6 4",       "slot 7 4",
                                                "slot 8 4",       "slot 9 4"};
    EXPECT_EQ(flow.sent, announced);

    // A human's name, ignoring case, is numbered from 0 on.
    EXPECT_EQ(setup.AssignJoiningPlayer(8, u"VEGA", 0, 0, 0, false), 1);
    EXPECT_EQ(setup.slots[1].name, u"VEGA0");
    // The lower case shows that numbered names are compared without regard to case as well: "Vega"
    // meets slot 0, "Vega0" meets this one, and "Vega1" is the first that is free.
    setup.slots[1].name = u"vega0";
    EXPECT_EQ(setup.AssignJoiningPlayer(9, u"Vega", 0, 0, 0, false), 2);
    EXPECT_EQ(setup.slots[2].name, u"Vega1");

    // No open slot: nothing changes and nothing is sent.
    flow.sent.clear();
    // By this point slots 0 to 3 are human and the rest closed, so even asking for friends' slots,
    // as the last argument does, finds nothing.
    const PlayerSetup before = setup;
    EXPECT_EQ(setup.AssignJoiningPlayer(10, u"Late", 0, 0, 0, true), -1);
    EXPECT_TRUE(flow.sent.empty());
    for (int32_t k = 0; k < PlayerSetup::kSlotCount; ++k)
        EXPECT_EQ(setup.slots[k].networkPlayerID, before.slots[k].networkPlayerID);
}

// Slots of a saved game already belong to somebody's empire, so the theme 50 and picture 60 the
// peer asks for are ignored. The peer gives no name either and is seated by the ordinary search.
TEST(PlayerSetupTest, ASavedGameKeepsItsLooksForJoiningPlayers)
{
    RecordingSetupFlow flow;
    PlayerSetup setup = MakeSetup(7, {Human, Available});
    // A copy, not a reference: it has to keep the looks from before the player is seated.
    const PlayerSetupSlot open = setup.slots[1];
    EXPECT_EQ(setup.AssignJoiningPlayer(7, std::nullopt, 50, 60, setup.slots[0].colorIndex, false), 1);
    EXPECT_EQ(setup.slots[1].themeIndex, open.themeIndex);
    EXPECT_EQ(setup.slots[1].pictureIndex, open.pictureIndex);
    EXPECT_EQ(setup.slots[1].colorIndex, open.colorIndex);
}

// MakeUniqueSlotName returns the wanted name if no human holds it and otherwise adds a number,
// shortening a long name first so that the number still fits.
TEST(PlayerSetupTest, UniqueNamesStayWithinTheSlotsField)
{
    PlayerSetup setup = MakeSetup(5, {Human, Human});
    // Sixty characters are more than the field takes: 49 of them survive the assignment, and the
    // numbered form is 19 of them and "0", 20 characters in all.
    const std::u16string longName(60, u'x');
    setup.slots[0].name = longName;
    // The stored name is cut to what the field holds; a second one of the
    // same start is numbered after its first 19 characters.
    EXPECT_EQ(setup.slots[0].name.View(), longName.substr(0, 49));
    EXPECT_EQ(setup.MakeUniqueSlotName(longName).View(), longName.substr(0, 19) + u"0");
    setup.slots[1].name = u"Ab";
    // The clash with "Ab" is found without regard to case, but the result keeps the spelling that
    // was asked for.
    EXPECT_EQ(setup.MakeUniqueSlotName(u"aB").View(), std::u16string_view(u"aB0"));
    EXPECT_EQ(setup.MakeUniqueSlotName(u"Cd").View(), std::u16string_view(u"Cd"));
}

// TakeColor swaps rather than copies: the slot that gives up a colour gets the taker's old one, so
// the colours stay unique. A colour held by a human is left alone and the call changes nothing.
TEST(PlayerSetupTest, AColourIsTakenOnlyFromASlotNoHumanHolds)
{
    PlayerSetup setup = MakeSetup(1, {Human, Human, AI});
    const int32_t own = setup.slots[0].colorIndex;
    const int32_t human = setup.slots[1].colorIndex;
    const int32_t ai = setup.slots[2].colorIndex;
    setup.TakeColor(0, human);
    EXPECT_EQ(setup.slots[0].colorIndex, own);
    EXPECT_EQ(setup.slots[1].colorIndex, human);
    // The computer in slot 2 gives way, and both slots change in the one call.
    setup.TakeColor(0, ai);
    EXPECT_EQ(setup.slots[0].colorIndex, ai);
    EXPECT_EQ(setup.slots[2].colorIndex, own);
    // A colour outside 0 to 9 and a slot index outside the table are both ignored, without
    // touching any slot.
    setup.TakeColor(0, 12); // no colour
    setup.TakeColor(-1, own);
    EXPECT_EQ(setup.slots[0].colorIndex, ai);
    // A colour no slot holds is taken as it is.
    setup.slots[2].colorIndex = ai;
    setup.TakeColor(0, own);
    EXPECT_EQ(setup.slots[0].colorIndex, own);
    EXPECT_EQ(setup.slots[2].colorIndex, ai);
}

// Types 0 and 2 start even with nothing occupied and type 1 needs one occupied slot. Hosts of
// types 5 and 11 need two, with the humans ready, while type 13 goes by the player count of the
// game type and does not ask for readiness.
TEST(PlayerSetupTest, WhoCanStartDependsOnTheSetupType)
{
    RecordingSetupFlow flow;
    struct Case {
        int32_t type;
        std::vector<PlayerSlotStatus> statuses;
        bool humansReady;
        bool canStart;
        int32_t occupied;
    };
    const Case cases[] = {
        {0, {}, false, true, 0},
        {1, {}, false, false, 0},
        {1, {AI}, false, true, 1},
        {2, {}, false, true, 0},
        {5, {Human, AI}, false, false, 2},   // a human not ready
        {5, {Human}, true, false, 1},        // only one occupied slot
        {5, {Human, AI}, true, true, 2},
        {11, {Human, Human}, true, true, 2},
        {6, {Human, Human}, true, false, 2}, // a client never starts
        {13, {Human, Human, Human, Human}, false, true, 4},
        {13, {Human, Human, Human}, false, false, 3},
    };
    for (const Case& test : cases) {
        PlayerSetup setup = MakeSetup(test.type, {});
        setup.gameType = 2; // four players
        // MakeSetup leaves unlisted slots open. Closing them first means that the listed statuses
        // alone decide the result.
        for (PlayerSetupSlot& slot : setup.slots)
            slot.status = Closed;
        for (size_t k = 0; k < test.statuses.size(); ++k) {
            setup.slots[static_cast<int32_t>(k)].status = test.statuses[k];
            // Computers get the flag as well, so the two {Human, AI} rows differ in nothing but
            // readiness.
            setup.slots[static_cast<int32_t>(k)].isReadyToStart = test.humansReady;
        }
        const PlayerSetup::StartCheck check = setup.CanStart();
        EXPECT_EQ(check.canStart, test.canStart) << test.type << " " << test.statuses.size();
        EXPECT_EQ(check.occupiedCount, test.occupied) << test.type;
    }
}

// Copies the offered statuses into a plain vector, so that a test can compare them, order
// included, with a written list.
std::vector<PlayerSlotStatus> Statuses(const PlayerSetupSlotPermissions& p)
{
    return std::vector<PlayerSlotStatus>(p.statuses.begin(), p.statuses.end());
}

TEST(PlayerSetupTest, PermissionsFollowTheSetupTypeTheSlotAndWhoLooks)
{
    // Alone, the local slot is a human one; on the network, the one of this
    // machine's id.
    RecordingSetupFlow flow;
    // Offline the ids do not decide which slot is the local one; slot 3 is human too but carries a
    // peer's id, which matters only after `connected` is set further down.
    flow.connected = false;
    flow.lobbyState = 2;
    PlayerSetup setup = MakeSetup(1, {Human, AI, Available, Human});
    setup.slots[0].networkPlayerID = kHostID;
    setup.slots[3].networkPlayerID = 7;
    // A slot that cannot be made available, as those past a scenario's player count, is not shown
    // at all.
    setup.slots[9].canBeAvailable = false;

    PlayerSetupSlotPermissions own = setup.GetSlotPermissions(0);
    EXPECT_TRUE(own.isSlotShown && own.areDetailsShown && own.isRaceEnabled && own.isTeamEnabled);
    EXPECT_FALSE(own.isStatusEnabled || own.isReadyShown);
    EXPECT_TRUE(own.isLobbyPlayerInfoShown);
    // The colours of every slot no human holds, in slot order.
    std::vector<int32_t> colors;
    // Slots 0 and 3 are left out because humans hold them; the viewer's own colour is therefore
    // not in its list of choices. Slot 9 still counts although it is hidden, since its colour can
    // be taken.
    for (int32_t k : {1, 2, 4, 5, 6, 7, 8, 9})
        colors.push_back(setup.slots[k].colorIndex);
    EXPECT_EQ(std::vector<int32_t>(own.colors.begin(), own.colors.end()), colors);

    const PlayerSetupSlotPermissions computer = setup.GetSlotPermissions(1);
    // With no network there is nobody to keep a slot open for, so the choice is between the
    // computer and closed.
    EXPECT_EQ(Statuses(computer), (std::vector<PlayerSlotStatus>{Closed, AI}));
    EXPECT_TRUE(computer.isAIDifficultyShown && computer.isAIDifficultyEnabled && computer.isAIStyleEnabled);
    EXPECT_FALSE(setup.GetSlotPermissions(2).areDetailsShown);
    const PlayerSetupSlotPermissions hidden = setup.GetSlotPermissions(9);
    EXPECT_FALSE(hidden.isSlotShown || hidden.isRaceEnabled || hidden.isColorEnabled);
    // An index past the last slot is answered with a slot that is not shown, so a caller need not
    // check the index first.
    EXPECT_FALSE(setup.GetSlotPermissions(10).isSlotShown);

    // A direct host sees a peer's slot it may open or close but not dress;
    // an online host may also keep it for a friend.
    flow.connected = true;
    setup.type = 5;
    const PlayerSetupSlotPermissions peer = setup.GetSlotPermissions(3);
    // The host sees whether the peer is ready but cannot set it for the peer.
    EXPECT_TRUE(peer.isReadyShown);
    EXPECT_FALSE(peer.isReadyEnabled || peer.isRaceEnabled || peer.isColorEnabled);
    EXPECT_EQ(Statuses(peer), (std::vector<PlayerSlotStatus>{AI, Closed, Available}));
    setup.type = 9;
    EXPECT_EQ(Statuses(setup.GetSlotPermissions(3)),
              (std::vector<PlayerSlotStatus>{AI, Closed, Available, AvailableForFriend}));
    // The peer sees its own slot: its looks while not ready, not its status.
    const PlayerSetupSlotPermissions mine = setup.GetSlotPermissionsFor(3, 7);
    EXPECT_TRUE(mine.isRaceEnabled && mine.isColorEnabled && mine.isReadyEnabled);
    EXPECT_FALSE(mine.isStatusEnabled);
    // Being ready freezes the looks: the peer has to take its readiness back before it can change
    // its race again.
    setup.slots[3].isReadyToStart = true;
    EXPECT_FALSE(setup.GetSlotPermissionsFor(3, 7).isRaceEnabled);
    // As the client of a saved game this machine sees details even for an open slot, which type 1
    // hid above, but it has no say over a slot's status.
    setup.type = 12;
    EXPECT_TRUE(setup.GetSlotPermissions(2).areDetailsShown);
    EXPECT_FALSE(setup.GetSlotPermissions(3).isStatusEnabled);
}

// A request carries a whole slot, and the host compares it with the one it holds to see what would
// change. One forbidden difference refuses the request: the call returns false and nothing is
// sent.
TEST(PlayerSetupTest, TheHostSendsOnlyChangesTheRequesterMayMake)
{
    RecordingSetupFlow flow;
    PlayerSetup setup = MakeSetup(5, {Human, Human, AI});
    setup.slots[0].networkPlayerID = kHostID;
    setup.slots[1].networkPlayerID = 7;

    // Each request starts as a copy of the stored slot, so it asks for the edited fields and
    // nothing else.
    PlayerSetupSlot race = setup.slots[1];
    race.SetRace(EntityDefName(u"PlayerOther"), false);
    race.teamIndex = 4;
    EXPECT_TRUE(setup.HandleChangeSlotRequest(7, 1, race));
    // A fresh copy, so that this request differs from the stored slot by its colour alone. The
    // colour is allowed because a computer holds it.
    PlayerSetupSlot aiColor = setup.slots[1];
    aiColor.colorIndex = setup.slots[2].colorIndex;
    EXPECT_TRUE(setup.HandleChangeSlotRequest(7, 1, aiColor));
    EXPECT_EQ(flow.sent, (std::vector<std::string>{"slot 1 2", "slot 1 2"}));

    struct Case {
        const char* name;
        uint32_t requester;
        int32_t slot;
        // The setup is passed along so that a row can build its bad value from it, as the one
        // asking for the colour of slot 0 does. A plain function pointer suffices because the
        // lambdas capture nothing.
        void (*change)(PlayerSetupSlot&, const PlayerSetup&);
    };
    // Peer 7 holds slot 1, so the first row fails by its requester, 8, and the others by what they
    // ask for. Team 10 is the first past the valid 0 to 9.
    const Case refused[] = {
        {"another's race", 8, 1, [](PlayerSetupSlot& s, const PlayerSetup&) { s.isRaceRandom = !s.isRaceRandom; }},
        {"a human's colour", 7, 1,
         [](PlayerSetupSlot& s, const PlayerSetup& p) { s.colorIndex = p.slots[0].colorIndex; }},
        {"its own status", 7, 1, [](PlayerSetupSlot& s, const PlayerSetup&) { s.status = AI; }},
        {"its name", 7, 1, [](PlayerSetupSlot& s, const PlayerSetup&) { s.name = u"Other"; }},
        {"a team out of range", 7, 1, [](PlayerSetupSlot& s, const PlayerSetup&) { s.teamIndex = 10; }},
        {"a slot out of range", 7, 10, [](PlayerSetupSlot&, const PlayerSetup&) {}},
    };
    for (const Case& test : refused) {
        flow.sent.clear();
        // Index 10 would read past the table here, so that row borrows slot 1 as its content. Its
        // change does nothing, which leaves the index as the one reason to refuse.
        PlayerSetupSlot wanted = setup.slots[test.slot < 10 ? test.slot : 1];
        test.change(wanted, setup);
        EXPECT_FALSE(setup.HandleChangeSlotRequest(test.requester, test.slot, wanted)) << test.name;
        EXPECT_TRUE(flow.sent.empty()) << test.name;
    }
    // The host may turn a peer's slot over to the computer.
    PlayerSetupSlot kicked = setup.slots[1];
    // The host may change the status of a slot it does not hold, the very change that is refused
    // to the slot's own player above.
    kicked.status = AI;
    EXPECT_TRUE(setup.HandleChangeSlotRequest(kHostID, 1, kicked));
}

// ApplySlotChange works on the local table and, unlike the request handler, does not judge who
// asked. A colour that cannot be had is dropped while the rest of the change goes through; a value
// out of range refuses the whole change.
TEST(PlayerSetupTest, EveryPeerAppliesASlotChangeKeepingColoursUnique)
{
    RecordingSetupFlow flow;
    PlayerSetup setup = MakeSetup(6, {Human, Human, AI, Closed});
    PlayerSetupSlot change = setup.slots[1];
    change.teamIndex = 6;
    change.colorIndex = setup.slots[0].colorIndex; // a human's: not taken
    // Saved because the next two calls are judged against it: first the slot has to keep this
    // colour, then slot 2 has to receive it in the swap.
    const int32_t own = setup.slots[1].colorIndex;
    EXPECT_TRUE(setup.ApplySlotChange(1, change));
    EXPECT_EQ(setup.slots[1].teamIndex, 6);
    EXPECT_EQ(setup.slots[1].colorIndex, own);
    change.colorIndex = setup.slots[2].colorIndex;
    EXPECT_TRUE(setup.ApplySlotChange(1, change));
    EXPECT_EQ(setup.slots[2].colorIndex, own);
    EXPECT_TRUE(flow.sent.empty()); // a client tells the lobby nothing

    // One past the last colour, 9. Unlike a colour some human holds, this makes the call return
    // false.
    change.colorIndex = 10;
    EXPECT_FALSE(setup.ApplySlotChange(1, change));
    EXPECT_FALSE(setup.ApplySlotChange(10, setup.slots[1]));

    // In a single-player saved game the slot the player takes over leaves
    // every other one that is not closed to the computer.
    setup.type = 3;
    PlayerSetupSlot takeOver = setup.slots[2];
    takeOver.status = Human;
    EXPECT_TRUE(setup.ApplySlotChange(2, takeOver));
    EXPECT_EQ(setup.slots[0].status, AI);
    EXPECT_EQ(setup.slots[1].status, AI);
    EXPECT_EQ(setup.slots[2].status, Human);
    EXPECT_EQ(setup.slots[3].status, Closed);
    EXPECT_EQ(setup.slots[4].status, AI);
    // One human and eight computers, with slot 3 closed, make up the ten. Type 3 is not a
    // client's, so this time the lobby is told.
    EXPECT_EQ(flow.sent, (std::vector<std::string>{"lobby 10 1 8 0 0 speed 2"}));
}

// A slot is freed by the network id of the player who left. It goes back to its own default
// status, loses its readiness and takes the host's id, so a later message from the old id matches
// no slot.
TEST(PlayerSetupTest, ALeavingPeersSlotReopensWithItsDefaultStatus)
{
    RecordingSetupFlow flow;
    PlayerSetup setup = MakeSetup(9, {Human, Human});
    setup.slots[1].networkPlayerID = 7;
    setup.slots[1].isReadyToStart = true;
    // Differs from the Available of the reset, to show that the slot's own default is used.
    setup.slots[1].defaultAvailableStatus = AvailableForFriend;
    // An id that no slot carries gives -1, and neither a slot nor a lobby message goes out.
    EXPECT_EQ(setup.ReleaseLeavingPlayer(8), -1);
    EXPECT_TRUE(flow.sent.empty());
    EXPECT_EQ(setup.ReleaseLeavingPlayer(7), 1);
    EXPECT_EQ(setup.slots[1].networkPlayerID, kHostID);
    EXPECT_EQ(setup.slots[1].status, AvailableForFriend);
    EXPECT_FALSE(setup.slots[1].isReadyToStart);
    // The slot goes out first with status 1, AvailableForFriend, then the summary: one human,
    // eight open slots (2 to 9) and one for a friend.
    EXPECT_EQ(flow.sent, (std::vector<std::string>{"slot 1 1", "lobby 10 1 0 8 1 speed 2"}));
}

TEST(PlayerSetupTest, AHostStampTakesTheGameSettingsOnlyOnceTheyAreLoaded)
{
    ExeStats stats;
    stats.gameVersionString = u"v1";
    stats.meshCheckSum = 3;
    // Values other than 0 and false, so that a stamp that did read the settings can be told from
    // one that did not.
    TestKit::ScopedSetting frequency(kSettingAutoSaveTickFrequency, 600);
    TestKit::ScopedSetting migration(kSettingIsGameServerMigrationEnabled, true);
    const bool wasLoaded = GetSettings().loaded;
    // The flag is no setting, so no ScopedSetting guards it; the value saved above is written back
    // by hand once both stamps exist.
    GetSettings().loaded = false;
    const HostExeInfo early(stats, u"Save");
    // What the caller passes in, the stats and the file name, is copied whether or not the
    // settings are loaded.
    EXPECT_EQ(early.exeStats.meshCheckSum, 3);
    EXPECT_EQ(early.savedGameFileName, u"Save");
    EXPECT_EQ(early.autoSaveTickFrequency, 0);
    EXPECT_FALSE(early.isGameServerMigrationEnabled);
    GetSettings().loaded = true;
    const HostExeInfo late(stats, std::u16string(300, u'n'));
    GetSettings().loaded = wasLoaded;
    EXPECT_EQ(late.autoSaveTickFrequency, 600);
    EXPECT_TRUE(late.isGameServerMigrationEnabled);
    EXPECT_EQ(late.savedGameFileName.View().size(), 255u); // bounded by its field
}

// The seven game settings a client takes from its host, restored after.
struct HostSettingsKept {
    // Each entry sets a value only to have it restored when the struct goes out of scope. Six get
    // the value they already have and so stay as they are; the autosave period starts at 0.
    TestKit::ScopedSetting values[7] = {
        {kSettingCalculateCheckSumTickFrequency, GetSettings().GetInt(kSettingCalculateCheckSumTickFrequency)},
        {kSettingCalculateCheckSumDetail, GetSettings().GetInt(kSettingCalculateCheckSumDetail)},
        {kSettingSaveCheckSumSnapShotsInGameTickFrequency,
         GetSettings().GetInt(kSettingSaveCheckSumSnapShotsInGameTickFrequency)},
        {kSettingIsCheckSumLoggingOn, GetSettings().GetBool(kSettingIsCheckSumLoggingOn)},
        {kSettingIsAutoSaveOn, GetSettings().GetBool(kSettingIsAutoSaveOn)},
        {kSettingAutoSaveTickFrequency, 0},
        {kSettingIsGameServerMigrationEnabled, GetSettings().GetBool(kSettingIsGameServerMigrationEnabled)},
    };
};

TEST(PlayerSetupTest, AClientChecksItsHostWhenTheHostsSetupTypeArrives)
{
    HostSettingsKept kept;
    ReportCapture quiet; // the string table is not loaded
    // `host` alters the one thing in which the host differs from the client, and `sent` is the
    // client's whole reaction. An empty list means that the host was accepted.
    struct Case {
        const char* name;
        void (*host)(HostExeInfo&);
        std::vector<std::string> sent;
    };
    // "V1" against "v1" shows that the version is compared with regard to case. The saved-game
    // rows pass if the name is found among either kind of save, so "Auto", held only as an
    // autosave, is accepted.
    const Case cases[] = {
        {"compatible", [](HostExeInfo&) {}, {}},
        {"version", [](HostExeInfo& h) { h.exeStats.gameVersionString = u"V1"; },
         {"leave", "error IDS_NETWORKERROR_GAMEVERSIONDIFFERFROMHOST"}},
        {"program", [](HostExeInfo& h) { h.exeStats.exeCheckSum = 1; },
         {"leave", "error IDS_NETWORKERROR_EXEDIFFERFROMHOST"}},
        {"host without mod", [](HostExeInfo& h) { h.exeStats.modName = u""; },
         {"leave", "error IDS_NETWORKERROR_HOSTISNOTRUNNINGMOD"}},
        {"other mod", [](HostExeInfo& h) { h.exeStats.modName = u"Other"; },
         {"leave", "error IDS_NETWORKERROR_MODNAMEDIFFERSFROMHOST"}},
        {"mod checksum", [](HostExeInfo& h) { h.exeStats.modCheckSum = 1; },
         {"leave", "error IDS_NETWORKERROR_MODCHECKSUMDIFFERSFROMHOST"}},
        {"meshes", [](HostExeInfo& h) { h.exeStats.meshCheckSum = 1; },
         {"leave", "error IDS_NETWORKERROR_MESHESDIFFERFROMHOST"}},
        {"game info", [](HostExeInfo& h) { h.exeStats.gameInfoCheckSum = 1; },
         {"leave", "error IDS_NETWORKERROR_GAMEINFODIFFERFROMHOST"}},
        {"saved game held", [](HostExeInfo& h) { h.savedGameFileName = u"Held"; }, {}},
        {"autosave held", [](HostExeInfo& h) { h.savedGameFileName = u"Auto"; }, {}},
        {"saved game missing", [](HostExeInfo& h) { h.savedGameFileName = u"Gone"; },
         {"leave", "error IDS_NETWORKERROR_SAVEDGAMENOTFOUND"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RecordingSetupFlow flow;
        flow.local.gameVersionString = u"v1";
        flow.local.modName = u"Mod";
        flow.saves.insert(u"Held");
        flow.autosaves.insert(u"Auto");
        HostExeInfo host;
        // Starting from the client's own stats makes the two compatible, so each row's change is
        // the only possible cause of a refusal.
        host.exeStats = flow.local;
        test.host(host);
        host.autoSaveTickFrequency = 4321;
        // Needed in each round: an accepted host leaves 4321 behind, which would make the next
        // refusal look as if its settings had been taken.
        GetSettings().SetInt(kSettingAutoSaveTickFrequency, 0);
        PlayerSetup setup = MakeSetup(-1, {});
        setup.ApplyHostSetupType(11, host);
        // A host's type 11 becomes 12 here, its client counterpart. This happens for a refused
        // host too, as the check runs over the rows that leave as well.
        EXPECT_EQ(setup.type, 12);
        EXPECT_EQ(flow.sent, test.sent);
        // A host the client leaves hands it none of its settings.
        EXPECT_EQ(GetSettings().GetInt(kSettingAutoSaveTickFrequency), test.sent.empty() ? 4321 : 0);
    }
    // A client with no mod is told the host runs one; the same type again
    // changes nothing.
    RecordingSetupFlow flow;
    // The host names a mod and this flow's local stats name none. The difference would be refused,
    // so the silence at type 5 shows that a repeated type is not even checked.
    HostExeInfo host;
    host.exeStats.modName = u"Mod";
    PlayerSetup setup = MakeSetup(5, {});
    setup.ApplyHostSetupType(5, host);
    EXPECT_TRUE(flow.sent.empty());
    setup.ApplyHostSetupType(9, host);
    EXPECT_EQ(setup.type, 10);
    EXPECT_EQ(flow.sent, (std::vector<std::string>{"leave", "error IDS_NETWORKERROR_HOSTISRUNNINGMOD"}));
}

// The values a host sends are brought into their settings' ranges: a
// period is off (0) or one the game can bear (a snapshot at most every 100
// ticks, an autosave at most every 30 seconds and at least once in the
// ticks an int counts), and a checksum detail the game does not have acts,
// as on the host, as the random stream alone (1).
TEST(PlayerSetupTest, AClientTakesTheHostsSettingsWithinTheirRanges)
{
    HostSettingsKept kept;
    struct Case {
        const char* name;
        int32_t checkSumFrequency, detail, snapshotFrequency, autoSaveFrequency;
        int32_t expectedCheckSum, expectedDetail, expectedSnapshot, expectedAutoSave;
    };
    // Below the range, a period of 1 is raised to its least, 100 or 30, while a negative one turns
    // it off. The largest autosave period, 21474836, is the last whole number whose hundredfold,
    // 2147483600, still fits a 32-bit int. Details -1 and 7 both become 1.
    const Case cases[] = {
        {"in range", 50, 3, 500, 900, 50, 3, 500, 900},
        {"each at its least", 1, 0, 100, 30, 1, 0, 100, 30},
        {"turned off", 0, 0, 0, 0, 0, 0, 0, 0},
        {"below", -5, -1, 1, 1, 0, 1, 100, 30},
        {"negative periods are off", -5, 2, -100, -900, 0, 2, 0, 0},
        {"above", 2000000000, 7, 2000000000, 2000000000, 2000000000, 1, 2000000000, 21474836},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RecordingSetupFlow flow;
        HostExeInfo host;
        // Same stats as the client, so the host is accepted and its settings are taken at all.
        host.exeStats = flow.local;
        host.calculateCheckSumTickFrequency = test.checkSumFrequency;
        host.calculateCheckSumDetail = test.detail;
        host.saveCheckSumSnapShotsInGameTickFrequency = test.snapshotFrequency;
        host.autoSaveTickFrequency = test.autoSaveFrequency;
        PlayerSetup setup = MakeSetup(-1, {});
        setup.ApplyHostSetupType(11, host);
        // A refused host would leave the old settings in place, and the comparisons below would
        // then say nothing about the ranges.
        ASSERT_TRUE(flow.sent.empty());
        const Settings& settings = GetSettings();
        EXPECT_EQ(settings.GetInt(kSettingCalculateCheckSumTickFrequency), test.expectedCheckSum);
        EXPECT_EQ(settings.GetInt(kSettingCalculateCheckSumDetail), test.expectedDetail);
        EXPECT_EQ(settings.GetInt(kSettingSaveCheckSumSnapShotsInGameTickFrequency), test.expectedSnapshot);
        EXPECT_EQ(settings.GetInt(kSettingAutoSaveTickFrequency), test.expectedAutoSave);
    }
}

// A host the client refuses hands it nothing: a snapshot every tick, say,
// stays the host's own.
TEST(PlayerSetupTest, ARefusedHostSetsNoneOfTheClientsSettings)
{
    HostSettingsKept kept;
    ReportCapture quiet; // the string table is not loaded
    // Both start at the opposite of what the host sends, so that a value taken over by mistake
    // would show.
    GetSettings().SetInt(kSettingSaveCheckSumSnapShotsInGameTickFrequency, 0);
    GetSettings().SetBool(kSettingIsCheckSumLoggingOn, false);
    RecordingSetupFlow flow;
    HostExeInfo host;
    host.exeStats = flow.local;
    // Derived from the client's own checksum, so the two differ whatever that value is.
    host.exeStats.exeCheckSum = flow.local.exeCheckSum + 1;
    host.saveCheckSumSnapShotsInGameTickFrequency = 1;
    host.isCheckSumLoggingOn = true;
    PlayerSetup setup = MakeSetup(-1, {});
    setup.ApplyHostSetupType(11, host);
    EXPECT_EQ(flow.sent, (std::vector<std::string>{"leave", "error IDS_NETWORKERROR_EXEDIFFERFROMHOST"}));
    EXPECT_EQ(GetSettings().GetInt(kSettingSaveCheckSumSnapShotsInGameTickFrequency), 0);
    EXPECT_FALSE(GetSettings().GetBool(kSettingIsCheckSumLoggingOn));
}

// Three ways to start alone, differing in where the player sits and who fills the rest: the
// tutorial has fixed looks and one computer, a new game closes what the scenario does not need,
// and the randomizer fills the other nine slots with computers.
TEST(PlayerSetupTest, TheSingleFlowsSeatTheLocalPlayerAndGiveTheRestToTheComputer)
{
    RecordingSetupFlow flow;
    flow.connected = false;
    GetCore().PresentationRandom().Seed(3);
    // One player on team 0 and two on team 1, so that three slots open and team 1 has the most of
    // them.
    const std::vector<int32_t> teams = {0, 1, 1};
    PlayerSetupScenario scenario;
    scenario.playerTeamIndices = teams;

    PlayerSetup tutorial;
    tutorial.InitTutorial(u"Me", scenario);
    EXPECT_EQ(tutorial.type, 0);
    EXPECT_EQ(tutorial.slots[0].status, Human);
    EXPECT_EQ(tutorial.slots[0].name, u"Me");
    EXPECT_EQ(tutorial.slots[0].themeIndex, 1);
    EXPECT_EQ(tutorial.slots[0].colorIndex, 0);
    EXPECT_EQ(tutorial.slots[0].actualRace.View(), u"PlayerTech");
    EXPECT_FALSE(tutorial.slots[0].isRaceRandom);
    EXPECT_EQ(tutorial.slots[1].status, AI);
    // Unlike the two flows below, the tutorial adds a single computer and leaves the following
    // slot open.
    EXPECT_EQ(tutorial.slots[2].status, Available);
    EXPECT_EQ(tutorial.FindLocalPlayerSlotIndex(), 0);

    PlayerSetup single;
    // The last three arguments are theme 4, picture 5 and colour 6. The scenario is applied before
    // the player is seated, or there would be no fullest team to choose.
    single.InitSinglePlayerNewGame(scenario, u"Me", 4, 5, 6);
    EXPECT_EQ(single.type, 1);
    // Team 1 has the most open slots: the player takes its first.
    EXPECT_EQ(single.slots[1].status, Human);
    EXPECT_EQ(single.slots[1].colorIndex, 6);
    EXPECT_EQ(single.slots[1].themeIndex, 4);
    EXPECT_EQ(single.slots[0].status, AI);
    EXPECT_EQ(single.slots[2].status, AI);
    // The scenario has three players, so slot 3 is past its count and is closed rather than given
    // to the computer.
    EXPECT_EQ(single.slots[3].status, Closed);

    PlayerSetup randomizer;
    randomizer.InitRandomizerGame(u"Me", 4, 5, 6);
    EXPECT_EQ(randomizer.type, 2);
    EXPECT_EQ(randomizer.slots[0].status, Human);
    for (int32_t k = 1; k < PlayerSetup::kSlotCount; ++k)
        EXPECT_EQ(randomizer.slots[k].status, AI);
}

// Both ways of reopening work from the stored setup without trusting its values: damaged fields
// are brought back into range. They differ in who gets the human slots: alone it is the player of
// the given name, hosted they reopen for peers.
TEST(PlayerSetupTest, SavedSetupsReopenWithTheirPlayersChecked)
{
    RecordingSetupFlow flow;
    PlayerSetup saved = MakeSetup(7, {Human, Human, AI, Closed});
    saved.slots[0].name = u"Ann";
    saved.slots[1].name = u"Bob";
    saved.slots[1].isReadyToStart = true;
    saved.slots[2].colorIndex = 40; // damaged
    saved.slots[2].teamIndex = -7;
    // A number that is no known status. The slot is expected to come back closed and not to be
    // openable.
    saved.slots[4].status = static_cast<PlayerSlotStatus>(9);

    PlayerSetup single;
    single.InitSinglePlayerSavedGame(saved, u"Bob");
    EXPECT_EQ(single.type, 3);
    // Ann's slot goes to the computer because Bob was recognised by name and only one human can
    // play here.
    EXPECT_EQ(single.slots[0].status, AI);
    EXPECT_EQ(single.slots[1].status, Human);
    EXPECT_FALSE(single.slots[3].canBeAvailable);
    EXPECT_EQ(single.slots[4].status, Closed);
    EXPECT_FALSE(single.slots[4].canBeAvailable);
    EXPECT_TRUE(single.slots[2].IsWithinRanges());
    // With a name that matches no slot there is nothing to choose by, so the stored human slots
    // stay human.
    PlayerSetup stranger;
    stranger.InitSinglePlayerSavedGame(saved, u"Cy");
    EXPECT_EQ(stranger.slots[0].status, Human);
    EXPECT_EQ(stranger.slots[1].status, Human);

    // Changed so that the id found in the slots can come only from this machine now, not from what
    // was stored.
    flow.localID = 55;
    PlayerSetup hosted;
    hosted.InitHostedSavedGame(saved, 11, AvailableForFriend);
    EXPECT_EQ(hosted.type, 11);
    for (const PlayerSetupSlot& slot : hosted.slots) {
        EXPECT_EQ(slot.networkPlayerID, 55u);
        EXPECT_FALSE(slot.isReadyToStart);
        EXPECT_TRUE(slot.IsWithinRanges());
    }
    // Humans of the stored game turn into open slots with the status passed in, waiting for their
    // players to join. The computer's slot stays as it was.
    EXPECT_EQ(hosted.slots[0].status, AvailableForFriend);
    EXPECT_EQ(hosted.slots[1].status, AvailableForFriend);
    EXPECT_EQ(hosted.slots[2].status, AI);
}

// Writes a real setup, edits its text to claim and hold twelve slots, and reads it back: ten slots
// must be filled, the excess reported and nothing overwritten.
TEST(PlayerSetupTest, AStoredSlotCountAboveTenFillsTenSlots)
{
    TestKit::ScratchFolder folder;
    PlayerSetup setup = MakeSetup(5, {Human});
    setup.slots[0].name = u"Ann";
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("setup"), setup, {}, u"playerSetup"));
    std::string text = TestKit::ReadFileBytes(folder.File("setup"));
    const size_t count = text.find("slotCount 10");
    // The offsets below make sense only if this text was found; ASSERT ends the test here instead
    // of cutting at a bad position.
    ASSERT_NE(count, std::string::npos);
    const size_t first = text.find("\tslot\r\n", count);
    const size_t second = text.find("\tslot\r\n", first + 1);
    // One whole slot block, from its own heading up to the next one. Being slot 0, it carries the
    // name "Ann" and slot 0's colour.
    const std::string slot = text.substr(first, second - first);
    // Old and new text are both 12 characters long, so nothing behind them moves.
    text.replace(count, 12, "slotCount 12");
    const size_t gameType = text.find("\tgameType");
    // Placed right before the field that follows the slots, so the two copies become blocks eleven
    // and twelve and the claimed count is true.
    text.insert(gameType, slot + slot);
    TestKit::WriteFileBytes(folder.File("setup"), text);

    PlayerSetup read;
    ReportCapture capture;
    const TestKit::ReadOutcome outcome = TestKit::ReadArchiveFile(folder.WideFile("setup"), read, false,
                                                                  u"playerSetup");
    EXPECT_TRUE(outcome.found);
    EXPECT_TRUE(capture.Contains("exceeds the maximum allowed. 12 requested but only 10 allowed")) << capture.Text();
    EXPECT_EQ(read.type, 5);
    EXPECT_EQ(read.gameType, -1);
    EXPECT_EQ(read.slots[0].name, u"Ann");
    // Slot 9 has a colour of its own, different from slot 0's, so a copy written over it would be
    // noticed here.
    EXPECT_EQ(read.slots[9].colorIndex, setup.slots[9].colorIndex);
}

// The computer's looks avoid what other occupied slots show, modulo the
// size of the race's group.
TEST(PlayerSetupTest, ARandomThemeAvoidsThoseOtherOccupiedSlotsShow)
{
    TestKit::ScopedDataRoot root;
    // One cell layout with four items, reused for each of the four texture kinds, since only the
    // theme count matters to this test.
    const std::string layout = "\ttextureName \"Cells\"\r\n\tstartTopLeft [ 0 , 0 ]\r\n\twidth 1\r\n\theight 1\r\n"
                               "\trowItemCount 4\r\n\thorizontalStride 1\r\n\tverticalStride 1\r\n";
    std::string group = "themeCount 4\r\n";
    for (const char* type : {"Icon", "IconOverlay", "Picture", "PlanetIcon"})
        group += std::string(type) + "\r\n" + layout;
    // The files must be in place before Load is called, and the scenario must exist before
    // MakeSetup, whose reset then finds loaded races to assign.
    root.AddFile("playerThemes.manifest", TestKit::TextArchiveBytes("fileCount 1\r\nfileName \"SurveyorThemes.x\"\r\n"));
    root.AddFile("Window/SurveyorThemes.x", TestKit::TextArchiveBytes(group));
    ReportCapture quiet; // no theme definition file
    GetPlayerThemesDef().Load();
    TestKit::GalaxyScenario world;

    PlayerSetup setup = MakeSetup(1, {AI, AI, AI, AI, Closed, Closed, Closed, Closed, Closed, Closed});
    // With races loaded, a reset slot plays a random one of the playable
    // races, starting from the first.
    EXPECT_TRUE(setup.slots[0].isRaceRandom);
    EXPECT_EQ(setup.slots[0].raceIfNotRandom.View(), u"PlayerSurveyor");
    EXPECT_EQ(setup.slots[0].actualRace.View(), u"PlayerSurveyor");
    // Themes are told apart within one race's group, so the slots are put on the same race, not a
    // random one.
    for (PlayerSetupSlot& slot : setup.slots)
        slot.SetRace(EntityDefName(u"PlayerSurveyor"), false);
    setup.slots[1].themeIndex = 0;
    setup.slots[2].themeIndex = 5;
    setup.slots[3].themeIndex = 2;
    setup.slots[4].themeIndex = 3; // closed: not counted
    // Only 3 is left (5 mod 4 takes 1); a fallback draw comes first.
    EXPECT_EQ(setup.PickUnusedThemeIndex(0), 3);
    // Now 0, 1, 2 and 3 are taken and the group of four has nothing left, so the fallback is what
    // comes back.
    setup.slots[4].status = AI;
    GetCore().PresentationRandom().Seed(21);
    // A twin of the stream just seeded. It predicts the fallback, a number from 0 to 100, which
    // matches only if that is the first draw the setup makes.
    RandomStream expected(21);
    EXPECT_EQ(setup.PickUnusedThemeIndex(0), expected.RandomIndex(101));
    // Pictures: the race's picture group is not loaded, so any of 0 to 100.
    const int32_t picture = setup.PickUnusedPictureIndex(0);
    EXPECT_TRUE(picture >= 0 && picture <= 100) << picture;
    // The definitions are shared with other tests, which expect none to be loaded; the scoped data
    // root does not cover them.
    GetPlayerThemesDef().Unload();
}

} // namespace
} // namespace Tarv
