/*
 * Checks a list of saved files against real files on disk: which of them a kind shows, in what
 * order, and what is selected when the kind changes. The fixture writes the files, ShowFilesOfKind
 * fills the list from them, and Names and Selected turn the result into short strings to compare.
 * The list remembers a selection for each kind when it is left, so the order of the calls within a
 * test matters. The last test covers how names are turned into paths.
 */
#include "support/SavedFileTesting.h"
#include "support/WindowTesting.h"
#include "ui/controls/FileNameListWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Narrow;

// Kinds 0 and 2 share the .save extension but not the folder; kind 4 takes .record.
constexpr int32_t kSaves = 0;
constexpr int32_t kAutosaves = 2;
constexpr int32_t kRecords = 4;

// Saved files of three kinds in a user root of their own; ages in seconds
// before the newest.
class FileNameListWindowTest : public testing::Test, public FileNameListWindowCallback {
protected:
    FileNameListWindowTest()
    {
        folders.Write(kSaves, "Beta.save", 20);
        folders.Write(kSaves, "Alpha.save", 30);
        folders.Write(kSaves, "Gamma.SAVE", 10);
        // This and the next two have age 0, so any of them listed by mistake would come in ahead
        // of Gamma.
        folders.Write(kSaves, "Delta.record", 0);
        folders.Write(kSaves, "notes.txt", 0);
        folders.Write(kSaves, ".save", 0);
        std::filesystem::create_directory(folders.Folder(kSaves) / "Folder.save");
        folders.Write(kAutosaves, "Auto.save", 5);
        folders.Write(kRecords, "Battle.record", 5);
        folders.Write(kRecords, "Skirmish.record", 1);
        folders.Write(kRecords, "Old.save", 0);
        list.callback = this;
    }

    void OnFileNameSelectionChanged(FileNameListWindow& changed) override { changes.push_back(&changed); }

    // Gives each item as its text and its value1, which counts from 0 for the newest file.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < list.fileNameList.items.Count(); ++i)
            names.push_back(Narrow(list.fileNameList.items[i].text.View()) + " " +
                            std::to_string(list.fileNameList.items[i].value1));
        return names;
    }
    // Gives kind and name, such as "4 Skirmish", or "none" when the list hands back no choice.
    std::string Selected() const
    {
        const std::optional<SavedFileChoice> choice = list.SelectedSave();
        return choice ? std::to_string(choice->kind) + " " + Narrow(choice->name.View()) : "none";
    }
    void Select(std::u16string_view name)
    {
        TextList& files = list.fileNameList;
        // Cleared first so that one item at most ends up selected; a name not in the list leaves
        // none.
        files.ClearSelection();
        for (int32_t i = 0; i < files.items.Count(); ++i) {
            if (files.items[i].text.View() == name)
                files.SetItemSelected(i, true);
        }
    }

    TestKit::WindowBench bench;
    TestKit::SavedFileFolders folders;
    FileNameListWindow list{u"fileList"};
    std::vector<FileNameListWindow*> changes;
};

TEST_F(FileNameListWindowTest, AKindListsTheFilesOfItsExtensionNewestFirstByName)
{
    list.ShowFilesOfKind(kSaves, false);
    // The extension in any letter case; not another extension, a folder or
    // a name that is all extension.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Gamma 0", "Beta 1", "Alpha 2"}));
    EXPECT_EQ(Selected(), "none");
    // With true, a kind that has no remembered name selects its newest file; the call with false
    // above selected nothing.
    list.ShowFilesOfKind(kRecords, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Skirmish 0", "Battle 1"}));
    EXPECT_EQ(Selected(), "4 Skirmish");
    EXPECT_EQ(Narrow(list.SelectedSave()->Path().View()), (folders.Folder(kRecords) / "Skirmish.record").string());
}

TEST_F(FileNameListWindowTest, ReturningToAKindSelectsTheNameLastSelectedThere)
{
    list.ShowFilesOfKind(kSaves, true);
    Select(u"Beta");
    list.ShowFilesOfKind(kAutosaves, true);
    EXPECT_EQ(Selected(), "2 Auto");
    // A newer file since does not take the selection.
    folders.Write(kSaves, "Newest.save", -5);
    // An age of -5 is newer than all the others, so Beta moves from place 1 to 2; the selection
    // follows the name, not the index.
    list.ShowFilesOfKind(kSaves, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Newest 0", "Gamma 1", "Beta 2", "Alpha 3"}));
    EXPECT_EQ(Selected(), "0 Beta");
    // The remembered name is selected even with false, which only rules out falling back on the
    // newest.
    list.ShowFilesOfKind(kAutosaves, false);
    EXPECT_EQ(Selected(), "2 Auto");
}

// A remembered name that is gone does not fall back on the newest file, even though true is
// passed.
TEST_F(FileNameListWindowTest, ARememberedNameWhoseFileWentLeavesNothingSelected)
{
    list.ShowFilesOfKind(kSaves, true);
    Select(u"Alpha");
    list.ShowFilesOfKind(kAutosaves, true);
    folders.Remove(kSaves, "Alpha.save");
    list.ShowFilesOfKind(kSaves, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Gamma 0", "Beta 1"}));
    EXPECT_EQ(Selected(), "none");
}

TEST_F(FileNameListWindowTest, NoKindEmptiesTheList)
{
    list.ShowFilesOfKind(kSaves, true);
    // Any number that is no kind is stored as -1. The later turns start from no kind and must not
    // disturb what was remembered on the first.
    for (const int32_t none : {-1, 8, 1000}) {
        list.ShowFilesOfKind(none, true);
        EXPECT_TRUE(list.fileNameList.items.IsEmpty());
        EXPECT_EQ(list.fileKind, -1);
        EXPECT_EQ(Selected(), "none");
    }
    // The selection left in kind 0 was remembered.
    list.ShowFilesOfKind(kSaves, false);
    EXPECT_EQ(Selected(), "0 Gamma");
}

TEST_F(FileNameListWindowTest, TheOwnerHearsOfEverySelectionChange)
{
    list.ShowFilesOfKind(kSaves, true);
    // An ASSERT, because back() needs at least one entry.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), &list);
    changes.clear();
    Select(u"Alpha");
    // Select both clears and sets, so the number of calls is left open.
    EXPECT_FALSE(changes.empty());
}

TEST_F(FileNameListWindowTest, ANameIsNeverTurnedIntoAPathOutsideItsFolder)
{
    const std::string saves = folders.Folder(kSaves).string();
    EXPECT_EQ(Narrow(SavedFilePath(kSaves, u"Beta").View()), saves + "/Beta.save");
    // Separators of either style, a drive letter and two dots in a row are refused, even inside a
    // name as in "a..b". Both functions have to agree on each name.
    for (const std::u16string_view name :
         {u"", u"..", u"../Beta", u"..\\Beta", u"Sub/Beta", u"/etc/passwd", u"C:\\Beta", u"a..b"}) {
        EXPECT_TRUE(SavedFilePath(kSaves, name).IsEmpty()) << Narrow(name);
        EXPECT_FALSE(IsSavedFileName(name)) << Narrow(name);
    }
    EXPECT_TRUE(SavedFilePath(-1, u"Beta").IsEmpty());
    EXPECT_TRUE(SavedFilePath(8, u"Beta").IsEmpty());
    // A name too long to fit the path is refused, not cut into another.
    EXPECT_TRUE(SavedFilePath(kSaves, std::u16string(250, u'x')).IsEmpty());

    // An item put in the list from elsewhere is never handed back.
    list.ShowFilesOfKind(kSaves, false);
    list.fileNameList.AddItem(TextListItem::WithValue1(u"../../Setting/Settings", 9));
    Select(u"../../Setting/Settings");
    // The three saves take places 0 to 2. That the added item really is selected shows that "none"
    // below comes from its name, not from a missing selection.
    EXPECT_EQ(list.fileNameList.GetSelectedIndex(), 3);
    EXPECT_EQ(Selected(), "none");
}

} // namespace
} // namespace Tarv
