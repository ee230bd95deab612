#pragma once
// Pixel formats by the system's own numbers (1 to 59), not by any
// platform's codes: their names and the bits a pixel takes.

#include "platform/RenderDevice.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

inline constexpr int32_t kPixelFormatCount = 60;

// "A8R8G8B8", "DXT1", "D24S8", ...; "???" for a number without a name.
std::u16string_view FormatName(int32_t format);
// 0 for numbers outside 1 to 59.
int32_t BitsPerPixel(int32_t format);
// The bits of one colour channel: 8 for "X8R8G8B8", 5 for "R5G6B5"; 0 for
// formats without colour channels.
int32_t FormatColorBits(int32_t format);
// Depth and stencil bits of a depth format; (0, 0) for any other.
struct DepthStencilBits {
    int32_t depth = 0;
    int32_t stencil = 0;
};
DepthStencilBits FormatDepthStencilBits(int32_t format);
// "None", "Non-Maskable", "2 Samples" to "16 Samples"; "???" for any other
// type.
std::u16string_view MultiSampleTypeName(int32_t type);

// The bytes of a texture's every mip level.
int64_t TextureByteSize(const Platform::TextureDescription& description);

} // namespace Tarv
