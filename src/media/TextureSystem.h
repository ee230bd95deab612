#pragma once
// The owner of textures loaded from image files. For now it holds the
// folder in which images are looked up; the converter's entry sets it to
// the "Textures" data folder before anything loads.

#include "foundation/FixedString.h"

namespace Tarv {

class TextureSystem {
public:
    FixedString<256> texturesFolder;
};

TextureSystem& GetTextureSystem();

} // namespace Tarv
