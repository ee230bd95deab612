/*
 * Keeps the look-up results it is given; the reference count and image size start at zero.
 */
#include "media/FileTexture.h"

namespace Tarv {

FileTexture::FileTexture(std::u16string_view path, std::u16string_view baseName, const TextureLoadOptions& options,
                         bool fileFound)
    : path(path), baseName(baseName), options(options), fileFound(fileFound)
{
}

} // namespace Tarv
