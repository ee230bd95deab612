#include "files/WatchedFiles.h"

#include "files/DataFileSystem.h"
#include "files/WatchedFileRegistration.h"
#include "support/ScopedSetting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Tarv {
namespace {

using namespace std::chrono_literals;

// Writes "<name> changed" into a shared journal, and "<name> deleted" when
// it goes.
class JournalCallback final : public WatchedFileChangedCallback {
public:
    JournalCallback(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    ~JournalCallback() override { journal_.push_back(name_ + " deleted"); }
    void OnFileChanged(const WatchedFiles::WatchedFileInfo&) override { journal_.push_back(name_ + " changed"); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class JournalCheck final : public WatchedFiles::CheckCallback {
public:
    explicit JournalCheck(std::vector<std::string>& journal) : journal_(journal) {}
    void OnWatchedFileChanged(const WatchedFiles::WatchedFileInfo& info) override
    {
        journal_.push_back("check " + std::filesystem::path(TestKit::Narrow(info.path.View())).filename().string());
    }

private:
    std::vector<std::string>& journal_;
};

// Three files in a scratch folder, watched while the setting is on.
class WatchedFilesTest : public testing::Test {
protected:
    WatchedFilesTest()
    {
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            TestKit::WriteFileBytes(folder.File(name), "one");
    }

    void Watch(WatchedFiles& files, const char* name)
    {
        files.Add(folder.WideFile(name), std::make_unique<JournalCallback>(name, journal));
    }

    // Writes the file anew, in one change a watcher sees: written twice
    // within one tick of the file system's clock, a file keeps its time.
    void Touch(const char* name)
    {
        TestKit::WriteFileBytes(folder.File(name) + ".next", "again");
        TestKit::MoveIntoPlaceLater(folder.File(name) + ".next", folder.File(name));
    }

    // Drains frame after frame until the journal holds what is expected;
    // the deadline only keeps a broken worker from hanging the run.
    bool DrainUntil(WatchedFiles& files, size_t journalSize, WatchedFiles::CheckCallback* check = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (journal.size() < journalSize && std::chrono::steady_clock::now() < deadline) {
            files.Drain(check);
            std::this_thread::sleep_for(1ms);
        }
        return journal.size() >= journalSize;
    }

    TestKit::ScopedSetting watching{kSettingIsWatchedFilesOn, true};
    TestKit::ScratchFolder folder;
    std::vector<std::string> journal;
};

TEST_F(WatchedFilesTest, WithTheSettingOffNothingIsWatched)
{
    TestKit::ScopedSetting off(kSettingIsWatchedFilesOn, false);
    WatchedFiles files;
    files.Start();
    EXPECT_FALSE(files.IsRunning());
    Watch(files, "a.txt");
    EXPECT_EQ(files.FileCount(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.txt deleted"})); // never kept
    EXPECT_FALSE(files.Dump(folder.WideFile("dump.txt")));
    EXPECT_FALSE(TestKit::PathExists(folder.File("dump.txt")));

    // Registration only marks the holder registered.
    WatchedFilesHolder holder;
    RegisterWatchedFiles(holder);
    EXPECT_TRUE(holder.registered);
    EXPECT_EQ(holder.files.FileCount(), 0);
}

// A path the record cannot hold whole is refused and said so, never cut to
// name another file.
TEST_F(WatchedFilesTest, APathLongerThan255IsRefused)
{
    WatchedFiles files;
    TestKit::ReportCapture reports;
    const std::u16string fits(255, u'f');
    const std::u16string tooLong(256, u'l');
    files.Add(fits, std::make_unique<JournalCallback>("fits", journal));
    files.Add(tooLong, std::make_unique<JournalCallback>("too long", journal));
    ASSERT_EQ(files.FileCount(), 1);
    EXPECT_EQ(files.PathAt(0).View(), fits);
    EXPECT_EQ(journal, (std::vector<std::string>{"too long deleted"}));
    EXPECT_EQ(reports.Text(), "The watched file path is too long (256 characters, at most 255): " +
                                  std::string(256, 'l') + "\n");
}

TEST_F(WatchedFilesTest, AnEditedFileIsReloadedAtTheNextDrain)
{
    WatchedFiles files;
    Watch(files, "a.txt");
    Watch(files, "b.txt");
    Watch(files, "c.txt");
    files.Start();
    ASSERT_TRUE(files.IsRunning());
    files.Drain(nullptr);
    EXPECT_TRUE(journal.empty());

    JournalCheck check(journal);
    Touch("b.txt");
    ASSERT_TRUE(DrainUntil(files, 2, &check));
    EXPECT_EQ(journal, (std::vector<std::string>{"check b.txt", "b.txt changed"}));

    // Hot from now on; a file made where none was counts as changed too.
    Touch("b.txt");
    ASSERT_TRUE(DrainUntil(files, 3));
    EXPECT_EQ(journal.back(), "b.txt changed");
    files.Add(folder.WideFile("new.txt"), std::make_unique<JournalCallback>("new.txt", journal));
    TestKit::WriteFileBytes(folder.File("new.txt"), "new");
    ASSERT_TRUE(DrainUntil(files, 4));
    EXPECT_EQ(journal.back(), "new.txt changed");
    files.Stop();
}

TEST_F(WatchedFilesTest, ClearingWhileTheWorkerRunsLeavesItPollingNothing)
{
    WatchedFiles files;
    Watch(files, "a.txt");
    files.Start();
    files.Clear();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.txt deleted"}));
    EXPECT_EQ(files.FileCount(), 0);
    Touch("a.txt");
    std::this_thread::sleep_for(5ms);
    files.Drain(nullptr);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_TRUE(files.IsRunning());
    files.Stop();
    EXPECT_FALSE(files.IsRunning());
}

TEST_F(WatchedFilesTest, StoppingJoinsTheWorkerWhateverTheSettingSays)
{
    WatchedFiles files;
    files.Start();
    ASSERT_TRUE(files.IsRunning());
    GetSettings().SetBool(kSettingIsWatchedFilesOn, false);
    files.Stop();
    EXPECT_FALSE(files.IsRunning());
}

// A reload that registers a file or clears the list while the drain holds
// the lock.
class ReentrantCallback final : public WatchedFileChangedCallback {
public:
    ReentrantCallback(WatchedFilesHolder& holder, bool clear) : holder_(holder), clear_(clear) {}
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override
    {
        if (clear_)
            holder_.files.Clear();
        else
            AddRegisteredFile(holder_, info.path.View(), nullptr);
    }

private:
    WatchedFilesHolder& holder_;
    bool clear_;
};

TEST_F(WatchedFilesTest, AReloadMayRegisterAFileOrClearTheList)
{
    WatchedFilesHolder holder;
    holder.registered = true;
    holder.files.Add(folder.WideFile("a.txt"), std::make_unique<ReentrantCallback>(holder, false));
    holder.files.Add(folder.WideFile("b.txt"), std::make_unique<ReentrantCallback>(holder, true));
    holder.files.Add(folder.WideFile("c.txt"), std::make_unique<JournalCallback>("c.txt", journal));
    holder.files.Start();
    Touch("a.txt");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (holder.files.FileCount() < 4 && std::chrono::steady_clock::now() < deadline) {
        holder.files.Drain(nullptr);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(holder.files.FileCount(), 4);

    // b clears the list in the middle of a drain that also holds c.
    Touch("c.txt");
    Touch("b.txt");
    while (holder.files.FileCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        holder.files.Drain(nullptr);
    }
    EXPECT_EQ(holder.files.FileCount(), 0);
    holder.Stop();
    EXPECT_FALSE(holder.registered);
}

TEST_F(WatchedFilesTest, TheDumpListsEveryWatchedFile)
{
    WatchedFiles files;
    Watch(files, "a.txt");
    Watch(files, "b.txt");
    Watch(files, "c.txt");
    ASSERT_TRUE(files.Dump(folder.WideFile("Dump-WatchedFiles.txt")));
    const std::string expected = "\xEF\xBB\xBF" "3 Files...\r\n\r\n\r\n" + folder.File("a.txt") + "\r\n" +
                                 folder.File("b.txt") + "\r\n" + folder.File("c.txt") + "\r\n";
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("Dump-WatchedFiles.txt")), expected);

    TestKit::ReportCapture reports;
    EXPECT_FALSE(files.Dump(folder.WideFile("missing/dump.txt")));
}

// A missing file that is watched, made after a failed look-up behind the
// back of its folder's write time, is found once the monitor reports it;
// every look-up that asks reports it missing until then.
TEST_F(WatchedFilesTest, AFileMadeAfterAFailedLookUpIsFoundOnceTheMonitorReportsIt)
{
    const std::string meshes = folder.File("Mesh");
    std::filesystem::create_directories(meshes);
    const auto before = std::filesystem::last_write_time(meshes) - 1h;
    std::filesystem::last_write_time(meshes, before);
    DataFileSystem& data = GetDataFileSystem();
    const std::u16string root = TestKit::Wide(folder.Path());
    data.AddBaseRoot(root);
    WatchedFiles files;
    files.Add(TestKit::Wide(meshes + "/Late.mesh"), std::make_unique<JournalCallback>("Late.mesh", journal));
    files.Start();
    TestKit::ReportCapture reports;
    const std::string missing = "Failed to find data file 'Late.mesh'. (SubPath = Mesh)\n";

    PathString path;
    EXPECT_FALSE(data.FindFile(u"Mesh", path, u"Late.mesh", true));
    // Written aside and moved in whole, so the monitor cannot see it made
    // and then written as two changes.
    TestKit::WriteFileBytes(meshes + "/Late.part", "mesh");
    std::filesystem::rename(meshes + "/Late.part", meshes + "/Late.mesh");
    std::filesystem::last_write_time(meshes, before);
    EXPECT_FALSE(data.FindFile(u"Mesh", path, u"Late.mesh", true));
    EXPECT_EQ(reports.Text(), missing + missing);

    ASSERT_TRUE(DrainUntil(files, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"Late.mesh changed"}));
    EXPECT_TRUE(data.FindFile(u"Mesh", path, u"Late.mesh", true));
    EXPECT_EQ(TestKit::Narrow(path.View()), meshes + "/Late.mesh");
    EXPECT_EQ(reports.Text(), missing + missing);
    files.Stop();
    data.RemoveBaseRoot(root);
}

} // namespace
} // namespace Tarv
