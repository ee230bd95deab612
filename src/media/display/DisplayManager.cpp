/*
 * Chooses display settings from a request, moves the window and the render device to them, and
 * runs each frame. A request is ranked against the platform's device combinations; the winner
 * becomes `current`, and the window's style, the device and the window's size are then changed in
 * that order. FrameStep is the driver: it applies a pending request, creates a missing device,
 * waits for a reset one, renders, and then takes any requested screenshot. The flags deviceLost,
 * busy and the two notification flags carry the state between these steps, and the core is told of
 * each device change in matching pairs.
 */
#include "media/display/DisplayManager.h"

#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "files/OpenedFile.h"
#include "files/StringSystem.h"
#include "foundation/ErrorReport.h"
#include "foundation/SystemMessage.h"
#include "foundation/text/Format.h"
#include "media/display/InputDevices.h"
#include "media/render/PixelFormat.h"

#include <cstdlib>

namespace Tarv {

namespace {

// Set by the constructor and cleared by the destructor, so GetDisplayManager returns null outside
// a manager's lifetime.
DisplayManager* g_displayManager = nullptr;

// What a request starts from before the best combination fills it.
Platform::DeviceSettings DefaultDeviceSettings()
{
    Platform::DeviceSettings settings;
    settings.adapterFormat = 1;
    settings.swapEffect = 1;
    settings.windowed = true;
    return settings;
}

// A reset serves settings that keep the adapter, device type and
// behaviour; anything else needs a new device.
bool SameDevice(const Platform::DeviceSettings& a, const Platform::DeviceSettings& b)
{
    return a.adapterOrdinal == b.adapterOrdinal && a.deviceType == b.deviceType && a.behaviorFlags == b.behaviorFlags;
}

IntSize BackBufferSize(const Platform::DeviceSettings& settings)
{
    return IntSize{settings.backBufferWidth, settings.backBufferHeight};
}

// Inverse of the sizing in FinishWindowChange: an outer size of 816 x 639 with a frame of {-8,
// -31, 8, 8} loses 16 and 39, which leaves 800 x 600.
IntSize SizeWithoutFrame(const IntRect& outer, const IntRect& frame)
{
    return IntSize{(outer.right - outer.left) - (frame.right - frame.left),
                   (outer.bottom - outer.top) - (frame.bottom - frame.top)};
}

template <class T>
bool Contains(const std::vector<T>& list, auto matches)
{
    for (const T& item : list) {
        if (matches(item))
            return true;
    }
    return false;
}

// The text a screenshot is announced with when the string table's does
// not fit a path.
constexpr std::u16string_view kScreenshotSavedFallback = u"Screen Shot Saved: %s";

} // namespace

DisplayManager* GetDisplayManager()
{
    return g_displayManager;
}

// Records the window as it is now, so a later return from full screen has something to restore,
// then registers with the core, the global pointer and the debug text. The minimized and maximized
// bits are left out of the saved style, because they are passing states and the style is applied
// again later.
DisplayManager::DisplayManager(Platform::DisplayPlatform& platform) : platform_(platform)
{
    Platform::DisplayWindow& window = platform_.Window();
    savedWindow.placement = window.GetPlacement();
    savedWindow.topmost = window.IsTopmost();
    savedWindow.style = window.GetStyle() & ~(Platform::kStyleMinimized | Platform::kStyleMaximized);
    Core& core = GetCore();
    renderCallback = &core;
    core.displayManager = this;
    g_displayManager = this;
    previousPainter_ = DebugTextRender::SetPainter(&debugText_);
}

DisplayManager::~DisplayManager()
{
    // Goes first, while the core still has this manager, because dropping the device notifies the
    // core.
    if (device_)
        DropDevice();
    // SetPainter hands back the painter it replaces. If that is not this manager's own, another
    // was installed later, and it is put back.
    DebugTextRender::Painter* installed = DebugTextRender::SetPainter(previousPainter_);
    if (installed != &debugText_)
        DebugTextRender::SetPainter(installed);
    Core& core = GetCore();
    if (core.displayManager == this)
        core.displayManager = nullptr;
    if (g_displayManager == this)
        g_displayManager = nullptr;
}

// Replaces any request still waiting and applies the new one at once, without waiting for the next
// frame.
void DisplayManager::ApplyRequest(const DisplayRequest& newRequest)
{
    request = newRequest;
    requestPending = true;
    ApplyRequestedSettings();
}

IntSize DisplayManager::ClientSize() const
{
    return RectSize(platform_.Window().ClientRect());
}

void DisplayManager::ApplyRequestedSettings()
{
    if (!requestPending)
        return;
    // Cleared before the work, so a call that comes in during the switch does not apply the same
    // request again.
    requestPending = false;
    Platform::DeviceSettings settings = DefaultDeviceSettings();
    // When no combination is allowed, the current settings and the device stay as they are.
    if (FindBestDeviceSettings(request, settings)) {
        const Platform::DeviceSettings old = current;
        current = settings;
        current.deviceWindow = platform_.Window().Id();
        // Set before the device is reset or created, since both call ConfineCursor, which reads
        // it.
        clipCursor = request.clipCursor;
        if (!(current == old)) {
            // FrameStep renders nothing while this is above zero. It is a counter because switches
            // nest: FinishWindowChange may call ChangeDevice, which raises it to 2, and the inner
            // call must not end the outer one's hold.
            ++busy;
            SwitchWindowStyle(old, current);
            if (device_ && SameDevice(old, current))
                ResetDevice();
            else if (device_)
                DropDevice();
            // Without a device, the next frame makes one for these settings.
            deviceLost = true;
            FinishWindowChange(old, current);
            KeepAwake();
            --busy;
        }
    }
    GetDirectInputDevices().keyboardAcquired = true;
}

// Moves to the given settings by the cheapest way that serves. Equal settings do nothing unless
// forced; without a device they are only recorded for the next frame; the same adapter, type and
// behaviour need just a reset; anything else, or `force`, drops the device and creates a new one.
// FrameStep forces with unchanged settings, which would otherwise return early.
bool DisplayManager::ChangeDevice(const Platform::DeviceSettings& settings, bool force)
{
    // A copy taken first, because `settings` may be `current` itself, as in FrameStep's call.
    const Platform::DeviceSettings old = current;
    current = settings;
    current.deviceWindow = platform_.Window().Id();
    if (current == old && !force)
        return true;
    ++busy;
    SwitchWindowStyle(old, current);
    bool result = true;
    if (!force && !device_) {
        deviceLost = true;
    } else if (!force && SameDevice(old, current)) {
        result = ResetDevice() == 0;
    } else {
        if (device_)
            DropDevice();
        // Stays set when creation fails, so the next FrameStep tries again.
        deviceLost = true;
        if (CreateDevice())
            deviceLost = false;
    }
    if (result)
        result = FinishWindowChange(old, current);
    KeepAwake();
    --busy;
    return result;
}

// First half of a window change, run before the device is touched. Going to full screen saves the
// window and makes it a pop-up; coming back restores the style only. Placement and topmost state
// follow in FinishWindowChange, after the device has been handled.
void DisplayManager::SwitchWindowStyle(const Platform::DeviceSettings& from, const Platform::DeviceSettings& to)
{
    Platform::DisplayWindow& window = platform_.Window();
    if (!to.windowed) {
        // Saved only when leaving windowed mode. A change from one full-screen setting to another
        // would otherwise overwrite the saved window with the pop-up's own state.
        if (from.windowed) {
            savedWindow.placement = window.GetPlacement();
            savedWindow.topmost = window.IsTopmost();
            savedWindow.style = window.GetStyle() & ~(Platform::kStyleMinimized | Platform::kStyleMaximized);
            // Hidden during the style change; FinishWindowChange shows the window again.
            window.Hide();
            window.SetStyle(Platform::kStylePopup | Platform::kStyleSystemMenu);
        }
        Platform::WindowPlacement placement = window.GetPlacement();
        // Without this, a full-screen window that was minimized would come back maximized.
        if (placement.flags & Platform::WindowPlacement::kRestoreToMaximized) {
            placement.flags &= ~Platform::WindowPlacement::kRestoreToMaximized;
            placement.showCommand = Platform::ShowCommand::Restore;
            window.SetPlacement(placement);
        }
    } else if (!from.windowed) {
        window.SetStyle(savedWindow.style);
    }
}

// Second half of a window change: restores the saved placement when full screen ends, then makes
// the client area and the back buffer agree in size. Both callers pass `current` as `to`, and the
// nested ChangeDevice overwrites it, so `to` must not be read after that call.
bool DisplayManager::FinishWindowChange(const Platform::DeviceSettings& from, const Platform::DeviceSettings& to)
{
    Platform::DisplayWindow& window = platform_.Window();
    if (to.windowed && !from.windowed) {
        window.SetPlacement(savedWindow.placement);
        window.SetTopmost(savedWindow.topmost);
    }
    bool result = true;
    if (to.windowed) {
        IntSize client = GetClientSize();
        if (!(client == BackBufferSize(to))) {
            if (window.IsMinimized() || window.IsMaximized())
                window.Restore();
            // The frame's total width and height are added to the buffer size: with a frame of
            // {-8, -31, 8, 8}, a buffer of 800 x 600 needs a window of 816 x 639.
            const IntRect frame = window.FrameOf(window.GetStyle());
            window.SetWindowSize(to.backBufferWidth + frame.right - frame.left,
                                 to.backBufferHeight + frame.bottom - frame.top);
            client = GetClientSize();
            // The window may not reach the wanted size, for instance on a small desktop. The
            // buffer then follows the window: if 1920 x 1080 yields a client area of 1904 x 1041,
            // the buffer becomes 1904 x 1041. The nested call finds the two equal and goes no
            // deeper.
            if (!(client == BackBufferSize(to))) {
                Platform::DeviceSettings fitted = to;
                fitted.backBufferWidth = client.width;
                fitted.backBufferHeight = client.height;
                result = ChangeDevice(fitted, false);
            }
        }
    }
    if (!window.IsVisible())
        window.Show();
    return result;
}

// The client size the window has or, while minimized, would have when restored, since a minimized
// window's own client area says nothing useful. One that returns to maximized is restored briefly
// to be measured and minimized again; for others the size comes from the normal rectangle less the
// saved style's frame.
IntSize DisplayManager::GetClientSize()
{
    Platform::DisplayWindow& window = platform_.Window();
    if (!window.IsMinimized())
        return RectSize(window.ClientRect());
    const Platform::WindowPlacement placement = window.GetPlacement();
    if (placement.flags & Platform::WindowPlacement::kRestoreToMaximized) {
        window.Restore();
        const IntSize size = RectSize(window.ClientRect());
        window.Minimize();
        return size;
    }
    return SizeWithoutFrame(placement.normalRect, window.FrameOf(savedWindow.style));
}

// The state depends on current.windowed, so both ways of changing settings call this after
// `current` is set.
void DisplayManager::KeepAwake()
{
    platform_.SetExecutionState(current.windowed ? Platform::kKeepSystemAwake | Platform::kKeepDisplayOn
                                                 : Platform::kKeepSystemAwake);
}

// Run after each reset or creation, so the cursor follows the new mode. A null rectangle lifts the
// confinement, which also frees the cursor on the return to a window.
void DisplayManager::ConfineCursor()
{
    if (!current.windowed && clipCursor) {
        const IntRect rect = platform_.Window().WindowRect();
        platform_.ClipCursor(&rect);
    } else {
        platform_.ClipCursor(nullptr);
    }
}

int32_t DisplayManager::ResetDevice()
{
    // Must come before the reset, so that the core can let go of what depends on the device; the
    // matching notice follows once the reset is done.
    NotifyDeviceLost();
    if (device_)
        platform_.ResetDevice(current);
    ConfineCursor();
    NotifyDeviceReset();
    return 0;
}

// Expects that no device exists; ChangeDevice drops the old one first. On failure nothing is
// announced, and device_ is null.
bool DisplayManager::CreateDevice()
{
    device_ = platform_.CreateDevice(current);
    if (!device_)
        return false;
    // The core gets the device before the notices, whose handlers may already use it. Created
    // comes before reset, the reverse of DropDevice.
    GetCore().SetRenderDevice(device_);
    ConfineCursor();
    NotifyDeviceCreated();
    NotifyDeviceReset();
    return true;
}

// Undoes CreateDevice in reverse: the notices go out while the device still exists, then the
// core's pointer is cleared, and only then is the device released.
void DisplayManager::DropDevice()
{
    NotifyDeviceLost();
    NotifyDeviceDestroyed();
    GetCore().SetRenderDevice(nullptr);
    platform_.ReleaseDevice();
    device_ = nullptr;
    statistics = {};
}

void DisplayManager::NotifyDeviceCreated()
{
    GetCore().NotifyDeviceCreated();
    deviceCreatedNotified = true;
}

// Sent only if a reset notice came before, so a reset or drop on a device already announced as
// lost does not announce it twice. The flag falls before the call, so a nested loss does nothing.
void DisplayManager::NotifyDeviceLost()
{
    if (!deviceResetNotified)
        return;
    deviceResetNotified = false;
    GetCore().NotifyDeviceLost();
}

void DisplayManager::NotifyDeviceReset()
{
    GetCore().NotifyDeviceReset();
    deviceResetNotified = true;
}

// Pairs with NotifyDeviceCreated in the same way: at most one destroyed notice for each created
// one.
void DisplayManager::NotifyDeviceDestroyed()
{
    if (!deviceCreatedNotified)
        return;
    deviceCreatedNotified = false;
    GetCore().NotifyDeviceDestroyed();
}

// One pass of the main loop. The early returns sleep where there is nothing to draw, so an idle or
// minimized program does not use up the processor.
void DisplayManager::FrameStep()
{
    ApplyRequestedSettings();
    if (!device_) {
        platform_.Sleep(kIdleSleepMs);
        // Forced, because the settings are the ones already recorded in `current`.
        if (deviceLost)
            ChangeDevice(current, true);
        if (!device_)
            return;
    }
    if (minimized || sizing || inactive || busy > 0) {
        platform_.Sleep(kIdleSleepMs);
        return;
    }
    // A device that was reset draws again once the platform says it can;
    // without this a reset would stop drawing for good.
    if (deviceLost) {
        if (!platform_.IsDeviceUsable())
            return;
        deviceLost = false;
    }
    if (renderCallback)
        renderCallback->OnRender(renderArgument);
    // After rendering, so the picture shows the frame just drawn.
    if (screenshotRequested) {
        TakeScreenshot();
        StepScreenshotSeries();
    }
}

// Runs after each shot and decides whether the request stays for another frame. With 3 skyboxes,
// shots 1 to 3 each select the next skybox, and the third also hides the backdrop for shot 4;
// after that shot the count is 4, past 3, so the backdrop returns and the series ends. Outside a
// series the request ends after one shot, even a failed one.
void DisplayManager::StepScreenshotSeries()
{
    if (!screenshotSeries || !screenshotSeries->IsSeriesOn()) {
        screenshotRequested = false;
        seriesCount = 0;
        return;
    }
    ++seriesCount;
    const int32_t skyboxes = screenshotSeries->SkyboxCount();
    if (seriesCount <= skyboxes) {
        // The request stays: the next frame shows the next skybox. The last
        // one is taken with its stars alone.
        screenshotSeries->SelectNextSkybox();
        if (seriesCount == skyboxes)
            screenshotSeries->SetBackdropHidden(true);
        return;
    }
    screenshotRequested = false;
    screenshotSeries->SetBackdropHidden(false);
    seriesCount = 0;
}

void DisplayManager::RequestScreenshot()
{
    screenshotRequested = true;
    screenshotNameGiven = false;
}

// Takes a plain name only, so the file lands directly in the screenshot folder. A refusal returns
// before any field changes and leaves an earlier request as it was.
bool DisplayManager::RequestNamedScreenshot(std::u16string_view name)
{
    if (!IsPlainName(name)) {
        ReportError(u"Refused screenshot name '%s': a screenshot is named by a plain file name.\n", name);
        return false;
    }
    const PathString folder = GetFolderPath(kFolderScreenShot);
    const std::u16string path = FormatString(u"%s/%s.bmp", folder, name);
    // Checked before the copy, so a path that does not fit is refused and not cut short.
    if (path.size() >= static_cast<size_t>(screenshotPath.Buffer().capacity)) {
        ReportError(u"Refused screenshot name '%s': the path is too long.\n", name);
        return false;
    }
    screenshotRequested = true;
    screenshotPath = std::u16string_view(path);
    screenshotNameGiven = true;
    return true;
}

// Counts upward until a name is free. With the counter at 5 and files 5 and 6 present, it takes
// ScreenShot_7.bmp and leaves the counter at 8, so the next search does not begin again from the
// start. False only when the path no longer fits.
bool DisplayManager::ChooseScreenshotPath()
{
    const PathString folder = GetFolderPath(kFolderScreenShot);
    // Only a name where nothing exists yet is taken: neither a file nor a
    // folder is ever written over.
    for (;;) {
        const std::u16string path = FormatString(u"%s/ScreenShot_%d.bmp", folder, screenshotCounter);
        if (path.size() >= static_cast<size_t>(screenshotPath.Buffer().capacity))
            return false;
        // True when the name is free: neither a file nor a folder has it.
        const bool taken = !FileExists(path) && !FolderExists(path);
        ++screenshotCounter;
        if (taken) {
            screenshotPath = std::u16string_view(path);
            return true;
        }
    }
}

void DisplayManager::TakeScreenshot()
{
    if (!screenshotNameGiven && !ChooseScreenshotPath()) {
        ReportError(u"Failed to save screenshot: no file name is free in '%s'.\n", GetFolderPath(kFolderScreenShot));
        return;
    }
    // Needed for given names, which skip the search above and its folder test.
    if (FolderExists(screenshotPath.View())) {
        ReportError(u"Failed to save screenshot: '%s' is a folder.\n", screenshotPath);
        return;
    }
    if (!platform_.WriteScreenshot(screenshotPath.View())) {
        ReportError(u"Failed to save screenshot: %s\n", screenshotPath);
        return;
    }
    const char16_t* text = GetStringSystem().GetString(u"IDSScreenShotSaved");
    AddSystemMessage(FormatStringChecked(text, kScreenshotSavedFallback, screenshotPath));
}

// The result points into the platform's enumeration and is not the caller's to free. Null when no
// combination matches all four values.
const Platform::DeviceCombo* DisplayManager::FindDeviceCombo(int32_t adapterOrdinal, int32_t deviceType,
                                                             int32_t backBufferFormat, bool windowed) const
{
    for (const Platform::AdapterInfo& adapter : platform_.Enumeration().adapters) {
        if (adapter.ordinal != adapterOrdinal)
            continue;
        for (const Platform::DeviceTypeInfo& type : adapter.deviceTypes) {
            if (type.deviceType != deviceType)
                continue;
            for (const Platform::DeviceCombo& combo : type.combos) {
                if (combo.backBufferFormat == backBufferFormat && combo.windowed == windowed)
                    return &combo;
            }
        }
    }
    return nullptr;
}

// Ranks every allowed combination and builds settings from the best. Ranks are never negative and
// `best` starts at -1, so even a poor match is accepted; the result may differ from the request,
// in window mode too. False, with `settings` untouched, only when nothing is allowed.
bool DisplayManager::FindBestDeviceSettings(const DisplayRequest& wanted, Platform::DeviceSettings& settings) const
{
    float best = -1.0f;
    for (const Platform::AdapterInfo& adapter : platform_.Enumeration().adapters) {
        for (const Platform::DeviceTypeInfo& type : adapter.deviceTypes) {
            for (const Platform::DeviceCombo& combo : type.combos) {
                // A window runs in the desktop's format.
                if (combo.windowed && combo.adapterFormat != adapter.desktopFormat)
                    continue;
                const float rank = RankDeviceCombo(adapter, type, combo, wanted);
                // Strictly greater, so the first of equal candidates wins.
                if (rank > best) {
                    best = rank;
                    // From fresh defaults: nothing of an earlier candidate
                    // (a full-screen refresh rate) stays in a later one.
                    settings = DefaultDeviceSettings();
                    BuildDeviceSettings(adapter, combo, wanted, settings);
                }
            }
        }
    }
    return best >= 0.0f;
}

// The weights form tiers. Formats, modes, multisampling and depth add at most 6 together, less
// than the 10 for the window mode, which is less than the 100 for the device type and the 1000 for
// the adapter. A new criterion must keep the small ones below 10 in total, or it could outvote the
// window mode.
float DisplayManager::RankDeviceCombo(const Platform::AdapterInfo& adapter, const Platform::DeviceTypeInfo& deviceType,
                                      const Platform::DeviceCombo& combo, const DisplayRequest& wanted)
{
    float rank = 0.0f;
    if (adapter.ordinal == wanted.adapterOrdinal)
        rank += 1000.0f;
    if (deviceType.deviceType == 0)
        rank += 100.0f;
    if (combo.windowed == wanted.windowed)
        rank += 10.0f;
    rank += FormatSimilarity(wanted.adapterFormat, combo.adapterFormat, 1.0f);
    rank += FormatSimilarity(wanted.backBufferFormat, combo.backBufferFormat, 1.0f);
    if (!wanted.windowed) {
        const auto inFormat = [&](const Platform::DisplayMode& mode) { return mode.format == combo.adapterFormat; };
        if (Contains(adapter.modes, [&](const Platform::DisplayMode& mode) {
                return inFormat(mode) && mode.width == wanted.fullScreenWidth && mode.height == wanted.fullScreenHeight;
            }))
            rank += 1.0f;
        if (Contains(adapter.modes, [&](const Platform::DisplayMode& mode) {
                return inFormat(mode) && mode.refreshRate == wanted.refreshRate;
            }))
            rank += 1.0f;
    }
    if (Contains(combo.multiSamples,
                 [&](const Platform::MultiSampleEntry& entry) { return entry.type == wanted.multiSampleType; }))
        rank += 1.0f;
    if (Contains(combo.depthStencilFormats, [&](int32_t format) { return format == wanted.depthStencilFormat; }))
        rank += 1.0f;
    return rank;
}

float DisplayManager::FormatSimilarity(int32_t a, int32_t b, float weight)
{
    if (a == b)
        return weight;
    const int32_t bitsA = FormatColorBits(a);
    const int32_t bitsB = FormatColorBits(b);
    // A format without colour channels is like nothing else.
    if (bitsA == 0)
        return 0.0f;
    float similarity = 0.9f - static_cast<float>(std::abs(bitsA - bitsB)) / static_cast<float>(bitsA);
    if (similarity < 0.0f)
        similarity = 0.0f;
    return similarity * weight;
}

void DisplayManager::BuildDeviceSettings(const Platform::AdapterInfo& adapter, const Platform::DeviceCombo& combo,
                                         const DisplayRequest& wanted, Platform::DeviceSettings& settings)
{
    settings.adapterOrdinal = adapter.ordinal;
    settings.adapterFormat = combo.adapterFormat;
    settings.backBufferFormat = combo.backBufferFormat;
    settings.windowed = combo.windowed;
    settings.behaviorFlags = 0;
    settings.backBufferCount = 2;
    settings.swapEffect = 0;
    settings.presentationInterval = 0;

    if (combo.windowed) {
        settings.backBufferWidth = wanted.windowedWidth;
        settings.backBufferHeight = wanted.windowedHeight;
    } else {
        int64_t nearest = -1;
        for (const Platform::DisplayMode& mode : adapter.modes) {
            // Sum of the differences in width, height and refresh rate, in 64 bits so it cannot
            // overflow. For a wanted 1920 x 1080 at 60, the same size at 75 is 15 away and 1680 x
            // 1050 at 60 is 270 away, so the first is taken.
            const int64_t distance = std::llabs(int64_t{mode.width} - wanted.fullScreenWidth) +
                                     std::llabs(int64_t{mode.height} - wanted.fullScreenHeight) +
                                     std::llabs(int64_t{mode.refreshRate} - wanted.refreshRate);
            if (nearest < 0 || distance < nearest) {
                nearest = distance;
                settings.backBufferWidth = mode.width;
                settings.backBufferHeight = mode.height;
                settings.fullScreenRefreshRate = mode.refreshRate;
            }
        }
    }

    settings.multiSampleType = 0;
    settings.multiSampleQuality = 0;
    for (const Platform::MultiSampleEntry& entry : combo.multiSamples) {
        // Quality levels count from 0, so a wanted level of 2 needs a maxQuality of at least 3. If
        // no entry qualifies, multisampling stays at 0.
        if (entry.type == wanted.multiSampleType && entry.maxQuality > wanted.multiSampleQuality) {
            settings.multiSampleType = wanted.multiSampleType;
            settings.multiSampleQuality = wanted.multiSampleQuality;
        }
    }

    const DepthStencilBits wantedBits = FormatDepthStencilBits(wanted.depthStencilFormat);
    int32_t chosen = 0;
    int32_t nearest = -1;
    for (const int32_t format : combo.depthStencilFormats) {
        const DepthStencilBits bits = FormatDepthStencilBits(format);
        // The extra 1 puts the exact format ahead of others with the same bits. For a wanted 24
        // depth and 8 stencil bits, another format with 24 and 8 is 1 away, 24 and 0 is 9, 16 and
        // 0 is 17.
        const int32_t distance = std::abs(bits.depth - wantedBits.depth) + std::abs(bits.stencil - wantedBits.stencil) +
                                 (format == wanted.depthStencilFormat ? 0 : 1);
        if (nearest < 0 || distance < nearest) {
            nearest = distance;
            chosen = format;
        }
    }
    settings.autoDepthStencilFormat = chosen;
    // An empty format list leaves `chosen` at 0, and the device is then asked for no depth buffer
    // of its own.
    settings.enableAutoDepthStencil = chosen != 0;
    settings.flags = 0;
}

} // namespace Tarv
