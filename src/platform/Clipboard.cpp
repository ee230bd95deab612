/*
 * Keeps one optional text in the process. OpenClipboard holds the mutex until CloseClipboard on
 * the same thread; the two accessors take no lock themselves.
 */
#include "platform/Clipboard.h"

#include <mutex>

namespace Tarv::Platform {

namespace {

std::mutex g_lock;
std::optional<std::u16string> g_contents;

} // namespace

bool OpenClipboard()
{
    g_lock.lock();
    return true;
}

void CloseClipboard()
{
    g_lock.unlock();
}

void SetClipboardContents(std::optional<std::u16string> text)
{
    g_contents = std::move(text);
}

std::optional<std::u16string> ClipboardContents()
{
    return g_contents;
}

} // namespace Tarv::Platform
