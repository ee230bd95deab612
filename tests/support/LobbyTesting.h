/*
 * Turns the lobby client's callbacks into text lines that a test can compare, and drives server,
 * sockets and clients by hand until something has happened. A LobbyPeer ties one client to its
 * listener and sockets; the client reports to the listener, which appends to its lines. Tests
 * usually wait with PumpUntil on a condition such as Saw, as events come in while frames run.
 * Relayed data is the exception to the text log: it goes to a hook or is stored as raw bytes.
 */
#pragma once
// The lobby client's test kit: a listener that writes each event as a line
// ("ChatLine Ann: hello (1)") and peers that each hold a client.

#include "foundation/text/Format.h"
#include "net/lobby/SocketLobbySockets.h"
#include "net/sockets/SocketSystem.h"
#include "net/lobby/QORClient.h"
#include "support/TestLobbyServer.h"

#include <functional>
#include <string>
#include <vector>

namespace Tarv::TestKit {

class LoggingLobbyListener : public QORClientImpl {
public:
    void OnConnected() override { Log(u"Connected"); }
    void OnDisconnected() override { Log(u"Disconnected"); }
    void OnBadServerVersion() override { Log(u"BadServerVersion"); }
    void OnLoginRequested(std::u16string_view account) override { Log(FormatString(u"LoginRequested %s", account)); }
    void OnLoginResult(int32_t code) override { Log(FormatString(u"LoginResult %d", code)); }
    void OnPlayerListChanged() override { Log(u"PlayerListChanged"); }
    void OnSelectedPlayerChanged() override { Log(u"SelectedPlayerChanged"); }
    void OnFriendListChanged() override { Log(u"FriendListChanged"); }
    void OnAddFriendResult(int32_t code) override { Log(FormatString(u"AddFriendResult %d", code)); }
    void OnChannelJoined(std::u16string_view channel) override { Log(FormatString(u"ChannelJoined %s", channel)); }
    void OnChannelLeft(std::u16string_view channel) override { Log(FormatString(u"ChannelLeft %s", channel)); }
    // The flag is written as a number, so a player added to channel Main gives "ChannelPlayers
    // Main 1" and one removed gives "ChannelPlayers Main 0".
    void OnChannelPlayersChanged(std::u16string_view name, bool added) override
    {
        Log(FormatString(u"ChannelPlayers %s %d", name, added));
    }
    void OnChatLine(std::u16string_view sender, std::u16string_view text, int32_t kind) override
    {
        Log(FormatString(u"ChatLine %s: %s (%d)", sender, text, kind));
    }
    void OnCustomGameListChanged() override { Log(u"CustomGameListChanged"); }
    void OnCustomGameSettingsChanged(int32_t index) override { Log(FormatString(u"CustomGameSettings %d", index)); }
    void OnCreateCustomGameResult(int32_t code, bool relay) override
    {
        Log(FormatString(u"CreateCustomGameResult %d %d", code, relay));
    }
    void OnJoinCustomGameResult(int32_t code, bool isFriend) override
    {
        Log(FormatString(u"JoinCustomGameResult %d %d", code, isFriend));
    }
    // The unnamed parameters are left out of the line, so a test cannot check them through the
    // log.
    void OnConnectToGameHost(std::u16string_view name, bool relay, int32_t port, uint32_t, int32_t, uint32_t) override
    {
        Log(FormatString(u"ConnectToGameHost %s %d %d", name, relay, port));
    }
    void OnPlayerInfo(const QORPlayerInfo& info) override
    {
        Log(FormatString(u"PlayerInfo %s %s", info.name, QORPlayerStatusName(info.Status())));
    }
    // Quotes around the earlier name keep an empty one visible in the line. The two numbers are
    // the loggedIn values before and after, so a friend who comes online shows as "0 -> 1".
    void OnFriendStatusChanged(const QORPlayerInfo& before, const QORPlayerInfo& after, int32_t) override
    {
        Log(FormatString(u"FriendStatus %s '%s' %d -> %d", after.name, before.name, before.loggedIn, after.loggedIn));
    }
    // The answer goes back through the reference parameter. A test that wants joins refused sets
    // acceptJoins to false before the request arrives; the request is logged either way.
    void OnRelayJoinRequest(bool& accept, int32_t, std::u16string_view name, bool, int32_t, int32_t, int32_t) override
    {
        accept = acceptJoins;
        Log(FormatString(u"RelayJoinRequest %s", name));
    }
    void OnRelayJoinResult(int32_t networkId, std::u16string_view game, int32_t result) override
    {
        Log(FormatString(u"RelayJoinResult %d %s %d", networkId, game, result));
    }
    void OnRelayData(std::span<const uint8_t> data) override
    {
        // With a hook set, the data goes there and is not kept in relayed, so a test reads that
        // list only for peers that have no transport attached.
        if (relayData)
            relayData(data);
        else
            relayed.emplace_back(data.begin(), data.end());
    }

    void Log(std::u16string line) { lines.push_back(std::move(line)); }
    // Matches a whole line exactly, not a part of it. Lines stay until the test clears them, so
    // waiting for a second identical event needs a clear or a count, or the first one satisfies
    // the wait at once.
    bool Saw(std::u16string_view line) const
    {
        for (const std::u16string& l : lines)
            if (l == line)
                return true;
        return false;
    }

    std::vector<std::u16string> lines;
    std::vector<std::vector<uint8_t>> relayed;
    std::function<void(std::span<const uint8_t>)> relayData;
    bool acceptJoins = true;
};

// A client of the test server with its listener, on a socket system the
// test pumps.
struct LobbyPeer {
    // Members are built in the order they are declared: sockets and listener come before the
    // client, which is given both, and are destroyed after it. Moving the client up would hand it
    // objects not yet constructed.
    explicit LobbyPeer(SocketSystem& system) : sockets(system), client(listener, sockets) {}
    SocketLobbySockets sockets;
    LoggingLobbyListener listener;
    QORClient client;
};

// Frames of the server, the socket system and the peers until the
// condition holds; false when it did not within the frames.
inline bool PumpUntil(TestLobbyServer& server, SocketSystem& system, std::initializer_list<LobbyPeer*> peers,
                      const std::function<bool()>& done, int32_t rounds = 20000)
{
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // limit counts frames, not time.
    for (int32_t i = 0; i < rounds; ++i) {
        if (done())
            return true;
        // The server goes first, then the sockets, then the clients.
        server.Poll();
        system.Pump();
        for (LobbyPeer* peer : peers)
            peer->client.Update();
    }
    // Asked once more because the last frame may have fulfilled it; with 0 rounds this is the only
    // test.
    return done();
}

} // namespace Tarv::TestKit
