#pragma once
// A small lobby service on loopback for the lobby client's tests, written
// from the service's wire description alone: each message a 32-bit
// little-endian length and a payload of type, total size and fields at
// their offsets, texts UTF-16LE in fixed fields. It runs on the test's
// thread: Poll accepts, reads and answers.
//
// What it serves: accounts with a password and players, friends, chat
// channels (channel lines, friend lines and whispers), custom games with a
// join password (listed to anyone or only to the host's friends), the
// relay (join requests to the host, game data passed between a game's
// host and its players), player info, keep-alives and the host test,
// which ends when the test says.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarv::TestKit {

class TestLobbyServer {
public:
    struct Account {
        std::u16string password;
        std::vector<std::u16string> players;
        std::vector<std::u16string> friends;
    };

    TestLobbyServer();
    ~TestLobbyServer();
    TestLobbyServer(const TestLobbyServer&) = delete;
    TestLobbyServer& operator=(const TestLobbyServer&) = delete;

    int32_t Port() const { return port_; }
    // 127.0.0.1 in network byte order.
    static uint32_t LoopbackAddress();

    void Poll();

    // Sends a keep-alive carrying the 4 bytes to every connection.
    void SendKeepAlive(uint32_t value);
    // Closes every connection, as a service that goes down.
    void DropConnections();
    // Ends the tests of whether outside players reach the computers that
    // asked (the service's request answered, the listening port named):
    // each is told the capability (0 reachable, 1 not) and that its test
    // is over.
    void FinishHostTests(int32_t capability);

    std::map<std::u16string, Account> accounts;
    // What a player's record reports beyond where the player is: the
    // round trip in seconds and the three game counts.
    float latencySeconds = 0.1f;
    std::map<std::u16string, std::array<int32_t, 3>> gameCounts;

    // What arrived, for the tests to look at.
    struct Received {
        int32_t type = 0;
        std::vector<uint8_t> bytes;
    };
    std::vector<Received> received;
    // Relayed game data passed between peers.
    int64_t relayedBytes = 0;

private:
    struct Connection;
    struct Game;
    void Accept();
    void Read(Connection& connection);
    void Handle(Connection& from, const std::vector<uint8_t>& message);
    void Send(Connection& to, const std::vector<uint8_t>& message);
    Connection* FindByPlayer(const std::u16string& player);
    // The player's record (148 bytes) at the offset of the message.
    void PutPlayerInfo(std::vector<uint8_t>& m, size_t at, const std::u16string& name);
    // Tells everyone who lists the player as a friend where it is now.
    void SendFriendStatus(const std::u16string& player);
    void HandleAccountSettings(Connection& from, const std::vector<uint8_t>& message);
    void HandleLogin(Connection& from, const std::vector<uint8_t>& message);
    void HandleSelectPlayer(Connection& from, const std::u16string& player);
    void HandleJoinChannel(Connection& from, const std::u16string& channel);
    void HandleChat(Connection& from, const std::vector<uint8_t>& message);
    void HandleCreateGame(Connection& from, const std::vector<uint8_t>& message);
    void HandleFindGames(Connection& from, const std::vector<uint8_t>& message);
    // Whether the account that hosts the game lists the player as a friend.
    bool IsHostFriendOf(const Game& game, const std::u16string& player);
    void HandleJoinGame(Connection& from, const std::vector<uint8_t>& message);
    void HandleRelayJoin(Connection& from, const std::vector<uint8_t>& message);
    void HandleRelayAnswer(Connection& from, const std::vector<uint8_t>& message);
    void HandleRelayData(Connection& from, const std::vector<uint8_t>& message);

    int listener_ = -1;
    int32_t port_ = 0;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<std::unique_ptr<Game>> games_;
};

} // namespace Tarv::TestKit
