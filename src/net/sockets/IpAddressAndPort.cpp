/*
 * Turns IPv4 addresses and end points into text; the end point's form passes through the address's
 * static buffer, so it overwrites that text too.
 */
#include "net/sockets/IpAddressAndPort.h"

#include "foundation/text/Format.h"

#include <cstring>

namespace Tarv {

const char16_t* FormatIpAddress(uint32_t address)
{
    static char16_t text[16];
    unsigned char bytes[4];
    std::memcpy(bytes, &address, sizeof(bytes));
    FormatText(TextBuffer{text, 16}, u"%d.%d.%d.%d", int32_t{bytes[0]}, int32_t{bytes[1]}, int32_t{bytes[2]},
               int32_t{bytes[3]});
    return text;
}

void FormatIpAddressAndPort(const IpAddressAndPort& address, TextBuffer buffer)
{
    FormatText(buffer, u"%s:%d", View(FormatIpAddress(address.ipAddress)), address.port);
}

} // namespace Tarv
