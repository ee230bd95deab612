/*
 * Each function opens the clipboard, does one transfer and closes it again. When it cannot be
 * opened, nothing is written.
 */
#include "foundation/ClipboardText.h"

#include "foundation/text/WideString.h"
#include "platform/Clipboard.h"

#include <algorithm>

namespace Tarv {

bool SetClipboardText(const char16_t* text)
{
    if (!Platform::OpenClipboard())
        return false;
    const std::u16string_view view = View(text);
    Platform::SetClipboardContents(view.empty() ? std::nullopt : std::optional<std::u16string>(view));
    Platform::CloseClipboard();
    return true;
}

void GetClipboardText(char16_t* buffer, int32_t capacity)
{
    if (!buffer || capacity <= 0 || !Platform::OpenClipboard())
        return;
    if (const auto contents = Platform::ClipboardContents()) {
        const auto count = std::min<size_t>(contents->size(), static_cast<size_t>(capacity));
        std::copy_n(contents->data(), count, buffer);
        // With capacity 8, a text of 3 is terminated at index 3; one of 8 or more fills the buffer
        // and loses its last character to the terminator.
        buffer[std::min<size_t>(count, static_cast<size_t>(capacity - 1))] = 0;
    }
    Platform::CloseClipboard();
}

} // namespace Tarv
