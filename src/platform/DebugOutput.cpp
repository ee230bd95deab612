#include "platform/DebugOutput.h"

#include "foundation/text/Utf.h"

#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace Tarv::Platform {

namespace {

std::mutex g_outputLock;

void WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// Reports quote what files hold: a control character a terminal would obey
// (an escape sequence, a carriage return) is shown as text instead. Line
// feeds and tabs lay reports out and stay.
std::u16string ShownControls(std::u16string_view text)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string shown;
    shown.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'\n' || c == u'\t' || (c >= 0x20 && c < 0x7F) || c > 0x9F)
            shown += c;
        else if (c == u'\r')
            shown += u"\\r";
        else if (c < 0x80)
            shown += {u'\\', u'x', kHex[c >> 4], kHex[c & 15]};
        else
            shown += {u'\\', u'u', u'0', u'0', kHex[c >> 4], kHex[c & 15]};
    }
    return shown;
}

} // namespace

void WriteDebugOutput(std::u16string_view text)
{
    WriteStandardError(ToUtf8(ShownControls(text)));
}

void WriteStandardOutput(std::string_view utf8)
{
    const std::lock_guard lock(g_outputLock);
    WriteAll(STDOUT_FILENO, utf8);
}

void WriteStandardError(std::string_view utf8)
{
    const std::lock_guard lock(g_outputLock);
    WriteAll(STDERR_FILENO, utf8);
}

} // namespace Tarv::Platform
