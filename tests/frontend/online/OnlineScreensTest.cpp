// The online path clicked through on two machines in one process, each
// with its own screens on the one main window (the one a test clicks is
// in the tree, the other waits outside it), against the test lobby
// service: log in, chat in the lobby, host a custom game, join it through
// the join tab and its password dialog, meet in the game lobby and start
// the game, which runs as a game set up through the commands alone does.
#include "files/Settings.h"
#include "foundation/text/Utf.h"
#include "frontend/online/OnlineFrontEnd.h"
#include "frontend/online/QORGameLobbyScreen.h"
#include "frontend/online/QORLobbyScreen.h"
#include "frontend/online/QORLoginScreen.h"
#include "frontend/online/QORTestGameHostingStatusWindow.h"
#include "frontend/setup/PlayerSetupContentWindow.h"
#include "frontend/setup/PlayerSetupWindow.h"
#include "game/core/Game.h"
#include "net/chat/ChatParser.h"
#include "net/lobby/LobbyWire.h"
#include "net/setup/GameSetupSession.h"
#include "support/NetTesting.h"
#include "support/ScopedEnvironment.h"
#include "support/SavedFileTesting.h"
#include "support/ScopedSetting.h"
#include "support/SetupSessionPeers.h"
#include "support/LockstepPeers.h"
#include "support/WindowTesting.h"
#include "ui/InterfaceColors.h"
#include "ui/MainWindow.h"
#include "ui/controls/MessageWindow.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::LinesWith;
using TestKit::SetupSessionPeers;

constexpr int32_t kOnlineTicks = 300;
constexpr std::string_view kDataFolder = "frontend/online";
constexpr std::string_view kSetupDataFolder = "frontend/setup";

// Points on the fixtures' 800 x 600 screens (tests/data/frontend/online):
// tab pages start at (120, 40); tab i's button spans (10, 40 + 30i) to
// (110, 70 + 30i).
constexpr Point kAccountEntry{300, 65};
constexpr Point kPasswordEntry{300, 105};
constexpr Point kLoginButton{190, 145};
constexpr Point kUsePlayerButton{190, 315};
constexpr Point kChatEntry{250, 295};
constexpr Point kChangeChannelButton{190, 370};
// The change-channel dialog's box is centred on the lobby screen: it
// starts at (250, 200).
constexpr Point kChannelEntry{400, 275};
constexpr Point kChannelAccept{470, 375};
constexpr Point kHostNameEntry{300, 65};
constexpr Point kHostPasswordEntry{300, 105};
constexpr Point kHostButton{190, 145};
constexpr Point kFirstGameRow{200, 95};
constexpr Point kJoinButton{190, 355};
// The password dialog's 300 x 200 box is centred on the join page
// ((120, 40) to (490, 390)), so it starts at (155, 115).
constexpr Point kDialogPasswordEntry{300, 190};
constexpr Point kDialogAccept{375, 290};
constexpr Point kFriendsOnlyButton{320, 145};
constexpr Point kHostOnRelayCheckBox{200, 58};
constexpr Point kTestHostButton{190, 95};
constexpr Point kStartButton{720, 555};
// The login page's account buttons, and its player list's second row.
constexpr Point kManageAccountButton{410, 205};
constexpr Point kAddPlayerButton{410, 245};
constexpr Point kRemovePlayerButton{410, 285};
constexpr Point kSecondPlayerRow{200, 217};
// The 300 x 200 player name dialogs are centred on the screen, as the
// change-channel dialog: their entry and accept button lie where its do.
constexpr Point kNameDialogEntry = kChannelEntry;
constexpr Point kNameDialogAccept = kChannelAccept;
// The 300 x 260 account dialog starts at (250, 170).
constexpr Point kNewPasswordEntry{420, 235};
constexpr Point kConfirmPasswordEntry{420, 270};
constexpr Point kEmailEntry{420, 305};
constexpr Point kChangePasswordButton{330, 345};
constexpr Point kChangeEmailButton{470, 345};
// The friends tab, and the chat tab's player info button and first
// channel player (the service lists the others).
constexpr Point kFirstFriendRow{200, 79};
constexpr Point kAddFriendButton{190, 295};
constexpr Point kRemoveFriendButton{320, 295};
constexpr Point kJoinFriendChannelButton{190, 335};
constexpr Point kJoinFriendGameButton{320, 335};
constexpr Point kShowPlayerInfoButton{320, 370};
constexpr Point kFirstChannelPlayerRow{430, 79};
// The 300 x 300 player info dialog starts at (250, 150).
constexpr Point kInfoJoinChannelButton{470, 335};
constexpr Point kInfoWhisperButton{470, 375};
constexpr Point kInfoCancelButton{400, 420};
// The join tab's player-count entries and refresh button.
constexpr Point kMinPlayersEntry{407, 355};
constexpr Point kMaxPlayersEntry{457, 355};
constexpr Point kRefreshButton{320, 355};
// The join tab's friends-only button: (315, 250) on the page, 50 x 30.
constexpr Point kJoinFriendsOnlyButton{460, 305};
constexpr Point kGameLobbyChatEntry{270, 520};
// The host tab's galaxy setup window starts at (120, 195): its scenario
// rows, 16 high, from (130, 215); its location and options buttons.
constexpr Point kFirstScenarioRow{200, 223};
constexpr Point kSecondScenarioRow{200, 237};
constexpr Point kLocationButton{205, 350};
constexpr Point kScenarioOptionsButton{205, 374};
// The host-saved tab's save rows, from (130, 215), and its kind button.
constexpr Point kFirstSaveRow{200, 223};
constexpr Point kSaveKindButton{205, 372};
constexpr Point kHostSavedButton{190, 145};
// The game lobby's options button; its 300 x 300 options dialog starts at
// (250, 150), its options 22 apart from (270, 200), its accept button at
// (410, 410).
constexpr Point kGameLobbyOptionsButton{220, 555};
constexpr Point kPiratesOption{400, 232};
constexpr Point kOptionsAccept{470, 425};

// The game lobby's player grid starts at (20, 20): rows of 18 pixels, in
// each the theme button from x 120, the status button from 222, the ready
// button from 242, the team button from 262, the computer difficulty from
// 334.
Point SlotControl(int32_t slot, int32_t left)
{
    return {20 + left + 9, 20 + 18 * slot + 9};
}
constexpr int32_t kThemeLeft = 120;
constexpr int32_t kStatusLeft = 222;
constexpr int32_t kReadyLeft = 242;
constexpr int32_t kTeamLeft = 262;
constexpr int32_t kDifficultyLeft = 334;
constexpr int32_t kPlayerInfoLeft = 374;
// The 300 x 200 theme picker is centred on the screen: its content area
// starts at (270, 250), its colour buttons 130 to the right, 24 apart,
// five to a row.
Point ColorButton(int32_t colour)
{
    return {410 + 24 * (colour % 5), 260 + 24 * (colour / 5)};
}
constexpr Point kPickerAccept = kChannelAccept;
constexpr Point kPickerCancel{310, 375};
// The player setup tab's buttons, from the page's corner (120, 40).
constexpr Point kChangeThemeButton{290, 175};
constexpr Point kChangePictureButton{400, 175};
constexpr Point kChangeNameButton{180, 175};

constexpr int32_t kFriendsTab = 1;
constexpr int32_t kHostTab = 2;
constexpr int32_t kHostSavedTab = 3;
constexpr int32_t kJoinTab = 4;
constexpr int32_t kHostSetupTab = 5;
constexpr int32_t kPlayerSetupTab = 6;
constexpr int32_t kRandomizerTab = 7;

Point TabButton(int32_t index)
{
    return {60, 55 + 30 * index};
}

// The lines drawn inside the rectangle (left, top, right, bottom): those
// whose last rectangle lies in it whole.
std::vector<std::string> LinesInside(const std::vector<std::string>& lines, const IntRect& rect)
{
    std::vector<std::string> inside;
    for (const std::string& line : lines) {
        const size_t at = line.find_last_of(' ');
        IntRect drawn;
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at + 1, "%d,%d,%d,%d", &drawn.left, &drawn.top, &drawn.right, &drawn.bottom) != 4)
            continue;
        if (drawn.left >= rect.left && drawn.top >= rect.top && drawn.right <= rect.right && drawn.bottom <= rect.bottom)
            inside.push_back(line);
    }
    return inside;
}

// Distinct HUD colours, so the tests can tell which one a row or label took.
class HudColours final : public InterfaceColorSource {
public:
    HudColours() : previous_(SetInterfaceColorSource(this)) {}
    ~HudColours() { SetInterfaceColorSource(previous_); }
    HudColours(const HudColours&) = delete;
    HudColours& operator=(const HudColours&) = delete;

    bool FindColor(std::u16string_view name, Color& colour) override
    {
        static constexpr std::pair<std::u16string_view, uint32_t> kTable[] = {
            {u"normal", 0xFFC0C0C0u},   {u"highlight", 0xFFFFFF00u}, {u"positive", 0xFF00FF00u},
            {u"negative", 0xFFFF0000u}, {u"warning", 0xFFFF8000u},   {u"subValue", 0xFF808080u}};
        for (const auto& [known, argb] : kTable) {
            if (known == name) {
                colour = Color::FromARGB(argb);
                return true;
            }
        }
        return false;
    }

private:
    InterfaceColorSource* previous_;
};

class OnlineScreens : public testing::Test {
protected:
    OnlineScreens()
    {
        for (const char* file : {"Window/QORLoginScreen.window", "Window/QORLobbyScreen.window",
                                 "Window/QORGameLobbyScreen.window", "Window/EnterPasswordDialog.window",
                                 "Window/QORChangeChannelDialog.window", "Window/QORManageAccountDialog.window",
                                 "Window/QORAddPlayerDialog.window", "Window/QORRemovePlayerDialog.window",
                                 "Window/QORAddFriendDialog.window", "Window/QORPlayerInfoDialog.window"})
            bench.AddFixtureFrom(kDataFolder, file);
        for (const char* file : {"Window/GalaxyRandomizer.window", "Window/GalaxyRandomizerRenameFileDialog.window",
                                 "Window/GalaxyRandomizerEntityTypeDialog.window"})
            bench.AddFixtureFrom("frontend/setup", file);
        for (const char* file : {"Window/GameNameAndPasswordEntry.window", "Window/GalaxySetup.window",
                                 "Window/GalaxyInfo.window", "Window/GameOptionsDialog.window",
                                 "Window/SelectGameSaveType.window"})
            bench.AddFixtureFrom(kSetupDataFolder, file);
        for (const char* file : {"Window/PlayerSetup.window", "Window/PlayerThemePickerDialog.window",
                                 "Window/PlayerThemeButton.window", "Window/ChangePlayerNameDialog.window"})
            bench.AddFixtureFrom(kSetupDataFolder, file);
        bench.AddFixture("Window/MessageDialog.window");
        bench.LoadStringsFrom(kDataFolder);
        bench.SetScreen(800, 600);
        savedAddress_ = GetSettings().GetString(kSettingQorServerAddress);
        savedPort_ = GetSettings().GetInt(kSettingQorServerPort);
        savedAccount_ = GetSettings().GetString(kSettingQorAccountName);
        savedIsAccountSaved_ = GetSettings().GetBool(kSettingQorIsAccountNameSaved);
        GetSettings().SetString(kSettingQorServerAddress, u"127.0.0.1");
        GetSettings().SetInt(kSettingQorServerPort, peers.server.Port());
        for (int32_t peer = 0; peer < 2; ++peer) {
            roots[peer] = std::make_unique<Window>(u"FrontEndRoot");
            roots[peer]->SetArea(IntRect{0, 0, 800, 600});
            frontEnds[peer] = std::make_unique<OnlineFrontEnd>(*roots[peer], bench.defs, peers.Session(peer),
                                                               peers.Net(peer), peers.Lobby(peer));
            frontEnds[peer]->nextSeed = SetupSessionPeers::kSeed;
            frontEnds[peer]->OpenScreen(FrontEndScreenId::OnlineLogin);
        }
        MessageWindow& message = GetMessageWindow();
        bench.defs.Register(message, &message, MessageWindow::kDefName);
        GetMainWindow().Proxy().AddChild(message);
        Use(0);
    }
    ~OnlineScreens() override
    {
        MessageWindow& message = GetMessageWindow();
        message.Close();
        GetMainWindow().Proxy().RemoveChild(message);
        bench.defs.Unregister(message);
        GetMainWindow().Proxy().RemoveChild(*roots[using_]);
        for (int32_t peer = 0; peer < 2; ++peer)
            frontEnds[peer].reset();
        GetSettings().SetString(kSettingQorServerAddress, savedAddress_);
        GetSettings().SetInt(kSettingQorServerPort, savedPort_);
        GetSettings().SetString(kSettingQorAccountName, savedAccount_);
        GetSettings().SetBool(kSettingQorIsAccountNameSaved, savedIsAccountSaved_);
    }

    // The machine whose screens take the clicks (below the message box).
    void Use(int32_t peer)
    {
        if (using_ >= 0)
            GetMainWindow().Proxy().RemoveChild(*roots[using_]);
        using_ = peer;
        Window& proxy = GetMainWindow().Proxy();
        proxy.AddChild(*roots[peer]);
        proxy.RemoveChild(GetMessageWindow());
        proxy.AddChild(GetMessageWindow());
    }
    OnlineFrontEnd& FrontEnd(int32_t peer) { return *frontEnds[peer]; }

    // The screens' frame (input and drawing), then the machines'.
    std::vector<std::string> Step()
    {
        std::vector<std::string> frame = bench.CheckedFrame();
        peers.Frame();
        return frame;
    }
    bool Until(const std::function<bool()>& done)
    {
        for (int32_t frame = 0; frame < 4000; ++frame) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    void Click(const Point& point)
    {
        bench.input.Click(point.x, point.y);
        Step();
    }
    void RightClick(const Point& point)
    {
        bench.input.Click(point.x, point.y, 1);
        Step();
    }
    void TypeInto(const Point& point, std::u16string_view text)
    {
        Click(point);
        bench.input.Type(text);
        Step();
    }
    // Ann hosts a game of the scenario without a password and Bob joins
    // it: both in the game lobby, Bob seated in slot 1. The scenario is
    // found by stepping the host tab's locations (there are fewer than ten).
    void HostAndJoin(const char16_t* scenario = u"Duel")
    {
        const TestKit::ScopedSetting chosen{kSettingLastSelectedScenarioName, scenario};
        LogIn(0, u"ann", u"a-pass");
        LogIn(1, u"bob", u"b-pass");
        Use(0);
        Click(TabButton(kHostTab));
        const GalaxySetupWindow& galaxy = FrontEnd(0).LobbyScreen().hostNewGameContentWindow.galaxySetupWindow;
        const std::u16string_view wanted = scenario;
        for (int32_t step = 0; step < 10 && galaxy.SelectedFileName() != wanted; ++step)
            Click(kLocationButton);
        ASSERT_EQ(galaxy.SelectedFileName(), wanted);
        TypeInto(kHostNameEntry, u"Grid Duel");
        Click(kHostButton);
        ASSERT_TRUE(Until([&] { return FrontEnd(0).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
        Use(1);
        Click(TabButton(kJoinTab));
        ASSERT_TRUE(
            Until([&] { return FrontEnd(1).LobbyScreen().joinGameContentWindow.gameNameTextList.items.Count() == 1; }));
        Click(kFirstGameRow);
        ASSERT_TRUE(Until([&] { return FrontEnd(1).LobbyScreen().joinGameContentWindow.SelectedGame() != nullptr; }));
        Click(kJoinButton);
        ASSERT_TRUE(Until([&] { return FrontEnd(1).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
        ASSERT_TRUE(Until([&] {
            return peers.Net(0).Lobby().slots[1].networkPlayerID == 2u &&
                   peers.Net(1).Lobby().slots[1].status == PlayerSlotStatus::Human;
        }));
    }
    // The machine's player clicks the ready button in its own row of the
    // game lobby's grid; the host's setup takes it.
    void ReadyUp(int32_t peer)
    {
        Use(peer);
        Step();
        const PlayerSetupWindow& grid = FrontEnd(peer).GameLobby().playerSetupWindow;
        int32_t own = -1;
        for (int32_t slot = 0; slot < PlayerSetup::kSlotCount && own < 0; ++slot) {
            if (grid.setup.slots[slot].status == PlayerSlotStatus::Human && grid.IsLocalSlot(slot))
                own = slot;
        }
        ASSERT_GE(own, 0);
        Click(SlotControl(own, kReadyLeft));
        ASSERT_TRUE(Until([&] { return peers.Net(0).Lobby().slots[own].isReadyToStart; }));
    }
    void PressEnter()
    {
        bench.input.TapKey(Platform::InputKey::Enter);
        Step();
    }
    // Logs the machine's player in through the login screen and uses it.
    void LogIn(int32_t peer, std::u16string_view account, std::u16string_view password)
    {
        Use(peer);
        TypeInto(kAccountEntry, account);
        TypeInto(kPasswordEntry, password);
        Click(kLoginButton);
        ASSERT_TRUE(Until([&] { return FrontEnd(peer).Login().loginContentWindow.playerList.HasSelection(); }));
        Click(kUsePlayerButton);
        ASSERT_EQ(FrontEnd(peer).ShownScreen(), FrontEndScreenId::OnlineLobby);
        ASSERT_TRUE(Until([&] { return peers.Lobby(peer).IsReadyForLobby(); }));
    }
    // Hosts a new game without a password through the host tab and waits
    // for the game lobby screen.
    void HostGame(int32_t peer, std::u16string_view name)
    {
        Use(peer);
        Click(TabButton(kHostTab));
        TypeInto(kHostNameEntry, name);
        Click(kHostButton);
        ASSERT_TRUE(Until([&] { return FrontEnd(peer).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
    }
    // Joins the one game the join tab lists, which has no password, and
    // waits for the game lobby.
    void JoinTheOneGame(int32_t peer)
    {
        Use(peer);
        QORJoinGameContentWindow& join = FrontEnd(peer).LobbyScreen().joinGameContentWindow;
        Click(TabButton(kJoinTab));
        ASSERT_TRUE(Until([&] { return join.gameNameTextList.items.Count() == 1; }));
        Click(kFirstGameRow);
        ASSERT_TRUE(Until([&] { return join.SelectedGame() != nullptr; }));
        Click(kJoinButton);
        ASSERT_TRUE(Until([&] { return FrontEnd(peer).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
    }
    // Joins the channel through the chat tab's change-channel dialog.
    void ChangeChannel(int32_t peer, std::u16string_view channel)
    {
        Use(peer);
        Click(kChangeChannelButton);
        ASSERT_TRUE(FrontEnd(peer).LobbyScreen().chatContentWindow.changeChannelDialog.IsOpen());
        TypeInto(kChannelEntry, channel);
        Click(kChannelAccept);
        ASSERT_TRUE(Until([&] { return peers.Lobby(peer).Channel() == channel; }));
    }
    std::vector<std::string> ChatLines(const TextList& list) const
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < list.items.Count(); ++i)
            lines.push_back(ToUtf8(list.items[i].text.View()));
        return lines;
    }

    // The saves and the player's own scenarios, and the scenario the host
    // tab selects first.
    TestKit::SavedFileFolders userFolders;
    TestKit::ScopedSetting lastScenario{kSettingLastSelectedScenarioName, u"Duel"};
    // Before the bench: its data root is added to the scenario's.
    SetupSessionPeers peers;
    TestKit::WindowBench bench;
    std::unique_ptr<Window> roots[2];
    std::unique_ptr<OnlineFrontEnd> frontEnds[2];
    int32_t using_ = -1;
    std::u16string savedAddress_;
    int32_t savedPort_ = 0;
    std::u16string savedAccount_;
    bool savedIsAccountSaved_ = false;
};

TEST_F(OnlineScreens, LoginLobbyChatHostJoinThroughThePasswordDialogAndStart)
{
    // The login screen: the password is drawn masked, the player controls
    // hidden until the login.
    Use(0);
    GetSettings().SetBool(kSettingQorIsAccountNameSaved, true);
    TypeInto(kAccountEntry, u"ann");
    TypeInto(kPasswordEntry, u"a-pass");
    const std::vector<std::string> login = Step();
    EXPECT_TRUE(LinesWith(login, "a-pass").empty());
    EXPECT_EQ(LinesWith(login, "\"ann\"").size(), 1u);
    EXPECT_TRUE(LinesWith(login, "\"Use player\"").empty());
    Click(kLoginButton);
    ASSERT_TRUE(Until([&] { return FrontEnd(0).Login().loginContentWindow.playerList.HasSelection(); }));
    // The password went in the login request and is gone from its entry.
    EXPECT_TRUE(FrontEnd(0).Login().loginContentWindow.accountPasswordTextEntry.textEntry.Text().empty());
    // The account name is kept, as asked; the password nowhere.
    EXPECT_EQ(std::u16string_view(GetSettings().GetString(kSettingQorAccountName)), u"ann");
    const std::string settingsFile = TestKit::ReadFileBytes(TestKit::Narrow(Settings::DefaultFilePath().View()));
    EXPECT_NE(settingsFile.find("ann"), std::string::npos);
    EXPECT_EQ(settingsFile.find("a-pass"), std::string::npos);
    EXPECT_EQ(bench.reports.Text().find("a-pass"), std::string::npos);
    const std::vector<std::string> players = Step();
    EXPECT_EQ(LinesWith(players, "\"Ann\"").size(), 1u);
    EXPECT_EQ(LinesWith(players, "\"Use player\"").size(), 1u);
    Click(kUsePlayerButton);
    // The lobby opens at once, before the service answers.
    EXPECT_EQ(FrontEnd(0).ShownScreen(), FrontEndScreenId::OnlineLobby);
    ASSERT_TRUE(Until([&] { return peers.Lobby(0).IsReadyForLobby(); }));

    LogIn(1, u"bob", u"b-pass");
    ChangeChannel(0, u"Lobby");
    ChangeChannel(1, u"Lobby");
    // The default channels are listed from the first join on, the joined
    // one among them once.
    EXPECT_EQ(ChatLines(FrontEnd(0).LobbyScreen().chatContentWindow.changeChannelDialog.visitedChannelNamesTextList),
              (std::vector<std::string>{"Lobby", "Trade"}));

    // Chat: Bob's line reaches Ann's chat tab.
    TypeInto(kChatEntry, u"hello");
    PressEnter();
    ASSERT_TRUE(Until([&] { return FrontEnd(0).LobbyScreen().chatContentWindow.chatMessageList.items.Count() >= 2; }));
    EXPECT_EQ(ChatLines(FrontEnd(0).LobbyScreen().chatContentWindow.chatMessageList),
              (std::vector<std::string>{"Joined Lobby as Ann", "Bob: hello"}));
    Use(0);
    const std::vector<std::string> chat = Step();
    EXPECT_EQ(LinesWith(chat, "\"Bob: hello\"").size(), 1u);
    EXPECT_EQ(LinesWith(chat, "\"Users online: ").size(), 1u);
    EXPECT_EQ(LinesWith(chat, "\"Lobby\"").size(), 1u);

    // Ann hosts "Online Duel" with a password.
    Click(TabButton(kHostTab));
    TypeInto(kHostNameEntry, u"Online Duel");
    TypeInto(kHostPasswordEntry, u"duel");
    Click(kHostButton);
    EXPECT_TRUE(FrontEnd(0).LobbyScreen().hostNewGameContentWindow.gameNameAndPasswordEntryWindow.gamePasswordTextEntry.textEntry.Text().empty());
    ASSERT_TRUE(Until([&] { return FrontEnd(0).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));

    // Bob finds it on the join tab; the game has a password, so joining
    // asks for it first, and a wrong one is the service's refusal.
    Use(1);
    Click(TabButton(kJoinTab));
    ASSERT_TRUE(Until([&] { return FrontEnd(1).LobbyScreen().joinGameContentWindow.gameNameTextList.items.Count() == 1; }));
    Click(kFirstGameRow);
    EXPECT_EQ(FrontEnd(1).LobbyScreen().joinGameContentWindow.gameNameTextEntry.textEntry.Text(), u"Online Duel");
    // The service answers the selection with the game's listing again.
    ASSERT_TRUE(Until([&] { return FrontEnd(1).LobbyScreen().joinGameContentWindow.SelectedGame() != nullptr; }));
    Click(kJoinButton);
    EnterPasswordDialogWindow& dialog = FrontEnd(1).LobbyScreen().joinGameContentWindow.passwordDialog;
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(peers.Lobby(1).LobbyGameState(), QORLobbyGameState::None);
    TypeInto(kDialogPasswordEntry, u"Duel");
    Click(kDialogAccept);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_TRUE(dialog.passwordTextEntry.textEntry.Text().empty());
    ASSERT_TRUE(Until([&] { return GetMessageWindow().IsOpen(); }));
    EXPECT_EQ(GetMessageWindow().title.View(), u"Cannot join");
    EXPECT_EQ(GetMessageWindow().text.View(), u"Wrong game password.");
    GetMessageWindow().Close();
    Click(kJoinButton);
    ASSERT_TRUE(dialog.IsOpen());
    TypeInto(kDialogPasswordEntry, u"duel");
    Click(kDialogAccept);
    ASSERT_TRUE(Until([&] { return FrontEnd(1).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
    ASSERT_TRUE(Until([&] { return peers.Net(0).Lobby().slots[1].networkPlayerID == 2u; }));

    // Both in the game lobby: the seated players, the game's channel.
    Use(0);
    ASSERT_TRUE(Until([&] { return peers.Lobby(0).Channel() == u"Online Duel"; }));
    const std::vector<std::string> gameLobby = Step();
    // The backdrop under everything, the buttons (start waits for the
    // players to be ready), the player grid (the scenario's two seats, the
    // other slots not shown: the players' names, theme, race, status, ready,
    // team and player info buttons; Ann's own status is not hers to change,
    // Bob's is: the host may remove him, but his looks, race, ready and team
    // are his alone; the teams are the scenario's, 0 and 1, shown from 1;
    // no ready animation is named, so no icon), the chat of the lobby and the
    // game's channel, the focused chat entry with its caret, the galaxy's facts
    // (the panel at (540, 20): its lines 16 high from 45 to the right of
    // the 40 x 40 picture, values 50 further right; "Duel" has 2 players,
    // 3 planets round its 1 star, and is for "Solo" play; no description
    // in the lobby), the change-channel button, the channel's name.
    EXPECT_EQ(gameLobby, (std::vector<std::string>{
                             "flush",
                             "brush ContentBack(CursorOver) 0,0,800,600",
                             "L0 brush ButtonUnder(Normal) 20,540,140,570",
                             "L0 brush ButtonUnder(Disabled) 660,540,780,570",
                             "L0 brush ButtonUnder(Normal) 160,540,280,570",
                             "L2 text \"Back\" font 7 20,540,140,570",
                             "L2 text \"Start\" font 7 660,540,780,570",
                             "L2 text \"Options\" font 7 160,540,280,570",
                             "text \"Ann\" font 18 20,20,140,38",
                             "L0 brush ButtonOver(Normal) 140,20,158,38",
                             "L0 brush ButtonOver(Normal) 160,20,240,38",
                             "L0 brush ButtonOver(Disabled) 242,20,260,38",
                             "L0 brush ButtonOver(Normal) 262,20,280,38",
                             "L0 brush ButtonOver(Normal) 282,20,352,38",
                             "L0 brush ButtonOver(Normal) 394,20,412,38",
                             "L1 brush IconA(Disabled) 242,20,260,38",
                             "L1 brush Indicator(Normal) 282,20,300,38",
                             "L1 brush RowSelected(Normal) 394,20,412,38",
                             "L2 text \"Random\" font 7 160,20,240,38",
                             "L2 text \"Team 1\" font 7 300,20,352,38",
                             "text \"Bob\" font 18 20,38,140,56",
                             "L0 brush ButtonOver(Disabled) 140,38,158,56",
                             "L0 brush ButtonOver(Disabled) 160,38,240,56",
                             "L0 brush ButtonOver(Normal) 242,38,260,56",
                             "L0 brush ButtonOver(Disabled) 262,38,280,56",
                             "L0 brush ButtonOver(Disabled) 282,38,352,56",
                             "L0 brush ButtonOver(Normal) 394,38,412,56",
                             "L1 brush IconA(Normal) 242,38,260,56",
                             "L1 brush Indicator(Disabled) 282,38,300,56",
                             "L1 brush RowSelected(Normal) 394,38,412,56",
                             "L2 text \"Random\" font 7 160,38,240,56",
                             "L2 text \"Team 2\" font 7 300,38,352,56",
                             "brush ListBack(Normal) 20,300,520,500",
                             "L0 brush VBack(Normal) 501,304,517,495",
                             "L1 brush Thumb(Normal) 501,312,517,487",
                             "L2 brush Overlay(Normal) 501,314,517,485",
                             "L3 brush ArrowBegin(Normal) 501,304,517,314",
                             "L4 brush ArrowEnd(Normal) 501,485,517,495",
                             "flush clip 22,301,480,179",
                             "text \"Joined Lobby as Ann\" font 3 26,301,502,317",
                             "text \"Joined Online Duel as Ann\" font 3 26,317,502,333",
                             "flush",
                             "brush EntryBack(Focused) 20,505,520,535",
                             "rect 24,507,26,533",
                             "text \"Name\" font 18 585,20,685,36",
                             "text \"Duel\" font 18 635,20,735,36",
                             "text \"Players\" font 18 585,36,685,52",
                             "text \"2\" font 18 635,36,735,52",
                             "text \"Planets\" font 18 585,52,685,68",
                             "text \"3\" font 18 635,52,735,68",
                             "text \"Stars\" font 18 585,68,685,84",
                             "text \"1\" font 18 635,68,735,84",
                             "text \"Types\" font 18 540,92,685,108",
                             "text \"Solo\" font 18 590,92,735,108",
                             "brush ButtonUnder(Normal) 540,20,580,60",
                             "brush ButtonOver(Normal) 540,20,580,60",
                             "L0 brush ButtonUnder(Normal) 540,340,660,370",
                             "L2 text \"Channel\" font 7 540,340,660,370",
                             "text \"Channel:\" font 18 540,300,640,330",
                             "text \"Online Duel\" font 18 640,300,780,330",
                         }));

    // The host's setup reached Bob's game lobby quietly; options the host
    // changes are announced there once, the same options again not at all.
    const auto setupChangedLines = [&] {
        const std::vector<std::string> lines = ChatLines(FrontEnd(1).GameLobby().chatReceivedTextList);
        return std::count(lines.begin(), lines.end(), "The game setup changed.");
    };
    EXPECT_EQ(setupChangedLines(), 0);
    // Only the host edits them, in the options dialog.
    EXPECT_FALSE(FrontEnd(0).GameLobby().AreOptionsLocked());
    EXPECT_TRUE(FrontEnd(1).GameLobby().AreOptionsLocked());
    const bool pirates = peers.Session(0).Setup().gameOptions.arePiratesActive;
    Click(kGameLobbyOptionsButton);
    ASSERT_TRUE(FrontEnd(0).GameLobby().gameOptionsDialog.IsOpen());
    Click(kPiratesOption);
    Click(kOptionsAccept);
    EXPECT_FALSE(FrontEnd(0).GameLobby().gameOptionsDialog.IsOpen());
    ASSERT_TRUE(Until([&] { return setupChangedLines() == 1; }));
    EXPECT_EQ(peers.Session(1).Setup().gameOptions.arePiratesActive, !pirates);
    EXPECT_EQ(FrontEnd(1).GameLobby().galaxyInfoWindow.gameOptions.arePiratesActive, !pirates);
    EXPECT_EQ(FrontEnd(1).GameLobby().gameOptionsDialog.GetOptions().arePiratesActive, !pirates);
    // Accepted again unchanged: nothing to announce.
    Click(kGameLobbyOptionsButton);
    Click(kOptionsAccept);
    for (int32_t frame = 0; frame < 20; ++frame)
        Step();
    EXPECT_EQ(setupChangedLines(), 1);

    ReadyUp(1);
    ReadyUp(0);
    ASSERT_TRUE(Until([&] { return peers.Net(0).Lobby().CanStart().canStart; }));
    Click(kStartButton);
    ASSERT_TRUE(Until([&] { return peers.BothRunning(); }));
    ASSERT_TRUE(peers.RunGamesUntilTick(kOnlineTicks));
    std::vector<TestKit::TracePoint> host;
    for (const TestKit::TracePoint& point : peers.peers->Trace(0)) {
        if (point.tick < kOnlineTicks)
            host.push_back(point);
    }
    ASSERT_EQ(host.size(), static_cast<size_t>(kOnlineTicks / 100));
    // The game as the host set it up, its changed options among it.
    TestKit::ReplayedGame local(peers.Session(0).Setup(), peers.Net(0).Lobby(), SetupSessionPeers::kSeed,
                                peers.GameOf(0).Commands());
    local.RunTicks(kOnlineTicks);
    EXPECT_EQ(local.Trace(), host);
}

TEST_F(OnlineScreens, TheAccountsPlayersAreAddedAndRemovedAndItsPasswordChangedThroughTheDialogs)
{
    LogIn(0, u"ann", u"a-pass");
    FrontEnd(0).OpenScreen(FrontEndScreenId::OnlineLogin);
    QORLoginContentWindow& login = FrontEnd(0).Login().loginContentWindow;

    // A new player: the name stops at 19 characters; the service lists it.
    Click(kAddPlayerButton);
    ASSERT_TRUE(login.addPlayerDialog.IsOpen());
    TypeInto(kNameDialogEntry, u"Cleopatra the Great!");
    EXPECT_EQ(login.addPlayerDialog.Text(), u"Cleopatra the Great");
    const std::vector<std::string> adding = Step();
    // The dialog's box over the login page: its title, entry and buttons.
    EXPECT_EQ(LinesWith(adding, "\"New player\"").size(), 1u);
    EXPECT_EQ(LinesWith(adding, "text \"Cleopatra the Great\" font").size(), 1u);
    Click(kNameDialogAccept);
    EXPECT_FALSE(login.addPlayerDialog.IsOpen());
    ASSERT_TRUE(Until([&] { return login.playerList.items.Count() == 2; }));
    EXPECT_EQ(ChatLines(login.playerList), (std::vector<std::string>{"Ann", "Cleopatra the Great"}));
    EXPECT_EQ(peers.server.accounts[u"ann"].players,
              (std::vector<std::u16string>{u"Ann", u"Cleopatra the Great"}));

    // Removing asks for the selected name again, letter case and all.
    Click(kSecondPlayerRow);
    ASSERT_EQ(login.playerList.GetSelectedName(), u"Cleopatra the Great");
    Click(kRemovePlayerButton);
    ASSERT_TRUE(login.removePlayerDialog.IsOpen());
    TypeInto(kNameDialogEntry, u"cleopatra the great");
    EXPECT_FALSE(login.removePlayerDialog.acceptButton.IsEnabled());
    Click(kNameDialogAccept);
    EXPECT_TRUE(login.removePlayerDialog.IsOpen());
    login.removePlayerDialog.entry.textEntry.SetText(u"");
    TypeInto(kNameDialogEntry, u"Cleopatra the Great");
    EXPECT_TRUE(login.removePlayerDialog.acceptButton.IsEnabled());
    Click(kNameDialogAccept);
    ASSERT_TRUE(Until([&] { return login.playerList.items.Count() == 1; }));
    EXPECT_EQ(peers.server.accounts[u"ann"].players, std::vector<std::u16string>{u"Ann"});

    // A new password: typed twice, drawn masked, sent once they agree and
    // then wiped from both entries; kept nowhere else.
    Click(kManageAccountButton);
    ASSERT_TRUE(login.manageAccountDialog.IsOpen());
    TypeInto(kNewPasswordEntry, u"n-pass");
    TypeInto(kConfirmPasswordEntry, u"n-pas");
    EXPECT_FALSE(login.manageAccountDialog.changePasswordButton.IsEnabled());
    TypeInto(kConfirmPasswordEntry, u"s");
    EXPECT_TRUE(login.manageAccountDialog.changePasswordButton.IsEnabled());
    const std::vector<std::string> account = Step();
    EXPECT_TRUE(LinesWith(account, "n-pas").empty());
    EXPECT_EQ(LinesWith(account, "\"Manage account\"").size(), 1u);
    Click(kChangePasswordButton);
    EXPECT_FALSE(login.manageAccountDialog.IsOpen());
    EXPECT_TRUE(login.manageAccountDialog.passwordTextEntry.textEntry.Text().empty());
    EXPECT_TRUE(login.manageAccountDialog.confirmPasswordTextEntry.textEntry.Text().empty());
    ASSERT_TRUE(Until([&] { return peers.server.accounts[u"ann"].password == u"n-pass"; }));
    const std::string settingsFile = TestKit::ReadFileBytes(TestKit::Narrow(Settings::DefaultFilePath().View()));
    EXPECT_EQ(settingsFile.find("n-pass"), std::string::npos);
    EXPECT_EQ(bench.reports.Text().find("n-pass"), std::string::npos);

    // A new e-mail address goes alone, with no password.
    Click(kManageAccountButton);
    TypeInto(kNewPasswordEntry, u"half");
    TypeInto(kEmailEntry, u"ann@example.org");
    Click(kChangeEmailButton);
    EXPECT_FALSE(login.manageAccountDialog.IsOpen());
    EXPECT_TRUE(login.manageAccountDialog.passwordTextEntry.textEntry.Text().empty());
    ASSERT_TRUE(Until([&] { return peers.server.received.back().type == 25; }));
    const std::vector<uint8_t>& request = peers.server.received.back().bytes;
    ASSERT_EQ(request.size(), 252u);
    // No password at 8; the address from 50 on, UTF-16LE.
    EXPECT_EQ(request[8] | request[9], 0);
    EXPECT_EQ(request[50], 'a');
    EXPECT_EQ(request[56], '@');
    EXPECT_EQ(peers.server.accounts[u"ann"].password, u"n-pass");

    // The service goes: the player controls hide, an open dialog closes.
    Click(kAddPlayerButton);
    ASSERT_TRUE(login.addPlayerDialog.IsOpen());
    peers.server.DropConnections();
    ASSERT_TRUE(Until([&] { return !login.addPlayerDialog.IsOpen(); }));
    EXPECT_FALSE(login.addPlayerButton.visible);
    EXPECT_FALSE(login.manageAccountButton.visible);
}

TEST_F(OnlineScreens, FriendsAreAddedRemovedShownAsTheServiceSeesThemAndJoinedInTheirGame)
{
    const HudColours colours;
    peers.server.gameCounts[u"Bob"] = {2, 1, 0};
    LogIn(0, u"ann", u"a-pass");
    LogIn(1, u"bob", u"b-pass");
    ChangeChannel(0, u"Lobby");
    ChangeChannel(1, u"Lobby");
    Use(0);
    QORManageFriendsContentWindow& friends = FrontEnd(0).LobbyScreen().manageFriendsContentWindow;
    Click(TabButton(kFriendsTab));
    // No friend selected: no join buttons, no record, nothing to remove.
    EXPECT_FALSE(friends.joinFriendChannel.visible);
    EXPECT_FALSE(friends.friendInfoWindow.visible);
    EXPECT_FALSE(friends.removeFriendButton.IsEnabled());
    EXPECT_TRUE(friends.addFriendButton.IsEnabled());

    // Added, removed, added again: the list follows the service's.
    auto addFriend = [&](std::u16string_view name) {
        Click(kAddFriendButton);
        ASSERT_TRUE(friends.addFriendDialog.IsOpen());
        TypeInto(kNameDialogEntry, name);
        Click(kNameDialogAccept);
        ASSERT_TRUE(Until([&] { return friends.friendNameList.items.Count() == 1; }));
        // The service's answer, shown by the setup flow.
        ASSERT_TRUE(Until([&] { return GetMessageWindow().IsOpen(); }));
        EXPECT_EQ(GetMessageWindow().text.View(), u"Friend added.");
        GetMessageWindow().Close();
    };
    // A friend's name stops at 19 characters; opening again keeps it.
    Click(kAddFriendButton);
    TypeInto(kNameDialogEntry, u"Twenty letters long!");
    EXPECT_EQ(friends.addFriendDialog.Text(), u"Twenty letters long");
    bench.input.TapKey(Platform::InputKey::Escape);
    Step();
    EXPECT_FALSE(friends.addFriendDialog.IsOpen());
    Click(kAddFriendButton);
    EXPECT_EQ(friends.addFriendDialog.Text(), u"Twenty letters long");
    bench.input.TapKey(Platform::InputKey::Escape);
    Step();
    friends.addFriendDialog.entry.textEntry.SetText(u"");

    addFriend(u"Bob");
    Click(kFirstFriendRow);
    EXPECT_EQ(friends.SelectedFriend(), u"Bob");
    Click(kRemoveFriendButton);
    ASSERT_TRUE(Until([&] { return friends.friendNameList.items.Count() == 0; }));
    EXPECT_TRUE(peers.server.accounts[u"ann"].friends.empty());
    EXPECT_FALSE(friends.friendInfoWindow.visible);
    addFriend(u"Bob");

    // Bob chats in "Lobby": his name plain, his channel joinable, no game.
    EXPECT_EQ(friends.friendNameList.items[0].colour, Color::FromARGB(0xFFC0C0C0u));
    Click(kFirstFriendRow);
    EXPECT_TRUE(friends.friendInfoWindow.visible);
    EXPECT_TRUE(friends.joinFriendChannel.IsEnabled());
    EXPECT_FALSE(friends.joinFriendGame.IsEnabled());
    // The record's panel: status, latency (a 100 ms round trip is 50 ms
    // each way), game counts and channel; no game line.
    const std::vector<std::string> chatting = Step();
    EXPECT_EQ(LinesWith(chatting, "font 18 360,"), (std::vector<std::string>{
                                                       "text \"In chat\" font 18 360,70,480,90",
                                                       "text \"50\" font 18 360,92,480,112",
                                                       "text \"Lobby\" font 18 360,136,480,156",
                                                       "text \"2 won, 1 lost, 0 left\" font 18 360,114,480,134",
                                                   }));
    EXPECT_EQ(friends.friendInfoWindow.GetLabelTextColor(friends.friendInfoWindow.status),
              Color::FromARGB(0xFFFFFF00u));
    // 50 ms is the best latency there is.
    EXPECT_EQ(friends.friendInfoWindow.GetLabelTextColor(friends.friendInfoWindow.latency),
              Color::FromARGB(0xFF00FF00u));

    // The chat tab's player info dialog asks the service about Bob; its
    // whisper button starts a whisper in the chat entry.
    Click(TabButton(0));
    Click(kFirstChannelPlayerRow);
    Click(kShowPlayerInfoButton);
    QORPlayerInfoDialogWindow& info = FrontEnd(0).LobbyScreen().chatContentWindow.playerInfoDialog;
    ASSERT_TRUE(info.IsOpen());
    ASSERT_TRUE(Until([&] { return info.playerInfo.loggedIn; }));
    const std::vector<std::string> dialog = Step();
    EXPECT_EQ(LinesWith(dialog, "\"Bob\" font").size(), 2u); // the title, and the list's row behind
    EXPECT_EQ(LinesWith(dialog, "\"In chat\"").size(), 1u);
    EXPECT_TRUE(info.joinChannelButton.IsEnabled());
    EXPECT_FALSE(info.joinGameButton.IsEnabled());
    Click(kInfoWhisperButton);
    EXPECT_FALSE(info.IsOpen());
    EXPECT_EQ(FrontEnd(0).LobbyScreen().chatContentWindow.chatTextEntry.textEntry.Text(),
              ChatParser::FormatWhisperTo(u"Bob"));

    // Bob hosts a game: the service tells Ann, whose friend list shows him
    // in a game, the same friend still selected; she joins him there.
    Use(1);
    Click(TabButton(kHostTab));
    TypeInto(kHostNameEntry, u"Bobs Game");
    Click(kHostButton);
    ASSERT_TRUE(Until([&] { return FrontEnd(1).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
    Use(0);
    Click(TabButton(kFriendsTab));
    ASSERT_TRUE(Until([&] { return friends.selectedFriendInfo.gameName == u"Bobs Game"; }));
    EXPECT_EQ(friends.friendNameList.items[0].colour, Color::FromARGB(0xFF00FF00u));
    EXPECT_EQ(friends.SelectedFriend(), u"Bob");
    EXPECT_TRUE(friends.joinFriendGame.IsEnabled());
    const std::vector<std::string> hosting = Step();
    EXPECT_EQ(LinesWith(hosting, "\"In a game lobby\"").size(), 1u);
    // His game, and its channel, which he sits in.
    EXPECT_EQ(LinesWith(hosting, "\"Bobs Game\" font 18 360,").size(), 2u);
    Click(kJoinFriendGameButton);
    EXPECT_EQ(FrontEnd(0).LobbyScreen().tabWindow.GetSelectedContent(), &FrontEnd(0).LobbyScreen().joinGameContentWindow);
    EXPECT_EQ(FrontEnd(0).LobbyScreen().joinGameContentWindow.gameNameTextEntry.textEntry.Text(), u"Bobs Game");
    ASSERT_TRUE(Until([&] { return FrontEnd(0).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
}

TEST_F(OnlineScreens, TheJoinTabFiltersByPlayerCountAndShowsTheSelectedGamesFacts)
{
    LogIn(0, u"ann", u"a-pass");
    LogIn(1, u"bob", u"b-pass");
    Use(0);
    Click(TabButton(kHostTab));
    TypeInto(kHostNameEntry, u"Open Duel");
    TypeInto(kHostPasswordEntry, u"pw");
    Click(kHostButton);
    ASSERT_TRUE(Until([&] { return FrontEnd(0).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));

    // The filter of the last game-list request: its player counts at 56
    // and 60 (the filter starts at 52, after the empty game name).
    auto lastCounts = [&] {
        for (auto at = peers.server.received.rbegin(); at != peers.server.received.rend(); ++at) {
            if (at->type == 20) {
                WireReader filter(at->bytes);
                return std::pair<uint32_t, uint32_t>(filter.UInt(56), filter.UInt(60));
            }
        }
        return std::pair<uint32_t, uint32_t>(~0u, ~0u);
    };
    Use(1);
    QORJoinGameContentWindow& join = FrontEnd(1).LobbyScreen().joinGameContentWindow;
    Click(TabButton(kJoinTab));
    ASSERT_TRUE(Until([&] { return join.gameNameTextList.items.Count() == 1; }));
    EXPECT_EQ(lastCounts(), std::make_pair(1u, 10u));
    // An emptied minimum is 0; a letter is not taken.
    Click(kMinPlayersEntry);
    bench.input.TapKey(Platform::InputKey::Backspace);
    bench.input.Type(u"x");
    Step();
    EXPECT_TRUE(join.minPlayerCountTextEntry.textEntry.Text().empty());
    Click(kRefreshButton);
    ASSERT_TRUE(Until([&] { return lastCounts() == std::make_pair(0u, 10u); }));
    // Two digits at most; a click selects the entry's text, typing
    // replaces it.
    TypeInto(kMaxPlayersEntry, u"123");
    EXPECT_EQ(join.maxPlayerCountTextEntry.textEntry.Text(), u"12");
    TypeInto(kMinPlayersEntry, u"2");
    Click(kRefreshButton);
    ASSERT_TRUE(Until([&] { return lastCounts() == std::make_pair(2u, 12u); }));

    // Nothing selected, no facts; the selected game's facts row by row.
    EXPECT_FALSE(join.customGameInfoWindow.shown.has_value());
    // The list is sent afresh (emptied, then filled) as the client reads
    // the answer to the refresh: a click may land on the emptied list.
    ASSERT_TRUE(Until([&] {
        if (join.SelectedGame() == nullptr)
            Click(kFirstGameRow);
        return join.SelectedGame() != nullptr;
    }));
    // Ann's game: her seat taken, the seat for Bob open, no computers;
    // the scenario's options at their middle values; a password.
    auto infoLines = [&] {
        std::vector<std::string> lines;
        for (const std::string& line : Step()) {
            if (line.find(" 290,") != std::string::npos || line.find(" 400,") != std::string::npos ||
                line.find(" 382,") != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    };
    EXPECT_EQ(infoLines(), (std::vector<std::string>{
                               "text \"Humans\" font 18 290,70,480,84",
                               "text \"1\" font 18 400,70,590,84",
                               "brush IconA(Normal) 382,70,396,84",
                               "text \"Computers\" font 18 290,84,480,98",
                               "text \"0\" font 18 400,84,590,98",
                               "brush IconB(Normal) 382,84,396,98",
                               "text \"Open slots\" font 18 290,98,480,112",
                               "text \"1\" font 18 400,98,590,112",
                               "brush IconC(Normal) 382,98,396,112",
                               "text \"Friend slots\" font 18 290,112,480,126",
                               "text \"0\" font 18 400,112,590,126",
                               "brush IconC(Normal) 382,112,396,126",
                               "text \"Teams locked\" font 18 290,126,480,140",
                               "text \"Open\" font 18 400,126,590,140",
                               "text \"Pirates\" font 18 290,140,480,154",
                               "text \"Active\" font 18 400,140,590,154",
                               "text \"Quick start\" font 18 290,154,480,168",
                               "text \"Off\" font 18 400,154,590,168",
                               "text \"Build\" font 18 290,168,480,182",
                               "text \"Normal\" font 18 400,168,590,182",
                               "brush IconB(Normal) 382,168,396,182",
                               "text \"Culture\" font 18 290,182,480,196",
                               "text \"Normal\" font 18 400,182,590,196",
                               "brush IconB(Normal) 382,182,396,196",
                               "text \"Fleet supply\" font 18 290,196,480,210",
                               "text \"Normal\" font 18 400,196,590,210",
                               "brush IconB(Normal) 382,196,396,210",
                               "text \"Income\" font 18 290,210,480,224",
                               "text \"Normal\" font 18 400,210,590,224",
                               "brush IconB(Normal) 382,210,396,224",
                               "text \"Research\" font 18 290,224,480,238",
                               "text \"Normal\" font 18 400,224,590,238",
                               "brush IconB(Normal) 382,224,396,238",
                               "text \"Ship physics\" font 18 290,238,480,252",
                               "text \"Normal\" font 18 400,238,590,252",
                               "brush IconB(Normal) 382,238,396,252",
                               "text \"Scenario\" font 18 290,252,480,266",
                               "text \"Duel\" font 18 400,252,590,266",
                               "text \"Password\" font 18 290,266,480,280",
                               "text \"Yes\" font 18 400,266,590,280",
                           }));

    // A build speed outside the three values has no look: its label alone.
    QORCustomGameInfo odd = *join.SelectedGame();
    odd.settings.options.buildSpeed = 7;
    join.customGameInfoWindow.Show(&odd);
    const std::vector<std::string> oddLines = infoLines();
    EXPECT_EQ(LinesWith(oddLines, "font 18 290,168,"), std::vector<std::string>{"text \"Build\" font 18 290,168,480,182"});
    EXPECT_EQ(LinesWith(oddLines, ",168,").size(), 1u);
    // A saved game: no options, its file's name (control characters as
    // spaces), no password.
    QORCustomGameInfo saved = odd;
    saved.isNewGame = false;
    saved.scenarioName = u"Turn\n12";
    saved.password.clear();
    join.customGameInfoWindow.Show(&saved);
    const std::vector<std::string> savedLines = infoLines();
    EXPECT_TRUE(LinesWith(savedLines, "Teams locked").empty());
    EXPECT_TRUE(LinesWith(savedLines, "Build").empty());
    EXPECT_EQ(LinesWith(savedLines, "font 18 290,252,"), std::vector<std::string>{"text \"Saved game\" font 18 290,252,480,266"});
    EXPECT_EQ(LinesWith(savedLines, "Turn 12").size(), 1u);
    EXPECT_EQ(LinesWith(savedLines, "\"No\" font 18 400,266,").size(), 1u);

    // A list sent afresh reselects the game and shows its record again.
    Click(kRefreshButton);
    ASSERT_TRUE(Until([&] {
        return join.customGameInfoWindow.shown.has_value() && join.customGameInfoWindow.shown->isNewGame;
    }));
    ASSERT_NE(join.SelectedGame(), nullptr);
    EXPECT_TRUE(join.customGameInfoWindow.shown->isNewGame);
    EXPECT_EQ(join.customGameInfoWindow.shown->password, u"pw");
}

TEST_F(OnlineScreens, TheJoinTabsFriendsOnlyButtonListsOnlyTheGamesOfHostsWhoCountThePlayerAFriend)
{
    LogIn(0, u"ann", u"a-pass");
    LogIn(1, u"bob", u"b-pass");
    ASSERT_NO_FATAL_FAILURE(HostGame(0, u"Ann Game"));

    // The first field of the last game-list request's filter (at 52,
    // after the empty game name): 1 for anyone's games, 0 for friends'.
    auto lastAnyHost = [&] {
        for (auto at = peers.server.received.rbegin(); at != peers.server.received.rend(); ++at)
            if (at->type == 20)
                return WireReader(at->bytes).UInt(52);
        return ~0u;
    };
    Use(1);
    QORJoinGameContentWindow& join = FrontEnd(1).LobbyScreen().joinGameContentWindow;
    Click(TabButton(kJoinTab));
    EXPECT_EQ(LinesWith(Step(), "\"Anyone\"").size(), 1u);
    ASSERT_TRUE(Until([&] { return join.gameNameTextList.items.Count() == 1; }));
    EXPECT_EQ(lastAnyHost(), 1u);

    // Ann does not count Bob a friend: her game is not listed to him.
    Click(kJoinFriendsOnlyButton);
    EXPECT_EQ(LinesWith(Step(), "\"Friends only\"").size(), 1u);
    Click(kRefreshButton);
    ASSERT_TRUE(Until([&] { return lastAnyHost() == 0u && join.gameNameTextList.items.Count() == 0; }));
    for (int32_t frame = 0; frame < 20; ++frame)
        Step();
    EXPECT_EQ(join.gameNameTextList.items.Count(), 0);

    // Once she does, it is.
    peers.server.accounts[u"ann"].friends.push_back(u"Bob");
    Click(kRefreshButton);
    ASSERT_TRUE(Until([&] { return join.gameNameTextList.items.Count() == 1; }));
    EXPECT_EQ(lastAnyHost(), 0u);
    EXPECT_EQ(join.gameNameTextList.items[0].text.View(), u"Ann Game");
}

TEST_F(OnlineScreens, ThePlayerInfoDialogShowsWhatTheStatusAllowsAndCutsLongNames)
{
    const HudColours colours;
    LogIn(0, u"ann", u"a-pass");
    Use(0);
    QORPlayerInfoDialogWindow& info = FrontEnd(0).LobbyScreen().chatContentWindow.playerInfoDialog;
    // A name past 20 characters is cut before it is asked for.
    info.ShowPlayer(u"Somebody with a long name");
    ASSERT_TRUE(info.IsOpen());
    EXPECT_EQ(info.playerInfo.name, u"Somebody with a long");
    ASSERT_TRUE(Until([&] { return peers.server.received.back().type == 23; }));
    WireReader request(peers.server.received.back().bytes);
    EXPECT_EQ(request.Text(8, 21), u"Somebody with a long");

    struct Case {
        const char* what;
        QORPlayerInfo record;
        std::vector<std::string> values;
        bool canReach;
        bool canJoinGame;
    };
    auto record = [](bool loggedIn, std::u16string channel, std::u16string game, bool started) {
        QORPlayerInfo made;
        made.name = u"Somebody with a long";
        made.loggedIn = loggedIn;
        made.channel = std::move(channel);
        made.gameName = std::move(game);
        made.gameStarted = started;
        // A 400 ms round trip: 200 ms each way.
        made.latency = 0.4f;
        made.gameCounts = {1, 2, 3};
        return made;
    };
    // The panel's values start at (340, 200), a line each 22 down: status,
    // latency, game counts, channel, game; drawn in the order status,
    // latency, channel, game, counts.
    const Case cases[] = {
        {"not logged in: the status alone", record(false, u"", u"", false),
         {"text \"Offline\" font 18 340,200,530,220"}, false, false},
        {"in a started game: no channel", record(true, u"", u"Duel Two", true),
         {"text \"Playing\" font 18 340,200,530,220", "text \"200\" font 18 340,222,530,242",
          "text \"Duel Two\" font 18 340,288,530,308", "text \"1 won, 2 lost, 3 left\" font 18 340,244,530,264"},
         false, false},
        {"in a game's lobby: everything", record(true, u"Duel Two", u"Duel Two", false),
         {"text \"In a game lobby\" font 18 340,200,530,220", "text \"200\" font 18 340,222,530,242",
          "text \"Duel Two\" font 18 340,266,530,286", "text \"Duel Two\" font 18 340,288,530,308",
          "text \"1 won, 2 lost, 3 left\" font 18 340,244,530,264"},
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        info.OnPlayerInfo(c.record);
        EXPECT_EQ(LinesWith(Step(), "font 18 340,"), c.values);
        EXPECT_EQ(info.joinChannelButton.IsEnabled(), c.canReach);
        EXPECT_EQ(info.sendWhisperButton.IsEnabled(), c.canReach);
        EXPECT_EQ(info.joinGameButton.IsEnabled(), c.canJoinGame);
        EXPECT_TRUE(info.addFriendButton.IsEnabled());
        EXPECT_EQ(info.playerInfoWindow.GetLabelTextColor(info.playerInfoWindow.status), Color::FromARGB(c.record.loggedIn ? 0xFFFFFF00u : 0xFFFF0000u));
    }
    // Another player's record is not this dialog's.
    QORPlayerInfo other = cases[0].record;
    other.name = u"Somebody else";
    info.OnPlayerInfo(other);
    EXPECT_TRUE(info.playerInfo.loggedIn);
    // The game lobby's grid asks without the join: never enabled.
    QORPlayerInfoDialogWindow gridDialog(FrontEnd(0), false);
    gridDialog.playerInfo = cases[2].record;
    EXPECT_FALSE(gridDialog.IsWindowEnabled(gridDialog.joinGameButton));
    EXPECT_TRUE(gridDialog.IsWindowEnabled(gridDialog.joinChannelButton));
    // The cancel button closes it, sending nothing.
    const size_t sent = peers.server.received.size();
    Click(kInfoCancelButton);
    EXPECT_FALSE(info.IsOpen());
    Step();
    EXPECT_EQ(peers.server.received.size(), sent);
}

// The host settings tab asks the service to test this computer and shows
// the answer; its check box sends the next hosted game past the relay,
// and the host tab's friends-only button keeps the open seats for friends.
TEST_F(OnlineScreens, TheHostSettingsTabTestsTheComputerAndTheHostTabKeepsSeatsForFriends)
{
    TestKit::ScopedSetting onRelay(kSettingQorHostGameOnProxyServer, true);
    LogIn(0, u"ann", u"a-pass");
    Use(0);
    Click(TabButton(kHostSetupTab));
    // No test has run: the answer is unknown.
    EXPECT_EQ(LinesWith(Step(), "\"Unknown\"").size(), 1u);

    Click(kTestHostButton);
    ASSERT_TRUE(Until([&] { return IsHostTestRunning(peers.Lobby(0)); }));
    EXPECT_EQ(LinesWith(Step(), "\"Testing...\"").size(), 1u);
    // The button waits for the answer: a second press asks nothing.
    Click(kTestHostButton);
    const auto asked = [&] {
        return std::count_if(peers.server.received.begin(), peers.server.received.end(),
                             [](const TestKit::TestLobbyServer::Received& r) { return r.type == 24; });
    };
    EXPECT_EQ(asked(), 1);
    // The host tab says so too.
    Click(TabButton(kHostTab));
    EXPECT_EQ(LinesWith(Step(), "\"Testing...\"").size(), 1u);
    Click(TabButton(kHostSetupTab));
    peers.server.FinishHostTests(1);
    ASSERT_TRUE(Until([&] { return !IsHostTestRunning(peers.Lobby(0)); }));
    EXPECT_EQ(LinesWith(Step(), "\"Outside players cannot join\"").size(), 1u);

    Click(kHostOnRelayCheckBox);
    EXPECT_FALSE(GetSettings().GetBool(kSettingQorHostGameOnProxyServer));
    Click(TabButton(kHostTab));
    EXPECT_EQ(LinesWith(Step(), "\"Anyone\"").size(), 1u);
    Click(kFriendsOnlyButton);
    EXPECT_EQ(LinesWith(Step(), "\"Friends only\"").size(), 1u);
    TypeInto(kHostNameEntry, u"Friends");
    Click(kHostButton);
    ASSERT_TRUE(Until([&] { return FrontEnd(0).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
    // Hosted past the relay: the game server listens.
    EXPECT_TRUE(peers.Net(0).Server().IsStarted());
    EXPECT_FALSE(peers.Net(0).IsRelayHost());
    // Ann took her seat; Bob's is kept for a friend, the rest are closed.
    const PlayerSetup& seats = peers.Net(0).Lobby();
    EXPECT_EQ(seats.slots[1].status, PlayerSlotStatus::AvailableForFriend);
    for (int32_t slot = 2; slot < PlayerSetup::kSlotCount; ++slot)
        EXPECT_EQ(seats.slots[slot].status, PlayerSlotStatus::Closed) << slot;
}

TEST_F(OnlineScreens, AWrongAccountPasswordShowsItsMessageAndDisconnectsWithoutASecond)
{
    TypeInto(kAccountEntry, u"ann");
    TypeInto(kPasswordEntry, u"wrong");
    PressEnter();
    ASSERT_TRUE(Until([&] { return GetMessageWindow().IsOpen(); }));
    EXPECT_EQ(GetMessageWindow().title.View(), u"Login failed");
    EXPECT_EQ(GetMessageWindow().text.View(), u"Unknown account.");
    ASSERT_TRUE(Until([&] { return peers.Lobby(0).ConnectionState() == QORConnectionState::Disconnected; }));
    EXPECT_FALSE(peers.Session(0).isLobbyDisconnectExpected);
    EXPECT_EQ(GetMessageWindow().text.View(), u"Unknown account.");
    EXPECT_EQ(FrontEnd(0).ShownScreen(), FrontEndScreenId::OnlineLogin);
    EXPECT_TRUE(FrontEnd(0).Login().loginContentWindow.accountPasswordTextEntry.textEntry.Text().empty());
}

TEST_F(OnlineScreens, AFullGameAndALostServiceShowTheirMessages)
{
    // A game of one seat, which its host takes: a scenario of one player
    // of the player's own, chosen under its location.
    Tarv::GalaxyScenario solo;
    ASSERT_TRUE(Tarv::GalaxyScenario::LoadByFileName(0, solo, u"Hidden"));
    solo.isBrowsable = true;
    ASSERT_TRUE(Tarv::GalaxyScenario::SaveToFile(u"Solo", solo));
    LogIn(0, u"ann", u"a-pass");
    LogIn(1, u"bob", u"b-pass");
    Use(0);
    Click(TabButton(kHostTab));
    // Back from "BuiltInSmall" through "Morvick" to "UserGenerated".
    RightClick(kLocationButton);
    RightClick(kLocationButton);
    GalaxySetupWindow& galaxy = FrontEnd(0).LobbyScreen().hostNewGameContentWindow.galaxySetupWindow;
    ASSERT_EQ(galaxy.SelectedFileName(), u"Solo");
    TypeInto(kHostNameEntry, u"Solo");
    Click(kHostButton);
    ASSERT_TRUE(Until([&] { return FrontEnd(0).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
    ASSERT_TRUE(Until([&] { return peers.Net(0).Lobby().slots[0].status == PlayerSlotStatus::Human; }));
    Use(1);
    Click(TabButton(kJoinTab));
    ASSERT_TRUE(Until([&] { return FrontEnd(1).LobbyScreen().joinGameContentWindow.gameNameTextList.items.Count() == 1; }));
    Click(kFirstGameRow);
    Click(kJoinButton);
    ASSERT_TRUE(Until([&] { return GetMessageWindow().IsOpen(); }));
    EXPECT_EQ(GetMessageWindow().text.View(), u"The game is full.");
    GetMessageWindow().Close();

    // The service goes: the login screen shows again, with the message.
    peers.server.DropConnections();
    ASSERT_TRUE(Until([&] { return GetMessageWindow().IsOpen(); }));
    EXPECT_EQ(GetMessageWindow().title.View(), u"Network error");
    EXPECT_EQ(GetMessageWindow().text.View(), u"The lobby service is gone.");
    EXPECT_EQ(FrontEnd(1).ShownScreen(), FrontEndScreenId::OnlineLogin);
}

// The randomizer tab lists the player's own scenarios each time it is
// chosen; its two dialogs are the screen's last children, above every tab.
TEST_F(OnlineScreens, TheRandomizerTabListsThePlayersOwnScenariosAndItsDialogsDrawAboveTheTabs)
{
    TestKit::ScratchFolder home;
    const TestKit::ScopedEnvironment userRoot{"XDG_DATA_HOME", std::filesystem::absolute(home.Path()).string()};
    Tarv::GalaxyScenario mine;
    mine.isBrowsable = true;
    mine.useRandomGenerator = true;
    ASSERT_TRUE(Tarv::GalaxyScenario::SaveToFile(u"Mine", mine));

    LogIn(0, u"ann", u"a-pass");
    QORLobbyScreen& screen = FrontEnd(0).LobbyScreen();
    GalaxyRandomizerWindow& editor = screen.galaxyRandomizer.galaxyRandomizerWindow;
    EXPECT_EQ(editor.fileList.items.Count(), 0);
    Click(TabButton(kRandomizerTab));
    EXPECT_EQ(screen.tabWindow.GetSelectedContent(), &screen.galaxyRandomizer);
    const std::vector<std::string> frame = Step();
    EXPECT_EQ(LinesWith(frame, "\"Randomizer\"").size(), 1u);
    EXPECT_EQ(LinesWith(frame, "\"Mine\"").size(), 1u);
    // The lobby's player is the player of a preview.
    EXPECT_EQ(editor.network, &peers.Net(0));

    // The screen's dialogs, in order, after its tabs.
    const Window* const dialogs[] = {&screen.chatContentWindow.changeChannelDialog,
                                     &screen.chatContentWindow.playerInfoDialog,
                                     &screen.manageFriendsContentWindow.addFriendDialog,
                                     &screen.hostNewGameContentWindow.galaxySetupWindow.gameOptionsDialog,
                                     &screen.playerSetupContentWindow.themePicker,
                                     &screen.playerSetupContentWindow.changeNameDialog,
                                     &editor.renameFileDialog,
                                     &editor.selectEntityTypeDialog};
    const int32_t count = screen.children.Count();
    const int32_t first = count - static_cast<int32_t>(std::size(dialogs));
    ASSERT_GE(first, 0);
    for (int32_t i = first; i < count; ++i)
        EXPECT_EQ(screen.children[i], dialogs[i - first]) << i - first;
}

TEST_F(OnlineScreens, ANewGameIsHostedWithTheScenarioAndOptionsChosenInTheGalaxySetupWindow)
{
    TestKit::ScopedSetting pirates(kSettingLastSelectedArePiratesActive, true);
    LogIn(0, u"ann", u"a-pass");
    LogIn(1, u"bob", u"b-pass");
    Use(0);
    Click(TabButton(kHostTab));
    QORHostNewGameContentWindow& host = FrontEnd(0).LobbyScreen().hostNewGameContentWindow;
    GalaxySetupWindow& galaxy = host.galaxySetupWindow;
    // The small scenarios by players, then planets: "Duel", remembered,
    // is selected again and its facts shown.
    std::vector<std::string> rows;
    for (int32_t i = 0; i < galaxy.scenarioList.items.Count(); ++i)
        rows.push_back(ToUtf8(galaxy.scenarioList.items[i].text.View()));
    EXPECT_EQ(rows, (std::vector<std::string>{"Duel", "Crossroads"}));
    EXPECT_EQ(galaxy.SelectedFileName(), u"Duel");
    // The window at (120, 195): the list's label for the location, the
    // rows with the selection, the facts panel at (290, 195) (lines 16
    // high from 45 right of the picture, values 50 further; "Duel" has
    // no description), the location and options buttons.
    EXPECT_EQ(LinesInside(Step(), IntRect{120, 195, 490, 390}),
              (std::vector<std::string>{
                  "text \"Small galaxies\" font 18 130,195,280,215",
                  "brush ListBack(Normal) 130,215,280,335",
                  "L0 brush VBack(Normal) 261,219,277,330",
                  "L1 brush Thumb(Normal) 261,227,277,322",
                  "L2 brush Overlay(Normal) 261,229,277,320",
                  "L3 brush ArrowBegin(Normal) 261,219,277,229",
                  "L4 brush ArrowEnd(Normal) 261,320,277,330",
                  "flush clip 132,216,130,118",
                  "brush ListSelected(Normal) 132,216,262,230",
                  "text \"Duel\" font 1 136,216,262,230",
                  "text \"Crossroads\" font 1 136,230,262,244",
                  "text \"Name\" font 18 335,195,435,211",
                  "text \"Duel\" font 18 385,195,485,211",
                  "text \"Players\" font 18 335,211,435,227",
                  "text \"2\" font 18 385,211,485,227",
                  "text \"Planets\" font 18 335,227,435,243",
                  "text \"3\" font 18 385,227,485,243",
                  "text \"Stars\" font 18 335,243,435,259",
                  "text \"1\" font 18 385,243,485,259",
                  "text \"Types\" font 18 290,267,435,283",
                  "text \"Solo\" font 18 340,267,485,283",
                  "brush ButtonUnder(Normal) 290,195,330,235",
                  "brush ButtonOver(Normal) 290,195,330,235",
                  "L0 brush ButtonUnder(Normal) 130,340,280,360",
                  "L0 brush ButtonUnder(Normal) 130,363,280,385",
                  "L2 text \"Small\" font 7 130,340,280,360",
                  "L2 text \"Options\" font 7 130,363,280,385",
              }));

    // Chosen by hand, a scenario is remembered in the settings file.
    Click(kSecondScenarioRow);
    EXPECT_EQ(galaxy.SelectedFileName(), u"Crossroads");
    EXPECT_EQ(std::u16string_view(GetSettings().GetString(kSettingLastSelectedScenarioName)), u"Crossroads");
    const std::string settingsFile = TestKit::ReadFileBytes(TestKit::Narrow(Settings::DefaultFilePath().View()));
    EXPECT_NE(settingsFile.find("Crossroads"), std::string::npos);
    EXPECT_EQ(galaxy.galaxyInfoWindow.displayName, u"Crossroads");
    // Its description word-wrapped under the facts.
    EXPECT_EQ(LinesWith(Step(), "wormhole"),
              std::vector<std::string>{"text \"Two systems and a wormhole between them\" font 18 290,307,485,385"});
    // Its two normal players (its others are the galaxy's own).
    EXPECT_EQ(galaxy.galaxyInfoWindow.playerCount, 2);

    // No pirates, in the options dialog, which remembers the choice.
    Click(kScenarioOptionsButton);
    ASSERT_TRUE(galaxy.gameOptionsDialog.IsOpen());
    Click(kPiratesOption);
    Click(kOptionsAccept);
    EXPECT_FALSE(galaxy.gameOptionsDialog.IsOpen());
    EXPECT_FALSE(GetSettings().GetBool(kSettingLastSelectedArePiratesActive));

    TypeInto(kHostNameEntry, u"Crossing");
    Click(kHostButton);
    ASSERT_TRUE(Until([&] { return FrontEnd(0).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
    const GalaxySetup& hosted = peers.Session(0).Setup();
    EXPECT_EQ(hosted.scenarioFileName, u"Crossroads");
    EXPECT_EQ(hosted.scenarioFileLocation, 0);
    EXPECT_FALSE(hosted.gameOptions.arePiratesActive);
    // The scenario's two seats open (Ann sits in one), the others closed.
    const PlayerSetup& seats = peers.Net(0).Lobby();
    EXPECT_EQ(seats.type, PlayerSetupType::OnlineHostNewGame);
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot)
        EXPECT_EQ(seats.slots[slot].status == PlayerSlotStatus::Closed, slot >= 2) << slot;

    // Bob joins: his lobby shows the same galaxy and options.
    JoinTheOneGame(1);
    ASSERT_TRUE(Until([&] { return FrontEnd(1).GameLobby().galaxyInfoWindow.shown == GalaxyInfoWindow::kScenario; }));
    EXPECT_EQ(peers.Session(1).Setup().scenarioFileName, u"Crossroads");
    EXPECT_EQ(FrontEnd(1).GameLobby().galaxyInfoWindow.displayName, u"Crossroads");
    EXPECT_FALSE(FrontEnd(1).GameLobby().galaxyInfoWindow.gameOptions.arePiratesActive);
    EXPECT_FALSE(FrontEnd(1).GameLobby().gameOptionsDialog.GetOptions().arePiratesActive);
}

// A local time as the file time of a file written then.
void SetLocalWriteTime(const std::string& path, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const std::time_t written = std::mktime(&local);
    const timespec times[2] = {{written, 0}, {written, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST_F(OnlineScreens, ASavedGameIsHostedWithItsSeatsAndStartsWhereItWasSaved)
{
    // A network save of the duel, 200 ticks in, written at 09:05 on
    // 3 February 2009.
    constexpr int32_t kSavedMultiPlayer = 1;
    int32_t savedTick = 0;
    {
        TestKit::SoloGame duel;
        duel.Start(GalaxyScenario::SetupOfFile(u"Duel"), GalaxyScenario::LobbySetup(TestKit::DuelLobby()),
                   SetupSessionPeers::kSeed);
        duel.RunTicks(200);
        savedTick = duel.GetGame().gameTimeTick;
        ASSERT_TRUE(duel.GetGame().SaveGame(u"Saved Duel", kSavedMultiPlayer, false));
    }
    SetLocalWriteTime(TestKit::Narrow(SavedFilePath(kSavedMultiPlayer, u"Saved Duel").View()), 2009, 2, 3, 9, 5);

    LogIn(0, u"ann", u"a-pass");
    LogIn(1, u"bob", u"b-pass");
    Use(0);
    Click(TabButton(kHostSavedTab));
    QORHostSavedGameContentWindow& host = FrontEnd(0).LobbyScreen().hostSavedGameContentWindow;
    ASSERT_EQ(host.fileNameList.fileNameList.items.Count(), 1);
    // The list's title names the kind, its one save selected; the kind
    // button under it; the save's facts beside it at (290, 195): the
    // header's player count (the ten seats and the galaxy's three own
    // players), the 200 ticks' 2 s of game time, the local time and day
    // the file was written.
    EXPECT_EQ(LinesInside(Step(), IntRect{120, 195, 490, 390}),
              (std::vector<std::string>{
                  "text \"Saved network games\" font 18 130,195,280,215",
                  "brush ListBack(Normal) 130,215,280,355",
                  "L0 brush VBack(Normal) 261,219,277,350",
                  "L1 brush Thumb(Normal) 261,227,277,342",
                  "L2 brush Overlay(Normal) 261,229,277,340",
                  "L3 brush ArrowBegin(Normal) 261,219,277,229",
                  "L4 brush ArrowEnd(Normal) 261,340,277,350",
                  "flush clip 132,216,130,138",
                  "brush ListSelected(Normal) 132,216,262,230",
                  "text \"Saved Duel\" font 1 136,216,262,230",
                  "L0 brush ButtonUnder(Normal) 130,360,280,385",
                  "L2 text \"Kind\" font 7 130,360,280,385",
                  "text \"File\" font 18 335,195,435,211",
                  "text \"Saved Duel\" font 18 385,195,485,211",
                  "text \"Players\" font 18 335,211,435,227",
                  "text \"13\" font 18 385,211,485,227",
                  "text \"Played\" font 18 335,227,435,243",
                  "text \"0:00:02\" font 18 385,227,485,243",
                  "text \"Saved\" font 18 335,243,435,259",
                  "text \"09:05\" font 18 385,243,485,259",
                  "text \"03/02/2009\" font 18 385,259,485,275",
                  "brush ButtonUnder(Normal) 290,195,330,235",
                  "brush ButtonOver(Normal) 290,195,330,235",
              }));
    // The kind button steps to the autosaves, none here, and back.
    Click(kSaveKindButton);
    EXPECT_EQ(host.selectGameSaveTypeWindow.currentKind, 3);
    EXPECT_EQ(host.fileNameList.fileNameList.items.Count(), 0);
    EXPECT_EQ(host.galaxyInfoWindow.shown, GalaxyInfoWindow::kNothing);
    EXPECT_FALSE(host.hostSavedGameButton.IsEnabled());
    Click(kSaveKindButton);
    EXPECT_EQ(host.selectGameSaveTypeWindow.currentKind, kSavedMultiPlayer);
    ASSERT_EQ(host.galaxyInfoWindow.saveFileName, u"Saved Duel");

    TypeInto(kHostNameEntry, u"Again");
    Click(kHostSavedButton);
    ASSERT_TRUE(Until([&] { return FrontEnd(0).ShownScreen() == FrontEndScreenId::OnlineGameLobby; }));
    // The service heard of a save, its normal speeds whatever it holds.
    const auto create = std::find_if(peers.server.received.rbegin(), peers.server.received.rend(),
                                     [](const auto& request) { return request.type == 16; });
    ASSERT_NE(create, peers.server.received.rend());
    WireReader request(create->bytes);
    const QORCustomGameInfo listed = QORCustomGameInfo::Read(request, 8);
    EXPECT_FALSE(listed.isNewGame);
    EXPECT_EQ(listed.scenarioName, u"Saved Duel");
    EXPECT_EQ(listed.savedGameType, kSavedMultiPlayer);
    EXPECT_FALSE(listed.settings.options.DiffersFrom(GameOptions{}));
    const PlayerSetup& seats = peers.Net(0).Lobby();
    EXPECT_EQ(seats.type, PlayerSetupType::OnlineHostSavedGame);
    EXPECT_EQ(peers.Session(0).Setup().savedGameFileName, u"Saved Duel");

    JoinTheOneGame(1);
    ASSERT_TRUE(Until([&] { return FrontEnd(1).GameLobby().galaxyInfoWindow.shown == GalaxyInfoWindow::kSavedGame; }));
    // Bob's lobby shows the save, its date too (the lobby leaves out only a
    // scenario's description).
    EXPECT_EQ(LinesWith(Step(), "03/02/2009"), std::vector<std::string>{"text \"03/02/2009\" font 18 635,84,735,100"});

    ReadyUp(1);
    ReadyUp(0);
    ASSERT_TRUE(Until([&] { return peers.Net(0).Lobby().CanStart().canStart; }));
    Click(kStartButton);
    ASSERT_TRUE(Until([&] { return peers.BothRunning(); }));
    EXPECT_GE(peers.GameOf(0).gameTimeTick, savedTick);
    EXPECT_GE(peers.GameOf(1).gameTimeTick, savedTick);
}

TEST_F(OnlineScreens, TheHostChangesASlotInTheGridAndTheClientsGridShowsIt)
{
    // "Teams" seats four, on teams 0, 1, 0, 1.
    HostAndJoin(u"Teams");
    Use(0);
    Step();
    // Slot 2 is open: right clicks step back in the host's statuses
    // (computer, closed, open, open to friends) from open to closed, then
    // to computer.
    ASSERT_EQ(peers.Net(0).Lobby().slots[2].status, PlayerSlotStatus::Available);
    RightClick(SlotControl(2, kStatusLeft));
    ASSERT_TRUE(Until([&] { return peers.Net(1).Lobby().slots[2].status == PlayerSlotStatus::Closed; }));
    Step();
    RightClick(SlotControl(2, kStatusLeft));
    ASSERT_TRUE(Until([&] { return peers.Net(1).Lobby().slots[2].status == PlayerSlotStatus::AI; }));
    // Its difficulty steps from medium to hard, its team one back, wrapping
    // into 0 to 9 (from the scenario's 0 to 9).
    const int32_t team = peers.Net(0).Lobby().slots[2].teamIndex;
    // (Each request carries the whole slot, so the next waits for it.)
    Step();
    Click(SlotControl(2, kDifficultyLeft));
    ASSERT_TRUE(Until([&] { return peers.Net(0).Lobby().slots[2].aiDifficulty == 2; }));
    RightClick(SlotControl(2, kTeamLeft));
    ASSERT_TRUE(Until([&] {
        const PlayerSetupSlot& slot = peers.Net(1).Lobby().slots[2];
        return slot.aiDifficulty == 2 && slot.teamIndex == (team + 9) % 10;
    }));

    // Bob's grid: Ann's row and his with their names, the new computer
    // player named by its difficulty and style. The first line before it is
    // the options button's label.
    Use(1);
    Step();
    const std::vector<std::string> frame = Step();
    const auto first = std::find(frame.begin(), frame.end(), "L2 text \"Options\" font 7 160,540,280,570");
    const auto last = std::find(first, frame.end(), "brush ListBack(Normal) 20,300,520,500");
    ASSERT_NE(first, frame.end());
    const std::vector<std::string> grid(first + 1, last);
    // Each row: the name, then the buttons' underlays, icons and texts. Ann's
    // controls are disabled for Bob, his own theme, race, ready (no
    // animation named, so no icon) and team buttons enabled, his status
    // not. The computer's row shows its difficulty (Hard: "Overlay") and
    // style ("ArrowBegin"), and team 9 as "Team 10"; the scenario's last
    // seat, open, only its status; the slots beyond the scenario not at all.
    EXPECT_EQ(grid, (std::vector<std::string>{
                        "text \"Ann\" font 18 20,20,140,38",
                        "L0 brush ButtonOver(Disabled) 140,20,158,38",
                        "L0 brush ButtonOver(Disabled) 160,20,240,38",
                        "L0 brush ButtonOver(Disabled) 242,20,260,38",
                        "L0 brush ButtonOver(Disabled) 262,20,280,38",
                        "L0 brush ButtonOver(Disabled) 282,20,352,38",
                        "L0 brush ButtonOver(Normal) 394,20,412,38",
                        "L1 brush IconA(Disabled) 242,20,260,38",
                        "L1 brush Indicator(Disabled) 282,20,300,38",
                        "L1 brush RowSelected(Normal) 394,20,412,38",
                        "L2 text \"Random\" font 7 160,20,240,38",
                        "L2 text \"Team 1\" font 7 300,20,352,38",
                        "text \"Bob\" font 18 20,38,140,56",
                        "L0 brush ButtonOver(Normal) 140,38,158,56",
                        "L0 brush ButtonOver(Normal) 160,38,240,56",
                        "L0 brush ButtonOver(Disabled) 242,38,260,56",
                        "L0 brush ButtonOver(Normal) 262,38,280,56",
                        "L0 brush ButtonOver(Normal) 282,38,352,56",
                        "L0 brush ButtonOver(Normal) 394,38,412,56",
                        "L1 brush IconA(Disabled) 242,38,260,56",
                        "L1 brush Indicator(Normal) 282,38,300,56",
                        "L1 brush RowSelected(Normal) 394,38,412,56",
                        "L2 text \"Random\" font 7 160,38,240,56",
                        "L2 text \"Team 2\" font 7 300,38,352,56",
                        "text \"Computer (Hard, Random)\" font 18 20,56,140,74",
                        "L0 brush ButtonOver(Disabled) 140,56,158,74",
                        "L0 brush ButtonOver(Disabled) 160,56,240,74",
                        "L0 brush ButtonOver(Disabled) 242,56,260,74",
                        "L0 brush ButtonOver(Disabled) 282,56,352,74",
                        "L0 brush ButtonOver(Disabled) 354,56,372,74",
                        "L0 brush ButtonOver(Disabled) 374,56,392,74",
                        "L0 brush ButtonOver(Disabled) 242,74,260,92",
                        "L1 brush IconB(Disabled) 242,56,260,74",
                        "L1 brush Indicator(Disabled) 282,56,300,74",
                        "L1 brush Overlay(Disabled) 354,56,372,74",
                        "L1 brush ArrowBegin(Disabled) 374,56,392,74",
                        "L1 brush CheckOff(Disabled) 242,74,260,92",
                        "L2 text \"Random\" font 7 160,56,240,74",
                        "L2 text \"Team 10\" font 7 300,56,352,74",
                    }));
    // The host's slots are not Bob's to change: his click on the computer's
    // difficulty sends nothing.
    Click(SlotControl(2, kDifficultyLeft));
    for (int32_t frame = 0; frame < 20; ++frame)
        Step();
    EXPECT_EQ(peers.Net(0).Lobby().slots[2].aiDifficulty, 2);
    // His own team is his to change.
    const int32_t bobTeam = peers.Net(1).Lobby().slots[1].teamIndex;
    Click(SlotControl(1, kTeamLeft));
    ASSERT_TRUE(Until([&] { return peers.Net(0).Lobby().slots[1].teamIndex == (bobTeam + 1 + 10) % 10; }));
}

TEST_F(OnlineScreens, APlayerChangesColourThroughTheGridsThemePicker)
{
    HostAndJoin();
    Use(1);
    // The rows show what this frame's permissions allow, once Bob's copy
    // of the lobby has every slot's colour (the host sends a slot a command,
    // and the last may come a few frames after Bob is seated).
    Step();
    ASSERT_TRUE(Until([&] {
        for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
            if (peers.Net(1).Lobby().slots[slot].colorIndex != peers.Net(0).Lobby().slots[slot].colorIndex)
                return false;
        }
        return true;
    }));
    const int32_t annColour = peers.Net(1).Lobby().slots[0].colorIndex;
    const int32_t bobColour = peers.Net(1).Lobby().slots[1].colorIndex;
    ASSERT_NE(annColour, 6);
    int32_t holder = 0;
    while (holder < PlayerSetup::kSlotCount && peers.Net(1).Lobby().slots[holder].colorIndex != 6)
        ++holder;
    ASSERT_LT(holder, PlayerSetup::kSlotCount);
    Click(SlotControl(1, kThemeLeft));
    PlayerThemePickerWindow& picker = FrontEnd(1).GameLobby().playerSetupWindow.themePicker;
    ASSERT_TRUE(picker.IsOpen());
    // The picker starts at Bob's colour; Ann's (a human's) is not his to
    // take.
    EXPECT_EQ(picker.currentColor, bobColour);
    ASSERT_EQ(picker.colorButtons.size(), 10u);
    EXPECT_FALSE(picker.colorButtons[static_cast<size_t>(annColour)]->IsEnabled());
    EXPECT_TRUE(picker.colorButtons[6]->IsEnabled());
    Click(ColorButton(annColour));
    EXPECT_EQ(picker.currentColor, bobColour);
    // A cancel reports nothing; reopening shows the slot's colour again.
    Click(ColorButton(6));
    EXPECT_EQ(picker.currentColor, 6);
    Click(kPickerCancel);
    EXPECT_FALSE(picker.IsOpen());
    Click(SlotControl(1, kThemeLeft));
    EXPECT_EQ(picker.currentColor, bobColour);
    Click(ColorButton(6));
    Click(kPickerAccept);
    EXPECT_FALSE(picker.IsOpen());
    // Both setups take it; the closed slot that held 6 takes Bob's colour.
    ASSERT_TRUE(Until([&] {
        return peers.Net(0).Lobby().slots[1].colorIndex == 6 && peers.Net(1).Lobby().slots[1].colorIndex == 6;
    }));
    EXPECT_EQ(peers.Net(1).Lobby().slots[holder].status, PlayerSlotStatus::Closed);
    EXPECT_EQ(peers.Net(1).Lobby().slots[holder].colorIndex, bobColour);
}

TEST_F(OnlineScreens, TheGridsPlayerInfoDialogOffersNoJoin)
{
    HostAndJoin();
    Use(1);
    Step();
    // A human's row has the player info button (x 374 in the row); Bob
    // asks about Ann, who is in a game lobby: the dialog offers no join.
    Click(SlotControl(0, kPlayerInfoLeft));
    QORPlayerInfoDialogWindow& info = FrontEnd(1).GameLobby().playerInfoDialog;
    ASSERT_TRUE(info.IsOpen());
    EXPECT_EQ(std::u16string_view(info.GetTitleText()), u"Ann");
    ASSERT_TRUE(Until([&] { return info.playerInfo.Status() == QORPlayerStatus::InGameLobby; }));
    Step();
    EXPECT_FALSE(info.joinGameButton.IsEnabled());
    EXPECT_TRUE(info.sendWhisperButton.IsEnabled());
}

TEST_F(OnlineScreens, ThePlayerSetupTabStoresThemeColourAndPictureButNeverThePassword)
{
    const TestKit::ScopedSetting theme(kSettingPlayerThemeIndex, 3);
    const TestKit::ScopedSetting colour(kSettingPlayerColorIndex, 2);
    const TestKit::ScopedSetting picture(kSettingPlayerPictureIndex, 0);
    LogIn(0, u"ann", u"a-pass");
    Click(TabButton(kPlayerSetupTab));
    PlayerSetupContentWindow& tab = FrontEnd(0).LobbyScreen().playerSetupContentWindow;
    ASSERT_TRUE(tab.IsVisible());
    // Online the name is the lobby player's: no name button, the big name
    // shows "Ann".
    EXPECT_FALSE(tab.changeNameButton.IsVisible());
    const std::vector<std::string> page = Step();
    EXPECT_EQ(LinesWith(page, "\"Ann\"").size(), 1u);
    EXPECT_TRUE(LinesWith(page, "\"Name\"").empty());
    Click(kChangeNameButton);
    EXPECT_FALSE(tab.changeNameDialog.IsOpen());

    // The picker starts at the settings' choice; every colour is free.
    Click(kChangeThemeButton);
    ASSERT_TRUE(tab.themePicker.IsOpen());
    EXPECT_EQ(tab.themePicker.currentTheme, 3);
    EXPECT_EQ(tab.themePicker.currentColor, 2);
    EXPECT_TRUE(tab.themePicker.colorButtons[0]->IsEnabled());
    Click(ColorButton(7));
    Click(kPickerAccept);
    EXPECT_EQ(GetSettings().GetInt(kSettingPlayerColorIndex), 7);
    EXPECT_EQ(GetSettings().GetInt(kSettingPlayerThemeIndex), 3);

    // The picture index never goes below 0, and steps up without a limit.
    RightClick(kChangePictureButton);
    EXPECT_EQ(GetSettings().GetInt(kSettingPlayerPictureIndex), 0);
    Click(kChangePictureButton);
    Click(kChangePictureButton);
    EXPECT_EQ(GetSettings().GetInt(kSettingPlayerPictureIndex), 2);

    // The saved settings hold the choices, and no password.
    const std::string settingsFile = TestKit::ReadFileBytes(TestKit::Narrow(Settings::DefaultFilePath().View()));
    EXPECT_EQ(settingsFile.find("a-pass"), std::string::npos);
    Settings saved;
    ASSERT_TRUE(saved.Load(Settings::DefaultFilePath().View(), false));
    EXPECT_EQ(saved.GetInt(kSettingPlayerColorIndex), 7);
    EXPECT_EQ(saved.GetInt(kSettingPlayerPictureIndex), 2);
}

} // namespace
} // namespace Tarv
