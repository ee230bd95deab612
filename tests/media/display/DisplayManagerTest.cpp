/*
 * Drives a DisplayManager against a recording platform that notes the calls made to it. A
 * DisplayRequest is turned into DeviceSettings by scoring the enumerated combinations; applying
 * one settles the window and the chosen settings at once, while a new device is made by the next
 * FrameStep. Tests therefore apply a request, step a frame, and then read the platform's call
 * list, the journal of device events and the core's frame count. The core and the screenshot
 * folder outlive a single test, so frame counts are compared with an earlier reading and what a
 * test changes there is put back or cleared.
 */
#include "media/display/DisplayManager.h"

#include "files/FolderTable.h"
#include "files/StringSystem.h"
#include "media/render/PixelFormat.h"
#include "platform/RecordingDisplayPlatform.h"
#include "support/RenderTesting.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedSetting.h"
#include "support/SoundTesting.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using Platform::DeviceCombo;
using Platform::DeviceSettings;
using Platform::RecordingDisplayPlatform;

// Requests, modes and combinations below carry formats as these plain numbers. Depth formats share
// the numbering, which is why FormatSimilarity can be handed one as well.
constexpr int32_t kX8R8G8B8 = 3;
constexpr int32_t kA8R8G8B8 = 2;
constexpr int32_t kR5G6B5 = 4;

// Writes what the device-change receivers hear into a journal.
class DisplayJournal final : public D3D9DeviceChangeCallback {
public:
    // The core is given this object's own address and holds it until the destructor takes it back.
    // Declare the journal before a display whose destruction it should hear, because locals are
    // destroyed in reverse order.
    DisplayJournal() { GetCore().AddDeviceChangeCallback(this); }
    ~DisplayJournal() { GetCore().RemoveDeviceChangeCallback(this); }
    // A copy would never have been registered, yet its destructor would ask the core to remove it.
    DisplayJournal(const DisplayJournal&) = delete;
    DisplayJournal& operator=(const DisplayJournal&) = delete;

    void OnDeviceCreated() override { lines.emplace_back("created"); }
    void OnDeviceDestroyed() override { lines.emplace_back("destroyed"); }
    void OnDeviceReset() override { lines.emplace_back("reset"); }
    void OnDeviceLost() override { lines.emplace_back("lost"); }

    // Hands over the lines and leaves the list empty, so a check sees just the events since the
    // last Take. Calling it and ignoring the result drops the events of the set-up.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
};

// The full-screen fields are filled too, with 1024 x 768 at 60 Hz. Whatever is not set here, such
// as the formats and the multisampling, keeps the defaults of DisplayRequest.
DisplayRequest Windowed(int32_t width, int32_t height)
{
    DisplayRequest request;
    request.windowed = true;
    request.windowedWidth = width;
    request.windowedHeight = height;
    request.fullScreenWidth = 1024;
    request.fullScreenHeight = 768;
    request.refreshRate = 60;
    return request;
}

// Starts from Windowed so that both helpers share the same defaults, then overwrites the
// full-screen fields. The window's size stays at 1024 x 768.
DisplayRequest FullScreen(int32_t width, int32_t height, int32_t refreshRate)
{
    DisplayRequest request = Windowed(1024, 768);
    request.windowed = false;
    request.fullScreenWidth = width;
    request.fullScreenHeight = height;
    request.refreshRate = refreshRate;
    return request;
}

// A display manager on the recording platform; the device's receivers
// (every render system the binary has made) may report missing files.
class DisplayTest : public testing::Test {
protected:
    // The order of these members matters: display takes platform by reference, so platform has to
    // be built before it and destroyed after it. The reports also outlive the display and can
    // still take what is said while the device goes.
    RecordingDisplayPlatform platform;
    TestKit::ReportCapture reports;
    DisplayManager display{platform};
};

// The expected values fit one channel width per format: 8 for X8R8G8B8, 5 for R5G6B5 and 2 for
// R3G3B2. The difference, divided by the first format's width, is taken from 0.9. For R5G6B5
// against R3G3B2 that is 0.9 - (5 - 2) / 5 = 0.3. The order of the arguments therefore matters.
TEST(DisplayFormats, SimilarityFollowsTheColourBits)
{
    struct Case {
        int32_t a, b;
        float expected;
    };
    const Case cases[] = {
        {kX8R8G8B8, kR5G6B5, 0.9f - 3.0f / 8.0f}, // 0.525
        {kX8R8G8B8, kA8R8G8B8, 0.9f},             // same bits, another format
        {kX8R8G8B8, kX8R8G8B8, 1.0f},             // the weight itself
        {kR5G6B5, 8, 0.9f - 3.0f / 5.0f},         // R3G3B2
        {kX8R8G8B8, 41, 0.0f},                    // a depth format: below 0, taken as 0
        {39, kX8R8G8B8, 0.0f},                    // no colour bits to compare against
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DisplayManager::FormatSimilarity(c.a, c.b, 1.0f), c.expected) << c.a << " against " << c.b;
    // The weight scales the whole result, not just the part for an exact match: 2 x 0.525 = 1.05.
    EXPECT_FLOAT_EQ(DisplayManager::FormatSimilarity(kX8R8G8B8, kR5G6B5, 2.0f), 1.05f);
}

TEST(DisplayFormats, NamesAndSampleTypes)
{
    EXPECT_EQ(TestKit::Narrow(FormatName(kX8R8G8B8)), "X8R8G8B8");
    EXPECT_EQ(TestKit::Narrow(FormatName(46)), "D24FS8");
    EXPECT_EQ(FormatColorBits(17), 16);
    EXPECT_EQ(FormatDepthStencilBits(40).depth, 15);
    EXPECT_EQ(FormatDepthStencilBits(40).stencil, 1);
    // A colour format answers zero bits of depth, so callers need not sort out the depth formats
    // first.
    EXPECT_EQ(FormatDepthStencilBits(kX8R8G8B8).depth, 0);
    EXPECT_EQ(TestKit::Narrow(MultiSampleTypeName(0)), "None");
    EXPECT_EQ(TestKit::Narrow(MultiSampleTypeName(1)), "Non-Maskable");
    EXPECT_EQ(TestKit::Narrow(MultiSampleTypeName(16)), "16 Samples");
    // 16 is the last type with a name; a number past it gets a placeholder text.
    EXPECT_EQ(TestKit::Narrow(MultiSampleTypeName(17)), "???");
}

TEST(DisplayRanking, TheResolutionBonusNeedsWidthAndHeightOfOneMode)
{
    Platform::AdapterInfo adapter;
    adapter.ordinal = 0;
    // A mode is width, height, refresh rate and format. The 1024 x 1024 mode is in R5G6B5 while
    // the combination runs in X8R8G8B8, so it must not count for that combination.
    adapter.modes = {{1024, 768, 60, kX8R8G8B8}, {1280, 1024, 75, kX8R8G8B8}, {1024, 1024, 85, kR5G6B5}};
    Platform::DeviceTypeInfo hardware;
    // In order: adapter format, back buffer format, windowed, depth formats, multisample types
    // with their quality levels, and conflicts between depth formats and multisample types.
    const DeviceCombo combo{kX8R8G8B8, kA8R8G8B8, false, {39}, {{2, 1}}, {}};
    // Ordinal, hardware, full screen, both formats, a depth of 32 bits and
    // 2 samples: 1000 + 100 + 10 + 1 + 1 + 1 + 1.
    const float base = 1114.0f;

    DisplayRequest request = FullScreen(1024, 1024, 75);
    request.multiSampleType = 2;
    // 1024 wide and 1024 high exist, but not in one mode of the combination's
    // format; 75 Hz does.
    EXPECT_FLOAT_EQ(DisplayManager::RankDeviceCombo(adapter, hardware, combo, request), base + 1.0f);
    request.fullScreenHeight = 768;
    // 1024 x 768 now fits the first mode, while 75 Hz is still found in the second. The two
    // bonuses are looked up separately, so they need not come from one mode: 1114 + 1 + 1 = 1116.
    EXPECT_FLOAT_EQ(DisplayManager::RankDeviceCombo(adapter, hardware, combo, request), base + 2.0f);
    // Windowed requests get neither mode bonus, nor the windowed one here.
    request.windowed = true;
    // The request no longer agrees with a full-screen combination, which costs its 10 points: 1114
    // - 10 = 1104.
    EXPECT_FLOAT_EQ(DisplayManager::RankDeviceCombo(adapter, hardware, combo, request), base - 10.0f);
    // Another adapter and a software device.
    request = FullScreen(1024, 768, 60);
    request.multiSampleType = 2;
    request.adapterOrdinal = 1;
    hardware.deviceType = 2;
    // Size and rate both match the first mode, giving 1114 + 2. The other ordinal costs 1000 and
    // the other device type 100, which leaves 16.
    EXPECT_FLOAT_EQ(DisplayManager::RankDeviceCombo(adapter, hardware, combo, request), base + 2.0f - 1100.0f);
}

TEST_F(DisplayTest, BestSettingsForAFullScreenRequest)
{
    DisplayRequest request = FullScreen(1280, 1000, 70);
    request.multiSampleType = 4;
    // The same object is handed to the three searches below, so a value left over from an earlier
    // answer would show up in a later one.
    DeviceSettings settings;
    ASSERT_TRUE(display.FindBestDeviceSettings(request, settings));
    // The nearest mode of any format: 1280 x 1024 at 75 Hz (24 + 5 away).
    EXPECT_EQ(settings.backBufferWidth, 1280);
    EXPECT_EQ(settings.backBufferHeight, 1024);
    EXPECT_EQ(settings.fullScreenRefreshRate, 75);
    EXPECT_FALSE(settings.windowed);
    EXPECT_EQ(settings.adapterFormat, kX8R8G8B8);
    EXPECT_EQ(settings.backBufferFormat, kA8R8G8B8);
    EXPECT_EQ(settings.multiSampleType, 4);
    EXPECT_EQ(settings.multiSampleQuality, 0u);
    EXPECT_EQ(settings.autoDepthStencilFormat, 39);
    EXPECT_TRUE(settings.enableAutoDepthStencil);
    EXPECT_EQ(settings.backBufferCount, 2);
    EXPECT_EQ(settings.swapEffect, 0);

    // A quality the hardware cannot give drops multisampling; the nearest
    // depth format is the one closest in bits (D15S1 -> D16).
    request.multiSampleQuality = 1;
    request.depthStencilFormat = 40;
    ASSERT_TRUE(display.FindBestDeviceSettings(request, settings));
    // Type 4 is still asked for, but the answer is no multisampling rather than type 4 at a lower
    // quality.
    EXPECT_EQ(settings.multiSampleType, 0);
    // The request wants 15 bits of depth and 1 of stencil; a format with 16 and 0 is off by one in
    // each.
    EXPECT_EQ(settings.autoDepthStencilFormat, 44);

    // Windowed: the window's size, and no full-screen refresh rate, though
    // the settings held one before and full-screen candidates come first.
    ASSERT_TRUE(display.FindBestDeviceSettings(Windowed(800, 500), settings));
    EXPECT_TRUE(settings.windowed);
    EXPECT_EQ(settings.backBufferWidth, 800);
    EXPECT_EQ(settings.backBufferHeight, 500);
    EXPECT_EQ(settings.fullScreenRefreshRate, 0);
}

// Each candidate is built afresh: a windowed winner keeps nothing of a
// full-screen candidate found before it.
TEST_F(DisplayTest, AWindowedResultKeepsNoFullScreenRefreshRate)
{
    // The fixture has already built the display, so this works because the search reads the
    // platform's enumeration when it is called. Changes made here need no new manager.
    std::vector<DeviceCombo>& combos = platform.enumeration.adapters[0].deviceTypes[0].combos;
    std::reverse(combos.begin(), combos.end()); // the full-screen ones first
    DeviceSettings settings;
    ASSERT_TRUE(display.FindBestDeviceSettings(Windowed(800, 600), settings));
    EXPECT_TRUE(settings.windowed);
    EXPECT_EQ(settings.fullScreenRefreshRate, 0);
    EXPECT_EQ(settings.swapEffect, 0);
}

TEST_F(DisplayTest, AWindowRunsOnlyInTheDesktopsFormat)
{
    platform.enumeration.adapters[0].desktopFormat = kR5G6B5;
    platform.enumeration.adapters[0].deviceTypes[0].combos.pop_back(); // the only R5G6B5 one, full screen
    DeviceSettings settings;
    settings.backBufferWidth = 7;
    // Every windowed combination runs in X8R8G8B8: a full-screen one wins.
    ASSERT_TRUE(display.FindBestDeviceSettings(Windowed(800, 600), settings));
    // Being windowed is worth a few points in the ranking, but the desktop's format is a
    // condition. A windowed combination that misses it is out whatever its score, even if that
    // turns a windowed request into a full-screen result.
    EXPECT_FALSE(settings.windowed);

    platform.enumeration.adapters.clear();
    // 7 is a marker that no search would produce. Without adapters there is no candidate, and a
    // failed search must leave the caller's settings as they were.
    settings.backBufferWidth = 7;
    EXPECT_FALSE(display.FindBestDeviceSettings(Windowed(800, 600), settings));
    EXPECT_EQ(settings.backBufferWidth, 7);
}

// Follows one device through its whole life: waiting, made by a frame, reset into full screen and
// given up. It does not use the fixture because the manager has to be destroyed before the test
// ends.
TEST(DisplayDevice, TheFirstFrameAfterARequestMakesTheDevice)
{
    // The clock stands before every timer's start, so the core's frame-rate
    // second never ends (and restarts the frame count) inside the test.
    TestKit::FakeTicks ticks;
    ticks.ms = 0;
    RecordingDisplayPlatform platform;
    TestKit::ReportCapture reports;
    DisplayJournal journal;
    // The optional lets the test end the manager's life itself and then check what is left behind.
    // The platform and the journal stand before it and outlive it.
    std::optional<DisplayManager> display(std::in_place, platform);
    // Nothing chosen yet: the frame waits.
    display->FrameStep();
    // The sleep is the whole call list: no device is attempted until a request has chosen
    // settings.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"Sleep 50"}));
    EXPECT_TRUE(journal.Take().empty());

    platform.calls.clear();
    display->ApplyRequest(Windowed(1024, 768));
    // ApplyRequest settles the window and the settings, while the first device is left to the next
    // FrameStep.
    EXPECT_EQ(display->Device(), nullptr);
    EXPECT_TRUE(display->IsWindowed());
    EXPECT_EQ(display->current.deviceWindow, platform.window.Id());

    // The core counts frames across tests, so the checks below are relative to this reading.
    const int32_t frames = GetCore().FrameCount();
    display->FrameStep();
    ASSERT_NE(display->Device(), nullptr);
    EXPECT_EQ(&GetCore().RenderDevice(), display->Device());
    // A new device brings both events in this order, so a receiver hears a reset even the first
    // time. A later change on the same adapter brings lost and reset without created.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"created", "reset"}));
    EXPECT_EQ(GetCore().FrameCount(), frames + 1); // rendered through the engine core
    EXPECT_EQ(platform.Calls("CreateDevice"), (std::vector<std::string>{"CreateDevice 1024x768 windowed"}));

    // The same request again changes nothing.
    platform.calls.clear();
    display->ApplyRequest(Windowed(1024, 768));
    // Neither an event nor a platform call may come from a repeated request; otherwise applying
    // unchanged settings would reset the device for nothing.
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_TRUE(platform.calls.empty());

    // Full screen on the same adapter: a reset, then drawing goes on.
    display->ApplyRequest(FullScreen(1024, 768, 60));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"lost", "reset"}));
    EXPECT_EQ(platform.Calls("ResetDevice"), (std::vector<std::string>{"ResetDevice 1024x768 full-screen"}));
    ASSERT_TRUE(platform.cursorClip.has_value()); // confined in full screen
    EXPECT_EQ(platform.executionState, uint32_t{Platform::kKeepSystemAwake});
    // The reset leaves this flag set, and the next frame clears it once the platform finds the
    // device usable. The count then stands at frames + 2, one frame before the switch and one
    // after it, since the reset draws nothing.
    EXPECT_TRUE(display->deviceLost);
    display->FrameStep();
    EXPECT_FALSE(display->deviceLost);
    EXPECT_EQ(GetCore().FrameCount(), frames + 2);

    // Leaving: lost and destroyed, and the null device is current again.
    display.reset();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"lost", "destroyed"}));
    // Once the manager is gone, neither the core nor the platform may still refer to its device,
    // nor the core to the manager.
    EXPECT_FALSE(GetCore().HasRenderDevice());
    EXPECT_EQ(platform.device, nullptr);
    EXPECT_EQ(GetCore().displayManager, nullptr);
}

TEST_F(DisplayTest, AnotherAdapterMakesANewDevice)
{
    Platform::AdapterInfo second = platform.enumeration.adapters[0];
    // The copy differs from the first adapter in its ordinal alone, so the 1000 points for a
    // matching ordinal decide which of the two is chosen.
    second.ordinal = 1;
    platform.enumeration.adapters.push_back(second);
    DisplayJournal journal;
    display.ApplyRequest(Windowed(1024, 768));
    display.FrameStep();
    journal.Take();

    DisplayRequest request = Windowed(1024, 768);
    request.adapterOrdinal = 1;
    display.ApplyRequest(request);
    // A device belongs to its adapter, so another ordinal destroys it where another size would
    // reset it. The new one is again left to the next frame.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"lost", "destroyed"}));
    EXPECT_EQ(display.Device(), nullptr);
    // A zero first character makes the statistics text empty while there is no device.
    EXPECT_EQ(display.statistics[0], 0);
    display.FrameStep();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"created", "reset"}));
    EXPECT_EQ(display.current.adapterOrdinal, 1);

    // A device that cannot be made is tried again every frame.
    platform.deviceAvailable = false;
    // The second argument forces a new device although the settings are the current ones. The call
    // still answers true, because making the device is left to FrameStep, and the failure shows
    // there.
    EXPECT_TRUE(display.ChangeDevice(display.current, true));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"lost", "destroyed"}));
    platform.calls.clear();
    display.FrameStep();
    display.FrameStep();
    // Two frames give two attempts and two sleeps. The pause keeps the loop from spinning while
    // the device cannot be made.
    EXPECT_EQ(platform.Calls("Sleep").size(), 2u);
    EXPECT_EQ(platform.Calls("CreateDevice").size(), 2u);
}

TEST_F(DisplayTest, AFrameThatCannotDrawWaits)
{
    display.ApplyRequest(Windowed(1024, 768));
    display.FrameStep();
    const int32_t frames = GetCore().FrameCount();
    // Pointers to members let one loop set each flag on its own, which shows that a single one is
    // enough to hold the frame back. Each is cleared again before the next is tried.
    for (bool DisplayManager::*flag : {&DisplayManager::minimized, &DisplayManager::sizing, &DisplayManager::inactive}) {
        display.*flag = true;
        platform.calls.clear();
        display.FrameStep();
        EXPECT_EQ(platform.calls, (std::vector<std::string>{"Sleep 50"}));
        display.*flag = false;
    }
    // A lost device the platform cannot use yet: no drawing, no sleep.
    display.deviceLost = true;
    platform.deviceUsable = false;
    platform.calls.clear();
    display.FrameStep();
    EXPECT_TRUE(platform.calls.empty());
    // Checked once at the end, this covers the three flags as well as the lost device: none of
    // those frames was drawn.
    EXPECT_EQ(GetCore().FrameCount(), frames);
}

TEST_F(DisplayTest, FullScreenAndBackRestoresTheWindow)
{
    Platform::VirtualWindow& window = platform.window;
    display.ApplyRequest(Windowed(1024, 768));
    // Topmost is set by hand so that the way back has more to restore than the style. It comes
    // before the readings below, which must describe the window as it is just before full screen.
    window.SetTopmost(true);
    const Platform::WindowPlacement placement = window.GetPlacement();
    const uint32_t style = window.GetStyle();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(RectSize(window.ClientRect()), (IntSize{1024, 768}));

    display.ApplyRequest(FullScreen(1920, 1080, 60));
    EXPECT_EQ(window.GetStyle(), uint32_t{Platform::kStylePopup | Platform::kStyleSystemMenu});
    EXPECT_TRUE(window.IsVisible());

    display.ApplyRequest(Windowed(1024, 768));
    EXPECT_EQ(window.GetStyle(), style);
    EXPECT_TRUE(window.IsTopmost());
    // The rectangle for the normal state is what has to survive. Full screen covers other ground,
    // so a window that merely got its style back would fail here.
    EXPECT_EQ(window.GetPlacement().normalRect, placement.normalRect);
    EXPECT_EQ(RectSize(window.ClientRect()), (IntSize{1024, 768}));
}

TEST_F(DisplayTest, AWindowLargerThanTheDesktopTakesTheClientSize)
{
    platform.window.desktop = IntSize{1280, 720};
    // 1600 x 900 cannot fit a desktop of 1280 x 720. The back buffer has to follow the client area
    // the window really got, not the size in the request.
    display.ApplyRequest(Windowed(1600, 900));
    EXPECT_EQ(display.current.backBufferWidth, 1280);
    EXPECT_EQ(display.current.backBufferHeight, 720);
    EXPECT_EQ(RectSize(platform.window.ClientRect()), (IntSize{1280, 720}));
}

TEST_F(DisplayTest, AMinimisedWindowAnswersItsRestoredSize)
{
    display.ApplyRequest(Windowed(1024, 768));
    platform.window.Minimize();
    // The answer is the size the window will have once restored, so a caller can ask at any time
    // without first checking for the minimised state.
    EXPECT_EQ(display.GetClientSize(), (IntSize{1024, 768}));
    // Minimised from maximised: the maximised size, and minimised again.
    platform.window.Restore();
    platform.window.SetPlacement({0, Platform::ShowCommand::Maximized, platform.window.GetPlacement().normalRect});
    platform.window.Minimize();
    EXPECT_EQ(display.GetClientSize(), (IntSize{1920, 1080}));
    // Asking for the size must not leave the window opened.
    EXPECT_TRUE(platform.window.IsMinimized());
}

TEST_F(DisplayTest, CoreBuildsAndAppliesTheVideoSettings)
{
    TestKit::ScopedSetting windowed(kSettingVideoIsWindowed, true);
    TestKit::ScopedSetting width(kSettingVideoFullScreenWidth, 1280);
    TestKit::ScopedSetting height(kSettingVideoFullScreenHeight, 720);
    TestKit::ScopedSetting rate(kSettingVideoRefreshRate, 75);
    TestKit::ScopedSetting samples(kSettingVideoMultiSampleType, 4);
    Core& core = GetCore();
    EXPECT_EQ(core.displayManager, &display);
    // The windowed size is taken from these core fields, the full-screen size from the settings.
    // The four numbers differ, so a mix-up between the two sources would show.
    core.width = 900;
    core.height = 700;
    const DisplayRequest request = core.BuildVideoSettings();
    EXPECT_TRUE(request.windowed);
    EXPECT_EQ(request.fullScreenWidth, 1280);
    EXPECT_EQ(request.fullScreenHeight, 720);
    EXPECT_EQ(request.refreshRate, 75);
    EXPECT_EQ(request.windowedWidth, 900);
    EXPECT_EQ(request.windowedHeight, 700);
    EXPECT_EQ(request.multiSampleType, 4);
    EXPECT_EQ(request.adapterFormat, kX8R8G8B8);
    EXPECT_EQ(request.backBufferFormat, kA8R8G8B8);
    EXPECT_EQ(request.depthStencilFormat, 39);

    display.ApplyRequest(request);
    // The options apply nothing to a window.
    core.ApplyVideoSettings();
    EXPECT_TRUE(display.IsWindowed());
    EXPECT_FALSE(display.requestPending);

    // Leaving the window keeps its size for the way back.
    platform.window.SetWindowSize(1000 + 16, 600 + 39);
    core.ToggleFullScreen();
    EXPECT_FALSE(display.IsWindowed());
    EXPECT_EQ(display.current.backBufferWidth, 1280);
    EXPECT_EQ(core.width, 1000);
    EXPECT_EQ(core.height, 600);
    core.ToggleFullScreen();
    EXPECT_TRUE(display.IsWindowed());
    // The way back uses the size the window had when it was left, not the 900 x 700 first
    // requested.
    EXPECT_EQ(display.current.backBufferWidth, 1000);
    EXPECT_EQ(display.current.backBufferHeight, 600);
    // The core is shared between tests and these are plain fields, not scoped settings, so they
    // are put back by hand.
    core.width = Core::kInitialWidth;
    core.height = Core::kInitialHeight;
}

// The screenshot folder, emptied of what a test leaves there.
class ScreenshotTest : public DisplayTest {
protected:
    // The folder is emptied on the way in as well, since a leftover ScreenShot_0.bmp would shift
    // the numbers the tests expect.
    ScreenshotTest() : folder_(TestKit::Narrow(GetFolderPath(kFolderScreenShot).View())) { Empty(); }
    ~ScreenshotTest() override { Empty(); }

    std::string Path(std::string_view name) const { return folder_ + "/" + std::string(name); }
    // The names come from the platform's record of screenshots, not from the folder, so files a
    // test puts there itself do not appear. The record grows until a test clears it.
    std::vector<std::string> Written() const
    {
        std::vector<std::string> names;
        for (const std::u16string& path : platform.screenshots)
            names.push_back(std::filesystem::path(TestKit::Narrow(path)).filename().string());
        return names;
    }
    // A request is just noted; the following FrameStep takes the screenshot. Apply a
    // DisplayRequest beforehand, because a frame without chosen settings does not draw.
    void TakeOne()
    {
        display.RequestScreenshot();
        display.FrameStep();
    }

private:
    void Empty() const
    {
        // Tests create folders here as well as files, and remove_all takes both. The iterator
        // throws if the screenshot folder itself does not exist.
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            std::filesystem::remove_all(entry.path());
    }

    std::string folder_;
};

TEST_F(ScreenshotTest, NumberedNamesSkipWhatExists)
{
    display.ApplyRequest(Windowed(1024, 768));
    TakeOne();
    TakeOne();
    EXPECT_EQ(Written(), (std::vector<std::string>{"ScreenShot_0.bmp", "ScreenShot_1.bmp"}));
    EXPECT_FALSE(display.screenshotRequested);

    // Neither a file nor a folder is written over.
    platform.screenshots.clear();
    // Starting again from 0, the search meets a file at 0 and a folder at 1, so number 2 is
    // written. The counter ends one past the name used, at 3.
    display.screenshotCounter = 0;
    TestKit::WriteFileBytes(Path("ScreenShot_0.bmp"), "image");
    std::filesystem::create_directory(Path("ScreenShot_1.bmp"));
    TakeOne();
    EXPECT_EQ(Written(), (std::vector<std::string>{"ScreenShot_2.bmp"}));
    EXPECT_EQ(display.screenshotCounter, 3);

    // A named one leaves the counter alone.
    ASSERT_TRUE(display.RequestNamedScreenshot(u"Harbour"));
    display.FrameStep();
    EXPECT_EQ(Written().back(), "Harbour.bmp");
    EXPECT_EQ(display.screenshotCounter, 3);
}

TEST_F(ScreenshotTest, NamesThatLeaveTheFolderAreRefused)
{
    for (const std::u16string_view name : {u"../Harbour", u"a/b", u"a\\b", u"..", u""}) {
        reports.Clear();
        // The refusal comes at the request itself, before a frame or even a device is involved,
        // and leaves no request waiting.
        EXPECT_FALSE(display.RequestNamedScreenshot(name));
        EXPECT_TRUE(reports.Contains("Refused screenshot name")) << reports.Text();
        EXPECT_FALSE(display.screenshotRequested);
    }
    // A folder of that name is not written into.
    display.ApplyRequest(Windowed(1024, 768));
    std::filesystem::create_directory(Path("Shelf.bmp"));
    // This name is well formed, so the request is accepted and the folder is noticed when the
    // frame is about to write. A named screenshot does not move on to another name as a numbered
    // one does.
    ASSERT_TRUE(display.RequestNamedScreenshot(u"Shelf"));
    reports.Clear();
    display.FrameStep();
    EXPECT_TRUE(platform.screenshots.empty());
    EXPECT_TRUE(reports.Contains("is a folder")) << reports.Text();
}

TEST_F(ScreenshotTest, TheChatSaysWhereAScreenshotWent)
{
    // The test supplies just the English table, so the environment must not choose another
    // language.
    TestKit::ScopedEnvironment language("DRAVIX_LANGUAGE", std::nullopt);
    TestKit::ScopedDataRoot root;
    TestKit::SystemMessageCapture chat;
    display.ApplyRequest(Windowed(1024, 768));
    // Puts the given text into the string table, reloads it, takes one screenshot and returns the
    // single chat message that followed. Each call also uses up a number, which is why the second
    // path below ends in 1.
    const auto saved = [&](std::string_view value) {
        // The T after \xBF ends the hex escape. A hex digit in its place would be read as part of
        // the escape.
        root.AddFile("String/English.str", "\xEF\xBB\xBFTXT\r\nNumStrings 1\r\nStringInfo\r\n\tID "
                                           "\"IDSScreenShotSaved\"\r\n\tValue \"" +
                                               std::string(value) + "\"\r\n");
        GetStringSystem().Reload();
        chat.messages.clear();
        TakeOne();
        return chat.messages.size() == 1 ? chat.messages[0] : "(no single message)";
    };
    const std::string path = Path("ScreenShot_0.bmp");
    EXPECT_EQ(saved("Saved to %s."), "Saved to " + path + ".");
    // A text whose placeholders do not fit the path is not used as a format.
    EXPECT_EQ(saved("Saved %d%n%s"), "Screen Shot Saved: " + Path("ScreenShot_1.bmp"));
    // A text without a placeholder is shown as it stands, and the path is simply absent.
    EXPECT_EQ(saved("Saved!"), "Saved!");

    // Nothing written, nothing announced.
    platform.screenshotsWritten = false;
    chat.messages.clear();
    reports.Clear();
    TakeOne();
    EXPECT_TRUE(chat.messages.empty());
    EXPECT_TRUE(reports.Contains("Failed to save screenshot")) << reports.Text();

    // The string system is shared, so the table is removed first and the reload follows; otherwise
    // the text from this test would stay loaded.
    root.RemoveFile("String/English.str");
    GetStringSystem().Reload();
}

// A series over two skyboxes, told through the debug menu's switches.
class SkyboxSeries final : public DisplayManager::ScreenshotSeriesCallback {
public:
    bool IsSeriesOn() const override { return on; }
    int32_t SkyboxCount() const override { return 2; }
    void SelectNextSkybox() override { journal.emplace_back("next"); }
    void SetBackdropHidden(bool hidden) override { journal.emplace_back(hidden ? "hide" : "show"); }

    // Switched off midway through the test to show that a later request asks again instead of
    // relying on the earlier answer.
    bool on = true;
    std::vector<std::string> journal;
};

TEST_F(ScreenshotTest, ASeriesTakesEverySkyboxThenTheStarsAlone)
{
    SkyboxSeries series;
    display.screenshotSeries = &series;
    display.ApplyRequest(Windowed(1024, 768));
    display.RequestScreenshot();
    // One request stays open for the whole series: two skyboxes and one picture with the backdrop
    // hidden make 3. Five frames leave room for a surplus picture to show.
    for (int32_t frame = 0; frame < 5; ++frame)
        display.FrameStep();
    EXPECT_EQ(Written(), (std::vector<std::string>{"ScreenShot_0.bmp", "ScreenShot_1.bmp", "ScreenShot_2.bmp"}));
    // The backdrop is hidden after the skyboxes have had their turn and shown again at the end, so
    // the series leaves the scene visible.
    EXPECT_EQ(series.journal, (std::vector<std::string>{"next", "next", "hide", "show"}));
    EXPECT_FALSE(display.screenshotRequested);
    EXPECT_EQ(display.seriesCount, 0);

    // With the switch off a request takes one screenshot.
    series.on = false;
    TakeOne();
    // The record was not cleared, so 3 from the series and 1 from this request make 4.
    EXPECT_EQ(Written().size(), 4u);
    EXPECT_FALSE(display.screenshotRequested);
}

} // namespace
} // namespace Tarv
