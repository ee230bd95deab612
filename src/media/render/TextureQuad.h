#pragma once
// The texture coordinates of one drawn rectangle: four corners (u, v) in
// the order top-left, top-right, bottom-right, bottom-left, which is the
// order the 2D renderer queues its vertices in.

#include "foundation/math/IntRect.h"

#include <array>
#include <cstdint>

namespace Tarv {

struct TexturePoint {
    float u = 0.0f;
    float v = 0.0f;
};

inline bool operator==(const TexturePoint& a, const TexturePoint& b)
{
    return a.u == b.u && a.v == b.v;
}

struct TextureQuad {
    std::array<TexturePoint, 4> corners = {TexturePoint{0.0f, 0.0f}, TexturePoint{1.0f, 0.0f},
                                           TexturePoint{1.0f, 1.0f}, TexturePoint{0.0f, 1.0f}};
};

inline bool operator==(const TextureQuad& a, const TextureQuad& b)
{
    return a.corners == b.corners;
}

// The quad of a pixel rectangle in a texture of the given size; the whole
// texture when the size is unknown (no image loaded), since dividing by a
// zero size would give no coordinates at all.
TextureQuad MakeTextureQuad(const IntRect& pixels, int32_t width, int32_t height);

// Corners 0<->1 and 3<->2.
TextureQuad MirrorHorizontally(const TextureQuad& quad);
// Corners 0<->3 and 1<->2.
TextureQuad MirrorVertically(const TextureQuad& quad);

} // namespace Tarv
