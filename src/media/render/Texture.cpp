/*
 * Makes and releases device textures through a pointer the caller keeps; a filled pointer is not
 * loaded again, and a null one releases nothing.
 */
#include "media/render/Texture.h"

#include "foundation/Core.h"
#include "platform/RenderDevice.h"

namespace Tarv {

void LoadDeviceTexture(Platform::DeviceTexture*& texture, std::u16string_view path, Platform::TextureShape shape)
{
    if (!texture && !path.empty())
        texture = GetCore().RenderDevice().CreateTexture(path, shape);
}

void DropDeviceTexture(Platform::DeviceTexture*& texture)
{
    if (texture)
        GetCore().RenderDevice().ReleaseTexture(texture);
    texture = nullptr;
}

} // namespace Tarv
