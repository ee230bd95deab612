#pragma once
// A device viewport: the part of the back buffer drawn into and its depth
// range.

#include "foundation/math/IntRect.h"

#include <cstdint>

namespace Tarv {

struct Viewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float minDepth = 0.0f;
    float maxDepth = 0.0f;

    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// The rectangle clamped to the back buffer (the engine core's size).
Viewport MakeViewport(const IntRect& rect, float minDepth, float maxDepth);

} // namespace Tarv
