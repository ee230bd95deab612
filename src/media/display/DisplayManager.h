#pragma once
// The game window's display: which adapter, resolution, refresh rate,
// colour, depth and multisample formats the render device uses, windowed
// or full screen and the switch between the two, cursor confinement,
// keeping the system awake, telling the device-change receivers (the
// engine core's list) that the device was created, lost, reset or
// destroyed, the per-frame step that calls the renderer, and screenshots.
//
// A request from the options (built by the engine core) is matched against
// what the hardware offers: every settings combination of every adapter
// and device type is ranked and the best one gives the device settings.
// The window, the enumeration, the device and writing an image are the
// platform's (platform/DisplayPlatform.h); this class decides what to ask
// of it and when.
//
// The receivers hear OnDeviceCreated before their first OnDeviceReset;
// lost is told only after a reset was told, destroyed only after created.

#include "foundation/Core.h"
#include "foundation/DisplayRequest.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "media/display/DebugTextPainter.h"
#include "platform/DisplayPlatform.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class DisplayManager final : public CoreDisplayCallback {
public:
    static constexpr int32_t kStatisticsWords = 8;
    // A frame that cannot draw waits this long.
    static constexpr int32_t kIdleSleepMs = 50;

    // What a screenshot series over every skybox needs of the scene and the
    // debug menu, which sit above; without one no series runs.
    class ScreenshotSeriesCallback {
    public:
        // The debug switch that asks for a series.
        virtual bool IsSeriesOn() const = 0;
        // The skybox lighting records there are to go through.
        virtual int32_t SkyboxCount() const = 0;
        virtual void SelectNextSkybox() = 0;
        // The debug switch that hides the skybox backdrop.
        virtual void SetBackdropHidden(bool hidden) = 0;

    protected:
        ~ScreenshotSeriesCallback() = default;
    };

    // The window as it was before going full screen.
    struct SavedWindow {
        Platform::WindowPlacement placement;
        bool topmost = false;
        uint32_t style = 0;
    };

    // Joins the engine core as its display layer, renders each frame
    // through it, and draws the debug text. The window's state as it is now
    // is what leaving full screen restores until a window is left.
    explicit DisplayManager(Platform::DisplayPlatform& platform);
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;
    // Drops the device (the receivers hear it lost and destroyed) and
    // leaves the engine core.
    ~DisplayManager();

    // Applies the pending request, if any: the best settings for it become
    // current, the window switches style, and the device is reset or
    // dropped. Nothing changes when no combination qualifies or the
    // settings are those already current.
    void ApplyRequestedSettings();
    // Makes the settings current; with force, or another adapter, device
    // type or behaviour, the device is dropped and made again.
    bool ChangeDevice(const Platform::DeviceSettings& settings, bool force);
    // Once per frame from the main loop: applies a request, makes a device
    // that is missing, calls the renderer, takes a requested screenshot.
    void FrameStep();
    // Receivers hear lost, the cursor is confined or freed, they hear
    // reset. Always 0.
    int32_t ResetDevice();
    void NotifyDeviceLost();
    void NotifyDeviceReset();
    void NotifyDeviceDestroyed();

    // A screenshot at the next rendered frame, named ScreenShot_<n>.bmp
    // with the first n that names nothing yet.
    void RequestScreenshot();
    // A screenshot named <name>.bmp in the screenshot folder. A name that is
    // not a plain file name (a separator, "..") is refused with a report.
    bool RequestNamedScreenshot(std::u16string_view name);
    // Writes the screenshot and says so in the chat; the request stays.
    void TakeScreenshot();

    const Platform::DeviceCombo* FindDeviceCombo(int32_t adapterOrdinal, int32_t deviceType, int32_t backBufferFormat,
                                                 bool windowed) const;
    // Sets settings to those built from the default settings for the
    // best-ranked combination; false when none qualifies (settings
    // untouched).
    bool FindBestDeviceSettings(const DisplayRequest& request, Platform::DeviceSettings& settings) const;
    static float RankDeviceCombo(const Platform::AdapterInfo& adapter, const Platform::DeviceTypeInfo& deviceType,
                                 const Platform::DeviceCombo& combo, const DisplayRequest& request);
    // weight for equal formats, else 0.9 less the relative difference of
    // their colour bits (not below 0), times weight.
    static float FormatSimilarity(int32_t a, int32_t b, float weight);
    static void BuildDeviceSettings(const Platform::AdapterInfo& adapter, const Platform::DeviceCombo& combo,
                                    const DisplayRequest& request, Platform::DeviceSettings& settings);
    // The window's client size; a minimised window answers the size it
    // will have when restored.
    IntSize GetClientSize();

    // The engine core's video operations.
    bool IsWindowed() const override { return current.windowed; }
    void ApplyRequest(const DisplayRequest& newRequest) override;
    IntSize ClientSize() const override;

    Platform::RenderDevice* Device() const { return device_; }
    const Platform::HardwareEnumeration& Enumeration() const { return platform_.Enumeration(); }

    // Set by the window's message handling.
    bool minimized = false;
    bool sizing = false;
    bool inactive = false;
    // Raised while a change runs.
    int32_t busy = 0;
    bool deviceLost = false;
    bool deviceCreatedNotified = false;
    bool deviceResetNotified = false;
    // Cleared when the device is dropped.
    FixedArray<int32_t, kStatisticsWords> statistics{};

    // Called once per drawable frame: the engine core.
    D3D9RenderCallback* renderCallback = nullptr;
    uint8_t renderArgument = 0;

    Platform::DeviceSettings current;
    bool clipCursor = false;
    bool requestPending = false;
    DisplayRequest request;

    bool screenshotRequested = false;
    bool screenshotNameGiven = false;
    FixedString<260> screenshotPath;
    // The next number an unnamed screenshot tries.
    int32_t screenshotCounter = 0;
    // Screenshots taken of the series running.
    int32_t seriesCount = 0;
    ScreenshotSeriesCallback* screenshotSeries = nullptr;

    SavedWindow savedWindow;

private:
    void SwitchWindowStyle(const Platform::DeviceSettings& from, const Platform::DeviceSettings& to);
    bool FinishWindowChange(const Platform::DeviceSettings& from, const Platform::DeviceSettings& to);
    void KeepAwake();
    void ConfineCursor();
    bool CreateDevice();
    void DropDevice();
    void NotifyDeviceCreated();
    void StepScreenshotSeries();
    bool ChooseScreenshotPath();

    Platform::DisplayPlatform& platform_;
    Platform::RenderDevice* device_ = nullptr;
    DebugTextPainter debugText_{this};
    DebugTextRender::Painter* previousPainter_ = nullptr;
};

// The display manager that joined the engine core last; null when none
// exists.
DisplayManager* GetDisplayManager();

} // namespace Tarv
