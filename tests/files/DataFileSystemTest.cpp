#include "convert/Converter.h"
#include "files/DataFileSystem.h"
#include "support/TestSupport.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace Tarv {
namespace {

using TestKit::Narrow;
using TestKit::Wide;
using TestKit::WriteFileBytes;

// Mods live in the per-user mods folder, shared by every test process:
// each fixture uses mod names of its own and removes them afterwards.
class DataFileSystemTest : public ::testing::Test {
protected:
    ~DataFileSystemTest() override
    {
        for (const std::string& mod : mods_)
            std::filesystem::remove_all(ModPath(mod));
    }

    std::string MakeMod(const std::string& tag)
    {
        const std::string name = "TestMod-" + std::to_string(::getpid()) + "-" + tag;
        std::filesystem::remove_all(ModPath(name));
        std::filesystem::create_directories(ModPath(name));
        mods_.push_back(name);
        return name;
    }

    std::string ModPath(const std::string& mod) const { return Narrow(files.ModsFolder().View()) + "/" + mod; }

    void Put(const std::string& folder, const std::string& relative, size_t size)
    {
        std::filesystem::create_directories(std::filesystem::path(folder + "/" + relative).parent_path());
        WriteFileBytes(folder + "/" + relative, std::string(size, 'x'));
    }

    std::string Find(std::u16string_view folder, std::u16string_view name)
    {
        PathString path;
        return files.FindFile(folder, path, name, false) ? Narrow(path.View()) : "(none: " + Narrow(path.View()) + ")";
    }

    DataFileSystem files;
    TestKit::ScratchFolder base;
    TestKit::ReportCapture reports;
    std::vector<std::string> mods_;
};

TEST_F(DataFileSystemTest, ModsComeFirstInOrderThenTheBaseRoots)
{
    const std::string first = MakeMod("first");
    const std::string second = MakeMod("second");
    TestKit::ScratchFolder secondBase;
    for (const std::string& root : {ModPath(first), ModPath(second), base.Path(), secondBase.Path()})
        Put(root, "Mesh/Ship.mesh", 4);
    Put(secondBase.Path(), "Mesh/Only.mesh", 4);
    Put(secondBase.Path(), "entity.manifest", 4);
    files.AddBaseRoot(Wide(base.Path()));
    files.AddBaseRoot(Wide(secondBase.Path()));
    files.AddBaseRoot(Wide(base.Path())); // listed once

    ASSERT_TRUE(files.AddModRoot(Wide(first)));
    ASSERT_TRUE(files.AddModRoot(Wide(second)));
    EXPECT_TRUE(files.modsChanged);
    EXPECT_EQ(Find(u"Mesh", u"Ship.mesh"), ModPath(first) + "/Mesh/Ship.mesh");
    files.SwapPaths(0, 1);
    EXPECT_EQ(Find(u"Mesh", u"Ship.mesh"), ModPath(second) + "/Mesh/Ship.mesh");
    files.RemoveModRoot(Wide(second));
    files.RemoveModRoot(Wide(first));
    EXPECT_EQ(Find(u"Mesh", u"Ship.mesh"), base.Path() + "/Mesh/Ship.mesh");
    EXPECT_EQ(Find(u"Mesh", u"Only.mesh"), secondBase.Path() + "/Mesh/Only.mesh");
    // Data names are matched like the file layer: any case, either separator.
    EXPECT_EQ(Find(u"mesh", u"ONLY.mesh"), secondBase.Path() + "/mesh/ONLY.mesh");
    EXPECT_EQ(Find(u".\\", u"entity.manifest"), secondBase.Path() + "/entity.manifest");
    EXPECT_TRUE(reports.Messages().empty());
}

TEST_F(DataFileSystemTest, MissingFilesAreReportedOnlyWhenAsked)
{
    PathString path;
    EXPECT_FALSE(files.FindFile(u"Mesh", path, u"Ship.mesh", true));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(reports.Text(), "Failed to find data file 'Ship.mesh'. (SubPath = Mesh)\n");

    reports.Clear();
    files.AddBaseRoot(Wide(base.Path()));
    // A folder with the file's name does not count; the last candidate is kept.
    std::filesystem::create_directories(base.Path() + "/Mesh/Ship.mesh");
    EXPECT_FALSE(files.FindFile(u"Mesh", path, u"Ship.mesh", false));
    EXPECT_EQ(Narrow(path.View()), base.Path() + "/Mesh/Ship.mesh");
    EXPECT_TRUE(reports.Messages().empty());
}

// A look-up's answer is kept while the folders it searched keep their
// write times: a file slipped in with the folder's time put back is not
// seen, a file made the ordinary way is, at the next look-up, and a missing
// file is reported at each look-up that asks.
TEST_F(DataFileSystemTest, AnAnswerIsKeptWhileTheSearchedFoldersKeepTheirTimes)
{
    const std::string meshes = base.Path() + "/Mesh";
    std::filesystem::create_directories(meshes);
    // An hour back: old enough for any later change to show.
    const auto before = std::filesystem::last_write_time(meshes) - std::chrono::hours(1);
    std::filesystem::last_write_time(meshes, before);
    files.AddBaseRoot(Wide(base.Path()));
    PathString path;
    EXPECT_FALSE(files.FindFile(u"Mesh", path, u"Kept.mesh", true));

    Put(base.Path(), "Mesh/Kept.mesh", 4);
    std::filesystem::last_write_time(meshes, before);
    EXPECT_FALSE(files.FindFile(u"Mesh", path, u"Kept.mesh", true));
    EXPECT_EQ(Narrow(path.View()), meshes + "/Kept.mesh");

    Put(base.Path(), "Mesh/Other.mesh", 4);
    EXPECT_TRUE(files.FindFile(u"Mesh", path, u"Kept.mesh", true));
    EXPECT_EQ(Narrow(path.View()), meshes + "/Kept.mesh");
    const std::string missing = "Failed to find data file 'Kept.mesh'. (SubPath = Mesh)\n";
    EXPECT_EQ(reports.Text(), missing + missing);

    // That answer came from a folder changed just now, so it is searched
    // again at each look-up until the folder is old; a root that comes
    // forgets every answer.
    std::filesystem::last_write_time(meshes, before);
    EXPECT_EQ(Find(u"Mesh", u"Kept.mesh"), meshes + "/Kept.mesh");
    std::filesystem::remove(meshes + "/Kept.mesh");
    std::filesystem::last_write_time(meshes, before);
    EXPECT_EQ(Find(u"Mesh", u"Kept.mesh"), meshes + "/Kept.mesh");
    TestKit::ScratchFolder other;
    files.AddBaseRoot(Wide(other.Path()));
    EXPECT_EQ(Find(u"Mesh", u"Kept.mesh"), "(none: " + other.Path() + "/Mesh/Kept.mesh)");
}

TEST_F(DataFileSystemTest, NamesThatLeaveTheDataFoldersAreRefused)
{
    files.AddBaseRoot(Wide(base.Path()));
    Put(base.Path(), "Mesh/sub/Deep.mesh", 1);
    Put(base.Path(), "Secret.txt", 1);
    EXPECT_EQ(Find(u"Mesh", u"sub/Deep.mesh"), base.Path() + "/Mesh/sub/Deep.mesh");

    struct Case {
        std::u16string_view folder;
        std::u16string_view file;
    };
    const Case refused[] = {
        {u"..", u"Secret.txt"},        {u"Mesh/..", u"Secret.txt"},     {u"Mesh", u"../Secret.txt"},
        {u"Mesh", u"sub\\..\\..\\Secret.txt"}, {u"Mesh", u"/etc/passwd"}, {u"Mesh\\sub", u"Deep.mesh"},
        {u"Mesh", u""},
    };
    for (const Case& c : refused) {
        reports.Clear();
        PathString path;
        EXPECT_FALSE(files.FindFile(c.folder, path, c.file, false)) << Narrow(c.folder) << " " << Narrow(c.file);
        EXPECT_TRUE(path.IsEmpty());
        EXPECT_TRUE(reports.Contains("Refused data file")) << reports.Text();
    }

    reports.Clear();
    for (std::u16string_view name : {u"", u"..", u"../Mods", u"a/b", u"a\\b", u"up..", u"/abs"}) {
        EXPECT_FALSE(files.AddModRoot(name)) << Narrow(name);
        EXPECT_TRUE(reports.Contains("Refused mod")) << Narrow(name);
    }
    EXPECT_TRUE(files.ModRoots().IsEmpty());
    EXPECT_FALSE(files.modsChanged);
}

TEST_F(DataFileSystemTest, ModListEditing)
{
    files.AddModRoot(u"Alpha");
    files.AddModRoot(u"Beta");
    EXPECT_TRUE(files.IsModRoot(u"Beta"));
    EXPECT_FALSE(files.IsModRoot(u"beta"));
    files.SwapPaths(0, 5); // out of range: nothing moves
    files.SwapPaths(-1, 0);
    EXPECT_EQ(files.ModRoots()[0], u"Alpha");
    files.modsChanged = false;
    files.RemoveModRoot(u"Gamma");
    EXPECT_TRUE(files.modsChanged);
    EXPECT_EQ(files.ModRoots().Count(), 2);
}

TEST_F(DataFileSystemTest, ChecksumsWeighTheModOrder)
{
    const std::string small = MakeMod("small");
    const std::string large = MakeMod("large");
    Put(ModPath(small), "GameInfo/a.entity", 10); // 1 file + 10 bytes
    Put(ModPath(large), "Mesh/b.mesh", 20);       // 1 file + 20 bytes
    Put(ModPath(large), "GameInfo/c.entity", 5);  // 1 file + 5 bytes
    Put(ModPath(large), "Textures/ignored.dds", 500);

    EXPECT_EQ(files.ComputeModsChecksum(), 0);
    files.AddModRoot(Wide(small));
    files.AddModRoot(Wide(large));
    EXPECT_EQ(files.ComputeModsChecksum(), 1 * 11 + 2 * 27);
    files.SwapPaths(0, 1);
    EXPECT_EQ(files.ComputeModsChecksum(), 1 * 27 + 2 * 11);

    TestKit::ScratchFolder other;
    Put(base.Path(), "GameInfo/x", 7);
    Put(other.Path(), "GameInfo/y", 3);
    Put(other.Path(), "GameInfo/z", 3);
    files.AddBaseRoot(Wide(base.Path()));
    files.AddBaseRoot(Wide(other.Path()));
    EXPECT_EQ(files.SumOverBaseRoots(u"GameInfo"), 8 + 8);
}

TEST(DataFileSystemStartUp, TheConverterSearchesItsWorkingDirectory)
{
    const std::u16string arguments[] = {u"dravix", u"no-such-type", u"a", u"b"};
    RunConverter(arguments);
    RunConverter(arguments);
    // Listed once however often the converter runs in this process; other
    // tests may have added roots of their own.
    const DynamicVector<PathString>& roots = GetDataFileSystem().BaseRoots();
    int32_t listed = 0;
    for (const PathString& root : roots)
        listed += root == u"." ? 1 : 0;
    EXPECT_EQ(listed, 1);
}

} // namespace
} // namespace Tarv
