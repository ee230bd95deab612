/*
 * Loads the noise volume texture from the textures folder and releases it through the render
 * device.
 */
#include "media/Noise3DTexture.h"

#include "files/DataFileSystem.h"
#include "foundation/Core.h"
#include "platform/RenderDevice.h"

namespace Tarv {

void Noise3DTexture::CreateDefaultPool()
{
    PathString path;
    // When the file is not found, deviceTexture is left as it was.
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderTextures).View(), path, kFileName, true))
        return;
    if (!deviceTexture)
        deviceTexture = GetCore().RenderDevice().CreateTexture(path.View(), Platform::TextureShape::Volume);
}

void Noise3DTexture::ReleaseDefaultPool()
{
    if (deviceTexture)
        GetCore().RenderDevice().ReleaseTexture(deviceTexture);
    deviceTexture = nullptr;
}

} // namespace Tarv
