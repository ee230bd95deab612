#pragma once
// A texture loaded from an image file in the textures folder, shared by
// every caller that names the same base file name (folder and extension
// ignored) and counted; TextureSystem creates, shares and deletes them.

#include "foundation/FixedString.h"
#include "media/Texture.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

struct TextureLoadOptions {
    bool loadFlag = false;
    // -1 loads at once; other values allow loading in the background.
    int32_t loadValue = -1;
    // Stored with the texture; the texture system does not read it.
    int32_t extra = -1;
};

class FileTexture final : public Texture {
public:
    FileTexture(std::u16string_view path, std::u16string_view baseName, const TextureLoadOptions& options,
                bool fileFound);

    std::u16string_view GetName() const override { return baseName.View(); }
    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }

    FixedString<256> path;     // the located image file; empty when none was found
    FixedString<256> baseName; // the sharing key
    TextureLoadOptions options;
    bool fileFound = false;
    int32_t referenceCount = 0;
    // The loaded image's size; 0 while the device has loaded none.
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace Tarv
