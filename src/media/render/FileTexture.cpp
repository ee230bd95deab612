/*
 * Makes and drops the device texture of an image file, either at once or through the background
 * loader.
 */
#include "media/render/FileTexture.h"

#include "foundation/Core.h"
#include "media/render/TextureLoader.h"
#include "platform/RenderDevice.h"

namespace Tarv {

FileTexture::FileTexture(std::u16string_view path, std::u16string_view baseName, const TextureLoadOptions& options,
                         bool fileFound)
    : path(path), baseName(baseName), options(options), fileFound(fileFound)
{
}

FileTexture::~FileTexture()
{
    ReleaseManaged();
}

Platform::DeviceTexture* FileTexture::GetDeviceTexture()
{
    // Counts only requests that come up empty while the texture is waited for.
    if (fileFound && loadsInBackground && !deviceTexture)
        ++requestCount;
    return deviceTexture;
}

void FileTexture::CreateManaged()
{
    // A background texture that has no loader, or is already loaded, is left as it is.
    if (loadsInBackground && loader && !deviceTexture)
        loader->Queue(this);
    else if (!loadsInBackground)
        LoadDeviceTexture();
}

void FileTexture::ReleaseManaged()
{
    // Leaves the queue first, so the loader no longer holds this texture when it is dropped or
    // destroyed.
    if (loader)
        loader->Remove(this);
    DropDeviceTexture();
}

int32_t FileTexture::GetWidth() const
{
    return deviceTexture ? GetCore().RenderDevice().DescribeTexture(deviceTexture).width : 0;
}

int32_t FileTexture::GetHeight() const
{
    return deviceTexture ? GetCore().RenderDevice().DescribeTexture(deviceTexture).height : 0;
}

void FileTexture::LoadDeviceTexture()
{
    // Tarv:: is needed because the member of the same name hides the free function.
    if (fileFound)
        Tarv::LoadDeviceTexture(deviceTexture, path.View(), Platform::TextureShape::Plain);
}

void FileTexture::DropDeviceTexture()
{
    Tarv::DropDeviceTexture(deviceTexture);
}

} // namespace Tarv
