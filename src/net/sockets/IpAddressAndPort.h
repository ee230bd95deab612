#pragma once
// An IPv4 end point: the port in host order and the address in network
// order, as the platform and the wire keep it.

#include "foundation/text/WideString.h"

#include <cstdint>

namespace Tarv {

struct IpAddressAndPort {
    int32_t port = 0;
    uint32_t ipAddress = 0;

    friend bool operator==(const IpAddressAndPort&, const IpAddressAndPort&) = default;
};

// "a.b.c.d", the address's bytes in memory order, in one static buffer
// that the next call overwrites.
const char16_t* FormatIpAddress(uint32_t address);
// "a.b.c.d:port" into the caller's buffer.
void FormatIpAddressAndPort(const IpAddressAndPort& address, TextBuffer buffer);

} // namespace Tarv
