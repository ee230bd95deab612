/*
 * Checks how the lists of video options are filled and which entry they preselect. The fixture
 * applies a full-screen request but makes no device; MakeDevice then steps one frame, and the
 * lists that already exist fill themselves from the platform's enumeration and the current
 * settings. A list created while a device exists fills at once. Changes to the enumeration or the
 * video settings must therefore come before whichever of the two fills the list.
 */
#include "media/display/DisplayOptionList.h"

#include "media/display/DisplayManager.h"
#include "platform/RecordingDisplayPlatform.h"
#include "support/ScopedSetting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

std::vector<std::string> Texts(const DisplayOptionList& list)
{
    std::vector<std::string> texts;
    for (const DisplayOptionList::Item& item : list.Items())
        texts.push_back(TestKit::Narrow(item.text.View()));
    return texts;
}

// Full screen at 1024 x 768, 75 Hz, four samples asked for; the lists are
// filled when the device is made.
class DisplayOptionListTest : public testing::Test {
protected:
    // The members declared below are already built when this body runs. The request names no
    // sample count: the 4 that the lists preselect comes from the scoped setting.
    DisplayOptionListTest()
    {
        DisplayRequest request;
        request.fullScreenWidth = 1024;
        request.fullScreenHeight = 768;
        request.refreshRate = 75;
        // This depth format decides which conflicts count against a multisample type in a later
        // test.
        request.depthStencilFormat = 41;
        display.ApplyRequest(request);
    }

    void MakeDevice() { display.FrameStep(); }

    TestKit::ScopedSetting width{kSettingVideoFullScreenWidth, 1024};
    TestKit::ScopedSetting height{kSettingVideoFullScreenHeight, 768};
    TestKit::ScopedSetting rate{kSettingVideoRefreshRate, 75};
    TestKit::ScopedSetting samples{kSettingVideoMultiSampleType, 4};
    TestKit::ReportCapture reports;
    Platform::RecordingDisplayPlatform platform;
    DisplayManager display{platform};
};

TEST_F(DisplayOptionListTest, ListsFillWhenTheDeviceIsMadeAndPreselectTheSetting)
{
    ResolutionList resolutions;
    RefreshRateList rates;
    MultiSampleTypeList multiSamples;
    EXPECT_TRUE(resolutions.Items().IsEmpty());
    // -1 stands for no selection while a list is empty.
    EXPECT_EQ(resolutions.SelectedIndex(), -1);
    EXPECT_EQ(TestKit::Narrow(resolutions.Name().View()), "ResolutionList");
    EXPECT_EQ(TestKit::Narrow(multiSamples.TextListName().View()), "MultiSampleTypeList_TextList");

    MakeDevice();
    // 800 x 600 and 1280 x 720 are too small; only 75 Hz modes of the
    // adapter's format.
    EXPECT_EQ(Texts(resolutions), (std::vector<std::string>{"1024 x 768", "1280 x 1024", "1600 x 900", "1920 x 1080"}));
    EXPECT_EQ(resolutions.SelectedIndex(), 0);
    EXPECT_EQ(resolutions.Items()[1].value1, 1280);
    EXPECT_EQ(resolutions.Items()[1].value2, 1024);
    EXPECT_EQ(Texts(rates), (std::vector<std::string>{"60 Hz", "75 Hz"}));
    EXPECT_EQ(rates.SelectedIndex(), 1);
    // A refresh rate needs just one number, so the second value is filled with -1.
    EXPECT_EQ(rates.Items()[1].value2, -1);
    // 8 samples are never offered.
    EXPECT_EQ(Texts(multiSamples), (std::vector<std::string>{"None", "2 Samples", "4 Samples"}));
    EXPECT_EQ(multiSamples.SelectedIndex(), 2);
}

TEST_F(DisplayOptionListTest, WithoutAMatchTheLastEntryIsSelected)
{
    TestKit::ScopedSetting otherRate(kSettingVideoRefreshRate, 85);
    RefreshRateList rates;
    MakeDevice();
    EXPECT_EQ(Texts(rates), (std::vector<std::string>{"60 Hz", "75 Hz"}));
    // 85 Hz is not offered, so the choice falls on the last of the two entries, index 1.
    EXPECT_EQ(rates.SelectedIndex(), 1);
}

TEST_F(DisplayOptionListTest, ConflictingAndHighMultiSampleTypesAreLeftOut)
{
    Platform::DeviceCombo& combo = platform.enumeration.adapters[0].deviceTypes[0].combos[2]; // full screen, A8R8G8B8
    // These checks guard the fixed index 2: a reordered enumeration would otherwise have the test
    // edit the wrong combination.
    ASSERT_FALSE(combo.windowed);
    ASSERT_EQ(combo.backBufferFormat, 2);
    combo.multiSamples = {{0, 1}, {1, 3}, {2, 1}, {4, 1}, {5, 1}, {16, 1}};
    // Type 2 conflicts with depth format 41, the one in use, and is dropped. Type 4 conflicts with
    // 44, which is not in use, and stays. Types 5 and 16 have no conflict but are too high.
    combo.conflicts = {{2, 41}, {4, 44}};
    MultiSampleTypeList multiSamples;
    MakeDevice();
    EXPECT_EQ(Texts(multiSamples), (std::vector<std::string>{"None", "Non-Maskable", "4 Samples"}));
    EXPECT_EQ(multiSamples.Items()[1].value1, 1);
    // The index is a position in the shortened list, not the type: type 4 is third, after 0 and 1.
    EXPECT_EQ(multiSamples.SelectedIndex(), 2);
}

TEST_F(DisplayOptionListTest, WithoutAnAdapterTheListsStayEmpty)
{
    // The device has to be made first; without adapters no settings could be found for it.
    MakeDevice();
    platform.enumeration.adapters.clear();
    ResolutionList resolutions; // joins while the device exists: filled at once
    MultiSampleTypeList multiSamples;
    EXPECT_TRUE(resolutions.Items().IsEmpty());
    EXPECT_EQ(resolutions.SelectedIndex(), -1);
    EXPECT_TRUE(multiSamples.Items().IsEmpty());
    EXPECT_EQ(multiSamples.SelectedIndex(), -1);
}

} // namespace
} // namespace Tarv
