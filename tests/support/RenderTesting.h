#pragma once
// Helpers for tests of the render layer: a recording render device that is
// attached for the life of the helper, and a scratch data root whose files
// the data-file system finds.

#include "foundation/FixedString.h"
#include "platform/RecordingRenderDevice.h"
#include "support/TestSupport.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tarv::TestKit {

// Attaches a recording device to the engine core (every receiver hears it
// was created and reset) and detaches it at the end (lost, destroyed). Set
// the device's images, effects and metrics before anything is made.
class ScopedRenderDevice {
public:
    ScopedRenderDevice();
    ~ScopedRenderDevice();
    ScopedRenderDevice(const ScopedRenderDevice&) = delete;
    ScopedRenderDevice& operator=(const ScopedRenderDevice&) = delete;

    Platform::RecordingRenderDevice& operator*() { return device_; }
    Platform::RecordingRenderDevice* operator->() { return &device_; }

    // The recorded calls that start with the prefix, in order.
    std::vector<std::string> Calls(std::string_view prefix) const;

private:
    Platform::RecordingRenderDevice device_;
};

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
    std::string Path(std::string_view relativePath) const { return folder_.File(relativePath); }
    std::u16string Root() const;

private:
    ScratchFolder folder_;
    FixedString<256> savedTexturesFolder_;
};

} // namespace Tarv::TestKit
