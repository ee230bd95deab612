/*
 * Finds the noise file and loads it as a volume texture; when the search fails, it returns early
 * and deviceTexture keeps its value.
 */
#include "media/render/Noise3DTexture.h"

#include "files/DataFileSystem.h"
#include "platform/RenderDevice.h"

namespace Tarv {

void Noise3DTexture::CreateDefaultPool()
{
    PathString path;
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderTextures).View(), path, kFileName, true))
        return;
    LoadDeviceTexture(deviceTexture, path.View(), Platform::TextureShape::Volume);
}

void Noise3DTexture::ReleaseDefaultPool()
{
    DropDeviceTexture(deviceTexture);
}

} // namespace Tarv
