#include "media/TextureSystem.h"

namespace Tarv {

TextureSystem& GetTextureSystem()
{
    static TextureSystem system;
    return system;
}

} // namespace Tarv
