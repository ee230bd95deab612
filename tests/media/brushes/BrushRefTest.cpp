/*
 * Checks how a named brush reference finds its brush, how a layout spreads an icon grid over a
 * series of brushes, and how a sound list hands out its entries in turn. A reference resolves its
 * name against a brush system on first use and keeps the result, found or not, until the sets
 * change. The tests bring about such changes by adding, filling and reloading sets written to a
 * scratch folder, then compare pointers and captured reports.
 */
#include "media/brushes/BrushLayout.h"
#include "media/brushes/BrushRef.h"
#include "media/brushes/BrushSystem.h"
#include "media/render/TextureSystem.h"
#include "media/sound/SoundID.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;

class BrushRefTest : public testing::Test {
protected:
    // The sets hold the texture references, so they are cleared before the count is read.
    ~BrushRefTest() override
    {
        system.ClearAll();
        EXPECT_EQ(GetTextureSystem().FileTextureCount(), 0);
    }

    // A set of Simple brushes with the given names.
    int32_t Add(std::string_view file, bool onDemand, std::vector<std::string> names)
    {
        // The file states the number of brushes ahead of them, so it is taken from the list and
        // cannot drift from what the loop writes.
        std::string text = "TXT\r\nonlyLoadOnDemand " + std::string(onDemand ? "TRUE" : "FALSE") +
                           "\r\nbrushCount " + std::to_string(names.size()) + "\r\n";
        for (const std::string& name : names) {
            text += "brush\r\n\tname \"" + name + "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"icons.tga\"\r\n"
                    "\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
        }
        TestKit::WriteFileBytes(folder.File(file), text);
        // The result is the set's index in brushSets, which is also what ReloadBrushSet takes.
        return system.AddBrushSet(TestKit::Wide(folder.File(file)));
    }

    TestKit::ScratchFolder folder;
    BrushSystem system;
};

TEST_F(BrushRefTest, ResolvesOnFirstUseAndAgainOnlyWhenTheSetsChange)
{
    const int32_t index = Add("Hud.brushes", false, {"Icon"});
    BrushRef icon(u"Icon");
    Brush* first = icon.GetBrush(system);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, u"Icon");

    // A stale pointer is never handed out: the set's storage may move.
    system.brushSets[index].brushes[0].name = u"Renamed";
    // The brush no longer has the name Icon, yet the same pointer comes back: no new lookup is
    // made while the sets are unchanged.
    EXPECT_EQ(icon.GetBrush(system), first);
    // The file still says Icon, so reading it again undoes the rename and the new lookup succeeds.
    system.ReloadBrushSet(index);
    EXPECT_EQ(icon.GetBrush(system), system.FindBrush(u"Icon"));
}

TEST_F(BrushRefTest, AMissingBrushIsReportedOncePerChangeOfTheSets)
{
    const int32_t index = Add("Hud.brushes", false, {"Icon"});
    Add("Lobby.brushes", true, {"Portrait"});
    BrushRef missing(u"Nowhere");
    LoadOnDemandBrushRef portrait(u"Portrait");
    ReportCapture capture;

    EXPECT_EQ(missing.GetBrush(system), nullptr);
    // The failure is remembered as well: the second call gives null again but adds no report.
    EXPECT_EQ(missing.GetBrush(system), nullptr);
    EXPECT_EQ(portrait.GetBrush(system), nullptr); // its set is empty until a screen fills it
    EXPECT_EQ(capture.Messages(), (std::vector<std::u16string>{u"Failed to find brush: Nowhere\n",
                                                                u"Failed to find brush: Portrait\n"}));

    // Filling an on-demand set concerns only the references that follow it.
    capture.Clear();
    // The fill is noticed by the LoadOnDemandBrushRef, which looks again and finds its brush. The
    // plain BrushRef does not look again and so stays silent.
    EXPECT_TRUE(system.LoadOnDemand(u"Lobby"));
    EXPECT_EQ(missing.GetBrush(system), nullptr);
    EXPECT_NE(portrait.GetBrush(system), nullptr);
    EXPECT_TRUE(capture.Messages().empty());

    // A reload counts as a change for plain references too, so the failed lookup is made again and
    // reported once more, not twice.
    system.ReloadBrushSet(index);
    EXPECT_EQ(missing.GetBrush(system), nullptr);
    EXPECT_EQ(missing.GetBrush(system), nullptr);
    EXPECT_EQ(capture.Messages(), std::vector<std::u16string>{u"Failed to find brush: Nowhere\n"});
}

TEST_F(BrushRefTest, AnEmptyNameIsNoBrushAndNoReport)
{
    Add("Hud.brushes", false, {""});
    // A reference built without a name. It must give null without a report, since naming no brush
    // is not an error.
    BrushRef empty;
    ReportCapture capture;
    EXPECT_EQ(empty.GetBrush(system), nullptr);
    EXPECT_EQ(empty.GetBrush(), nullptr);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(BrushRefTest, ReadingANameForgetsTheBrushOfTheOldOne)
{
    Add("Hud.brushes", false, {"Icon", "Other"});
    BrushRef reference(u"Icon");
    ASSERT_NE(reference.GetBrush(system), nullptr);

    TestKit::RecordingArchive archive;
    archive.WriteString(u"hudIcon", u"Other", BrushRef::kNameCapacity);
    // The sets have not changed since the first lookup, so the kept pointer would still pass as
    // current. Read has to drop it along with the old name, or Icon's brush would be returned for
    // Other.
    reference.Read(u"hudIcon", archive);
    EXPECT_EQ(reference.name, u"Other");
    EXPECT_EQ(reference.GetBrush(system), system.FindBrush(u"Other"));
}

// Hands the layout pointers into a vector that is sized once in the constructor, so they stay
// valid while the layout fills the brushes.
class BrushSeries final : public SetupBrushCallback {
public:
    explicit BrushSeries(int32_t count) : brushes(static_cast<size_t>(count)) {}
    // The layout acquires a texture for every state, and no fixture clears up after this class, so
    // the references are given back here.
    ~BrushSeries()
    {
        for (Brush& brush : brushes)
            brush.ReleaseTextures();
    }
    int32_t GetBrushCount() override { return static_cast<int32_t>(brushes.size()); }
    Brush* GetBrush(int32_t index) override { return &brushes[static_cast<size_t>(index)]; }

    std::vector<Brush> brushes;
};

TEST(BrushLayout, FillsTheBrushesCellByCellRowByRow)
{
    BrushLayout layout;
    layout.textureName = u"PipIcons";
    layout.startTopLeft = Point{10, 20};
    layout.width = 32;
    layout.height = 32;
    layout.rowItemCount = 2;
    layout.horizontalStride = 40;
    layout.verticalStride = 50;

    BrushSeries series(3);
    // Gives one state a texture beforehand, to show that the layout releases what it replaces.
    series.brushes[1].states[kBrushStateFocused].SetTexture(u"Old");
    layout.BuildBrushes(series);
    // Strides run from corner to corner. Brush 1 starts at 10 + 40 = 50; with two cells to a row,
    // brush 2 wraps back to x 10 and down to 20 + 50 = 70.
    const IntRect expected[] = {{10, 20, 42, 52}, {50, 20, 82, 52}, {10, 70, 42, 102}};
    for (size_t j = 0; j < series.brushes.size(); ++j) {
        for (const Brush::StateInfo& state : series.brushes[j].states) {
            EXPECT_EQ(state.pixelBox, expected[j]) << j;
            EXPECT_EQ(state.fileName, u"PipIcons");
        }
    }
    // Five states of three brushes, and the old texture given back.
    ASSERT_EQ(GetTextureSystem().FileTextureCount(), 1);
    EXPECT_EQ(GetTextureSystem().FileTextureAt(0)->referenceCount, 15);
}

TEST(SoundIDVector, HandsOutItsEntriesInTurnFromTheSecond)
{
    SoundIDVector sounds;
    EXPECT_TRUE(sounds.NextSoundID().name.IsEmpty());
    for (const char16_t* name : {u"A", u"B", u"C"})
        sounds.PushBack(SoundID(name));
    std::u16string order;
    // Four calls on three entries show the wrap. The index moves before it is read, going 1, 2, 0,
    // 1, which is why B comes first.
    for (int i = 0; i < 4; ++i)
        order += sounds.NextSoundID().name.View();
    EXPECT_EQ(order, u"BCAB");

    // Reading replaces the entries and keeps the turn.
    TestKit::RecordingArchive archive;
    SoundIDVector stored;
    stored.PushBack(SoundID(u"X"));
    stored.PushBack(SoundID(u"Y"));
    stored.Write(archive);
    sounds.Read(archive);
    ASSERT_EQ(sounds.Count(), 2);
    EXPECT_EQ(sounds.lastIndex, 1);
    // The index goes on from 1 and wraps at the new count of two, back to entry 0.
    EXPECT_EQ(sounds.NextSoundID().name, u"X");
}

} // namespace
} // namespace Tarv
