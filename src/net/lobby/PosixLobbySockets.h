#pragma once
// The lobby client's connection on plain non-blocking POSIX sockets.

#include "net/lobby/LobbyConnection.h"

#include <string_view>

namespace Tarv {

class PosixLobbySockets final : public LobbySockets {
public:
    std::unique_ptr<LobbyConnection> MakeConnection() override;
    std::unique_ptr<LobbyHostTestSocket> MakeHostTestSocket() override;
};

// A dotted IPv4 address as it stands, else the first IPv4 address of the
// host name; 0xFFFFFFFF when neither gives one.
uint32_t ResolveLobbyHostAddress(std::u16string_view host);

} // namespace Tarv
