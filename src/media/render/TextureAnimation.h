#pragma once
// A texture cut into animation frames, read from a texture animation file
// in the "TextureAnimations" data folder: the texture's file name, the
// frame count and frames per row, and in pixels the first frame's top-left
// corner, the frame size and the stride from one frame to the next.
// Frames run left to right and then row by row; at most kMaxFrames are
// kept.
//
// The animation holds a reference to its texture: Clear gives it back.

#include "foundation/containers/FixedVector.h"
#include "foundation/math/IntRect.h"
#include "media/render/TextureQuad.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class FileTexture;

struct TextureAnimation {
    static constexpr int32_t kMaxFrames = 20;

    TextureAnimation() = default;
    TextureAnimation(const TextureAnimation&) = delete;
    TextureAnimation& operator=(const TextureAnimation&) = delete;
    ~TextureAnimation() { Clear(); }

    // Releases the texture and forgets the frames.
    void Clear();

    FileTexture* texture = nullptr;
    int32_t numFrames = 0;
    int32_t numFramesPerRow = 0;
    Point startTopLeft;
    Point frameSize;
    Point frameStride;
    // Texture coordinates of each frame, corners top-left, top-right,
    // bottom-right, bottom-left.
    FixedVector<TextureQuad, kMaxFrames> frames;
};

// Reads the animation file (nothing for an empty name; a missing file is
// reported and leaves the animation empty) and cuts the frames. More than
// kMaxFrames frames are reported and the rest ignored.
void LoadTextureAnimation(TextureAnimation& animation, std::u16string_view fileName);

} // namespace Tarv
