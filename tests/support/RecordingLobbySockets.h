/*
 * Connections and host-test sockets made here hold a reference to the factory that made them and
 * append what they are given to its public vectors, so a test reads the traffic in one place. The
 * factory must therefore outlive what it hands out.
 */
#pragma once
// A lobby connection that opens at once and keeps every message the client
// sends, so message handling can be driven by hand (tests, fuzz targets).

#include "net/lobby/LobbyConnection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarv::TestKit {

class RecordingLobbySockets final : public LobbySockets {
public:
    class Connection final : public LobbyConnection {
    public:
        explicit Connection(RecordingLobbySockets& owner) : owner_(owner) {}
        bool Connect(int32_t, uint32_t) override
        {
            opening_ = true;
            return true;
        }
        // Copies the bytes, so the record stands even if the caller reuses its buffer. Connections
        // of one factory share the list, in call order.
        void Send(std::span<const uint8_t> message) override { owner_.sent.emplace_back(message.begin(), message.end()); }
        void Poll(LobbyConnectionEvents& events) override
        {
            // The opened event comes from the first Poll after Connect. The flag is cleared before
            // the callback, so a Poll made inside the handler doesn't report it twice.
            if (opening_) {
                opening_ = false;
                events.OnConnectionOpened();
            }
        }
        void Close() override {}
        int32_t LocalPort() const override { return 5555; }
        uint32_t LocalAddress() const override { return 0x0100007F; }

    private:
        RecordingLobbySockets& owner_;
        bool opening_ = false;
    };

    class HostTest final : public LobbyHostTestSocket {
    public:
        explicit HostTest(RecordingLobbySockets& owner) : owner_(owner) {}
        bool Listen(int32_t port) override
        {
            owner_.hostTestPorts.push_back(port);
            return true;
        }
        void Poll() override {}

    private:
        RecordingLobbySockets& owner_;
    };

    std::unique_ptr<LobbyConnection> MakeConnection() override { return std::make_unique<Connection>(*this); }
    std::unique_ptr<LobbyHostTestSocket> MakeHostTestSocket() override { return std::make_unique<HostTest>(*this); }

    std::vector<std::vector<uint8_t>> sent;
    std::vector<int32_t> hostTestPorts;
};

} // namespace Tarv::TestKit
