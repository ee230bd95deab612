#pragma once
// A display platform for tests: the window is a VirtualWindow the test can
// inspect and shape, the enumeration is whatever the test builds (the
// synthetic one to start with), devices are recording render devices, and
// every device, screenshot, cursor, execution-state and sleep call is kept
// in order instead of done.

#include "platform/DisplayPlatform.h"
#include "platform/RecordingRenderDevice.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarv::Platform {

class RecordingDisplayPlatform final : public DisplayPlatform {
public:
    RecordingDisplayPlatform();

    DisplayWindow& Window() override { return window; }
    const HardwareEnumeration& Enumeration() const override { return enumeration; }
    RenderDevice* CreateDevice(const DeviceSettings& settings) override;
    void ResetDevice(const DeviceSettings& settings) override;
    void ReleaseDevice() override;
    bool IsDeviceUsable() const override { return device != nullptr && deviceUsable; }
    bool WriteScreenshot(std::u16string_view path) override;
    void ClipCursor(const IntRect* rect) override;
    void SetExecutionState(uint32_t state) override;
    void Sleep(int32_t milliseconds) override;

    // The calls that start with the prefix, in order.
    std::vector<std::string> Calls(std::string_view prefix) const;

    // Set by the test.
    VirtualWindow window;
    HardwareEnumeration enumeration;
    bool deviceAvailable = true;
    bool deviceUsable = true;
    bool screenshotsWritten = true;

    // Kept by the platform.
    std::unique_ptr<RecordingRenderDevice> device;
    std::vector<std::string> calls; // one line per call, UTF-8
    std::vector<std::u16string> screenshots;
    std::optional<IntRect> cursorClip;
    uint32_t executionState = 0;
};

} // namespace Tarv::Platform
