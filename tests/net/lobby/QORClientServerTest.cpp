// The lobby client against the test lobby server on loopback: the wire
// form both ways, as the service's description gives it.

#include "game/core/Game.h"
#include "net/system/NetworkSystem.h"
#include "support/LobbyTesting.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

namespace Tarv::TestKit {
namespace {

// Client and server talk over real loopback sockets, so nothing arrives until Pump runs. A test
// makes a request, pumps until its effect shows, and only then checks the rest. Both peers are
// declared after the socket system they are built from.
class QORClientServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An account is its password, its players and its friends. Zed stands before Ann so that
        // the client's sorting can be seen.
        server.accounts[u"ann"] = {u"secret", {u"Zed", u"Ann"}, {u"Bob"}};
        server.accounts[u"bob"] = {u"hunter2", {u"Bob"}, {}};
    }

    // ASSERT_TRUE needs a function that returns void, and a failure in here leaves only this
    // helper, not the test that called it.
    void ConnectAndLogin(LobbyPeer& peer, std::u16string_view account, std::u16string_view password,
                         std::u16string_view player)
    {
        peer.client.Connect(server.Port(), TestLobbyServer::LoopbackAddress());
        ASSERT_TRUE(Pump(peer, [&] { return peer.client.IsConnected(); }));
        peer.client.Login(account, password);
        // Login sets LoginSent at once, so leaving that state means the service has answered.
        // Either answer ends the wait, which lets the wrong password test use this helper too.
        ASSERT_TRUE(Pump(peer, [&] { return peer.client.LoginState() != QORLoginState::LoginSent; }));
        // An empty player name stops here: logged in, or refused, with no player selected.
        if (player.empty())
            return;
        peer.client.SelectPlayer(player);
        ASSERT_TRUE(Pump(peer, [&] { return peer.client.SelectedPlayer() == player; }));
    }

    // The peer named is not used. Both peers are polled every time, since one client's request
    // often shows its effect at the other.
    bool Pump(LobbyPeer&, const std::function<bool()>& done) { return Pump(done); }
    bool Pump(const std::function<bool()>& done) { return PumpUntil(server, system, {&a, &b}, done); }

    // Searches from the newest message back. The result points into server.received and is not a
    // copy; it is null when no message of the type has come.
    const TestLobbyServer::Received* LastReceived(int32_t type) const
    {
        for (auto it = server.received.rbegin(); it != server.received.rend(); ++it)
            if (it->type == type)
                return &*it;
        return nullptr;
    }

    TestLobbyServer server;
    SocketSystem system;
    LobbyPeer a{system};
    LobbyPeer b{system};
};

TEST_F(QORClientServerTest, LogsInWithTheRightPasswordAndListsTheAccountsPlayers)
{
    ConnectAndLogin(a, u"ann", u"secret", u"");
    // ClientVersion (type 0, size 12) carries 20 as soon as it is connected.
    ASSERT_FALSE(server.received.empty());
    EXPECT_EQ(server.received.front().type, 0);
    EXPECT_EQ(server.received.front().bytes, (std::vector<uint8_t>{0, 0, 0, 0, 12, 0, 0, 0, 20, 0, 0, 0}));
    EXPECT_EQ(a.client.LoginState(), QORLoginState::LoggedIn);
    EXPECT_EQ(a.client.AccountName(), u"ann");
    // The entries of the player list are messages of their own after the login result, so being
    // logged in does not yet mean the list is complete.
    ASSERT_TRUE(Pump([&] { return a.client.Players().size() == 2; }));
    // Sorted by code units; mode 0 entries tell nobody.
    EXPECT_EQ(a.client.Players(), (std::vector<std::u16string>{u"Ann", u"Zed"}));
    EXPECT_FALSE(a.listener.Saw(u"PlayerListChanged"));
    EXPECT_TRUE(a.listener.Saw(u"LoginRequested ann"));
    EXPECT_TRUE(a.listener.Saw(u"LoginResult 0"));
    // The login carries the lobby socket's own port (offset 8, not 0) and
    // address (offset 12, 127.0.0.1 in network order).
    const TestLobbyServer::Received* login = LastReceived(2);
    ASSERT_NE(login, nullptr);
    ASSERT_EQ(login->bytes.size(), 144u);
    // The port is put together from its two bytes, low byte first. The system picks it, so the
    // test can only ask that it is not zero.
    EXPECT_NE(login->bytes[8] | login->bytes[9] << 8, 0);
    EXPECT_EQ(std::vector<uint8_t>(login->bytes.begin() + 12, login->bytes.begin() + 16),
              (std::vector<uint8_t>{127, 0, 0, 1}));
    EXPECT_TRUE(a.client.GetStatusText().starts_with(u"Account:ann  SelectedPlayer:  ChatChannel:  GameStatus:None"));
}

TEST_F(QORClientServerTest, AWrongPasswordLeavesTheClientLoggedOutWithNoAccount)
{
    ConnectAndLogin(a, u"ann", u"wrong", u"");
    EXPECT_EQ(a.client.LoginState(), QORLoginState::NotLoggedIn);
    EXPECT_EQ(a.client.AccountName(), u"");
    EXPECT_TRUE(a.listener.Saw(u"LoginResult 1"));
    EXPECT_TRUE(a.client.Players().empty());
    // A refused login costs only the login: the connection stays up for another try.
    EXPECT_TRUE(a.client.IsConnected());
}

TEST_F(QORClientServerTest, JoinsAChannelAndChatsWithAnotherPlayer)
{
    ConnectAndLogin(a, u"ann", u"secret", u"Ann");
    ConnectAndLogin(b, u"bob", u"hunter2", u"Bob");
    a.client.JoinChatChannel(u"Main");
    ASSERT_TRUE(Pump([&] { return a.client.Channel() == u"Main"; }));
    b.client.JoinChatChannel(u"Main");
    // Two things are awaited because they reach different clients: b's own join, and the news of
    // it at a.
    ASSERT_TRUE(Pump([&] { return b.client.Channel() == u"Main" && !a.client.ChannelPlayers().empty(); }));
    // A player's own name is not in the list: a sees Bob only.
    EXPECT_EQ(a.client.ChannelPlayers(), std::vector<std::u16string>{u"Bob"});
    EXPECT_TRUE(a.listener.Saw(u"ChannelPlayers Bob 1"));
    EXPECT_TRUE(a.listener.Saw(u"ChannelJoined Main"));

    // The number closing each ChatLine is the kind of line: 0 for one's own channel line, 1 for
    // another's, 4 for a whisper sent, 5 for one that found nobody and 6 for one received. In
    // kinds 4 and 5 the name shown is the addressee's, not the speaker's.
    a.client.SendChatMessage(kLobbyChatChannel, u"", u"hello all");
    ASSERT_TRUE(Pump([&] { return b.listener.Saw(u"ChatLine Ann: hello all (1)"); }));
    EXPECT_TRUE(a.listener.Saw(u"ChatLine Ann: hello all (0)"));

    b.client.SendChatMessage(kLobbyChatWhisper, u"Ann", u"psst");
    ASSERT_TRUE(Pump([&] { return a.listener.Saw(u"ChatLine Bob: psst (6)"); }));
    EXPECT_TRUE(b.listener.Saw(u"ChatLine Ann: psst (4)"));
    b.client.SendChatMessage(kLobbyChatWhisper, u"Nobody", u"hello?");
    ASSERT_TRUE(Pump([&] { return b.listener.Saw(u"ChatLine Nobody: hello? (5)"); }));

    // Leaving: the channel is emptied with its players, told once.
    a.client.JoinChatChannel(u"");
    ASSERT_TRUE(Pump([&] { return a.client.Channel().empty(); }));
    EXPECT_TRUE(a.listener.Saw(u"ChannelLeft Main"));
    EXPECT_TRUE(a.client.ChannelPlayers().empty());
    // The emptied list is told as one line with no name and 0, not as a line for Bob.
    EXPECT_TRUE(a.listener.Saw(u"ChannelPlayers  0"));
}

TEST_F(QORClientServerTest, ListsFriendsWithTheirStatusAndAddsOne)
{
    // Bob logs in first, so the first status a receives for him already says logged in, and the
    // logged change runs from an empty record to 1.
    ConnectAndLogin(b, u"bob", u"hunter2", u"Bob");
    ConnectAndLogin(a, u"ann", u"secret", u"Ann");
    ASSERT_TRUE(Pump([&] { return !a.client.FriendStatuses().empty(); }));
    EXPECT_EQ(a.client.Friends(), std::vector<std::u16string>{u"Bob"});
    EXPECT_TRUE(a.client.IsFriend(u"Bob"));
    // Friends are compared with regard to case.
    EXPECT_FALSE(a.client.IsFriend(u"bob"));
    ASSERT_NE(a.client.FindFriendStatus(u"Bob"), nullptr);
    EXPECT_TRUE(a.client.FindFriendStatus(u"Bob")->loggedIn);
    EXPECT_TRUE(a.listener.Saw(u"FriendStatus Bob '' 0 -> 1"));

    // Cid belongs to no account set up here; the test server adds the name all the same and
    // answers 0.
    a.client.AddFriend(u"Cid");
    ASSERT_TRUE(Pump([&] { return a.client.Friends().size() == 2; }));
    EXPECT_EQ(a.client.Friends(), (std::vector<std::u16string>{u"Bob", u"Cid"}));
    EXPECT_TRUE(a.listener.Saw(u"AddFriendResult 0"));
    EXPECT_TRUE(a.listener.Saw(u"FriendListChanged"));

    a.client.RequestPlayerInfo(u"Bob");
    // Bob is logged in and in no game, which is what InChatLobby stands for; he has joined no
    // channel.
    ASSERT_TRUE(Pump([&] { return a.listener.Saw(u"PlayerInfo Bob InChatLobby"); }));
}

TEST_F(QORClientServerTest, CreatesACustomGameThatASecondClientFindsAndJoinsThroughTheRelay)
{
    ConnectAndLogin(a, u"ann", u"secret", u"Ann");
    ConnectAndLogin(b, u"bob", u"hunter2", u"Bob");
    QORCustomGameInfo info;
    // 30 characters: the first 20 go out.
    info.gameName = u"Evening Duel At The Far Nebula";
    info.password = u"open sesame";
    info.scenarioName = u"Duel";
    info.hostPort = 6112;
    a.client.CreateCustomGame(info);
    // The state changes with the call itself, before the service has answered.
    EXPECT_EQ(a.client.LobbyGameState(), QORLobbyGameState::PlayingCustomGameAsHost);
    ASSERT_TRUE(Pump([&] { return a.listener.Saw(u"CreateCustomGameResult 0 1"); }));

    b.client.FindCustomGames(u"");
    ASSERT_TRUE(Pump([&] { return b.client.CustomGames().size() == 1; }));
    // A reference into b's list, not a copy, so no new search may run while it is used below.
    const QORCustomGameInfo& listed = b.client.CustomGames().front();
    // The cut falls after the space behind The, so the listed name ends in a space. From here on
    // the game is known by this name, and joining uses it.
    EXPECT_EQ(listed.gameName, u"Evening Duel At The ");
    EXPECT_EQ(listed.scenarioName, u"Duel");
    EXPECT_EQ(listed.savedGameType, -1);

    b.client.JoinCustomGame(listed.gameName, u"guess");
    EXPECT_EQ(b.client.LobbyGameState(), QORLobbyGameState::PlayingCustomGameAsClient);
    // Result 2 is the answer to the wrong password.
    ASSERT_TRUE(Pump([&] { return b.listener.Saw(u"JoinCustomGameResult 2 0"); }));
    // A refused join returns to None.
    EXPECT_EQ(b.client.LobbyGameState(), QORLobbyGameState::None);

    b.client.JoinCustomGame(listed.gameName, u"open sesame");
    // The service names the host's port, the 6112 from the info above.
    ASSERT_TRUE(Pump([&] { return b.listener.Saw(u"ConnectToGameHost Evening Duel At The  1 6112"); }));
    b.client.RelayJoin(listed.gameName, u"Bob", true, 1, 2, 3);
    ASSERT_TRUE(Pump([&] { return b.listener.Saw(u"RelayJoinResult 2 Evening Duel At The  0"); }));
    // The host is asked before the joiner hears the result, so its line is already there.
    EXPECT_TRUE(a.listener.Saw(u"RelayJoinRequest Bob"));

    // The two directions carry different bytes and lengths, so neither can pass for the other. No
    // addressee is given: b's data goes to the host, and the host's goes to the joined player.
    const std::vector<uint8_t> toHost = {1, 2, 3};
    b.client.RelayData(toHost);
    ASSERT_TRUE(Pump([&] { return !a.listener.relayed.empty(); }));
    EXPECT_EQ(a.listener.relayed.front(), toHost);
    const std::vector<uint8_t> toPlayers = {9, 8, 7, 6};
    a.client.RelayData(toPlayers);
    ASSERT_TRUE(Pump([&] { return !b.listener.relayed.empty(); }));
    EXPECT_EQ(b.listener.relayed.front(), toPlayers);
}

TEST_F(QORClientServerTest, AKeepAliveIsAnsweredWithItsOwnBytes)
{
    ConnectAndLogin(a, u"ann", u"secret", u"");
    server.SendKeepAlive(0xA1B2C3D4u);
    ASSERT_TRUE(Pump([&] { return LastReceived(22) != nullptr; }));
    // The answer is type 22 with size 12 and the value low byte first. Four different bytes would
    // show any change of order.
    EXPECT_EQ(LastReceived(22)->bytes, (std::vector<uint8_t>{22, 0, 0, 0, 12, 0, 0, 0, 0xD4, 0xC3, 0xB2, 0xA1}));
}

TEST_F(QORClientServerTest, ADisconnectClearsEverythingAndTellsEachNonEmptyListOnce)
{
    ConnectAndLogin(a, u"ann", u"secret", u"Ann");
    // Both lists must have arrived before the disconnect, because an empty list is not told and
    // its line would be missing below.
    ASSERT_TRUE(Pump([&] { return a.client.Friends().size() == 1 && a.client.Players().size() == 2; }));
    a.listener.lines.clear();
    a.client.Disconnect();
    EXPECT_EQ(a.client.ConnectionState(), QORConnectionState::Disconnected);
    EXPECT_EQ(a.client.LoginState(), QORLoginState::NotLoggedIn);
    EXPECT_EQ(a.client.AccountName(), u"");
    EXPECT_TRUE(a.client.Players().empty());
    EXPECT_TRUE(a.client.Friends().empty());
    EXPECT_TRUE(a.client.FriendStatuses().empty());
    EXPECT_EQ(a.client.HostCapability(), -1);
    // No channel was joined and no game was searched for, so those lists add no line. The friends'
    // statuses are cleared without a line of their own. Disconnected comes last.
    EXPECT_EQ(a.listener.lines, (std::vector<std::u16string>{u"SelectedPlayerChanged", u"PlayerListChanged",
                                                             u"FriendListChanged", u"Disconnected"}));
    EXPECT_EQ(a.client.GetStatusText(), u"Disconnected");
}

TEST_F(QORClientServerTest, AListenerMayReconnectWhenTheServiceDropsTheConnection)
{
    class Reconnecting final : public LoggingLobbyListener {
    public:
        void OnDisconnected() override
        {
            LoggingLobbyListener::OnDisconnected();
            // The count allows one reconnect: the first call finds 1 and connects, a later one
            // finds 0 and does not. Without it, each further loss would connect again.
            if (client && reconnects-- > 0)
                client->Connect(port, TestLobbyServer::LoopbackAddress());
        }
        QORClient* client = nullptr;
        int32_t port = 0;
        int32_t reconnects = 1;
    } listener;
    SocketLobbySockets sockets(system);
    QORClient client(listener, sockets);
    // The listener and the client need each other. The client takes the listener when it is built,
    // so the listener gets its pointer afterwards.
    listener.client = &client;
    listener.port = server.Port();
    client.Connect(server.Port(), TestLobbyServer::LoopbackAddress());
    ASSERT_TRUE(Pump([&] {
        // Pump polls the server and the fixture's two peers only; this client has to be updated
        // from within the condition.
        client.Update();
        return client.IsConnected();
    }));
    server.DropConnections();
    // Told inside the poll of the dropped connection, the listener connects
    // anew; the client comes back on the new one.
    ASSERT_TRUE(Pump([&] {
        client.Update();
        // Right after the drop the client still believes it is connected, so IsConnected alone
        // would end the wait too early. The Disconnected line proves that the loss was noticed
        // first.
        return listener.Saw(u"Disconnected") && client.IsConnected();
    }));
    // The login belongs to the lost connection and does not carry over to the new one.
    EXPECT_EQ(client.LoginState(), QORLoginState::NotLoggedIn);
}

// The name a machine plays under: the lobby's selected player while logged
// in with one, else the PlayerName setting.
TEST_F(QORClientServerTest, TheNetworkPlaysUnderTheLobbysSelectedPlayerWhileLoggedInWithOne)
{
    ScopedSetting name(kSettingPlayerName, u"Kira");
    Game game;
    SocketSystem gameSockets;
    NetworkSystem network(game, gameSockets);
    EXPECT_EQ(network.GetQORPlayerName(), u"Kira");
    network.SetLobbyClient(&a.client);
    ConnectAndLogin(a, u"ann", u"secret", u"");
    EXPECT_EQ(network.GetQORPlayerName(), u"Kira") << "no player selected yet";
    a.client.SelectPlayer(u"Zed");
    ASSERT_TRUE(Pump([&] { return a.client.SelectedPlayer() == u"Zed"; }));
    EXPECT_EQ(network.GetQORPlayerName(), u"Zed");
    a.client.Disconnect();
    // No pump is needed: the name is worked out when asked for, and the disconnect has already
    // cleared the login and the selected player.
    EXPECT_EQ(network.GetQORPlayerName(), u"Kira");
}

} // namespace
} // namespace Tarv::TestKit
