/*
 * Checks the loading, saving and clearing of brush sets, and the lookups and change stamps of the
 * system that holds them. The sets come from stored fixture files or from text files written to a
 * scratch folder; the tests then read their fields and the reference counts of the textures they
 * acquired. The texture system is shared by all tests, so a set that holds textures has to be
 * cleared before a test ends, or the next count would be off. The two stamps record which kind of
 * change has happened to a system's sets.
 */
#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "media/brushes/BrushSystem.h"
#include "media/render/TextureSystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::ScratchFolder;

std::string Fixture(std::string_view name)
{
    return std::string(TEST_DATA_DIR) + "/media/" + std::string(name);
}

// A text brushes file of Simple brushes, each named and given a file name.
struct BrushLine {
    // Both members are views, so the strings must outlive the call; the tests pass literals.
    std::string_view name;
    std::string_view fileName;
};
// Names and file names go between the quotes unescaped, so they must not contain a quote
// themselves.
void WriteBrushesFile(const std::string& path, bool onDemand, std::initializer_list<BrushLine> brushes)
{
    std::string text = "TXT\r\nonlyLoadOnDemand ";
    text += onDemand ? "TRUE" : "FALSE";
    text += "\r\nbrushCount " + std::to_string(brushes.size()) + "\r\n";
    for (const BrushLine& brush : brushes) {
        text += "brush\r\n\tname \"" + std::string(brush.name) + "\"\r\n\tcontent \"Simple\"\r\n";
        text += "\tfileName \"" + std::string(brush.fileName) + "\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
    }
    TestKit::WriteFileBytes(path, text);
}

// The set comes back holding its texture references, and the caller has to Clear it. EXPECT is
// used because a failed ASSERT returns no value and so cannot stand in a function that has to
// return one.
BrushSystem::BrushSet LoadedSet(const std::string& path)
{
    BrushSystem::BrushSet set;
    set.path = View(TestKit::Wide(path).c_str());
    EXPECT_TRUE(set.Load());
    return set;
}

TEST(BrushSet, LoadingAcquiresEveryStateTextureAndClearGivesThemBack)
{
    TextureSystem& textures = GetTextureSystem();
    BrushSystem::BrushSet set = LoadedSet(Fixture("AllKinds.brushes"));
    EXPECT_TRUE(set.onlyLoadOnDemand);
    ASSERT_EQ(set.brushes.Count(), 6);

    const Brush& icon = set.brushes[0];
    EXPECT_EQ(icon.name, u"Icon");
    EXPECT_EQ(icon.content, kBrushContentSimple);
    // Simple content has one image for the whole brush, so every state carries the same file name,
    // box and texture.
    for (const Brush::StateInfo& state : icon.states) {
        EXPECT_EQ(state.fileName, u"Interface\\Icons.tga");
        EXPECT_EQ(state.pixelBox, (IntRect{0, 0, 32, 32}));
        EXPECT_EQ(state.texture, icon.states[0].texture);
    }
    ASSERT_NE(icon.states[0].texture, nullptr);
    EXPECT_EQ(icon.states[0].texture->referenceCount, 5); // one per state

    const Brush& frame = set.brushes[1];
    EXPECT_EQ(frame.stretchMargins.left, 8);
    EXPECT_EQ(frame.stretchMargins.right, 6);
    EXPECT_EQ(frame.stretchMargins.top, 12);
    EXPECT_EQ(frame.stretchMargins.bottom, 4);
    EXPECT_EQ(frame.contentMargins.bottom, 3);
    // Only the bottom content margin of 3 takes effect here: the inset moves the bottom from 50 to
    // 47, and the outset is its exact inverse.
    EXPECT_EQ(frame.InsetByContentMargins(IntRect{0, 0, 100, 50}), (IntRect{0, 0, 100, 47}));
    EXPECT_EQ(frame.OutsetByContentMargins(IntRect{0, 0, 100, 47}), (IntRect{0, 0, 100, 50}));

    const Brush& tab = set.brushes[2];
    EXPECT_EQ(tab.states[kBrushStateNormal].pixelBox, (IntRect{0, 80, 80, 100}));

    const Brush& glow = set.brushes[4];
    EXPECT_EQ(glow.name, u"Glow \u00e9\u2605\U0001F680");
    // File names that differ in folder and extension share one texture, while a difference in case
    // alone makes a second one.
    EXPECT_EQ(glow.states[0].texture, glow.states[1].texture); // Glow.tga and Effects\Glow.dds
    EXPECT_NE(glow.states[0].texture, glow.states[2].texture); // glow.tga
    EXPECT_EQ(glow.DerivedContent(), kBrushContentStates);

    // A brush without an image has no texture, and -1 on every side marks its pixel box as unset.
    const Brush& blank = set.brushes[5];
    EXPECT_EQ(blank.states[0].texture, nullptr);
    EXPECT_EQ(blank.states[0].pixelBox, (IntRect{-1, -1, -1, -1}));

    // Icons, Frames, Tabs, Buttons, Glow, glow.
    EXPECT_EQ(textures.FileTextureCount(), 6);
    // Clear removes the brushes and their texture references but keeps the array's storage, so the
    // capacity must not change.
    const int32_t capacity = set.brushes.Capacity();
    set.Clear();
    EXPECT_EQ(set.brushes.Count(), 0);
    EXPECT_EQ(set.brushes.Capacity(), capacity);
    EXPECT_EQ(textures.FileTextureCount(), 0);
}

TEST(BrushSet, ReloadingReleasesThePreviousTextures)
{
    BrushSystem::BrushSet set = LoadedSet(Fixture("AllKinds.brushes"));
    // Loads into a set that is already full. If the old references were not released first, the
    // count below would be 10 instead of 5.
    EXPECT_TRUE(set.Load());
    EXPECT_EQ(set.brushes.Count(), 6);
    EXPECT_EQ(set.brushes[0].states[0].texture->referenceCount, 5);
    set.Clear();
    EXPECT_EQ(GetTextureSystem().FileTextureCount(), 0);
}

// Every prefix of a binary brushes file fails to load; reading stops at
// the damage and the textures of what was read are still given back.
TEST(BrushSet, EveryCutOfABinaryFileFailsToLoad)
{
    ScratchFolder folder;
    BrushSystem::BrushSet set = LoadedSet(Fixture("AllKinds.brushes"));
    ASSERT_TRUE(set.Save(true, TestKit::Wide(folder.File("all.bin"))));
    // Gives the textures back before the loop, which expects a count of 0 after each cut.
    set.Clear();
    const std::string whole = TestKit::ReadFileBytes(folder.File("all.bin"));

    TestKit::ReportCapture capture;
    // One set serves every length, so a failed load must not leave behind anything that upsets the
    // next.
    BrushSystem::BrushSet cut;
    cut.path = View(TestKit::Wide(folder.File("cut.bin")).c_str());
    // Starts with an empty file and stops one byte short of the whole, which is the only length
    // that should load.
    for (size_t length = 0; length < whole.size(); ++length) {
        TestKit::WriteFileBytes(folder.File("cut.bin"), std::string_view(whole).substr(0, length));
        EXPECT_FALSE(cut.Load()) << length;
        // Brushes read before the cut may stay in the set, up to the six of the whole file.
        EXPECT_LE(cut.brushes.Count(), 6);
        // Returns the textures that those brushes had already acquired; the count is checked at
        // each length to show which cut leaks.
        cut.Clear();
        EXPECT_EQ(GetTextureSystem().FileTextureCount(), 0) << length;
    }
    // A load that fails midway has to close its archive and file too. One check after the loop is
    // enough, as anything left open would add up.
    EXPECT_EQ(GetFileArchiveSystem().OpenArchiveCount(), 0);
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST(BrushSet, AMissingFileLeavesTheSetAsItWas)
{
    BrushSystem::BrushSet set = LoadedSet(Fixture("Empty.brushes"));
    EXPECT_EQ(set.brushes.Count(), 0);
    set.path = u"no-such.brushes";
    // A brush put in by hand shows the order inside Load: the file is opened before the old
    // brushes are dropped. If clearing came first, the count would be 0.
    set.brushes.PushBack().name = u"kept";
    TestKit::ReportCapture capture;
    EXPECT_FALSE(set.Load());
    EXPECT_TRUE(capture.Contains("Failed to Open File: 'no-such.brushes'"));
    EXPECT_EQ(set.brushes.Count(), 1);
}

class BrushSystemTest : public testing::Test {
protected:
    // The system holds its textures until ClearAll, so the count would not be 0 before it.
    ~BrushSystemTest() override
    {
        system.ClearAll();
        EXPECT_EQ(GetTextureSystem().FileTextureCount(), 0);
    }

    int32_t Add(std::string_view name, bool onDemand, std::initializer_list<BrushLine> brushes)
    {
        WriteBrushesFile(folder.File(name), onDemand, brushes);
        return system.AddBrushSet(TestKit::Wide(folder.File(name)));
    }

    ScratchFolder folder;
    BrushSystem system;
};

// Sets are searched from the last added to the first, but brushes within a set from the front.
// Shared therefore gives second.tga, neither first.tga nor second-again.tga, and a name that the
// last set lacks is still found in an earlier one.
TEST_F(BrushSystemTest, FindBrushTakesTheLastSetAndTheFirstBrushInIt)
{
    Add("First.brushes", false, {{"Shared", "first.tga"}, {"OnlyFirst", "a.tga"}});
    Add("Second.brushes", false, {{"Shared", "second.tga"}, {"Shared", "second-again.tga"}});

    const Brush* shared = system.FindBrush(u"Shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->states[0].fileName, u"second.tga");
    ASSERT_NE(system.FindBrush(u"OnlyFirst"), nullptr);
    EXPECT_EQ(system.FindBrush(u"shared"), nullptr); // case-sensitive
    EXPECT_EQ(system.FindBrush(u"Nothing"), nullptr);

    // A set goes by its file name without folder or extension, and case counts here as well.
    EXPECT_EQ(system.FindBrushSet(u"Second"), &system.brushSets[1]);
    EXPECT_EQ(system.FindBrushSet(u"Second.brushes"), nullptr);
    EXPECT_EQ(system.FindBrushSet(u"second"), nullptr);
}

TEST_F(BrushSystemTest, OnDemandSetsFillOnlyWhileAScreenNeedsThem)
{
    Add("Always.brushes", false, {{"Always", "a.tga"}});
    const int32_t index = Add("LoadScreen.brushes", true, {{"Backdrop", "backdrop.tga"}});
    // Adding an on-demand set registers it but leaves it without brushes, so its names cannot be
    // found yet.
    EXPECT_EQ(system.brushSets[index].brushes.Count(), 0);
    EXPECT_EQ(system.FindBrush(u"Backdrop"), nullptr);
    EXPECT_EQ(system.changeStamp, 2); // each added set
    // Adding raises both stamps, whichever kind of set it is.
    EXPECT_EQ(system.onDemandChangeStamp, 2);

    EXPECT_TRUE(system.LoadOnDemand(u"LoadScreen"));
    EXPECT_NE(system.FindBrush(u"Backdrop"), nullptr);
    // Filling or clearing on demand raises only the on-demand stamp, here to 3 and then 4. Code
    // that watches changeStamp is not made to look up its brushes again.
    EXPECT_EQ(system.changeStamp, 2);
    EXPECT_EQ(system.onDemandChangeStamp, 3);

    EXPECT_TRUE(system.ClearOnDemand(u"LoadScreen"));
    EXPECT_EQ(system.FindBrush(u"Backdrop"), nullptr);
    EXPECT_EQ(system.changeStamp, 2);
    EXPECT_EQ(system.onDemandChangeStamp, 4);
    EXPECT_EQ(GetTextureSystem().FileTextureCount(), 1); // only a.tga

    // An unknown set name gives false and leaves the stamp alone.
    EXPECT_FALSE(system.LoadOnDemand(u"GameOver"));
    EXPECT_FALSE(system.ClearOnDemand(u"GameOver"));
    EXPECT_EQ(system.onDemandChangeStamp, 4);
}

TEST_F(BrushSystemTest, ReloadingReadsTheChangedFile)
{
    const int32_t index = Add("Hud.brushes", false, {{"Old", "old.tga"}});
    // Overwriting the file does not touch the loaded set; the change arrives with the reload.
    WriteBrushesFile(folder.File("Hud.brushes"), false, {{"New", "new.tga"}, {"Newer", "new.tga"}});
    system.ReloadBrushSet(index);
    EXPECT_EQ(system.FindBrush(u"Old"), nullptr);
    EXPECT_NE(system.FindBrush(u"Newer"), nullptr);
    // One step for the added set and one for the reload, on both stamps.
    EXPECT_EQ(system.changeStamp, 2);
    EXPECT_EQ(system.onDemandChangeStamp, 2);
    // The texture of old.tga has been released, and the two new brushes share new.tga.
    EXPECT_EQ(GetTextureSystem().FileTextureCount(), 1);

    system.ReloadBrushSet(5); // no such set
    // An index without a set is ignored and does not count as a change.
    EXPECT_EQ(system.changeStamp, 2);
}

} // namespace
} // namespace Tarv
