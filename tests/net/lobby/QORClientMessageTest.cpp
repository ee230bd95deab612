// The lobby client's handling of single messages and the bytes of its
// requests, on a connection that records what is sent.

#include "support/LobbyTesting.h"
#include "support/RecordingLobbySockets.h"

#include <gtest/gtest.h>

namespace Tarv::TestKit {
namespace {

// A message built by hand: type, size, then fields at offsets.
std::vector<uint8_t> Msg(int32_t type, size_t size)
{
    // The size goes into the header and also sets the buffer's length, so the two agree here. A
    // test that needs them to differ patches bytes 4 to 7 afterwards.
    WireWriter out(static_cast<int32_t>(size));
    out.PutInt(0, type);
    out.PutInt(4, static_cast<int32_t>(size));
    return out.Bytes();
}

// An entry of the account's player list. The name's 21 characters of two bytes run from 8 to 50,
// and two bytes of padding bring the mode to 52. The tests below use mode 0 to list a name
// silently, 1 to list it and tell the listener, and 2 to remove it.
std::vector<uint8_t> Entry(int32_t type, std::u16string_view name, int32_t mode)
{
    WireWriter out(56);
    out.PutInt(0, type);
    out.PutInt(4, 56);
    out.PutText(8, 21, name);
    out.PutInt(52, mode);
    return out.Bytes();
}

// Messages are handed straight to the client, so no service runs. The client is built from the
// listener and the sockets and must stay declared after them.
class QORClientMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.Connect(7000, 0x0100007F);
        client.Update();
        // Connecting leaves traffic and listener lines of its own. The tests compare whole lists
        // and index sent from 0, so both start empty.
        sockets.sent.clear();
        listener.lines.clear();
    }

    void Receive(const std::vector<uint8_t>& m) { client.OnReceive(m); }

    RecordingLobbySockets sockets;
    LoggingLobbyListener listener;
    QORClient client{listener, sockets};
};

// Only the first entry is told: Zed is new and has mode 1. Ann is added silently and sorted in
// front, and the repeated Zed is ignored in mode 0 and in mode 1 alike.
TEST_F(QORClientMessageTest, ANameAlreadyListedWithModeZeroChangesNothingAndTellsNobody)
{
    Receive(Entry(5, u"Zed", 1));
    Receive(Entry(5, u"Ann", 0));
    Receive(Entry(5, u"Zed", 0));
    Receive(Entry(5, u"Zed", 1));
    EXPECT_EQ(client.Players(), (std::vector<std::u16string>{u"Ann", u"Zed"}));
    EXPECT_EQ(listener.lines, std::vector<std::u16string>{u"PlayerListChanged"});
    // Removing an unlisted name changes nothing; a listed one is told.
    Receive(Entry(5, u"Cid", 2));
    Receive(Entry(5, u"Ann", 2));
    EXPECT_EQ(client.Players(), std::vector<std::u16string>{u"Zed"});
    EXPECT_EQ(listener.lines.size(), 2u);
}

TEST_F(QORClientMessageTest, TheAccountsPlayerListStopsAtItsCapacity)
{
    // The names P00 to P11 arrive in sorted order, so P09 at the back shows that the two entries
    // past the tenth were refused and pushed nobody out.
    for (int32_t i = 0; i < 12; ++i)
        Receive(Entry(5, FormatString(u"P%02d", i), 1));
    ASSERT_EQ(client.Players().size(), 10u);
    EXPECT_EQ(client.Players().back(), u"P09");
}

TEST_F(QORClientMessageTest, ACustomGameEntryWithModeTwoEmptiesTheListWhateverItNames)
{
    WireWriter entry(208);
    // The entry is an 8-byte header, the 196-byte game record at 8 and the mode at 204. The same
    // buffer is rewritten for each message.
    entry.PutInt(0, 18);
    entry.PutInt(4, 208);
    QORCustomGameInfo info;
    info.gameName = u"First";
    info.Write(entry, 8);
    entry.PutInt(204, 0);
    Receive(entry.Bytes());
    info.gameName = u"Second";
    info.Write(entry, 8);
    entry.PutInt(204, 1);
    Receive(entry.Bytes());
    ASSERT_EQ(client.CustomGames().size(), 2u);

    // Settings for the second game by name; an unlisted name is ignored.
    WireWriter update(108);
    // The game's name is at 8 and its settings at 52, the last 56 bytes of the message.
    update.PutInt(0, 19);
    update.PutInt(4, 108);
    update.PutText(8, 21, u"Second");
    QORCustomGameSettings settings;
    settings.humanSlots = 3;
    settings.Write(update, 52);
    Receive(update.Bytes());
    update.PutText(8, 21, u"Nowhere");
    Receive(update.Bytes());
    EXPECT_EQ(client.CustomGames()[1].settings.humanSlots, 3);

    // The game's name sits 8 bytes into the record, which itself starts at 8, hence 16.
    entry.PutText(16, 21, u"Unlisted");
    entry.PutInt(204, 2);
    Receive(entry.Bytes());
    EXPECT_TRUE(client.CustomGames().empty());
    // First came with mode 0 and told nobody, and the update for Nowhere left no line. The 1 after
    // CustomGameSettings is Second's index in the list.
    EXPECT_EQ(listener.lines, (std::vector<std::u16string>{u"CustomGameListChanged", u"CustomGameSettings 1",
                                                          u"CustomGameListChanged"}));
}

TEST_F(QORClientMessageTest, AChannelLeftWithNoPlayersDoesNotReportThePlayerList)
{
    // Past the header the message is all zero, so the channel's name reads as empty and the logged
    // line ends in a space.
    Receive(Msg(14, 50));
    EXPECT_EQ(listener.lines, std::vector<std::u16string>{u"ChannelLeft "});
}

TEST_F(QORClientMessageTest, AFriendStatusForAnUnlistedFriendAppendsItWithAnEmptyOldRecord)
{
    WireWriter status(160);
    status.PutInt(0, 28);
    status.PutInt(4, 160);
    QORPlayerInfo info;
    info.name = u"Bob";
    info.loggedIn = true;
    info.Write(status, 8);
    // Each logged line gives the old record's name and login flag, then the new flag. The first
    // message finds no old record; the second replaces Bob's in place, so the list stays at one.
    Receive(status.Bytes());
    info.loggedIn = false;
    info.Write(status, 8);
    Receive(status.Bytes());
    ASSERT_EQ(client.FriendStatuses().size(), 1u);
    EXPECT_FALSE(client.FriendStatuses()[0].loggedIn);
    EXPECT_EQ(listener.lines, (std::vector<std::u16string>{u"FriendStatus Bob '' 0 -> 1", u"FriendStatus Bob 'Bob' 1 -> 0"}));
}

TEST_F(QORClientMessageTest, MessagesShorterThanTheirFieldsOrWithABadSizeAreDropped)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> sizeBeyond = Msg(3, 12);
    sizeBeyond[4] = 13; // says 13 bytes, holds 12
    std::vector<uint8_t> sizeBelowHeader = Msg(3, 12);
    sizeBelowHeader[4] = 4;
    std::vector<uint8_t> negative = Msg(3, 12);
    // Byte 7 is the size's highest byte, so 0x80 there sets the sign bit.
    negative[7] = 0x80;
    const Case cases[] = {
        {"empty", {}},
        {"header cut", {3, 0, 0, 0, 12, 0}},
        {"login result without its code", Msg(3, 8)},
        {"size beyond the bytes", sizeBeyond},
        {"size below the header", sizeBelowHeader},
        {"negative size", negative},
        {"chat line one byte short", Msg(16, 455)},
        {"custom game entry without its mode", Msg(18, 204)},
        {"unknown type", Msg(77, 64)},
    };
    // One client and one listener serve all the cases and are not reset between them, so a line
    // left by one case also fails those after it.
    for (const Case& c : cases) {
        Receive(c.bytes);
        EXPECT_TRUE(listener.lines.empty()) << c.what;
        EXPECT_EQ(client.LoginState(), QORLoginState::NotLoggedIn) << c.what;
    }
}

TEST_F(QORClientMessageTest, RelayDataHandsOnTheBytesAfterTheHeaderUpToTheSize)
{
    // Size 11 is the 8-byte header and three bytes of data. The byte pushed below makes the buffer
    // 12 long while the header still says 11.
    std::vector<uint8_t> data = Msg(102, 11);
    data[8] = 1, data[9] = 2, data[10] = 3;
    data.push_back(99); // beyond the size: not the message's
    Receive(data);
    ASSERT_EQ(listener.relayed.size(), 1u);
    EXPECT_EQ(listener.relayed[0], (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(QORClientMessageTest, ARelayJoinRequestIsAnsweredWithTheHostsDecision)
{
    WireWriter request(68);
    request.PutInt(0, 100);
    request.PutInt(4, 68);
    request.PutInt(8, 42);
    request.PutText(12, 21, u"Cid");
    listener.acceptJoins = false;
    Receive(request.Bytes());
    ASSERT_EQ(sockets.sent.size(), 1u);
    // The answer is type 101 with 16 bytes. It returns the 42 from the request, and its last field
    // is 3 because the listener refuses.
    EXPECT_EQ(sockets.sent[0], (std::vector<uint8_t>{101, 0, 0, 0, 16, 0, 0, 0, 42, 0, 0, 0, 3, 0, 0, 0}));
}

TEST_F(QORClientMessageTest, ReportingAMatchedGameWhileHostingACustomGameSendsNothing)
{
    QORCustomGameInfo info;
    client.CreateCustomGame(info);
    sockets.sent.clear();
    // The host's state has to survive this call, or the LeaveCustomGame below would have no game
    // left to leave.
    client.ReportMatchedGame(QORGameResultReport{});
    EXPECT_TRUE(sockets.sent.empty());
    EXPECT_EQ(client.LobbyGameState(), QORLobbyGameState::PlayingCustomGameAsHost);
    client.LeaveCustomGame();
    ASSERT_EQ(sockets.sent.size(), 1u);
    EXPECT_EQ(sockets.sent[0].size(), 740u);
    EXPECT_EQ(client.LobbyGameState(), QORLobbyGameState::None);
}

TEST_F(QORClientMessageTest, ASecondHostTestRequestReplacesTheTestsSocket)
{
    Receive(Msg(24, 8));
    client.Update();
    Receive(Msg(24, 8));
    client.Update();
    EXPECT_EQ(sockets.hostTestPorts, (std::vector<int32_t>{6112, 6112}));
    EXPECT_TRUE(client.IsGameHostTestRunning());
    // Each start tells the service the port: StartGameHostTest (21) with 6112.
    ASSERT_EQ(sockets.sent.size(), 2u);
    // 6112 is 0x17E0, sent low byte first.
    EXPECT_EQ(sockets.sent[1], (std::vector<uint8_t>{21, 0, 0, 0, 12, 0, 0, 0, 0xE0, 0x17, 0, 0}));
    EXPECT_FALSE(client.CanJoinCustomGame());
    // Message 25 ends the test. The client numbers its own requests separately: there 25 is
    // ChangeAccountSettings.
    Receive(Msg(25, 8));
    EXPECT_FALSE(client.IsGameHostTestRunning());
}

TEST_F(QORClientMessageTest, TextFieldsGoOutCutToTheirCapacity)
{
    // 120 characters of e-mail address: the first 100 and a zero.
    const std::u16string address(120, u'x');
    // The address field has 101 characters at 50, so it ends at 252, the size of the request.
    client.ChangeEmail(address);
    ASSERT_EQ(sockets.sent.size(), 1u);
    WireReader email(sockets.sent[0]);
    EXPECT_EQ(email.Int(4), 252);
    EXPECT_EQ(email.Text(50, 101), std::u16string(100, u'x'));
    EXPECT_EQ(email.UInt(250) & 0xFFFF, 0u);

    client.JoinCustomGame(u"A game name of thirty letters.", u"");
    WireReader join(sockets.sent[1]);
    EXPECT_EQ(join.Text(8, 21), u"A game name of thirt");
    // Bytes 48 and 49 are the name field's 21st character (8 + 20 * 2), which stays zero.
    EXPECT_EQ(join.Byte(48) | join.Byte(49), 0);
}

TEST_F(QORClientMessageTest, ANewPasswordGoesAloneInTheAccountSettingsRequest)
{
    // ChangeAccountSettings (25), 252 bytes: the password at 8 (its first
    // 20 characters and a zero), the e-mail address at 50 left empty.
    client.ChangePassword(u"a-longer-new-password-here");
    ASSERT_EQ(sockets.sent.size(), 1u);
    WireReader request(sockets.sent[0]);
    EXPECT_EQ(request.Int(0), 25);
    EXPECT_EQ(request.Int(4), 252);
    EXPECT_EQ(request.Text(8, 21), u"a-longer-new-passwor");
    EXPECT_EQ(request.Text(50, 101), u"");
}

TEST_F(QORClientMessageTest, TheLoginCarriesTheVersionTextAndIsWipedOnceHandedOver)
{
    client.Login(u"ann", u"pw");
    ASSERT_EQ(sockets.sent.size(), 1u);
    WireReader login(sockets.sent[0]);
    EXPECT_EQ(login.Int(0), 2);
    EXPECT_EQ(login.Int(4), 144);
    // This is the lobby socket's own port, not the 7000 the client connected to.
    EXPECT_EQ(login.Int(8), 5555);
    EXPECT_EQ(login.UInt(12), 0x0100007Fu);
    EXPECT_EQ(login.Text(16, 21), u"ann");
    EXPECT_EQ(login.Text(58, 21), u"pw");
    EXPECT_EQ(login.Text(100, 21), u"Kethrin v1.041");
    EXPECT_EQ(client.LoginState(), QORLoginState::LoginSent);
    EXPECT_EQ(listener.lines, std::vector<std::u16string>{u"LoginRequested ann"});
    // Nothing the client shows holds the password.
    EXPECT_EQ(client.GetStatusText().find(u"pw"), std::u16string::npos);
}

TEST_F(QORClientMessageTest, ABadServerVersionIsReportedThenTheClientDisconnects)
{
    // No Update follows: the client disconnects while it is still handling the message, after
    // telling the listener why.
    Receive(Msg(1, 8));
    EXPECT_EQ(listener.lines, (std::vector<std::u16string>{u"BadServerVersion", u"Disconnected"}));
    EXPECT_EQ(client.ConnectionState(), QORConnectionState::Disconnected);
}

} // namespace
} // namespace Tarv::TestKit
