#pragma once
// Owns every socket of the process. Owners make sockets here, hand them
// back with ReleaseSocket (they are deleted at the next pump, so a socket
// stays valid until then), and the owners' frame pulls their reads. Pump
// is what the platform's readiness notification would be: once a frame it
// accepts waiting connections on listening sockets, completes pending
// connects, sends what waits, tells owners of closed sockets, and deletes
// released ones.
//
// The process has one (GetSocketSystem); a test that runs several
// machines in one process gives each its own, so one machine's pump never
// runs another's owners.

#include "net/sockets/Socket.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Tarv {

class SocketEventCallback;

class SocketSystem {
public:
    // Connections accepted per listening socket per pump.
    static constexpr int32_t kAcceptsPerPump = 16;
    static constexpr uint32_t kNoAddress = 0xFFFFFFFFu;

    SocketSystem();
    ~SocketSystem();
    SocketSystem(const SocketSystem&) = delete;
    SocketSystem& operator=(const SocketSystem&) = delete;

    // A new socket of the kind, or one wrapping an accepted handle; the
    // callback's back pointer is set to it.
    Socket* CreateSocket(std::u16string_view name, SocketEventCallback* callback, SocketKind kind,
                         Platform::SocketHandle handle = Platform::kNoSocket);
    // Queued for deletion once; the callback detached both ways.
    void ReleaseSocket(Socket* socket);
    void MarkSocketClosed(Socket* socket);
    void Pump();

    // This machine's first address by its host name; kNoAddress when none.
    static uint32_t GetLocalHostAddress();
    // A dotted address, else a host name looked up; kNoAddress when none.
    static uint32_t ResolveHostAddress(std::u16string_view text);

    int32_t LiveCount() const { return static_cast<int32_t>(live_.size()); }
    int32_t ReleasedCount() const { return static_cast<int32_t>(released_.size()); }

private:
    void DeleteReleased();
    void PollLive();
    void ReportClosed();

    std::vector<std::unique_ptr<Socket>> live_;
    std::vector<Socket*> released_;
    std::vector<Socket*> closed_;
};

// The process's socket system.
SocketSystem& GetSocketSystem();

} // namespace Tarv
