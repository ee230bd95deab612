/*
 * Loads a cube map from the path through the render device, holding at most one; releasing nulls
 * the pointer so a later create loads again.
 */
#include "media/FileCubeTexture.h"

#include "foundation/Core.h"
#include "platform/RenderDevice.h"

namespace Tarv {

void FileCubeTexture::CreateManaged()
{
    if (!path.IsEmpty() && !deviceTexture)
        deviceTexture = GetCore().RenderDevice().CreateTexture(path.View(), Platform::TextureShape::Cube);
}

void FileCubeTexture::ReleaseManaged()
{
    if (deviceTexture)
        GetCore().RenderDevice().ReleaseTexture(deviceTexture);
    deviceTexture = nullptr;
}

} // namespace Tarv
