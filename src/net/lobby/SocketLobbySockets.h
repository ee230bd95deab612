#pragma once
// The lobby client's connection on the socket layer: a Client named
// "QORClient" whose events wait for the lobby client's next poll, and the
// game host test's listening socket, which closes every connection that
// reaches it. The socket system's owner pumps it once a frame.

#include "net/lobby/LobbyConnection.h"

namespace Tarv {

class SocketSystem;

class SocketLobbySockets final : public LobbySockets {
public:
    explicit SocketLobbySockets(SocketSystem& sockets) : sockets_(sockets) {}
    std::unique_ptr<LobbyConnection> MakeConnection() override;
    std::unique_ptr<LobbyHostTestSocket> MakeHostTestSocket() override;

private:
    SocketSystem& sockets_;
};

} // namespace Tarv
