#pragma once
// What the options ask of the display: windowed or full screen, the
// adapter, formats, sizes, refresh rate and multisampling. The engine core
// builds it from the settings; the display manager picks the best device
// settings the hardware offers for it.

#include <cstdint>

namespace Tarv {

struct DisplayRequest {
    static constexpr int32_t kX8R8G8B8 = 3;
    static constexpr int32_t kA8R8G8B8 = 2;
    static constexpr int32_t kD32 = 39;

    bool windowed = false;
    int32_t adapterOrdinal = 0;
    int32_t adapterFormat = kX8R8G8B8;
    int32_t backBufferFormat = kA8R8G8B8;
    int32_t depthStencilFormat = kD32;
    int32_t fullScreenWidth = 0;
    int32_t fullScreenHeight = 0;
    int32_t refreshRate = 0;
    int32_t windowedWidth = 0;
    int32_t windowedHeight = 0;
    int32_t multiSampleType = 0;
    uint32_t multiSampleQuality = 0;
    // Keeps the cursor inside the window in full-screen mode, where the
    // camera scrolls at the screen's edges; no setting names it.
    bool clipCursor = true;

    bool operator==(const DisplayRequest&) const = default;
};

} // namespace Tarv
