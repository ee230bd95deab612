/*
 * Plays the lobby service for tests over real loopback sockets, working only when the test calls
 * it. Poll accepts new clients and reads each connection; Read cuts the bytes into messages, and
 * Handle records each one and passes it on by its type. The handlers answer from shared tables of
 * accounts, connections and games. Games and connections point at each other with plain pointers,
 * which hold because a connection stays in the list after it closes and a game stays once created.
 * Login, player selection and then channels or games is the order in which a connection's fields
 * fill up.
 */
#include "support/TestLobbyServer.h"

#include "platform/SocketApi.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Tarv::TestKit {

namespace {

// --- The wire, from its description ---

uint32_t Get32(const std::vector<uint8_t>& m, size_t at)
{
    // A field past the end reads as 0, so a message that is too short acts as if its missing
    // numbers were zero. The lowest byte comes first: 14 00 00 00 in hex is 20.
    if (at + 4 > m.size())
        return 0;
    return static_cast<uint32_t>(m[at]) | static_cast<uint32_t>(m[at + 1]) << 8 |
           static_cast<uint32_t>(m[at + 2]) << 16 | static_cast<uint32_t>(m[at + 3]) << 24;
}

// Reads up to that many UTF-16 units, low byte first, and stops early at a zero unit or at the end
// of the message.
std::u16string GetText(const std::vector<uint8_t>& m, size_t at, size_t chars)
{
    std::u16string text;
    for (size_t i = 0; i < chars && at + 2 * i + 1 < m.size(); ++i) {
        const char16_t c = static_cast<char16_t>(m[at + 2 * i] | m[at + 2 * i + 1] << 8);
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

// The caller must have sized the message: the four bytes at the offset have to lie within it.
void Put32(std::vector<uint8_t>& m, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The field's length counts its closing zero, so a field of 21 takes 20 characters and cuts off
// the rest. The zero itself is not written: the message must come zeroed, as Message makes it.
void PutText(std::vector<uint8_t>& m, size_t at, size_t chars, std::u16string_view text)
{
    const size_t used = std::min(text.size(), chars - 1);
    for (size_t i = 0; i < used; ++i) {
        m[at + 2 * i] = static_cast<uint8_t>(text[i]);
        m[at + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
}

// The size in the header counts the 8 header bytes too, but not the length that Send puts in
// front.
std::vector<uint8_t> Message(int32_t type, size_t size)
{
    std::vector<uint8_t> m(size, 0);
    Put32(m, 0, static_cast<uint32_t>(type));
    Put32(m, 4, static_cast<uint32_t>(size));
    return m;
}

std::vector<uint8_t> CodeMessage(int32_t type, int32_t code)
{
    std::vector<uint8_t> m = Message(type, 12);
    Put32(m, 8, static_cast<uint32_t>(code));
    return m;
}

// A name field is 21 units or 42 bytes, so the message ends at 8 + 42 = 50.
std::vector<uint8_t> NameMessage(int32_t type, std::u16string_view name)
{
    std::vector<uint8_t> m = Message(type, 50);
    PutText(m, 8, 21, name);
    return m;
}

// The name ends at 50 and the mode sits at 52, on a four-byte boundary. For players, friends and
// channel members alike, mode 0 lists one already there, 1 tells of one added and 2 of one
// removed.
std::vector<uint8_t> EntryMessage(int32_t type, std::u16string_view name, int32_t mode)
{
    std::vector<uint8_t> m = Message(type, 56);
    PutText(m, 8, 21, name);
    Put32(m, 52, static_cast<uint32_t>(mode));
    return m;
}

} // namespace

// One client's socket and what it has told the server so far. The account is set by a login that
// succeeds, the player by a selection, and the channel is empty while the client is in none.
struct TestLobbyServer::Connection {
    int handle = -1;
    // Bytes received that do not yet make up a whole message wait here for the next read.
    std::vector<uint8_t> incoming;
    std::u16string account;
    std::u16string player;
    std::u16string channel;
    // The game it hosts or was let into by the host's relay answer; null otherwise.
    Game* game = nullptr;
    int32_t networkId = 0;
    bool closed = false;
    // Its host test's listening port is named.
    bool isHostTested = false;
};

struct TestLobbyServer::Game {
    std::u16string name;
    std::u16string password;
    std::vector<uint8_t> info; // the 196-byte record as the host sent it
    Connection* host = nullptr;
    // Id 1 belongs to the host, so the other players count from 2.
    int32_t nextNetworkId = 2;
    // Relay joins the host has not answered yet, by the network id each was offered.
    std::map<int32_t, Connection*> pendingJoins;
};

// Already in network byte order, as the socket address and the connect message take it.
uint32_t TestLobbyServer::LoopbackAddress()
{
    return htonl(INADDR_LOOPBACK);
}

TestLobbyServer::TestLobbyServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = LoopbackAddress();
    socklen_t length = sizeof where;
    // The port in the address is still zero, so the system picks a free one and servers in
    // parallel test processes do not collide; getsockname then tells which it was.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&where), &length) != 0)
        throw std::runtime_error("the test lobby server cannot listen on loopback");
    port_ = ntohs(where.sin_port);
}

TestLobbyServer::~TestLobbyServer()
{
    for (auto& connection : connections_)
        if (connection->handle >= 0)
            ::close(connection->handle);
    ::close(listener_);
}

// The sockets do not block, so a poll with nothing to read returns at once. Accepting first lets a
// new client's bytes be read in the same poll.
void TestLobbyServer::Poll()
{
    Accept();
    for (size_t i = 0; i < connections_.size(); ++i)
        Read(*connections_[i]);
}

void TestLobbyServer::Accept()
{
    // Takes every waiting client, until accept has none left to give.
    for (;;) {
        const int handle = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (handle < 0)
            return;
        // As the game's own sockets: a small message waits for nothing, so
        // the clients hear the service within a few frames however fast
        // the frames run.
        Platform::SetNoDelay(handle);
        auto connection = std::make_unique<Connection>();
        connection->handle = handle;
        connections_.push_back(std::move(connection));
    }
}

// First drains the socket, then handles each whole message in the order it came.
void TestLobbyServer::Read(Connection& connection)
{
    if (connection.closed)
        return;
    uint8_t chunk[65536];
    for (;;) {
        // Zero means the client has closed its end; a negative result means there is nothing more
        // for now, or an error. What had arrived before is still handled below.
        const ssize_t got = ::recv(connection.handle, chunk, sizeof chunk, 0);
        if (got == 0)
            connection.closed = true;
        if (got <= 0)
            break;
        connection.incoming.insert(connection.incoming.end(), chunk, chunk + got);
    }
    size_t read = 0;
    // A message is cut out only once all of it is here. With 10 bytes buffered and a length of 12,
    // only 6 bytes follow the length, so all 10 stay for the next read.
    while (connection.incoming.size() - read >= 4) {
        const uint32_t length = Get32(connection.incoming, read);
        if (connection.incoming.size() - read - 4 < length)
            break;
        const std::vector<uint8_t> message(connection.incoming.begin() + read + 4,
                                           connection.incoming.begin() + read + 4 + length);
        read += 4 + length;
        Handle(connection, message);
    }
    // The handled bytes go in one step after the loop, which leaves only an unfinished message at
    // the front.
    connection.incoming.erase(connection.incoming.begin(), connection.incoming.begin() + read);
}

// Puts the message's length in front and sends both; the length does not count its own four bytes,
// so a 12-byte message travels as 16.
void TestLobbyServer::Send(Connection& to, const std::vector<uint8_t>& message)
{
    std::vector<uint8_t> frame(4);
    Put32(frame, 0, static_cast<uint32_t>(message.size()));
    frame.insert(frame.end(), message.begin(), message.end());
    size_t sent = 0;
    // Loopback takes it all but for a full buffer, which the client drains
    // in its own time: wait for it a moment.
    for (int tries = 0; sent < frame.size() && tries < 100000; ++tries) {
        // MSG_NOSIGNAL turns a send to a closed client into an error instead of a signal that
        // would end the test process. A partial send moves the start on, and an error other than a
        // full buffer gives the message up.
        const ssize_t n = ::send(to.handle, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return;
    }
}

void TestLobbyServer::SendKeepAlive(uint32_t value)
{
    for (auto& connection : connections_)
        if (!connection->closed)
            Send(*connection, CodeMessage(26, static_cast<int32_t>(value)));
}

// Cuts every client off as a lost service would. The connection objects stay in the list, since
// games may still point to them.
void TestLobbyServer::DropConnections()
{
    for (auto& connection : connections_) {
        if (connection->closed)
            continue;
        ::close(connection->handle);
        // Keeps the destructor from closing the same handle a second time, by when its number
        // could belong to another socket.
        connection->handle = -1;
        connection->closed = true;
    }
}

// Answers the clients whose host test is under way, when the test decides and with the result it
// chooses.
void TestLobbyServer::FinishHostTests(int32_t capability)
{
    for (auto& connection : connections_) {
        if (connection->closed || !connection->isHostTested)
            continue;
        // Cleared before the answer, so each started test is finished once and a later call skips
        // this client until it starts another.
        connection->isHostTested = false;
        std::vector<uint8_t> status = Message(23, 28);
        Put32(status, 12, static_cast<uint32_t>(capability));
        Send(*connection, status);
        Send(*connection, Message(25, 8));
    }
}

// Closed connections are passed over, so a player whose client has gone counts as offline.
TestLobbyServer::Connection* TestLobbyServer::FindByPlayer(const std::u16string& player)
{
    for (auto& connection : connections_)
        if (!connection->closed && connection->player == player)
            return connection.get();
    return nullptr;
}

void TestLobbyServer::Handle(Connection& from, const std::vector<uint8_t>& message)
{
    const int32_t type = static_cast<int32_t>(Get32(message, 0));
    // Recorded before it is handled and whatever its type, so a test can also look at messages
    // that get no answer.
    received.push_back({type, message});
    switch (type) {
    case 0: // ClientVersion
        // Version 20 is accepted in silence; any other is told so with message 1.
        if (Get32(message, 8) != 20)
            Send(from, Message(1, 8));
        break;
    case 2: HandleLogin(from, message); break;
    case 6: HandleSelectPlayer(from, GetText(message, 8, 21)); break;
    case 12: HandleJoinChannel(from, GetText(message, 8, 21)); break;
    case 13: HandleChat(from, message); break;
    case 4: { // AddPlayer
        const std::u16string name = GetText(message, 8, 21);
        accounts[from.account].players.push_back(name);
        Send(from, CodeMessage(4, 0));
        Send(from, EntryMessage(5, name, 1));
        break;
    }
    case 5: { // RemovePlayer
        const std::u16string name = GetText(message, 8, 21);
        std::vector<std::u16string>& players = accounts[from.account].players;
        // Removes every entry of that name, and the removal is reported back even when there was
        // none.
        players.erase(std::remove(players.begin(), players.end(), name), players.end());
        Send(from, EntryMessage(5, name, 2));
        break;
    }
    case 14: { // AddFriend
        const std::u16string name = GetText(message, 8, 21);
        accounts[from.account].friends.push_back(name);
        Send(from, CodeMessage(7, 0));
        Send(from, EntryMessage(8, name, 1));
        // The result and the list entry go first, then the friend's current state, so that a
        // friend already online shows as such at once.
        std::vector<uint8_t> m = Message(28, 160);
        PutPlayerInfo(m, 8, name);
        Send(from, m);
        break;
    }
    case 15: { // RemoveFriend
        const std::u16string name = GetText(message, 8, 21);
        std::vector<std::u16string>& friends = accounts[from.account].friends;
        friends.erase(std::remove(friends.begin(), friends.end(), name), friends.end());
        Send(from, EntryMessage(8, name, 2));
        break;
    }
    case 25: HandleAccountSettings(from, message); break;
    case 16: HandleCreateGame(from, message); break;
    // Only the host of the game may change it, and the message must hold the full 8 + 56 bytes.
    // They land on bytes 140 to 195, the end of the 196-byte record, where HandleFindGames and
    // HandleJoinGame read them.
    case 17: // UpdateCustomGameSettings: the host's record takes them
        if (message.size() >= 64 && from.game != nullptr && from.game->host == &from)
            std::copy(message.begin() + 8, message.begin() + 8 + 56, from.game->info.begin() + 140);
        break;
    case 20: HandleFindGames(from, message); break;
    // Only noted here; the answer waits until the test calls FinishHostTests.
    case 21: from.isHostTested = true; break; // StartGameHostTest
    case 24: Send(from, Message(24, 8)); break; // RequestGameHostTest
    case 18: HandleJoinGame(from, message); break;
    case 23: { // RequestPlayerInfo
        std::vector<uint8_t> m = Message(27, 156);
        PutPlayerInfo(m, 8, GetText(message, 8, 21));
        Send(from, m);
        break;
    }
    case 100: HandleRelayJoin(from, message); break;
    case 101: HandleRelayAnswer(from, message); break;
    case 102: HandleRelayData(from, message); break;
    default: break;
    }
}

// The account, password and version texts lie 42 bytes apart, at 16, 58 and 100. An unknown
// account, a wrong password and a wrong version all get the same code 1 and leave the connection's
// account as it was.
void TestLobbyServer::HandleLogin(Connection& from, const std::vector<uint8_t>& message)
{
    const std::u16string account = GetText(message, 16, 21);
    const std::u16string password = GetText(message, 58, 21);
    const auto found = accounts.find(account);
    const bool ok = found != accounts.end() && found->second.password == password &&
                    GetText(message, 100, 21) == u"Kethrin v1.041";
    Send(from, CodeMessage(3, ok ? 0 : 1));
    if (!ok)
        return;
    from.account = account;
    // The account's players follow the good result, one message each, for the client to select
    // from.
    for (const std::u16string& player : found->second.players)
        Send(from, EntryMessage(5, player, 0));
}

void TestLobbyServer::HandleSelectPlayer(Connection& from, const std::u16string& player)
{
    const Account& account = accounts[from.account];
    // A player the account does not have gets no answer at all.
    if (std::find(account.players.begin(), account.players.end(), player) == account.players.end())
        return;
    // Set before the statuses go out, because FindByPlayer goes by this name to tell who is
    // online.
    from.player = player;
    Send(from, NameMessage(6, player));
    for (const std::u16string& name : account.friends) {
        Send(from, EntryMessage(8, name, 0));
        std::vector<uint8_t> m = Message(28, 160);
        PutPlayerInfo(m, 8, name);
        Send(from, m);
    }
    SendFriendStatus(player);
}

// Fills the 148 bytes from the offset on: name at 0, online mark at 42, channel at 44, latency at
// 88, game name at 92 and three counts from 136. For an offline player only the name is written,
// and the rest stays zero.
void TestLobbyServer::PutPlayerInfo(std::vector<uint8_t>& m, size_t at, const std::u16string& name)
{
    const Connection* who = FindByPlayer(name);
    PutText(m, at, 21, name);
    if (!who)
        return;
    m[at + 42] = 1;
    PutText(m, at + 44, 21, who->channel);
    uint32_t latency = 0;
    static_assert(sizeof latency == sizeof latencySeconds);
    // The latency travels as its own four bytes, not converted to an integer.
    std::memcpy(&latency, &latencySeconds, sizeof latency);
    Put32(m, at + 88, latency);
    if (who->game)
        PutText(m, at + 92, 21, who->game->name);
    // A player without an entry keeps three zero counts.
    const auto counts = gameCounts.find(name);
    for (size_t i = 0; counts != gameCounts.end() && i < 3; ++i)
        Put32(m, at + 136 + 4 * i, static_cast<uint32_t>(counts->second[i]));
}

// Goes to the online players who have this player on their own list; whom the player lists does
// not matter here.
void TestLobbyServer::SendFriendStatus(const std::u16string& player)
{
    for (auto& other : connections_) {
        if (other->closed || other->player.empty())
            continue;
        const std::vector<std::u16string>& friends = accounts[other->account].friends;
        if (std::find(friends.begin(), friends.end(), player) == friends.end())
            continue;
        std::vector<uint8_t> m = Message(28, 160);
        PutPlayerInfo(m, 8, player);
        Send(*other, m);
    }
}

void TestLobbyServer::HandleAccountSettings(Connection& from, const std::vector<uint8_t>& message)
{
    const auto account = accounts.find(from.account);
    const std::u16string password = GetText(message, 8, 21);
    // Looked up with find, so that an unknown account is not created by the search.
    if (account == accounts.end())
        return;
    // The e-mail address is only kept in what arrived.
    if (!password.empty())
        account->second.password = password;
}

// A client is in one channel at a time: it leaves the old one first, and an empty name means
// leaving only.
void TestLobbyServer::HandleJoinChannel(Connection& from, const std::u16string& channel)
{
    if (!from.channel.empty()) {
        for (auto& other : connections_)
            if (other.get() != &from && !other->closed && other->channel == from.channel)
                Send(*other, EntryMessage(15, from.player, 2));
        // The members hear of the leaving before the client does, and the old name is cleared only
        // after both, since the messages still use it.
        Send(from, NameMessage(14, from.channel));
        from.channel.clear();
    }
    if (channel.empty())
        return;
    from.channel = channel;
    Send(from, NameMessage(13, channel));
    // After the channel is set, so that the status sent to others already names the new one.
    SendFriendStatus(from.player);
    for (auto& other : connections_) {
        if (other.get() == &from || other->closed || other->channel != channel)
            continue;
        // Each pair hears of the other: the newcomer gets the member as already there (0), the
        // member gets the newcomer as just arrived (1).
        Send(from, EntryMessage(15, other->player, 0));
        Send(*other, EntryMessage(15, from.player, 1));
    }
}

// The text is 201 units from 8, the target's name follows at 410 and the kind at 452.
void TestLobbyServer::HandleChat(Connection& from, const std::vector<uint8_t>& message)
{
    const std::u16string text = GetText(message, 8, 201);
    const std::u16string target = GetText(message, 410, 21);
    const int32_t kind = static_cast<int32_t>(Get32(message, 452));
    // Sends one chat line. The shown kind tells the client how it stands to the line: as its
    // sender, a receiver, or the sender of a line that found nobody.
    auto line = [&](Connection& to, std::u16string_view sender, int32_t shownKind) {
        std::vector<uint8_t> m = Message(16, 456);
        PutText(m, 8, 21, sender);
        PutText(m, 50, 201, text);
        Put32(m, 452, static_cast<uint32_t>(shownKind));
        Send(to, m);
    };
    // To the channel: the sender sees its own line as kind 0, the others there as kind 1.
    if (kind == 0) {
        line(from, from.player, 0);
        for (auto& other : connections_)
            if (other.get() != &from && !other->closed && other->channel == from.channel)
                line(*other, from.player, 1);
    } else if (kind == 1) {
        // To friends: the echo is kind 2, and the friends who are online get kind 3.
        line(from, from.player, 2);
        for (const std::u16string& name : accounts[from.account].friends)
            if (Connection* other = FindByPlayer(name))
                line(*other, from.player, 3);
    } else if (kind == 2) {
        Connection* to = FindByPlayer(target);
        // To one player: the echo carries the target's name instead of the sender's, with kind 4
        // when the target is online and 5 when not; the target gets kind 6.
        line(from, target, to ? 4 : 5);
        if (to)
            line(*to, from.player, 6);
    }
}

// The host's 196-byte record starts after the header, so the message has to be at least 204 bytes
// long. The name and password are copied out of it from 8 and 50.
void TestLobbyServer::HandleCreateGame(Connection& from, const std::vector<uint8_t>& message)
{
    auto game = std::make_unique<Game>();
    game->info.assign(message.begin() + 8, message.begin() + 8 + 196);
    game->name = GetText(message, 8 + 8, 21);
    game->password = GetText(message, 8 + 50, 21);
    game->host = &from;
    // Stays good after the move into the list below, which moves the owning pointer and not the
    // game. It is set before the status goes out, so that friends see the game's name.
    from.game = game.get();
    from.networkId = 1;
    SendFriendStatus(from.player);
    std::vector<uint8_t> m = Message(20, 13);
    m[12] = message[8]; // the relay as the host asked
    Send(from, m);
    games_.push_back(std::move(game));
}

// Goes by the host's list alone: if Bob lists Ann but Ann does not list Bob, Bob is no friend in
// Ann's game.
bool TestLobbyServer::IsHostFriendOf(const Game& game, const std::u16string& player)
{
    const std::vector<std::u16string>& friends = accounts[game.host->account].friends;
    return std::find(friends.begin(), friends.end(), player) != friends.end();
}

void TestLobbyServer::HandleFindGames(Connection& from, const std::vector<uint8_t>& message)
{
    // An empty record with mode 2 goes first to clear the client's list; each game then follows
    // with mode 1. A search that finds nothing thus still gets an answer.
    std::vector<uint8_t> clear = Message(18, 208);
    Put32(clear, 204, 2);
    Send(from, clear);
    // The filter follows the game name: 0 in its first field asks for
    // the games of hosts who count the asking player a friend.
    const bool isFriendsOnly = message.size() >= 56 && Get32(message, 52) == 0;
    for (const auto& game : games_) {
        if (isFriendsOnly && !IsHostFriendOf(*game, from.player))
            continue;
        std::vector<uint8_t> m = Message(18, 208);
        std::copy(game->info.begin(), game->info.end(), m.begin() + 8);
        Put32(m, 204, 1);
        Send(from, m);
    }
}

// Checks the request and tells the client where to connect. It does not put the client into the
// game: for relayed players that happens in HandleRelayAnswer.
void TestLobbyServer::HandleJoinGame(Connection& from, const std::vector<uint8_t>& message)
{
    const std::u16string name = GetText(message, 8, 21);
    const std::u16string password = GetText(message, 50, 21);
    const auto game = std::find_if(games_.begin(), games_.end(), [&](const auto& g) { return g->name == name; });
    // A game whose host reported its settings with no open slot is full.
    const auto isFull = [](const Game& g) {
        // The host's settings begin at 140. While their first byte is zero the game counts as
        // open, whatever the two numbers at 152 and 156 hold.
        return g.info[140] != 0 && Get32(g.info, 140 + 12) == 0 && Get32(g.info, 140 + 16) == 0;
    };
    // The order decides the code: the missing game comes first because the other checks read the
    // game, and a wrong password on a full game gives 2, not 3.
    const int32_t code = game == games_.end()            ? 1
                         : (*game)->password != password ? 2
                         : isFull(**game)                ? 3
                                                         : 0;
    std::vector<uint8_t> result = Message(21, 13);
    Put32(result, 8, static_cast<uint32_t>(code));
    // Whether the joiner's player is a friend of the host's account.
    if (code == 0)
        result[12] = IsHostFriendOf(**game, from.player);
    Send(from, result);
    if (code != 0)
        return;
    std::vector<uint8_t> connect = Message(22, 68);
    PutText(connect, 8, 21, name);
    // Both number and address pairs are the same here, the record's number at 4 with the loopback
    // address, since every machine in the test is this one.
    connect[50] = (*game)->info[0];
    Put32(connect, 52, Get32((*game)->info, 4));
    Put32(connect, 56, LoopbackAddress());
    Put32(connect, 60, Get32((*game)->info, 4));
    Put32(connect, 64, LoopbackAddress());
    Send(from, connect);
}

// Passes a player's wish to join on to the host and keeps it pending under a new id. An unknown
// game gets no answer. An id is used up even when the host refuses: after a refused 2, the next
// player is offered 3.
void TestLobbyServer::HandleRelayJoin(Connection& from, const std::vector<uint8_t>& message)
{
    const std::u16string name = GetText(message, 8, 21);
    const auto game = std::find_if(games_.begin(), games_.end(), [&](const auto& g) { return g->name == name; });
    if (game == games_.end())
        return;
    // A player is relayed under the network id it will have: the host's
    // own client 1, every other player the game's next.
    const int32_t relayId = &from == (*game)->host ? 1 : (*game)->nextNetworkId++;
    (*game)->pendingJoins[relayId] = &from;
    // The player's text, flag byte and three numbers are carried over unread, only moved to their
    // places in the host's message.
    std::vector<uint8_t> m = Message(100, 68);
    Put32(m, 8, static_cast<uint32_t>(relayId));
    PutText(m, 12, 21, GetText(message, 50, 21));
    m[54] = message[92];
    Put32(m, 56, Get32(message, 96));
    Put32(m, 60, Get32(message, 100));
    Put32(m, 64, Get32(message, 104));
    Send(*(*game)->host, m);
}

void TestLobbyServer::HandleRelayAnswer(Connection& from, const std::vector<uint8_t>& message)
{
    Game* game = from.game;
    // Only the game's host may answer for it, and only for an id still pending, so a second answer
    // to the same join does nothing.
    if (!game || game->host != &from)
        return;
    const auto pending = game->pendingJoins.find(static_cast<int32_t>(Get32(message, 8)));
    if (pending == game->pendingJoins.end())
        return;
    // The joiner and its id are taken out before the erase, which ends the iterator.
    Connection& joiner = *pending->second;
    const int32_t networkId = pending->first;
    game->pendingJoins.erase(pending);
    const int32_t result = static_cast<int32_t>(Get32(message, 12));
    std::vector<uint8_t> m = Message(101, 60);
    // Only result 0 brings the joiner into the game and so into the relay; otherwise the id in the
    // answer stays 0.
    if (result == 0) {
        joiner.game = game;
        joiner.networkId = networkId;
        Put32(m, 8, static_cast<uint32_t>(joiner.networkId));
    }
    PutText(m, 12, 21, game->name);
    Put32(m, 56, static_cast<uint32_t>(result));
    Send(joiner, m);
}

// Relays in a star: what a player sends goes to the host alone, and what the host sends goes to
// every other open connection in the game. A sender in no game is ignored.
void TestLobbyServer::HandleRelayData(Connection& from, const std::vector<uint8_t>& message)
{
    Game* game = from.game;
    if (!game)
        return;
    std::vector<uint8_t> m = Message(102, message.size());
    std::copy(message.begin() + 8, message.end(), m.begin() + 8);
    // Counts the payload without the 8-byte header, once for each message and not for each
    // receiver: 108 bytes from the host to two players add 100.
    relayedBytes += static_cast<int64_t>(message.size()) - 8;
    if (&from != game->host) {
        Send(*game->host, m);
        return;
    }
    for (auto& other : connections_)
        if (other.get() != &from && !other->closed && other->game == game)
            Send(*other, m);
}

} // namespace Tarv::TestKit
