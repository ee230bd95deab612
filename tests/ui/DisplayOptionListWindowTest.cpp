/*
 * Checks how the display option windows fill their text lists from a recorded display's modes and
 * pick the entry that fits the video settings. The fixture sets those settings and files a display
 * request, but the device appears only when MakeDevice() steps the display. Windows built before
 * that step start empty and fill when it happens, while one built after it fills in its
 * constructor.
 */
#include "media/display/DisplayManager.h"
#include "platform/RecordingDisplayPlatform.h"
#include "support/ScopedSetting.h"
#include "support/TestSupport.h"
#include "ui/DisplayOptionListWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// The items' texts in list order, narrowed for comparison with plain strings.
std::vector<std::string> Texts(const TextList& list)
{
    std::vector<std::string> texts;
    for (const TextListItem& item : list.items)
        texts.push_back(TestKit::Narrow(item.text.View()));
    return texts;
}

// The recorded display's modes, full screen at 1024 x 768, 75 Hz.
class DisplayOptionListWindowTest : public testing::Test {
protected:
    DisplayOptionListWindowTest()
    {
        DisplayRequest request;
        request.fullScreenWidth = 1024;
        request.fullScreenHeight = 768;
        request.refreshRate = 75;
        request.depthStencilFormat = 41;
        display.ApplyRequest(request);
    }

    // The request made in the constructor takes effect in this step, so a test can build windows
    // on either side of it.
    void MakeDevice() { display.FrameStep(); }

    // The settings and the platform are declared before the display, so they are in place when it
    // is built and outlast it.
    TestKit::ScopedSetting width{kSettingVideoFullScreenWidth, 1024};
    TestKit::ScopedSetting height{kSettingVideoFullScreenHeight, 768};
    TestKit::ScopedSetting rate{kSettingVideoRefreshRate, 85};
    TestKit::ScopedSetting samples{kSettingVideoMultiSampleType, 4};
    TestKit::ReportCapture reports;
    Platform::RecordingDisplayPlatform platform;
    DisplayManager display{platform};
};

TEST_F(DisplayOptionListWindowTest, TheWindowsFillTheirListsWhenTheDeviceIsMade)
{
    ResolutionListWindow resolutions;
    RefreshRateListWindow rates;
    MultiSampleTypeListWindow multiSamples;
    EXPECT_EQ(TestKit::Narrow(resolutions.name), "ResolutionList");
    EXPECT_EQ(TestKit::Narrow(rates.textList.name), "RefreshRateList_TextList");
    EXPECT_EQ(rates.textList.parent, &rates);
    EXPECT_TRUE(rates.textList.items.IsEmpty());
    EXPECT_EQ(rates.selectedIndex, -1);

    MakeDevice();
    // No mode runs at 85 Hz: no resolution is offered, and the last rate is
    // selected.
    EXPECT_TRUE(resolutions.textList.items.IsEmpty());
    EXPECT_EQ(resolutions.selectedIndex, -1);
    EXPECT_EQ(Texts(rates.textList), (std::vector<std::string>{"60 Hz", "75 Hz"}));
    // The setting of 85 matches neither entry, so the selection falls to the last one, 75 Hz at
    // index 1.
    EXPECT_EQ(rates.selectedIndex, 1);
    EXPECT_EQ(rates.textList.GetSelectedIndex(), 1);
    // The first value carries the rate itself, and the second is -1 as a rate has no second
    // number.
    EXPECT_EQ(rates.textList.items[1].value1, 75);
    EXPECT_EQ(rates.textList.items[1].value2, -1);
    EXPECT_EQ(Texts(multiSamples.textList), (std::vector<std::string>{"None", "2 Samples", "4 Samples"}));
    // The setting of 4 samples is found at index 2.
    EXPECT_EQ(multiSamples.selectedIndex, 2);
}

TEST_F(DisplayOptionListWindowTest, ARefillStartsTheListAfreshAndTheListCoversTheWindow)
{
    // Overrides the fixture's 85 Hz for this test; at 75 Hz the recorded display has resolutions
    // to offer.
    TestKit::ScopedSetting otherRate(kSettingVideoRefreshRate, 75);
    MakeDevice();
    ResolutionListWindow resolutions; // made while the device exists: filled at once
    EXPECT_EQ(Texts(resolutions.textList),
              (std::vector<std::string>{"1024 x 768", "1280 x 1024", "1600 x 900", "1920 x 1080"}));
    // The settings' 1024 x 768 is the first entry.
    EXPECT_EQ(resolutions.selectedIndex, 0);
    // A scrolled position is planted so that the refill can be seen to reset it.
    resolutions.textList.scrollBar.position = 5;
    resolutions.Refill();
    // Still four and not eight: a refill replaces the items instead of adding to them.
    EXPECT_EQ(resolutions.textList.items.Count(), 4);
    EXPECT_EQ(resolutions.textList.scrollBar.position, 0);
    // The second value of a resolution is its height, here that of 1280 x 1024.
    EXPECT_EQ(resolutions.textList.items[1].value2, 1024);
    resolutions.SetArea({10, 20, 300, 400});
    EXPECT_EQ(resolutions.textList.area, (IntRect{10, 20, 300, 400}));
}

TEST_F(DisplayOptionListWindowTest, WithoutAnAdapterTheListsStayEmpty)
{
    // The adapters are removed before the device is made, so the fill finds no modes and the
    // selection stays at -1.
    platform.enumeration.adapters.clear();
    MultiSampleTypeListWindow multiSamples;
    MakeDevice();
    EXPECT_TRUE(multiSamples.textList.items.IsEmpty());
    EXPECT_EQ(multiSamples.selectedIndex, -1);
}

} // namespace
} // namespace Tarv
