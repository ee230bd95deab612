#pragma once
// One vertex of the 2D primitive renderer, already in screen space.

#include "foundation/math/Color.h"

#include <cstdint>

namespace Tarv {

struct ScreenVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t color = 0;
    float u = 0.0f;
    float v = 0.0f;
};

// The pixel coordinates move half a pixel up and left so that texels land
// on pixel centres.
inline ScreenVertex MakeScreenVertex(int32_t x, int32_t y, float z, const Color& color, float u, float v)
{
    return {static_cast<float>(x) - 0.5f, static_cast<float>(y) - 0.5f, z, 1.0f, color.ToARGB(), u, v};
}

} // namespace Tarv
