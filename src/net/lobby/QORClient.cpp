/*
 * Keeps a local copy of the lobby service's state and exchanges fixed-layout messages with the
 * service. Requests check the connection, fill a buffer laid out by byte offset and hand it to the
 * connection. Incoming bytes arrive while Update polls, pass a size check in OnReceive and reach
 * Dispatch, which changes the stored state and calls the listener from inside that poll. Listener
 * calls can therefore re-enter the client, so the order of state changes and calls matters
 * throughout. Losing the connection by whatever route ends in OnDisconnected, which resets the
 * session before reporting it.
 */
#include "net/lobby/QORClient.h"

#include "foundation/text/Format.h"

#include <algorithm>

namespace Tarv {

namespace {

// The size counts the eight header bytes too, so a request's own fields start at offset 8 and a
// request without fields has size 8.
WireWriter Request(QORRequestType type, int32_t size)
{
    WireWriter out(size);
    out.PutInt(0, static_cast<int32_t>(type));
    out.PutInt(4, size);
    return out;
}

// The name list update of the entry messages: true when the change is one
// the mode reports. A list at its capacity takes no further name.
bool UpdateNameList(std::vector<std::u16string>& list, size_t capacity, const std::u16string& name, int32_t mode)
{
    const auto found = std::find(list.begin(), list.end(), name);
    // A name already present or a full list leaves everything as it was and counts as no change,
    // so the listener hears nothing.
    if (mode == kLobbyListAddQuietly || mode == kLobbyListAdd) {
        if (found != list.end() || list.size() >= capacity)
            return false;
        // Inserting at the upper bound keeps the list sorted, which the next binary search depends
        // on. Order is by UTF-16 code unit: with "Adam" and "bob" stored, "Zed" goes between them.
        list.insert(std::upper_bound(list.begin(), list.end(), name), name);
        // A quiet add stores the name but returns false, so a run of quiet adds closed by one
        // plain add gives a single listener call.
        return mode == kLobbyListAdd;
    }
    if (mode == kLobbyListRemove && found != list.end()) {
        list.erase(found);
        return true;
    }
    // Reached when the name to remove is not in the list, and for modes other than the three known
    // ones.
    return false;
}

} // namespace

const char16_t* QORLobbyGameStateName(QORLobbyGameState state)
{
    // Indexed by the enum's value, so the order must follow QORLobbyGameState from 0 to 6.
    static constexpr const char16_t* kNames[] = {u"None",
                                                 u"FindingMatchedGame",
                                                 u"SettingUpMatchedGameServer",
                                                 u"WaitingForMatchedGameServer",
                                                 u"PlayingMatchedGame",
                                                 u"PlayingCustomGameAsHost",
                                                 u"PlayingCustomGameAsClient"};
    // A negative value turns into a huge unsigned one, so the single upper bound test below covers
    // both ends and yields an empty text.
    const auto index = static_cast<size_t>(state);
    return index < std::size(kNames) ? kNames[index] : u"";
}

// Both arguments are kept as references and must outlive the client.
QORClient::QORClient(QORClientImpl& listener, LobbySockets& sockets) : listener_(listener), sockets_(sockets) {}

// Runs no Disconnect, so an owner that wants OnDisconnected has to disconnect before destroying
// the client.
QORClient::~QORClient() = default;

// --- Connection ---

void QORClient::Connect(int32_t port, uint32_t address)
{
    // Ends a live session first, with its reset and listener calls. Disconnect leaves the closed
    // connection object in place in that case, so DropConnection still has to remove it.
    Disconnect();
    DropConnection();
    connection_ = sockets_.MakeConnection();
    // Set before the connection attempt because OnConnectionClosed ignores a client that is
    // already Disconnected. An attempt that fails at once would otherwise never reach the listener
    // as OnDisconnected.
    connectionState_ = QORConnectionState::Connecting;
    serverPort_ = port;
    serverAddress_ = address;
    listener_.OnConnecting(port, address);
    if (!connection_->Connect(port, address))
        OnConnectionClosed();
}

void QORClient::DropConnection()
{
    // A listener may reconnect from inside the poll of the old connection,
    // which then lives until that poll returns.
    if (!connection_)
        return;
    // polling_ is true only while Update is inside Poll. Destroying the object then would pull it
    // from under its own running call.
    if (polling_)
        retired_ = std::move(connection_);
    else
        connection_.reset();
}

// On a live connection this closes it and resets the session, but the object stays in connection_,
// where HasSocket no longer counts it. A further call finds the state Disconnected, frees the
// object and tells the listener nothing.
void QORClient::Disconnect()
{
    if (connectionState_ == QORConnectionState::Disconnected) {
        DropConnection();
        return;
    }
    if (connection_)
        connection_->Close();
    OnDisconnected();
}

// The order matters: messages first, then a host test they asked for, then the test's own poll. A
// test requested by a message thus starts and gets its first poll in the same frame.
void QORClient::Update()
{
    if (connection_ && connectionState_ != QORConnectionState::Disconnected) {
        polling_ = true;
        connection_->Poll(*this);
        polling_ = false;
        retired_.reset();
    }
    // If the connection was lost during the poll above, ResetLobbyState has already cleared this
    // flag and no test starts.
    if (hostTestRequested_) {
        hostTestRequested_ = false;
        StartGameHostTest();
    }
    if (hostTest_)
        hostTest_->Poll();
}

void QORClient::OnConnectionOpened()
{
    // Set before the listener is told, since Login and other requests do nothing until IsConnected
    // is true. The version goes out before OnConnected, so whatever the listener sends from there
    // follows it.
    connectionState_ = QORConnectionState::Connected;
    WireWriter out = Request(QORRequestType::ClientVersion, 12);
    out.PutInt(8, kLobbyClientVersion);
    Send(out.Bytes());
    listener_.OnConnected();
}

void QORClient::OnConnectionClosed()
{
    // Disconnect has already set the state by the time a close event for the same connection could
    // arrive, so the listener gets one OnDisconnected, not two.
    if (connectionState_ != QORConnectionState::Disconnected)
        OnDisconnected();
}

void QORClient::OnDisconnected()
{
    // Changed before the reset so that listener calls made during it see a disconnected client,
    // and requests they try are turned away. connection_ is not freed here, because this can run
    // inside its Poll.
    connectionState_ = QORConnectionState::Disconnected;
    loginState_ = QORLoginState::NotLoggedIn;
    ResetLobbyState();
    listener_.OnDisconnected();
}

// Empties the session's data and reports just those parts that held something. Each value is
// cleared before its call, so a listener that reads it back finds it empty. The login state is
// left to OnDisconnected.
void QORClient::ResetLobbyState()
{
    if (!selectedPlayer_.empty()) {
        selectedPlayer_.clear();
        listener_.OnSelectedPlayerChanged();
    }
    if (!players_.empty()) {
        players_.clear();
        listener_.OnPlayerListChanged();
    }
    if (!friends_.empty()) {
        friends_.clear();
        listener_.OnFriendListChanged();
    }
    friendStatuses_.clear();
    if (!channel_.empty()) {
        // The listener needs the old name while channel_ must already read as empty. The explicit
        // clear is needed because a moved-from string has an unspecified value.
        const std::u16string left = std::move(channel_);
        channel_.clear();
        listener_.OnChannelLeft(left);
    }
    if (!channelPlayers_.empty()) {
        channelPlayers_.clear();
        // An empty name with false stands for the whole list going, not for one player leaving.
        listener_.OnChannelPlayersChanged(u"", false);
    }
    if (lobbyGameState_ == QORLobbyGameState::FindingMatchedGame)
        listener_.OnMatchedGameCancelled();
    lobbyGameState_ = QORLobbyGameState::None;
    accountName_.clear();
    hostTest_.reset();
    hostTestRequested_ = false;
    lobbyStatusValue_ = 0.0f;
    lobbyUsers_ = gamesAvailable_ = gamesStarted_ = 0;
    // The same value the field starts with, before a LobbyStatus message fills it.
    hostCapability_ = -1;
}

// --- Requests ---

void QORClient::Send(std::vector<uint8_t>& message)
{
    // Without a connection object the message is dropped silently; callers do their own state
    // checks first.
    if (connection_)
        connection_->Send(message);
}

void QORClient::SendName(QORRequestType type, std::u16string_view name)
{
    // Accepts a client that is still connecting, unlike requests that test IsConnected.
    if (!HasSocket())
        return;
    // A name field takes 42 bytes: 8 + 42 = 50, rounded up to 52 to keep the size a multiple of
    // four.
    WireWriter out = Request(type, 52);
    out.PutText(8, kLobbyNameCapacity, name);
    Send(out.Bytes());
}

void QORClient::SendReport(QORRequestType type, const QORGameResultReport& report)
{
    // The last four bytes follow the record and are not filled in here.
    WireWriter out = Request(type, 8 + QORGameResultReport::kSize + 4);
    report.Write(out, 8);
    Send(out.Bytes());
}

void QORClient::Login(std::u16string_view account, std::u16string_view password)
{
    if (!IsConnected())
        return;
    // The answer arrives later as LoginResult, which moves the state on to LoggedIn or back to
    // NotLoggedIn.
    loginState_ = QORLoginState::LoginSent;
    // Cut one character short of the field's capacity, so the stored name can be shorter than the
    // one passed in.
    accountName_ = account.substr(0, kLobbyNameCapacity - 1);
    // Three name fields of 42 bytes start at 16, 58 and 100 and end at 142, which rounds up to
    // 144.
    WireWriter out = Request(QORRequestType::Login, 144);
    out.PutInt(8, connection_->LocalPort());
    out.PutUInt(12, connection_->LocalAddress());
    out.PutText(16, kLobbyNameCapacity, account);
    out.PutText(58, kLobbyNameCapacity, password);
    out.PutText(100, kLobbyNameCapacity, kLobbyVersionText);
    Send(out.Bytes());
    // The buffer still holds the password as text. The wipe has to follow Send, which passes on
    // this same buffer.
    WipeBytes(out.Bytes());
    listener_.OnLoginRequested(accountName_);
}

void QORClient::ChangeEmail(std::u16string_view address)
{
    SendAccountSettings(u"", address);
}

void QORClient::ChangePassword(std::u16string_view password)
{
    SendAccountSettings(password, u"");
}

// Password and address share one request; the callers pass an empty text for the one they are not
// changing. The password field ends at 50, which leaves 202 bytes for the address.
void QORClient::SendAccountSettings(std::u16string_view password, std::u16string_view address)
{
    if (!IsConnected())
        return;
    WireWriter out = Request(QORRequestType::ChangeAccountSettings, 252);
    out.PutText(8, kLobbyNameCapacity, password);
    out.PutText(50, kLobbyEmailCapacity, address);
    Send(out.Bytes());
    WipeBytes(out.Bytes());
}

void QORClient::JoinChatChannel(std::u16string_view name)
{
    // Only asks. channel_ changes when the service answers with ChannelJoined.
    if (IsConnected())
        SendName(QORRequestType::JoinChatChannel, name);
}

void QORClient::SendChatMessage(int32_t kind, std::u16string_view target, std::u16string_view text)
{
    if (!HasSocket())
        return;
    // The text field runs from 8 to 410, the target from 410 to 452, and the kind fills the last
    // four bytes to 456.
    WireWriter out = Request(QORRequestType::SendChatMessage, 456);
    out.PutText(8, kLobbyChatCapacity, text);
    out.PutText(410, kLobbyNameCapacity, target);
    out.PutInt(452, kind);
    Send(out.Bytes());
}

void QORClient::LeaveLobby()
{
    if (!HasSocket())
        return;
    WireWriter out = Request(QORRequestType::LeaveLobby, 8);
    Send(out.Bytes());
}

void QORClient::ReportMatchedGame(const QORGameResultReport& report)
{
    // Relies on the enum's order: states 2 to 4 pass. The state returns to None below, so a second
    // report for the same game is ignored.
    if (lobbyGameState_ < QORLobbyGameState::SettingUpMatchedGameServer ||
        lobbyGameState_ > QORLobbyGameState::PlayingMatchedGame)
        return;
    if (HasSocket())
        SendReport(QORRequestType::ReportMatchedGame, report);
    lobbyGameState_ = QORLobbyGameState::None;
}

void QORClient::CreateCustomGame(const QORCustomGameInfo& info)
{
    if (!HasSocket())
        return;
    // Taken on before the service has agreed. CreateCustomGameResult with a non-zero code puts it
    // back to None.
    lobbyGameState_ = QORLobbyGameState::PlayingCustomGameAsHost;
    WireWriter out = Request(QORRequestType::CreateCustomGame, 8 + QORCustomGameInfo::kSize);
    info.Write(out, 8);
    Send(out.Bytes());
}

void QORClient::SendHostedGameSettings(const QORCustomGameSettings& settings)
{
    // The host state begins with CreateCustomGame itself, so settings can go out before the
    // service's result has come in.
    if (!HasSocket() || lobbyGameState_ != QORLobbyGameState::PlayingCustomGameAsHost)
        return;
    WireWriter out = Request(QORRequestType::UpdateCustomGameSettings, 8 + QORCustomGameSettings::kSize);
    settings.Write(out, 8);
    Send(out.Bytes());
}

void QORClient::JoinCustomGame(std::u16string_view name, std::u16string_view password)
{
    if (!HasSocket())
        return;
    // Also set ahead of the answer; a non-zero JoinCustomGameResult undoes it.
    lobbyGameState_ = QORLobbyGameState::PlayingCustomGameAsClient;
    WireWriter out = Request(QORRequestType::JoinCustomGame, 92);
    out.PutText(8, kLobbyNameCapacity, name);
    out.PutText(50, kLobbyNameCapacity, password);
    Send(out.Bytes());
}

void QORClient::LeaveCustomGame(const QORGameResultReport& report)
{
    // Covers both host and client. The state is None afterwards, so calling again sends no second
    // report.
    if (lobbyGameState_ != QORLobbyGameState::PlayingCustomGameAsHost &&
        lobbyGameState_ != QORLobbyGameState::PlayingCustomGameAsClient)
        return;
    if (HasSocket())
        SendReport(QORRequestType::LeaveCustomGame, report);
    lobbyGameState_ = QORLobbyGameState::None;
}

void QORClient::FindCustomGames(const QORCustomGameFilter& filter)
{
    if (!HasSocket())
        return;
    // Both overloads send the same 104-byte message with a name at 8 and a filter at 52. This one
    // leaves the name empty, the other sends a default filter.
    WireWriter out = Request(QORRequestType::FindCustomGames, 104);
    out.PutText(8, kLobbyNameCapacity, u"");
    filter.Write(out, 52);
    Send(out.Bytes());
}

void QORClient::FindCustomGames(std::u16string_view gameName)
{
    if (!HasSocket())
        return;
    WireWriter out = Request(QORRequestType::FindCustomGames, 104);
    out.PutText(8, kLobbyNameCapacity, gameName);
    QORCustomGameFilter{}.Write(out, 52);
    Send(out.Bytes());
}

void QORClient::RequestGameHostTest()
{
    // Refused while a test is running. The request itself opens no socket: the service answers
    // with GameHostTestRequested, and Update then starts the test.
    if (!IsConnected() || hostTest_)
        return;
    WireWriter out = Request(QORRequestType::RequestGameHostTest, 8);
    Send(out.Bytes());
}

void QORClient::RelayJoin(std::u16string_view gameName, std::u16string_view playerName, bool isFriend, int32_t theme,
                          int32_t picture, int32_t colour)
{
    if (!IsConnected())
        return;
    WireWriter out = Request(QORRequestType::RelayJoin, 108);
    out.PutText(8, kLobbyNameCapacity, gameName);
    out.PutText(50, kLobbyNameCapacity, playerName);
    out.PutBool(92, isFriend);
    out.PutInt(96, theme);
    out.PutInt(100, picture);
    out.PutInt(104, colour);
    Send(out.Bytes());
}

void QORClient::RelayKickPlayer(int32_t networkId)
{
    if (!IsConnected())
        return;
    WireWriter out = Request(QORRequestType::RelayKickPlayer, 12);
    out.PutInt(8, networkId);
    Send(out.Bytes());
}

void QORClient::RelayData(std::span<const uint8_t> data)
{
    if (!IsConnected())
        return;
    // The only request whose size depends on its content: the header plus the data, so empty data
    // gives a bare header.
    WireWriter out = Request(QORRequestType::RelayData, kLobbyHeaderSize + static_cast<int32_t>(data.size()));
    out.PutBytes(kLobbyHeaderSize, data);
    Send(out.Bytes());
}

void QORClient::StartGameHostTest()
{
    // Dropped before the listener is asked for the port, so IsGameHostTestRunning is false during
    // that call.
    hostTest_.reset();
    const int32_t port = listener_.GetGameHostPort();
    hostTest_ = sockets_.MakeHostTestSocket();
    // Listening begins before the service is told the port, so the socket is set up by the time
    // the service can act on the message.
    hostTest_->Listen(port);
    // Without a connection the socket stays and Update goes on polling it, but nothing is sent.
    if (!HasSocket())
        return;
    WireWriter out = Request(QORRequestType::StartGameHostTest, 12);
    out.PutInt(8, port);
    Send(out.Bytes());
}

void QORClient::StopGameHostTest()
{
    // Does nothing when no test is running, and sends the service no message.
    hostTest_.reset();
}

// --- Queries ---

bool QORClient::IsReadyForLobby() const
{
    // Needs a completed login, a selected player and no game under way, including one whose create
    // or join is still unanswered.
    return loginState_ == QORLoginState::LoggedIn && !selectedPlayer_.empty() &&
           lobbyGameState_ == QORLobbyGameState::None;
}

bool QORClient::CanJoinCustomGame() const
{
    return IsReadyForLobby() && !hostTest_;
}

bool QORClient::IsFriend(std::u16string_view name) const
{
    // Compares exactly, so upper and lower case count as different names.
    return std::find(friends_.begin(), friends_.end(), name) != friends_.end();
}

// The result points into friendStatuses_. Use it before the next friend status or reset, either of
// which can move, overwrite or remove the entry.
const QORPlayerInfo* QORClient::FindFriendStatus(std::u16string_view name) const
{
    const auto found = std::find_if(friendStatuses_.begin(), friendStatuses_.end(),
                                    [name](const QORPlayerInfo& info) { return info.name == name; });
    return found == friendStatuses_.end() ? nullptr : &*found;
}

std::u16string QORClient::GetStatusText() const
{
    switch (connectionState_) {
    case QORConnectionState::Disconnected: return u"Disconnected";
    case QORConnectionState::Connecting: return u"Connecting";
    case QORConnectionState::Connected: break;
    }
    return FormatString(u"Account:%s  SelectedPlayer:%s  ChatChannel:%s  GameStatus:%s", accountName_, selectedPlayer_,
                        channel_, QORLobbyGameStateName(lobbyGameState_));
}

// --- Receiving ---

void QORClient::OnReceive(std::span<const uint8_t> message)
{
    const std::optional<LobbyHeader> header = ReadLobbyHeader(message);
    if (!header)
        return;
    // A minimum of 0 marks a type the protocol table does not know.
    const int32_t minimum = QORMessageMinimumSize(header->type);
    // Unknown types are ignored; a message too short for its fields is
    // dropped whole rather than read in part.
    if (minimum == 0 || header->size < minimum)
        return;
    // The reader covers just the size given in the header, so bytes after it are not read. first()
    // requires that size to lie within the span.
    WireReader in(message.first(static_cast<size_t>(header->size)));
    Dispatch(header->type, in);
}

// Reads fields at fixed offsets and relies on OnReceive having checked the minimum size for the
// type. Where a message both stores a value and reports it, the value is stored first, so the
// listener can query the client.
void QORClient::Dispatch(int32_t type, WireReader& in)
{
    switch (static_cast<QORMessageType>(type)) {
    case QORMessageType::BadServerVersion:
        listener_.OnBadServerVersion();
        // Comes after the listener call, so the listener learns the cause before OnDisconnected.
        // The connection object outlives this call, which matters because its Poll is still
        // running.
        Disconnect();
        break;
    case QORMessageType::LoginResult: {
        const int32_t code = in.Int(8);
        loginState_ = code == 0 ? QORLoginState::LoggedIn : QORLoginState::NotLoggedIn;
        // Login stored the name before knowing the outcome, so a refused login has to take it
        // back.
        if (code != 0)
            accountName_.clear();
        listener_.OnLoginResult(code);
        break;
    }
    case QORMessageType::AddPlayerResult: listener_.OnAddPlayerResult(in.Int(8)); break;
    case QORMessageType::AddFriendResult: listener_.OnAddFriendResult(in.Int(8)); break;
    case QORMessageType::PlayerListEntry:
    case QORMessageType::FriendListEntry: {
        const bool players = type == static_cast<int32_t>(QORMessageType::PlayerListEntry);
        bool changed = false, added = false;
        std::u16string name;
        ReceiveListEntry(players ? players_ : friends_, players ? kPlayerCapacity : kFriendCapacity, in, changed,
                         added, name);
        if (changed && players)
            listener_.OnPlayerListChanged();
        else if (changed)
            listener_.OnFriendListChanged();
        break;
    }
    case QORMessageType::SelectedPlayer:
        // Changes only on the service's word; SelectPlayer merely sends the request.
        selectedPlayer_ = in.Text(8, kLobbyNameCapacity);
        listener_.OnSelectedPlayerChanged();
        break;
    case QORMessageType::MatchedGameCancelled:
        lobbyGameState_ = QORLobbyGameState::None;
        listener_.OnMatchedGameCancelled();
        break;
    case QORMessageType::MatchedGameServerSetup:
        lobbyGameState_ = QORLobbyGameState::SettingUpMatchedGameServer;
        listener_.OnMatchedGameServerSetup(in.Int(8));
        break;
    case QORMessageType::MatchedGameServerWait:
        lobbyGameState_ = QORLobbyGameState::WaitingForMatchedGameServer;
        listener_.OnMatchedGameServerWait(in.Int(8));
        break;
    case QORMessageType::MatchedGameNotice: listener_.OnMatchedGameNotice(in.Int(8)); break;
    case QORMessageType::MatchedGameEnded:
        lobbyGameState_ = QORLobbyGameState::None;
        listener_.OnMatchedGameEnded();
        break;
    case QORMessageType::ChannelJoined:
        channel_ = in.Text(8, kLobbyNameCapacity);
        listener_.OnChannelJoined(channel_);
        break;
    case QORMessageType::ChannelLeft: ReceiveChannelLeft(in); break;
    case QORMessageType::ChannelPlayerEntry: {
        bool changed = false, added = false;
        std::u16string name;
        ReceiveListEntry(channelPlayers_, kChannelPlayerCapacity, in, changed, added, name);
        // Passes on the name and direction, which the player and friend lists do not.
        if (changed)
            listener_.OnChannelPlayersChanged(name, added);
        break;
    }
    case QORMessageType::ChatLine:
        listener_.OnChatLine(in.Text(8, kLobbyNameCapacity), in.Text(50, kLobbyChatCapacity), in.Int(452));
        break;
    case QORMessageType::CustomGameEntry: ReceiveCustomGameEntry(in); break;
    case QORMessageType::CustomGameSettingsUpdate: ReceiveCustomGameSettings(in); break;
    case QORMessageType::CreateCustomGameResult:
    case QORMessageType::JoinCustomGameResult: {
        const int32_t code = in.Int(8);
        // Takes back the state that CreateCustomGame or JoinCustomGame set in advance. Code 0
        // leaves it as it is.
        if (code != 0)
            lobbyGameState_ = QORLobbyGameState::None;
        if (type == static_cast<int32_t>(QORMessageType::CreateCustomGameResult))
            listener_.OnCreateCustomGameResult(code, in.Bool(12));
        else
            listener_.OnJoinCustomGameResult(code, in.Bool(12));
        break;
    }
    case QORMessageType::ConnectToGameHost:
        listener_.OnConnectToGameHost(in.Text(8, kLobbyNameCapacity), in.Bool(50), in.Int(52), in.UInt(56),
                                      in.Int(60), in.UInt(64));
        break;
    case QORMessageType::LobbyStatus:
        // Stored without a listener call; the getters are the way to read these values.
        lobbyStatusValue_ = in.Float(8);
        hostCapability_ = in.Int(12);
        lobbyUsers_ = in.Int(16);
        gamesAvailable_ = in.Int(20);
        gamesStarted_ = in.Int(24);
        break;
    // Only noted here. Update starts the test once the poll has returned.
    case QORMessageType::GameHostTestRequested: hostTestRequested_ = true; break;
    case QORMessageType::GameHostTestFinished: StopGameHostTest(); break;
    case QORMessageType::KeepAlive: {
        WireWriter out = Request(QORRequestType::KeepAliveAnswer, 12);
        // The answer carries back the value received, unchanged.
        out.PutUInt(8, in.UInt(8));
        if (HasSocket())
            Send(out.Bytes());
        break;
    }
    case QORMessageType::PlayerInfo: listener_.OnPlayerInfo(QORPlayerInfo::Read(in, 8)); break;
    case QORMessageType::FriendStatus: ReceiveFriendStatus(in); break;
    case QORMessageType::RelayJoinRequest: ReceiveRelayJoinRequest(in); break;
    case QORMessageType::RelayJoinResult:
        listener_.OnRelayJoinResult(in.Int(8), in.Text(12, kLobbyNameCapacity), in.Int(56));
        break;
    case QORMessageType::RelayData: {
        WireReader data = in.Sub(kLobbyHeaderSize, in.Size() - kLobbyHeaderSize);
        // Copied into one contiguous buffer for the listener. The buffer is gone after the call,
        // so data needed later must be copied.
        std::vector<uint8_t> bytes(static_cast<size_t>(data.Size()));
        for (int32_t i = 0; i < data.Size(); ++i)
            bytes[static_cast<size_t>(i)] = data.Byte(i);
        listener_.OnRelayData(bytes);
        break;
    }
    case QORMessageType::RelayDisconnected: listener_.OnRelayDisconnected(); break;
    case QORMessageType::RelayPlayerLeft: listener_.OnRelayPlayerLeft(in.Int(8)); break;
    }
}

void QORClient::ReceiveListEntry(std::vector<std::u16string>& list, int32_t capacity, WireReader& in, bool& changed,
                                 bool& added, std::u16string& name)
{
    name = in.Text(8, kLobbyNameCapacity);
    const int32_t mode = in.Int(52);
    changed = UpdateNameList(list, static_cast<size_t>(capacity), name, mode);
    // True for every mode but remove, so it means something only when changed is true.
    added = mode != kLobbyListRemove;
}

void QORClient::ReceiveChannelLeft(WireReader& in)
{
    // Cleared whatever channel the message names; the listener gets the name from the message, not
    // the stored one.
    channel_.clear();
    listener_.OnChannelLeft(in.Text(8, kLobbyNameCapacity));
    if (!channelPlayers_.empty()) {
        channelPlayers_.clear();
        listener_.OnChannelPlayersChanged(u"", false);
    }
}

void QORClient::ReceiveCustomGameEntry(WireReader& in)
{
    // The mode follows the game record, so its offset moves with the record's size.
    const int32_t mode = in.Int(8 + QORCustomGameInfo::kSize);
    // Here remove empties the whole list instead of taking out one game.
    if (mode == kLobbyListRemove) {
        customGames_.clear();
        listener_.OnCustomGameListChanged();
        return;
    }
    if (mode != kLobbyListAddQuietly && mode != kLobbyListAdd)
        return;
    // Games are appended in order of arrival with no check for duplicates. When the list is full
    // the entry is dropped, yet a plain add still reports below, so the end of a batch is not
    // missed.
    if (customGames_.size() < static_cast<size_t>(kCustomGameCapacity))
        customGames_.push_back(QORCustomGameInfo::Read(in, 8));
    if (mode == kLobbyListAdd)
        listener_.OnCustomGameListChanged();
}

void QORClient::ReceiveCustomGameSettings(WireReader& in)
{
    const std::u16string name = in.Text(8, kLobbyNameCapacity);
    const auto found = std::find_if(customGames_.begin(), customGames_.end(),
                                    [&name](const QORCustomGameInfo& game) { return game.gameName == name; });
    // Settings for a game not in the list are ignored.
    if (found == customGames_.end())
        return;
    found->settings = QORCustomGameSettings::Read(in, 52);
    // Passes the game's index in CustomGames(), which holds only until the list is cleared.
    listener_.OnCustomGameSettingsChanged(static_cast<int32_t>(found - customGames_.begin()));
}

void QORClient::ReceiveFriendStatus(WireReader& in)
{
    const QORPlayerInfo after = QORPlayerInfo::Read(in, 8);
    const int32_t value = in.Int(8 + QORPlayerInfo::kSize);
    const auto found = std::find_if(friendStatuses_.begin(), friendStatuses_.end(),
                                    [&after](const QORPlayerInfo& info) { return info.name == after.name; });
    // Stays at its default values when this friend had no stored status, and the listener receives
    // it that way.
    QORPlayerInfo before;
    if (found != friendStatuses_.end()) {
        // The old status must be copied out before the new one overwrites it.
        before = *found;
        *found = after;
    } else if (friendStatuses_.size() < static_cast<size_t>(kFriendStatusCapacity)) {
        friendStatuses_.push_back(after);
    }
    // Also called when the list is full and the new status was not stored.
    listener_.OnFriendStatusChanged(before, after, value);
}

void QORClient::ReceiveRelayJoinRequest(WireReader& in)
{
    const int32_t relayId = in.Int(8);
    // Starts as a refusal, so a listener that leaves it alone turns the player down.
    bool accept = false;
    listener_.OnRelayJoinRequest(accept, relayId, in.Text(12, kLobbyNameCapacity), in.Bool(54), in.Int(56),
                                 in.Int(60), in.Int(64));
    // Checked after the listener call, which may itself have disconnected. The answer repeats
    // relayId to tell the service which request it settles.
    if (!HasSocket())
        return;
    WireWriter out = Request(QORRequestType::RelayJoinAnswer, 16);
    out.PutInt(8, relayId);
    out.PutInt(12, accept ? kRelayJoinAccepted : kRelayJoinRejected);
    Send(out.Bytes());
}

} // namespace Tarv
