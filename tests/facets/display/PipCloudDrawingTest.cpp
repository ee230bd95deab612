// Pip clouds drawn: the empire window's columns of pips, the main view's
// icons and rings of segments, and the segment brushes read from their
// layout file (and read again when it changes).
#include "facets/display/PipCloudBrushInfo.h"
#include "facets/display/PipCloudEmpireWindowLayout.h"
#include "facets/presentation/PipCloudEmpireWindowRenderDef.h"
#include "facets/display/PipCloudOverlay.h"
#include "facets/display/PresentationWatchedFiles.h"

#include "files/Settings.h"
#include "files/WatchedFileRegistration.h"
#include "support/RenderTesting.h"
#include "support/ScopedSetting.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"
#include "facets/display/PipCloudFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::RecordingPipCloudView;

// Pips 4 wide and 6 high, at most 4 to a column, at least 1 column, a
// border of (1, 2) and 2 pixels after each cloud; clouds start (5, -3)
// from the container's origin. A cloud is 4 * 6 + 2 * 2 = 28 high.
PipCloudEmpireWindowRenderDef RenderDef()
{
    PipCloudEmpireWindowRenderDef render;
    render.pipRootOffset = {5, -3};
    render.pipSize = {4, 6};
    render.pipSpacing = 2;
    render.borderSize = {1, 2};
    render.minHPips = 1;
    render.maxVPips = 4;
    render.cloudBackdropCursorOver = BrushRef(u"BackdropCursorOver");
    render.cloudBackdropSelected = BrushRef(u"BackdropSelected");
    return render;
}

class PipCloudDrawingTest : public testing::Test {
protected:
    // Members of owner 2, ids from 1.
    void AddMembers(int32_t kind, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            members.push_back(std::make_unique<TestKit::OwnedThing>(clouds.Def(kind), Count() + 1, 2));
            clouds.Cloud(kind).entities.PushBack(members.back().get());
        }
    }
    int32_t Count() const { return static_cast<int32_t>(members.size()); }
    Entity& Member(int32_t index) { return *members[static_cast<size_t>(index)]; }

    TestKit::FourClouds clouds;
    std::vector<std::unique_ptr<TestKit::OwnedThing>> members;
    PipCloudEmpireWindowRenderDef render = RenderDef();
    RecordingPipCloudView view;
};

// Only filled columns count: up to 7 members a cloud is one column wide
// (the minimum), 8 and 9 make two; a wider minimum holds.
TEST_F(PipCloudDrawingTest, AFivePipCloudMeasuresAsOneColumn)
{
    PipCloudEmpireWindowLayout layout(render, view, 1.0f);
    const int32_t oneColumn = 4 + 2 * 1 + 2;
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, oneColumn}, {4, oneColumn}, {5, oneColumn},
                                                 {7, oneColumn}, {8, oneColumn + 4}, {9, oneColumn + 4}};
    for (const auto& [memberCount, width] : cases)
        EXPECT_EQ(layout.CloudWidth(memberCount), width) << memberCount << " members";
    render.minHPips = 3;
    EXPECT_EQ(layout.CloudWidth(5), 3 * 4 + 4);
    render.maxVPips = 0;
    EXPECT_EQ(layout.CloudWidth(5), 3 * 4 + 4);
}

// From (100, 200) the clouds start at (105, 197), each where the one
// before ended; an empty cloud takes no width.
TEST_F(PipCloudDrawingTest, TheMeasurePassPutsTheCloudsSideBySide)
{
    AddMembers(0, 5);
    AddMembers(2, 9);
    PipCloudEmpireWindowLayout layout(render, view, 1.0f);
    EXPECT_EQ(layout.MeasureContainer(clouds.container, {100, 200}), 8 + 12);
    EXPECT_EQ(clouds.Cloud(0).empireWindowRect, (IntRect{105, 169, 113, 197}));
    EXPECT_EQ(clouds.Cloud(1).empireWindowRect, (IntRect{113, 169, 113, 197}));
    EXPECT_EQ(clouds.Cloud(2).empireWindowRect, (IntRect{113, 169, 125, 197}));
    EXPECT_EQ(clouds.Cloud(3).empireWindowRect, (IntRect{125, 169, 125, 197}));
    EXPECT_TRUE(view.pips.empty());
    EXPECT_TRUE(view.backdrops.empty());
}

// Drawn from the measured rectangle, inside the border: rows upward from
// (106, 195), a new column after four. Colours: under the cursor, then
// selected, then highlighted, else the owner's; alpha times the window's.
TEST_F(PipCloudDrawingTest, PipsAreDrawnInColumnsInTheirColours)
{
    AddMembers(0, 5);
    view.underCursor = &Member(0);
    view.selected = {&Member(0), &Member(1)};
    view.highlighted = {&Member(1), &Member(2)};
    PipCloudEmpireWindowLayout layout(render, view, 0.5f);
    layout.MeasureContainer(clouds.container, {100, 200});
    layout.DrawContainer(clouds.container);

    ASSERT_EQ(view.pips.size(), 5u);
    const Point expected[] = {{106, 189}, {106, 183}, {106, 177}, {106, 171}, {110, 189}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(view.pips[i].brush, u"Pip0");
        EXPECT_EQ(view.pips[i].at.x, expected[i].x) << i;
        EXPECT_EQ(view.pips[i].at.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(view.pips[i].colour.alpha, 0.5f);
    }
    EXPECT_FLOAT_EQ(view.pips[0].colour.red, RecordingPipCloudView::Grey(0.0f).red); // hovered
    EXPECT_FLOAT_EQ(view.pips[1].colour.red, 0.1f);                                  // selected
    EXPECT_FLOAT_EQ(view.pips[2].colour.red, 0.2f);                                  // highlighted
    EXPECT_FLOAT_EQ(view.pips[3].colour.red, 0.52f);                                 // owner 2
}

// The cursor strictly inside a cloud draws its cursor backdrop; otherwise
// a cloud whose members are all selected draws the selected one; an empty
// cloud draws none.
TEST_F(PipCloudDrawingTest, BackdropsFollowTheCursorAndTheSelection)
{
    AddMembers(0, 2);
    AddMembers(2, 1);
    view.selected = {&Member(2)};
    PipCloudEmpireWindowLayout layout(render, view, 1.0f);
    layout.MeasureContainer(clouds.container, {100, 200});

    view.cursor = {106, 180};
    layout.DrawContainer(clouds.container);
    EXPECT_EQ(view.backdrops, (std::vector<std::u16string>{u"BackdropCursorOver", u"BackdropSelected"}));
    EXPECT_EQ(view.backdropRects[0], clouds.Cloud(0).empireWindowRect);

    view.backdrops.clear();
    view.cursor = {105, 180}; // on the left edge
    view.selected.clear();
    layout.DrawContainer(clouds.container);
    EXPECT_TRUE(view.backdrops.empty());
}

class PipCloudOverlayTest : public PipCloudDrawingTest {
protected:
    PipCloudOverlayTest()
    {
        for (int32_t i = 0; i < 8; ++i) {
            ring.brushes.PushBack();
            ring.segmentOffsets.PushBack(Point{i, -i});
        }
        ring.segmentCount = 8;
    }

    std::vector<float> SegmentReds() const
    {
        std::vector<float> reds;
        for (const auto& segment : view.segments)
            reds.push_back(segment.brush ? segment.colour.red : -1.0f);
        return reds;
    }

    PipCloudBrushInfo ring;
};

// Without a most the ring stays empty: only the backdrop shows, and the
// eight entries of the kind are all empty.
TEST_F(PipCloudOverlayTest, WithoutAMostCountOnlyTheBackdropIsDrawn)
{
    AddMembers(3, 3);
    AddPipCloudOverlay(*clouds.clouds[3], {50, 60}, 0.5f, view, &ring);
    EXPECT_EQ(view.overlayBackdrops, std::vector<std::u16string>{u"Overlay"});
    EXPECT_EQ(view.overlayBackdropKind, 3 + 59);
    EXPECT_FLOAT_EQ(view.overlayBackdropColour.red, 0.4f);
    EXPECT_FLOAT_EQ(view.overlayBackdropColour.alpha, 0.5f);
    EXPECT_EQ(SegmentReds(), std::vector<float>(8, -1.0f));
}

// One member of a most of 20 fills floor(8 * 0.05) = 0 segments: it still
// draws one, at the ring's first offset from the icon's origin.
TEST_F(PipCloudOverlayTest, AShareThatRoundsToNothingStillDrawsOneSegment)
{
    AddMembers(2, 1);
    clouds.Def(2).pipCloudDefinition.mainViewIconMaxEntityCount = 20;
    view.focused = clouds.clouds[2].get();
    AddPipCloudOverlay(*clouds.clouds[2], {50, 60}, 1.0f, view, &ring);
    EXPECT_EQ(view.overlayBackdrops, std::vector<std::u16string>{u"OverlayUnderCursor"});
    ASSERT_EQ(view.segments.size(), 8u);
    EXPECT_EQ(view.segments[0].brush, ring.GetBrush(0));
    EXPECT_EQ(view.segments[0].offset.x, 50);
    EXPECT_EQ(view.segments[0].offset.y, 60);
    EXPECT_FLOAT_EQ(view.segments[0].colour.red, 0.52f);
    EXPECT_EQ(SegmentReds(), (std::vector<float>{0.52f, -1, -1, -1, -1, -1, -1, -1}));
}

// Four members of a most of 4 fill all 8 segments: three of owner 2 (a
// share of 0.75) and one selected (0.25), largest first. Each segment adds
// 1/8; past 0.75 the ring moves to the selected colour.
TEST_F(PipCloudOverlayTest, ColourSegmentsTakeTheirSharesOfTheRingLargestFirst)
{
    AddMembers(2, 4);
    view.selected = {&Member(3)};
    clouds.Def(2).pipCloudDefinition.mainViewIconMaxEntityCount = 4;
    AddPipCloudOverlay(*clouds.clouds[2], {0, 0}, 1.0f, view, &ring);
    EXPECT_EQ(SegmentReds(), (std::vector<float>{0.52f, 0.52f, 0.52f, 0.52f, 0.52f, 0.52f, 0.1f, 0.1f}));
    EXPECT_EQ(view.segments[7].offset.x, 7);
    EXPECT_EQ(view.segments[7].offset.y, -7);
}

// Icons for the clouds of modules and ships with members, moved from the
// owner's icon by each cloud's offset; the planets' cloud has none.
TEST_F(PipCloudDrawingTest, IconsStandBesideTheOwnersIconForCloudsWithMembers)
{
    struct Icons final : PipCloudIconCallback {
        void AddMainViewIcon(Entity& cloud, const IntRect& rect, float scale) override
        {
            added.push_back(cloud.id);
            rects.push_back(rect);
            EXPECT_FLOAT_EQ(scale, 0.75f);
        }
        std::vector<int32_t> added;
        std::vector<IntRect> rects;
    } icons;
    AddMembers(0, 1);
    AddMembers(1, 1);
    AddMembers(3, 2);
    clouds.Def(3).pipCloudDefinition.mainViewIconAreaOffsetFromCenter = {-12, 8, 24, 16};
    AddPipCloudMainViewIcons(clouds.container, {100, 100, 120, 120}, 0.75f, icons);
    EXPECT_EQ(icons.added, (std::vector<int32_t>{101, 103}));
    EXPECT_EQ(icons.rects[1], (IntRect{88, 108, 144, 136}));
}

// A layout file whose blocks name the kinds; each cell 10 by 10, four to a
// row.
std::string RingBlock(std::string_view kind, int32_t count, int32_t x)
{
    std::string text = "pipCloud(" + std::string(kind) + ")\r\n\tsegmentCount " + std::to_string(count) +
                       "\r\n\tsegmentLayout\r\n\t\ttextureName \"Rings\"\r\n\t\tstartTopLeft [ " + std::to_string(x) +
                       " , 0 ]\r\n\t\twidth 10\r\n\t\theight 10\r\n\t\trowItemCount 4\r\n\t\thorizontalStride 10\r\n"
                       "\t\tverticalStride 10\r\n";
    for (int32_t i = 0; i < count; ++i)
        text += "\tsegmentOffset [ " + std::to_string(i) + " , " + std::to_string(2 * i) + " ]\r\n";
    return text;
}

std::string LayoutFile(std::string_view blocks)
{
    return "\xEF\xBB\xBFTXT\r\n" + std::string(blocks);
}

class PipCloudBrushFileTest : public testing::Test {
protected:
    ~PipCloudBrushFileTest() override { UnloadPipCloudBrushLayouts(); }

    TestKit::ScopedDataRoot root;
};

// The modules' and friendly ships' blocks are read in turn, each brush
// taking its cell; the planets' block is never read; a missing block
// leaves its kind empty, and a reload replaces what was there. A missing
// file leaves every kind empty, unreported.
TEST_F(PipCloudBrushFileTest, EachKindButThePlanetsReadsItsBlock)
{
    root.AddFile("Window/PipCloudBrush.brushlayout",
                 LayoutFile(RingBlock("Modules", 3, 100) + RingBlock("FriendlyShips", 5, 200) +
                            RingBlock("Planets", 2, 0)));
    TestKit::ReportCapture capture;
    LoadPipCloudBrushLayouts();
    EXPECT_EQ(GetPipCloudBrushInfo(0)->brushes.Count(), 0);
    EXPECT_EQ(GetPipCloudBrushInfo(1)->brushes.Count(), 3);
    ASSERT_EQ(GetPipCloudBrushInfo(2)->brushes.Count(), 5);
    EXPECT_EQ(GetPipCloudBrushInfo(3)->brushes.Count(), 0);
    EXPECT_EQ(GetPipCloudBrushInfo(4), nullptr);
    EXPECT_EQ(GetPipCloudBrushInfo(2)->GetBrush(4)->states[0].pixelBox, (IntRect{200, 10, 210, 20}));
    EXPECT_EQ(GetPipCloudBrushInfo(2)->segmentOffsets[4].y, 8);

    root.AddFile("Window/PipCloudBrush.brushlayout", LayoutFile(RingBlock("FriendlyShips", 1, 0)));
    UnloadPipCloudBrushLayouts();
    LoadPipCloudBrushLayouts();
    EXPECT_EQ(GetPipCloudBrushInfo(1)->brushes.Count(), 0);
    EXPECT_EQ(GetPipCloudBrushInfo(2)->brushes.Count(), 1);

    root.RemoveFile("Window/PipCloudBrush.brushlayout");
    UnloadPipCloudBrushLayouts();
    capture.Clear();
    LoadPipCloudBrushLayouts();
    EXPECT_EQ(GetPipCloudBrushInfo(2)->brushes.Count(), 0);
    EXPECT_TRUE(capture.Messages().empty()) << capture.Text();
}

// A ring asking for more segments than one is drawn with is cut to the
// limit, reported; offsets missing from the file stay at the origin.
TEST_F(PipCloudBrushFileTest, ASegmentCountBeyondTheLimitIsReportedAndCut)
{
    root.AddFile("Window/PipCloudBrush.brushlayout",
                 LayoutFile("pipCloud(EnemyShips)\r\n\tsegmentCount 2000000000\r\n"));
    TestKit::ReportCapture capture;
    LoadPipCloudBrushLayouts();
    const PipCloudBrushInfo& info = *GetPipCloudBrushInfo(3);
    EXPECT_EQ(info.segmentCount, PipCloudBrushInfo::kMaxSegments);
    EXPECT_EQ(info.brushes.Count(), PipCloudBrushInfo::kMaxSegments);
    EXPECT_EQ(info.segmentOffsets.Count(), PipCloudBrushInfo::kMaxSegments);
    EXPECT_NE(capture.Text().find("2000000000"), std::string::npos) << capture.Text();
}

// With watched files on, the file is watched, and an edit reloads the
// rings and is announced in the chat.
TEST_F(PipCloudBrushFileTest, AnEditedLayoutFileIsReloadedAndAnnounced)
{
    TestKit::ScopedSetting watching(kSettingIsWatchedFilesOn, true);
    TestKit::SystemMessageCapture chat;
    root.AddFile("Window/PipCloudBrush.brushlayout", LayoutFile(RingBlock("Modules", 3, 0)));
    LoadPipCloudBrushLayouts();

    InstallPresentationWatchedFileSources();
    WatchedFilesHolder holder;
    RegisterWatchedFiles(holder);
    RemovePresentationWatchedFileSources();
    holder.files.Start();
    const std::string path = TestKit::Narrow(root.Root()) + "/Window/PipCloudBrush.brushlayout";
    TestKit::WriteFileBytes(path + ".next", LayoutFile(RingBlock("Modules", 6, 0)));
    TestKit::MoveIntoPlaceLater(path + ".next", path);
    const bool announced = chat.WaitForMessages(holder.files, 1);
    holder.files.Clear();
    holder.Stop();

    ASSERT_TRUE(announced);
    EXPECT_EQ(chat.messages.size(), 1u);
    EXPECT_EQ(chat.messages[0].rfind("PipCloudBrushes Reloaded: ", 0), 0u) << chat.messages[0];
    EXPECT_EQ(GetPipCloudBrushInfo(1)->brushes.Count(), 6);
}

} // namespace
} // namespace Tarv
