#pragma once
// The clipboard of this build lives inside the process: there is no
// desktop session to share it with.

#include <optional>
#include <string>
#include <string_view>

namespace Tarv::Platform {

bool OpenClipboard();
void CloseClipboard();
void SetClipboardContents(std::optional<std::u16string> text);
std::optional<std::u16string> ClipboardContents();

} // namespace Tarv::Platform
