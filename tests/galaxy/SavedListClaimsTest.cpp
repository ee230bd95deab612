// Saved lists read as the outside data they are: a list ends where its
// items end whatever its count claims, and the items past a list's room are
// read and dropped, so that what follows the list is read in step. The
// saves are the rich mid-game galaxies of tests/data/galaxy-sections.
#include "archive/FileArchiveSystem.h"
#include "entity/model/Entity.h"
#include "galaxy/Galaxy.h"
#include "galaxy/GalaxySection.h"
#include "support/GalaxyScenario.h"
#include "support/SavedListClaims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::ReportCapture;

const std::string kSectionFolder = std::string(TEST_DATA_DIR) + "/galaxy-sections";

// The saved galaxy sections in the text encoding.
std::vector<std::string> SeedSaves()
{
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(kSectionFolder)) {
        if (entry.path().extension() == ".txt")
            seeds.push_back(entry.path().string());
    }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

int32_t CountOf(const ReportCapture& capture, std::string_view part)
{
    const std::string text = capture.Text();
    int32_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Galaxy sections read from and written to text, with the definitions of
// the galaxy tests.
class SavedLists : public testing::Test {
protected:
    // False when the read failed.
    bool Read(const std::string& bytes, Galaxy& galaxy)
    {
        TestKit::WriteFileBytes(folder.File("read"), bytes);
        FileArchiveSystem& files = GetFileArchiveSystem();
        FileArchive* archive = files.OpenForRead(folder.WideFile("read"), true);
        if (!archive)
            return false;
        const bool read = ReadGalaxySection(*archive, galaxy);
        return files.Close(archive) && read;
    }
    std::string Written(Galaxy& galaxy)
    {
        FileArchiveSystem& files = GetFileArchiveSystem();
        FileArchive* archive = files.OpenForWrite(folder.WideFile("written"), true, false);
        if (!archive)
            return {};
        WriteGalaxySection(*archive, galaxy);
        EXPECT_TRUE(files.Close(archive));
        return TestKit::ReadFileBytes(folder.File("written"));
    }
    // The seed as the galaxy writes it now.
    std::string Rewritten(const std::string& seed)
    {
        const ReportCapture quiet;
        Galaxy galaxy(scenario.Pool());
        EXPECT_TRUE(Read(TestKit::ReadFileBytes(seed), galaxy));
        return Written(galaxy);
    }

    GalaxyScenario scenario;
    TestKit::ScratchFolder folder;
};

// Every list of every seed claims five thousand items, then two billion,
// where it holds a few: each ends at its last item, so the galaxy loads as
// it was saved, with one report of the difference a list and nothing made
// for the items claimed and not there (making and dropping them was two
// billion steps a list).
TEST_F(SavedLists, EveryListEndsWhereItsItemsEndWhateverItsCountClaims)
{
    std::set<std::string> reached;
    for (const std::string& seed : SeedSaves()) {
        SCOPED_TRACE(seed);
        // Only the seeds that hold a kind of list not reached yet, for time.
        std::string probe = TestKit::ReadFileBytes(seed);
        const std::set<std::string> kinds = TestKit::ClaimInEveryList(probe, "1").itemLabels;
        if (std::includes(reached.begin(), reached.end(), kinds.begin(), kinds.end()))
            continue;
        const std::string written = Rewritten(seed);
        for (const char* claim : {"5000", "2000000000"}) {
            SCOPED_TRACE(claim);
            if (HasFailure())
                return; // a reader that makes what is claimed would take hours over two billion
            std::string claiming = written;
            const TestKit::ClaimedLists lists = TestKit::ClaimInEveryList(claiming, claim);
            reached.insert(lists.itemLabels.begin(), lists.itemLabels.end());
            ReportCapture capture;
            Galaxy galaxy(scenario.Pool());
            EXPECT_TRUE(Read(claiming, galaxy));
            EXPECT_EQ(Written(galaxy), written);
            EXPECT_EQ(CountOf(capture, "could be read.\n"), lists.count);
            EXPECT_EQ(CountOf(capture, "missing Label"), lists.count);
        }
    }
    EXPECT_EQ(reached, TestKit::SavedListItemLabels());
}

// The end of the entry at `at`: its line at the depth of `indent` and the
// lines deeper than it.
size_t EntryEnd(const std::string& text, size_t at, const std::string& indent)
{
    size_t next = text.find('\n', at) + 1;
    while (text.compare(next, indent.size() + 1, indent + "\t") == 0)
        next = text.find('\n', next) + 1;
    return next;
}

// A saved list holding one item more than its room: the extra item is
// reported and passed over, and the fields after the list are read in step.
TEST_F(SavedLists, ItemsPastAListsRoomAreReadAndDropped)
{
    struct Case {
        std::string countLabel;
        std::string itemLabel;
        int32_t room;
        // Empty: a copy of the list's first item. A weapon that names no
        // entity is not kept.
        std::string extraItem;
    };
    const Case cases[] = {
        {"NumDamageAppliers", "DamageApplier", 4096, ""},
        {"NumWeapons", "Weapon", 3, "Weapon -1"},
        {"bankCount", "bank", 4, ""},
    };
    const std::string written = Rewritten(kSectionFolder + "/career.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countLabel);
        // The first list of the label that holds an item: its count line,
        // its depth and its items.
        size_t countAt = 0;
        std::string indent;
        size_t itemsAt = 0;
        size_t itemsEnd = 0;
        std::vector<std::string> items;
        for (size_t at = written.find("\t" + c.countLabel + " "); items.empty() && at != std::string::npos;
             at = written.find("\t" + c.countLabel + " ", at + 1)) {
            countAt = at + 1;
            const size_t lineStart = written.rfind('\n', countAt) + 1;
            indent = written.substr(lineStart, countAt - lineStart);
            const std::string itemHead = indent + c.itemLabel;
            itemsAt = written.find('\n', countAt) + 1;
            itemsEnd = itemsAt;
            while (written.compare(itemsEnd, itemHead.size(), itemHead) == 0 &&
                   (written[itemsEnd + itemHead.size()] == ' ' || written[itemsEnd + itemHead.size()] == '\r')) {
                const size_t next = EntryEnd(written, itemsEnd, indent);
                items.push_back(written.substr(itemsEnd, next - itemsEnd));
                itemsEnd = next;
            }
        }
        ASSERT_FALSE(items.empty());
        ASSERT_LE(static_cast<int32_t>(items.size()), c.room);
        const std::string extra = c.extraItem.empty() ? items.front() : indent + c.extraItem + "\r\n";
        const auto withItems = [&](int32_t count) {
            std::string text = written.substr(0, countAt) + c.countLabel + " " + std::to_string(count) + "\r\n";
            for (int32_t i = 0; i < count; ++i)
                text += i < static_cast<int32_t>(items.size()) ? items[static_cast<size_t>(i)] : extra;
            return text + written.substr(itemsEnd);
        };
        ReportCapture capture;
        Galaxy galaxy(scenario.Pool());
        EXPECT_TRUE(Read(withItems(c.room + 1), galaxy));
        EXPECT_EQ(Written(galaxy), c.extraItem.empty() ? withItems(c.room) : written);
        EXPECT_EQ(CountOf(capture, "missing Label"), 0);
        EXPECT_EQ(CountOf(capture, c.countLabel + " exceeds the maximum allowed. " + std::to_string(c.room + 1) +
                                       " requested but only " + std::to_string(c.room) + " allowed."),
                  1);
    }
}

} // namespace
} // namespace Tarv
