/*
 * Passes loading and dropping of a cube map on to the shared texture helpers.
 */
#include "media/render/FileCubeTexture.h"

#include "platform/RenderDevice.h"

namespace Tarv {

void FileCubeTexture::CreateManaged()
{
    LoadDeviceTexture(deviceTexture, path.View(), Platform::TextureShape::Cube);
}

void FileCubeTexture::ReleaseManaged()
{
    DropDeviceTexture(deviceTexture);
}

} // namespace Tarv
