/*
 * Checks the registry that ties window definitions to their files. Registering reads the named
 * file into the definition and lays its window out; each file name has one entry, which holds the
 * definition and window pairs that use it. A reload goes through an entry's pairs again, and the
 * watched-file callback finds the entry by name to do the same. The probes write their layout
 * calls to a shared log, which shows what was laid out and in which order.
 */
#include "archive/FileArchiveSystem.h"
#include "files/WatchedFileRegistration.h"
#include "support/RenderTesting.h"
#include "support/ScopedSetting.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"
#include "support/WindowProbe.h"
#include "ui/WindowDef.h"
#include "ui/WindowDefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// A definition of one rectangle and one number.
class BoxDef final : public WindowDef {
public:
    void Read(Archive& archive) override
    {
        archive.ReadRect(u"area", area);
        archive.ReadInt(u"gap", gap);
    }
    void Write(Archive& archive) override
    {
        archive.WriteRect(u"area", area);
        archive.WriteInt(u"gap", gap);
    }

    // The files used here hold no negative values, so -1 shows that a definition was not read.
    IntRect area{-1, -1, -1, -1};
    int32_t gap = -1;
};

std::string BoxFile(const std::string& area, int32_t gap)
{
    return TestKit::TextArchiveFile({"area " + area, "gap " + std::to_string(gap)});
}

class WindowDefsTest : public testing::Test {
protected:
    WindowDefsTest()
    {
        // Rectangles are stored as left, top, width and height.
        root.AddFile("Window/Box.window", BoxFile("[ 1 , 2 , 2 , 2 ]", 5));
        parent.AddChild(window);
        // Adding the child may have been logged; the tests start from an empty log.
        log.clear();
    }

    TestKit::ScopedDataRoot root;
    TestKit::ReportCapture reports;
    WindowDefs defs;
    // Declared before the probes, which refer to it, so that it outlives them.
    std::vector<std::string> log;
    TestKit::WindowProbe parent{u"parent", log};
    TestKit::WindowProbe window{u"window", log};
    BoxDef def;
};

TEST_F(WindowDefsTest, RegisteringReadsTheFileAndLaysTheWindowOutAgainstItsParent)
{
    // Set straight on the field, so that only Register's own calls appear in the log. The file's
    // width and height of 2 turn into the edges 1 + 2 = 3 and 2 + 2 = 4.
    window.area = {10, 10, 20, 20};
    defs.Register(def, &window, u"Box");
    EXPECT_EQ(def.area, (IntRect{1, 2, 3, 4}));
    EXPECT_EQ(def.gap, 5);
    // Its own area re-applied first, then against the parent.
    EXPECT_EQ(log, (std::vector<std::string>{"window:AreaChanged", "window:Relayout"}));
    EXPECT_EQ(window.area, (IntRect{10, 10, 20, 20}));
    ASSERT_EQ(defs.Files().Count(), 1);
    EXPECT_EQ(TestKit::Narrow(defs.Files()[0].name.View()), "Box");
    EXPECT_EQ(TestKit::Narrow(defs.GetFilePath(0).View()), TestKit::Narrow(root.Root()) + "/Window/Box.window");
    EXPECT_TRUE(reports.Messages().empty()) << reports.Text();
}

TEST_F(WindowDefsTest, ABinaryDefinitionFileIsReadToo)
{
    BoxDef written;
    written.area = {7, 8, 9, 10};
    written.gap = 11;
    FileArchiveSystem& archives = GetFileArchiveSystem();
    FileArchive* writer = archives.OpenForWrite(root.Root() + u"/Window/Binary.window", false, true);
    ASSERT_NE(writer, nullptr);
    written.Write(*writer);
    // The file has to be closed before Register opens it for reading. The same Read then serves
    // both the text and the binary form.
    ASSERT_TRUE(archives.Close(writer));
    defs.Register(def, nullptr, u"Binary");
    EXPECT_EQ(def.area, written.area);
    EXPECT_EQ(def.gap, 11);
}

TEST_F(WindowDefsTest, AMissingFileLeavesTheDefinitionAsItWasAndStillAddsTheEntry)
{
    // The entry is kept with an empty path, the failure is reported, and the window is not laid
    // out, since nothing was read.
    defs.Register(def, &window, u"Nowhere");
    EXPECT_EQ(def.gap, -1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(defs.FindEntry(u"Nowhere"), 0);
    EXPECT_TRUE(reports.Contains("Failed to find data file 'Nowhere.window'")) << reports.Text();
    EXPECT_TRUE(defs.GetFilePath(0).IsEmpty());
}

TEST_F(WindowDefsTest, TwoWindowsOfOneNameShareAnEntryAndAReloadLaysOutBoth)
{
    TestKit::WindowProbe other(u"other", log);
    BoxDef otherDef;
    defs.Register(def, &window, u"Box");
    defs.Register(otherDef, &other, u"Box");
    ASSERT_EQ(defs.Files().Count(), 1);
    EXPECT_EQ(defs.Files()[0].refs.Count(), 2);

    root.AddFile("Window/Box.window", BoxFile("[ 5 , 6 , 7 , 8 ]", 9));
    log.clear();
    // Both pairs are read again, in the order they were registered, although the file has a single
    // entry.
    defs.ReloadAll(0);
    EXPECT_EQ(def.gap, 9);
    EXPECT_EQ(otherDef.gap, 9);
    // The window without a parent is only re-applied.
    EXPECT_EQ(log, (std::vector<std::string>{"window:AreaChanged", "window:Relayout", "other:AreaChanged"}));
    // An index outside the entries is ignored.
    defs.ReloadAll(1); // no such entry
    defs.ReloadAll(-1);
}

TEST_F(WindowDefsTest, UnregisteringRemovesOnlyTheFirstPairOfTheDefinition)
{
    BoxDef kept;
    defs.Register(def, nullptr, u"Box");
    defs.Register(kept, nullptr, u"Box");
    // There is no file of this name here, but the entry is added all the same. The definition now
    // sits in two entries, and one Unregister takes it out of Box alone.
    defs.Register(def, nullptr, u"Other");
    defs.Unregister(def);
    ASSERT_EQ(defs.Files().Count(), 2);
    EXPECT_EQ(defs.Files()[0].refs.Count(), 1);
    EXPECT_EQ(defs.Files()[0].refs[0].def, &kept);
    EXPECT_EQ(defs.Files()[1].refs.Count(), 1);

    // The last pair of an entry takes the entry with it; the later ones
    // move down.
    defs.Unregister(kept);
    ASSERT_EQ(defs.Files().Count(), 1);
    EXPECT_EQ(TestKit::Narrow(defs.Files()[0].name.View()), "Other");
    BoxDef stranger;
    // A definition that was not registered changes nothing.
    defs.Unregister(stranger);
    EXPECT_EQ(defs.Files().Count(), 1);
}

// Watching is on and the registry is the installed source.
class WatchedWindowDefsTest : public WindowDefsTest {
protected:
    WatchedWindowDefsTest() { defs.InstallWatchedFileSource(); }
    // The watches are dropped and stopped before the members, and the registry in the base class,
    // are destroyed.
    ~WatchedWindowDefsTest() override
    {
        holder.files.Clear();
        holder.Stop();
    }

    // The bytes go to a neighbouring name first and are then moved over the path, so that a
    // half-written file does not appear under the watched name.
    void Edit(const std::string& relative, const std::string& bytes)
    {
        const std::string path = TestKit::Narrow(root.Root()) + "/" + relative;
        TestKit::WriteFileBytes(path + ".next", bytes);
        TestKit::MoveIntoPlaceLater(path + ".next", path);
    }

    TestKit::ScopedSetting watching{kSettingIsWatchedFilesOn, true};
    TestKit::SystemMessageCapture chat;
    WatchedFilesHolder holder;
};

TEST_F(WatchedWindowDefsTest, AnEditedFileIsReadAgainAndItsWindowsLaidOut)
{
    defs.Register(def, &window, u"Box");
    // Takes its list of files from the installed registry, so the definition must be registered
    // before this.
    RegisterWatchedFiles(holder);
    ASSERT_EQ(holder.files.FileCount(), 1);
    holder.files.Start();
    log.clear();
    Edit("Window/Box.window", BoxFile("[ 0 , 0 , 50 , 60 ]", 70));
    // The reload has run once its message arrives; the checks below depend on that.
    ASSERT_TRUE(chat.WaitForMessages(holder.files, 1));
    EXPECT_EQ(chat.messages[0], "Window Reloaded: " + TestKit::Narrow(root.Root()) + "/Window/Box.window");
    EXPECT_EQ(def.area, (IntRect{0, 0, 50, 60}));
    EXPECT_EQ(log, (std::vector<std::string>{"window:AreaChanged", "window:Relayout"}));
}

TEST_F(WatchedWindowDefsTest, AWatchWhoseEntryIsGoneReloadsNothing)
{
    BoxDef other;
    root.AddFile("Window/Other.window", BoxFile("[ 0 , 0 , 1 , 1 ]", 1));
    defs.Register(def, nullptr, u"Box");
    defs.Register(other, nullptr, u"Other");
    RegisterWatchedFiles(holder);
    ASSERT_EQ(holder.files.FileCount(), 2);
    // Box's entry goes, so Other's moves to index 0; a change of Box's file
    // must not reload Other.
    defs.Unregister(def);
    // The file holds 1, so 123 survives only if Other is not read again. The callback looks its
    // entry up by name: Box finds none, while Other is found at its new index.
    other.gap = 123;
    WindowDefChangedCallback(u"Box").OnFileChanged(WatchedFiles::WatchedFileInfo{});
    EXPECT_EQ(other.gap, 123);
    EXPECT_TRUE(chat.messages.empty());
    WindowDefChangedCallback(u"Other").OnFileChanged(WatchedFiles::WatchedFileInfo{});
    EXPECT_EQ(other.gap, 1);
}

TEST_F(WatchedWindowDefsTest, ARegistryGoneIsNoLongerTheSource)
{
    {
        // This registry takes the place of the fixture's as the source. When it goes the source
        // becomes null; the fixture's does not come back. A callback that fires after that has no
        // registry to ask and does nothing.
        WindowDefs shortLived;
        shortLived.InstallWatchedFileSource();
        EXPECT_EQ(GetWatchedWindowDefs(), &shortLived);
    }
    EXPECT_EQ(GetWatchedWindowDefs(), nullptr);
    EXPECT_EQ(GetWatchedFileSource(WatchedFileKind::WindowDefs), nullptr);
    WindowDefChangedCallback(u"Box").OnFileChanged(WatchedFiles::WatchedFileInfo{});
}

} // namespace
} // namespace Tarv
