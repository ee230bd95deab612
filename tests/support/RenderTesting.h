#pragma once
// Helpers for tests of the render layer: a scratch data root whose files
// the data-file system finds, and a bench that attaches a recording render
// device with every pipeline effect file in place.

#include "foundation/text/FixedString.h"
#include "platform/RecordingRenderDevice.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv::TestKit {

// A scratch folder listed as a data root while the helper lives; the
// texture system looks for images in its "Textures" folder meanwhile.
class ScopedDataRoot {
public:
    ScopedDataRoot();
    ~ScopedDataRoot();
    ScopedDataRoot(const ScopedDataRoot&) = delete;
    ScopedDataRoot& operator=(const ScopedDataRoot&) = delete;

    // Writes a file at a path relative to the root, making its folders.
    void AddFile(std::string_view relativePath, std::string_view bytes) const;
    void RemoveFile(std::string_view relativePath) const;
    std::u16string Root() const;

private:
    ScratchFolder folder_;
    FixedString<256> savedTexturesFolder_;
};

// A ".font" definition of the height and type face.
std::string FontFile(int32_t height, std::string_view typeFace);
// Every usage's definition: height 10 + usage, type face "Face<usage>".
void AddFontFiles(const ScopedDataRoot& root);

// A data root holding the 34 effect files and a recording device attached
// to the engine core for the bench's life: every device-change receiver
// hears it created and reset, and at the end lost and destroyed, after
// which no object made on it may be left. Images and font metrics are set
// on the device before anything is made of them.
class RenderBench {
public:
    RenderBench();
    ~RenderBench();
    RenderBench(const RenderBench&) = delete;
    RenderBench& operator=(const RenderBench&) = delete;

    // The recorded calls that start with the prefix, in order.
    std::vector<std::string> Calls(std::string_view prefix) const;
    // The draws recorded since the last call.
    std::vector<Platform::DrawRecord> TakeDraws();

    ScopedDataRoot root;
    Platform::RecordingRenderDevice device;
};

// One line per run of draws alike in kind, effect, technique, pass and
// bound textures: "<effect> <technique> pass <n> <kind> [textures] x<count>"
// (kind "mesh", "buffers" or "text"; textures by file name, "-" for none).
std::string SummarizeDraws(const std::vector<Platform::DrawRecord>& draws);

// A texture animation file of `numFrames` frames of 32 x 32 pixels, four
// to a row, cut from the texture "Effects\Explosion.dds".
std::string TextureAnimationFile(int32_t numFrames);

} // namespace Tarv::TestKit
