/*
 * Converts pixel rectangles to texture coordinates and mirrors them by swapping corners, which
 * leaves the drawn rectangle's own corners in place.
 */
#include "media/render/TextureQuad.h"

#include <utility>

namespace Tarv {

TextureQuad MakeTextureQuad(const IntRect& pixels, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return TextureQuad{};
    // Pixels (64, 0) to (128, 32) in a 256 by 128 texture give u from 0.25 to 0.5 and v from 0 to
    // 0.25. Nothing is clamped, so a rectangle beyond the texture gives coordinates outside 0 to
    // 1.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float left = static_cast<float>(pixels.left) / w;
    const float right = static_cast<float>(pixels.right) / w;
    const float top = static_cast<float>(pixels.top) / h;
    const float bottom = static_cast<float>(pixels.bottom) / h;
    return TextureQuad{{TexturePoint{left, top}, TexturePoint{right, top}, TexturePoint{right, bottom},
                        TexturePoint{left, bottom}}};
}

TextureQuad MirrorHorizontally(const TextureQuad& quad)
{
    TextureQuad mirrored = quad;
    std::swap(mirrored.corners[0], mirrored.corners[1]);
    std::swap(mirrored.corners[3], mirrored.corners[2]);
    return mirrored;
}

TextureQuad MirrorVertically(const TextureQuad& quad)
{
    TextureQuad mirrored = quad;
    std::swap(mirrored.corners[0], mirrored.corners[3]);
    std::swap(mirrored.corners[1], mirrored.corners[2]);
    return mirrored;
}

} // namespace Tarv
