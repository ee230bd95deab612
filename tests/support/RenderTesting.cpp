#include "support/RenderTesting.h"

#include "files/DataFileSystem.h"
#include "foundation/Core.h"
#include "media/TextureSystem.h"

#include <filesystem>

namespace Tarv::TestKit {

ScopedRenderDevice::ScopedRenderDevice()
{
    GetCore().AttachRenderDevice(device_);
}

ScopedRenderDevice::~ScopedRenderDevice()
{
    GetCore().DetachRenderDevice();
}

std::vector<std::string> ScopedRenderDevice::Calls(std::string_view prefix) const
{
    std::vector<std::string> calls;
    for (const std::string& call : device_.calls) {
        if (call.starts_with(prefix))
            calls.push_back(call);
    }
    return calls;
}

ScopedDataRoot::ScopedDataRoot() : savedTexturesFolder_(GetTextureSystem().texturesFolder)
{
    GetDataFileSystem().AddBaseRoot(Root());
    GetTextureSystem().texturesFolder = u"Textures";
}

ScopedDataRoot::~ScopedDataRoot()
{
    GetTextureSystem().texturesFolder = savedTexturesFolder_;
    GetDataFileSystem().RemoveBaseRoot(Root());
}

void ScopedDataRoot::AddFile(std::string_view relativePath, std::string_view bytes) const
{
    const std::filesystem::path path = folder_.File(relativePath);
    std::filesystem::create_directories(path.parent_path());
    WriteFileBytes(path.string(), bytes);
}

std::u16string ScopedDataRoot::Root() const
{
    return Wide(folder_.Path());
}

} // namespace Tarv::TestKit
