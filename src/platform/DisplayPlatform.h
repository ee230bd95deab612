#pragma once
// What the display layer asks of the platform: the game window, what the
// display hardware offers (adapters, their modes and the settings
// combinations each device type supports), making and resetting the render
// device for chosen settings, writing the back buffer as an image, cursor
// confinement, keeping the system awake, and sleeping.
//
// This build opens no window and no device. NullDisplayPlatform keeps a
// window of bookkeeping only (VirtualWindow: its style, placement and sizes
// behave as a desktop window's would), offers one synthetic adapter, makes
// no device and writes no image. RecordingDisplayPlatform (tests) keeps
// every call, takes the enumeration the test builds and makes recording
// devices.

#include "foundation/math/IntRect.h"
#include "platform/RenderDevice.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv::Platform {

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
    int32_t format = 0; // the system's pixel-format number
};

struct MultiSampleEntry {
    int32_t type = 0;
    uint32_t maxQuality = 0;
};

// A multisample type that cannot be used with a depth/stencil format.
struct MultiSampleConflict {
    int32_t multiSampleType = 0;
    int32_t depthStencilFormat = 0;
};

// One combination of formats a device type supports.
struct DeviceCombo {
    int32_t adapterFormat = 0;
    int32_t backBufferFormat = 0;
    bool windowed = false;
    std::vector<int32_t> depthStencilFormats;
    std::vector<MultiSampleEntry> multiSamples;
    std::vector<MultiSampleConflict> conflicts;
};

struct DeviceTypeInfo {
    int32_t deviceType = 0; // 0 hardware, 1 reference, 2 software
    std::vector<DeviceCombo> combos;
};

struct AdapterInfo {
    int32_t ordinal = 0;
    int32_t desktopFormat = 0; // the format the desktop runs in now
    std::vector<DisplayMode> modes;
    std::vector<DeviceTypeInfo> deviceTypes;
};

struct HardwareEnumeration {
    std::vector<AdapterInfo> adapters;
};

// What the render device is made with: the adapter and device type, then
// the presentation parameters. Equal only when every field is.
struct DeviceSettings {
    int32_t adapterOrdinal = 0;
    int32_t deviceType = 0;
    int32_t adapterFormat = 0;
    uint32_t behaviorFlags = 0;
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    int32_t backBufferFormat = 0;
    int32_t backBufferCount = 0;
    int32_t multiSampleType = 0;
    uint32_t multiSampleQuality = 0;
    int32_t swapEffect = 0;
    int32_t deviceWindow = 0; // the window's id
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    int32_t autoDepthStencilFormat = 0;
    uint32_t flags = 0;
    int32_t fullScreenRefreshRate = 0;
    int32_t presentationInterval = 0;

    bool operator==(const DeviceSettings&) const = default;
};

// Window styles, by this system's own bits.
enum WindowStyle : uint32_t {
    kStyleFramed = 1u << 0,     // caption, border and sizing frame
    kStyleSystemMenu = 1u << 1,
    kStylePopup = 1u << 2,      // no frame at all
    kStyleMinimized = 1u << 3,
    kStyleMaximized = 1u << 4,
};

enum class ShowCommand : int32_t { Hidden = 0, Normal = 1, Minimized = 2, Maximized = 3, Restore = 9 };

struct WindowPlacement {
    static constexpr uint32_t kRestoreToMaximized = 2;

    uint32_t flags = 0;
    ShowCommand showCommand = ShowCommand::Normal;
    IntRect normalRect; // where the window is when neither minimised nor maximised
};

// What keeps the system awake while the game runs.
enum ExecutionState : uint32_t {
    kKeepSystemAwake = 1u << 0,
    kKeepDisplayOn = 1u << 1,
};

class DisplayWindow {
public:
    virtual ~DisplayWindow() = default;

    virtual int32_t Id() const = 0;
    virtual WindowPlacement GetPlacement() const = 0;
    virtual void SetPlacement(const WindowPlacement& placement) = 0;
    virtual uint32_t GetStyle() const = 0;
    virtual void SetStyle(uint32_t style) = 0;
    virtual bool IsTopmost() const = 0;
    // Leaves the window where it is, at its size, without redrawing it.
    virtual void SetTopmost(bool topmost) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsMaximized() const = 0;
    virtual void Restore() = 0;
    virtual void Minimize() = 0;
    // Empty while minimised.
    virtual IntRect ClientRect() const = 0;
    // On the desktop, frame included.
    virtual IntRect WindowRect() const = 0;
    // How far the frame of a style reaches out of the client area on each
    // side (left and top negative).
    virtual IntRect FrameOf(uint32_t style) const = 0;
    // Resizes the whole window, frame included.
    virtual void SetWindowSize(int32_t width, int32_t height) = 0;
};

class DisplayPlatform {
public:
    virtual ~DisplayPlatform() = default;

    virtual DisplayWindow& Window() = 0;
    virtual const HardwareEnumeration& Enumeration() const = 0;
    // The device for the settings, owned by the platform until released;
    // null when none can be made.
    virtual RenderDevice* CreateDevice(const DeviceSettings& settings) = 0;
    virtual void ResetDevice(const DeviceSettings& settings) = 0;
    virtual void ReleaseDevice() = 0;
    // Whether the device can draw again after it was lost or reset.
    virtual bool IsDeviceUsable() const = 0;
    // Writes the back buffer to path as a bitmap; false when nothing was
    // written.
    virtual bool WriteScreenshot(std::u16string_view path) = 0;
    // Keeps the cursor inside the rectangle; null frees it.
    virtual void ClipCursor(const IntRect* rect) = 0;
    virtual void SetExecutionState(uint32_t state) = 0;
    virtual void Sleep(int32_t milliseconds) = 0;
};

// A window of bookkeeping only: a framed style has a frame of 8 pixels on
// the sides and bottom and 31 on top; a popup has none.
class VirtualWindow : public DisplayWindow {
public:
    VirtualWindow();

    int32_t Id() const override { return 1; }
    WindowPlacement GetPlacement() const override;
    void SetPlacement(const WindowPlacement& placement) override;
    uint32_t GetStyle() const override;
    void SetStyle(uint32_t style) override;
    bool IsTopmost() const override { return topmost_; }
    void SetTopmost(bool topmost) override { topmost_ = topmost; }
    bool IsVisible() const override { return visible_; }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    bool IsMinimized() const override { return minimized_; }
    bool IsMaximized() const override { return maximized_; }
    void Restore() override;
    void Minimize() override;
    IntRect ClientRect() const override;
    IntRect WindowRect() const override;
    IntRect FrameOf(uint32_t style) const override;
    void SetWindowSize(int32_t width, int32_t height) override;

    // The desktop's size: a maximised window fills it, and no client area
    // grows past it.
    IntSize desktop{1920, 1080};

private:
    // The style without the minimised and maximised bits, which follow the
    // window's state.
    uint32_t style_ = kStyleFramed | kStyleSystemMenu;
    bool minimized_ = false;
    bool maximized_ = false;
    bool topmost_ = false;
    bool visible_ = false;
    uint32_t placementFlags_ = 0;
    IntRect normalRect_;
};

// The build's platform: one synthetic adapter, no device, no image.
class NullDisplayPlatform final : public DisplayPlatform {
public:
    NullDisplayPlatform();

    DisplayWindow& Window() override { return window_; }
    const HardwareEnumeration& Enumeration() const override { return enumeration_; }
    RenderDevice* CreateDevice(const DeviceSettings&) override { return nullptr; }
    void ResetDevice(const DeviceSettings&) override {}
    void ReleaseDevice() override {}
    bool IsDeviceUsable() const override { return false; }
    bool WriteScreenshot(std::u16string_view) override { return false; }
    void ClipCursor(const IntRect*) override {}
    void SetExecutionState(uint32_t) override {}
    void Sleep(int32_t milliseconds) override;

private:
    VirtualWindow window_;
    HardwareEnumeration enumeration_;
};

// One adapter (ordinal 0, desktop in X8R8G8B8) with the usual modes at 60
// and 75 Hz in X8R8G8B8 and R5G6B5, and a hardware device type with
// windowed and full-screen combinations.
HardwareEnumeration SyntheticEnumeration();

} // namespace Tarv::Platform
