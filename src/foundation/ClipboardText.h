#pragma once
// Unicode text on the clipboard.

#include <cstdint>

namespace Tarv {

// Empties the clipboard and places a copy of non-empty text on it.
bool SetClipboardText(const char16_t* text);
// Copies at most capacity characters and always terminates in the last
// place; the buffer is left as it was when the clipboard holds no text.
void GetClipboardText(char16_t* buffer, int32_t capacity);

} // namespace Tarv
