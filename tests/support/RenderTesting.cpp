/*
 * Builds the global state a render test needs and takes it down again: the scratch folder joins
 * the data roots, effect files are written into it, and after that the recording device is
 * attached to the core. Teardown runs the other way, since the bench's destructor detaches the
 * device before its members, first the device and then the data root, are destroyed. The text
 * helpers make small data files and turn recorded draws into comparable strings.
 */
#include "support/RenderTesting.h"

#include "files/DataFileSystem.h"
#include "foundation/Core.h"
#include "foundation/text/Utf.h"
#include "media/render/Font.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/Prim2D.h"
#include "media/render/Prim3D.h"
#include "media/render/TextureSystem.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Tarv::TestKit {

ScopedDataRoot::ScopedDataRoot() : savedTexturesFolder_(GetTextureSystem().texturesFolder)
{
    GetDataFileSystem().AddBaseRoot(Root());
    GetTextureSystem().texturesFolder = u"Textures";
}

ScopedDataRoot::~ScopedDataRoot()
{
    // Runs before folder_ is destroyed, so Root() still gives the path the constructor listed.
    GetTextureSystem().texturesFolder = savedTexturesFolder_;
    GetDataFileSystem().RemoveBaseRoot(Root());
}

void ScopedDataRoot::AddFile(std::string_view relativePath, std::string_view bytes) const
{
    const std::filesystem::path path = folder_.File(relativePath);
    std::filesystem::create_directories(path.parent_path());
    WriteFileBytes(path.string(), bytes);
}

void ScopedDataRoot::RemoveFile(std::string_view relativePath) const
{
    std::filesystem::remove(folder_.File(relativePath));
}

std::u16string ScopedDataRoot::Root() const
{
    return Wide(folder_.Path());
}

std::string FontFile(int32_t height, std::string_view typeFace)
{
    // The leading bytes are the UTF-8 byte order mark. The last escape ends at the T because T is
    // no hex digit; text starting with A to F would be read as part of it.
    return "\xEF\xBB\xBFTXT\r\nFont\r\n\tHeight " + std::to_string(height) + "\r\n\tTypeFaceName \"" +
           std::string(typeFace) + "\"\r\n";
}

void AddFontFiles(const ScopedDataRoot& root)
{
    for (int32_t usage = 0; usage < kFontUsageCount; ++usage)
        root.AddFile("Font/" + Narrow(GetFontUsageName(usage)) + ".font",
                     FontFile(10 + usage, "Face" + std::to_string(usage)));
}

RenderBench::RenderBench()
{
    for (const std::u16string_view name : PipelineEffectFileNames())
        root.AddFile("PipelineEffect/" + ToUtf8(name), "effect");
    // The render layer's receivers are listed before the device comes, as
    // at start-up, so each hears it created.
    GetPipelineEffectSystem();
    GetPrim2D();
    GetPrim3D();
    GetCore().AttachRenderDevice(device);
}

RenderBench::~RenderBench()
{
    GetCore().DetachRenderDevice();
    // With the device gone, everything made on it has been given back.
    if (device.LiveObjectCount() != 0)
        ADD_FAILURE() << device.LiveObjectCount() << " device objects outlive the device";
}

std::vector<std::string> RenderBench::Calls(std::string_view prefix) const
{
    std::vector<std::string> calls;
    for (const std::string& call : device.calls) {
        if (call.starts_with(prefix))
            calls.push_back(call);
    }
    return calls;
}

std::vector<Platform::DrawRecord> RenderBench::TakeDraws()
{
    std::vector<Platform::DrawRecord> draws = std::move(device.draws);
    // A moved-from vector has no guaranteed content, so the clear makes sure the next call starts
    // from an empty list.
    device.draws.clear();
    return draws;
}

namespace {

std::string DrawLine(const Platform::DrawRecord& draw)
{
    using Kind = Platform::DrawRecord::Kind;
    std::string line = ToUtf8(draw.effect) + ' ' + ToUtf8(draw.technique) + " pass " + std::to_string(draw.pass) +
                       (draw.kind == Kind::MeshSubset ? " mesh" : draw.kind == Kind::Text ? " text" : " buffers");
    std::string textures;
    // Parameters with no texture name are left out: the names "a.dds", "" and "b.dds" give
    // "[a.dds,b.dds]".
    for (const auto& [parameter, name] : draw.textures) {
        if (!name.empty())
            textures += (textures.empty() ? "" : ",") + ToUtf8(name);
    }
    return line + " [" + (textures.empty() ? "-" : textures) + ']';
}

} // namespace

std::string SummarizeDraws(const std::vector<Platform::DrawRecord>& draws)
{
    std::string summary;
    std::string previous;
    int32_t count = 0;
    // Writes the finished run. The count is still 0 before the first draw, which keeps the empty
    // starting line out of the summary.
    auto flush = [&] {
        if (count > 0)
            summary += previous + " x" + std::to_string(count) + '\n';
    };
    // Only neighbouring draws are merged, so the order stays visible: A A B A gives "A x2", "B
    // x1", "A x1". The last run has no successor to end it and needs the flush after the loop.
    for (const Platform::DrawRecord& draw : draws) {
        std::string line = DrawLine(draw);
        if (line != previous) {
            flush();
            previous = std::move(line);
            count = 0;
        }
        ++count;
    }
    flush();
    return summary;
}

std::string TextureAnimationFile(int32_t numFrames)
{
    // The stride equals the frame size, so frames touch: by these figures 6 frames fill a row of
    // four and two places of the next, within 128 by 64 pixels.
    return "\xEF\xBB\xBFTXT\r\n"
           "textureFileName \"Effects\\Explosion.dds\"\r\n"
           "numFrames " +
           std::to_string(numFrames) +
           "\r\n"
           "numFramesPerRow 4\r\n"
           "startTopLeft [ 0 , 0 ]\r\n"
           "frameSize [ 32 , 32 ]\r\n"
           "frameStride [ 32 , 32 ]\r\n";
}

} // namespace Tarv::TestKit
