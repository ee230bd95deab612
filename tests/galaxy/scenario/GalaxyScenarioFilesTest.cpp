// Scenario files by name and location: the built-in scenarios of
// tests/data/galaxy (each read and written back to its own bytes in both
// encodings, and listed by players, planets and name), the player's own
// files saved, listed and deleted, and names that are not plain file
// names refused before they reach a path.
#include "archive/FileArchiveSystem.h"
#include "files/FolderTable.h"
#include "galaxy/scenario/GalaxyScenario.h"
#include "support/GalaxyScenario.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;
using TestKit::ScratchFolder;

// Locations are passed as plain numbers, so the enumerators are cast once here. That also lets a
// test pass numbers that no enumerator has.
constexpr int32_t kBuiltInSmall = static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInSmall);
constexpr int32_t kBuiltInMedium = static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInMedium);
constexpr int32_t kBuiltInLarge = static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInLarge);
constexpr int32_t kUserGenerated = static_cast<int32_t>(GalaxyScenarioFileLocation::UserGenerated);
constexpr int32_t kMorvick = static_cast<int32_t>(GalaxyScenarioFileLocation::Morvick);

// Keeps the order ListFiles gives, since the tests check the sorting as well as the names. Plain
// strings make the lists easy to write down and to read in a failure.
std::vector<std::string> Listed(int32_t location)
{
    std::vector<Tarv::GalaxyScenario::FileName> names;
    Tarv::GalaxyScenario::ListFiles(location, names);
    std::vector<std::string> listed;
    for (const Tarv::GalaxyScenario::FileName& name : names)
        listed.push_back(TestKit::Narrow(name.View()));
    return listed;
}

// Writes the scenario to a scratch file in the chosen encoding and returns its bytes. The same
// file name is used again on each call, so the bytes are returned rather than a path. An archive
// that can't be opened gives an empty string, which then fails the caller's comparison.
std::string WrittenBytes(Tarv::GalaxyScenario& scenario, const ScratchFolder& folder, bool binary)
{
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(folder.WideFile("written"), false, binary);
    if (!archive)
        return {};
    scenario.Write(*archive);
    files.Close(archive);
    return TestKit::ReadFileBytes(folder.File("written"));
}

// The way back from WrittenBytes. The encoding is not passed in: the reader has to find it from
// the bytes. The file is called "read", not "written", so both helpers can work in one folder. If
// it can't be opened, the result is a default scenario.
Tarv::GalaxyScenario ReadBytes(const std::string& bytes, const ScratchFolder& folder)
{
    TestKit::WriteFileBytes(folder.File("read"), bytes);
    Tarv::GalaxyScenario scenario;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(folder.WideFile("read"), false);
    if (!archive)
        return scenario;
    scenario.Read(*archive);
    EXPECT_TRUE(files.CloseRead(archive).CleanAndWhole());
    return scenario;
}

class BuiltInScenarios : public testing::Test {
protected:
    // Held by the fixture so that the data folders stay in place for the whole test body.
    TestKit::OnlyDataRoot root{TestKit::GalaxyScenario::ScenarioDataFolders()};
};

// Read, written as text, the file comes back byte for byte; written as
// binary, read and written again, the same bytes, and as text once more,
// the file itself.
TEST_F(BuiltInScenarios, EachWritesBackToItsOwnBytesInBothEncodings)
{
    // The small location is used for all five, even for Teams with its four seats. The built-in
    // locations differ in what they list, not in where a file is found. Hidden is missing from the
    // lists but still loads by name.
    for (const char* name : {"Crossroads", "Duel", "Frontier", "Hidden", "Teams"}) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        Tarv::GalaxyScenario scenario;
        ReportCapture capture;
        ASSERT_TRUE(Tarv::GalaxyScenario::LoadByFileName(kBuiltInSmall, scenario, TestKit::Wide(name)));
        // A scenario in good order loads without a report, so an unexpected one is printed with
        // the failure.
        EXPECT_TRUE(capture.Messages().empty()) << capture.Text();
        EXPECT_TRUE(scenario.isVersionValid);
        EXPECT_EQ(TestKit::Narrow(scenario.fileName.View()), name);
        EXPECT_NE(scenario.fileChecksum, 0);
        const std::string original =
            TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/scenario/Galaxy/" + name + ".galaxy");
        EXPECT_EQ(WrittenBytes(scenario, folder, false), original);

        const std::string binary = WrittenBytes(scenario, folder, true);
        // This one object is written twice below, in binary and then as text, so writing must not
        // change the scenario it writes.
        Tarv::GalaxyScenario fromBinary = ReadBytes(binary, folder);
        EXPECT_EQ(WrittenBytes(fromBinary, folder, true), binary);
        EXPECT_EQ(WrittenBytes(fromBinary, folder, false), original);
    }
}

// Duel and Crossroads seat two players each, Duel on 3 planets and
// Crossroads on 8; Teams seats four on 4 planets, Frontier 2 + 2 + 0 on at
// most 4 + 4 x 2 + 5 + 5 + 6 = 28; Hidden is not browsable.
TEST_F(BuiltInScenarios, ListByPlayersThenPlanets)
{
    // The names alone would give the reverse order. With equal seats it is the planets that
    // decide, 3 before 8.
    EXPECT_EQ(Listed(kBuiltInSmall), (std::vector<std::string>{"Duel", "Crossroads"}));
    // Both seat four, so the planets decide again: 4 for Teams comes before the 28 that Frontier
    // can reach.
    EXPECT_EQ(Listed(kBuiltInMedium), (std::vector<std::string>{"Teams", "Frontier"}));
    EXPECT_TRUE(Listed(kBuiltInLarge).empty());
}

TEST_F(BuiltInScenarios, TheBrowseNameIsLookedUpOrTheFileName)
{
    // Starts with a text no file holds, which shows that the first call really writes the name.
    FixedString<256> name(u"unchanged");
    Tarv::GalaxyScenario::ReadBrowseName(u"Duel", name, kBuiltInSmall);
    EXPECT_EQ(name.View(), u"Duel");
    {
        ReportCapture capture;
        Tarv::GalaxyScenario::ReadBrowseName(u"Nowhere", name, kBuiltInSmall);
    }
    // The name still holds what the call before left in it. A file that isn't found is reported
    // and leaves the argument alone.
    EXPECT_EQ(name.View(), u"Duel");
    Tarv::GalaxyScenario scenario;
    scenario.fileName = u"Untitled";
    // No browse name was set here, so the file name stands in for it.
    EXPECT_EQ(scenario.GetBrowseName().View(), u"Untitled");
}

TEST_F(BuiltInScenarios, AMissingFileLeavesTheScenarioAsItWas)
{
    Tarv::GalaxyScenario scenario;
    // A value to lose: if the load reset the scenario before it looked for the file, this would be
    // gone.
    scenario.browseName = u"kept";
    ReportCapture capture;
    EXPECT_FALSE(Tarv::GalaxyScenario::LoadByFileName(kBuiltInSmall, scenario, u"Nowhere"));
    EXPECT_TRUE(capture.Contains("Failed to find data file 'Nowhere.galaxy'. (SubPath = Galaxy)"));
    EXPECT_EQ(scenario.browseName.View(), u"kept");
    EXPECT_TRUE(scenario.fileName.IsEmpty());
    EXPECT_FALSE(Tarv::GalaxyScenario::FileExists(u"Nowhere", kBuiltInSmall));
    // Duel belongs to the small list, yet it exists under the medium location as well, because
    // existence is not decided by size.
    EXPECT_TRUE(Tarv::GalaxyScenario::FileExists(u"Duel", kBuiltInMedium));
}

// A data root of its own: the manifest and the files a test writes.
class ScenarioDataRoot : public testing::Test {
protected:
    // The folder member is built before this body runs, although it is declared further down. The
    // subfolder has to exist before Add writes into it.
    ScenarioDataRoot() { std::filesystem::create_directories(folder.File("Galaxy")); }

    // Writes the scenario into the Galaxy folder and then the whole manifest again, so that its
    // count and names agree after each call: the second Add gives "fileCount 2" and two fileName
    // lines. The scenario is taken by value because WrittenBytes needs one it may change, and the
    // callers pass temporaries.
    void Add(const std::string& name, Tarv::GalaxyScenario scenario)
    {
        names.push_back(name);
        std::string bytes = WrittenBytes(scenario, folder, false);
        TestKit::WriteFileBytes(folder.File("Galaxy/" + name + ".galaxy"), bytes);
        std::vector<std::string> lines{"fileCount " + std::to_string(names.size())};
        for (const std::string& listed : names)
            lines.push_back("fileName \"" + listed + "\"");
        TestKit::WriteFileBytes(folder.File("galaxy.manifest"), TestKit::TextArchiveFile(lines));
    }

    ScratchFolder folder;
    // Has to stay below folder, whose path it is built from.
    TestKit::OnlyDataRoot root{folder.Path()};
    std::vector<std::string> names;
};

// Builds the least a listing looks at: seats, planets and the browsable flag. The players are
// marked normal because the others don't count as seats. All planets hang on a single star, so the
// planet count is simply the argument.
Tarv::GalaxyScenario MapOf(int32_t players, int32_t planets, bool browsable = true)
{
    Tarv::GalaxyScenario scenario;
    scenario.isBrowsable = browsable;
    for (int32_t i = 0; i < players; ++i)
        scenario.players.PushBack().isNormalPlayer = true;
    GalaxyScenarioStar& star = scenario.stars.PushBack();
    for (int32_t i = 0; i < planets; ++i)
        star.planets.PushBack();
    return scenario;
}

TEST_F(ScenarioDataRoot, EqualCountsListByNameAndPlanetsBreakPlayerTies)
{
    // The files are added out of order, so the result can't come from the manifest's own order.
    // "solo" leads with one player in spite of its 40 planets, and "gamma" with 30 comes after the
    // three with 20. "quiet" is not browsable, and "crowd" seats four and so falls in the medium
    // list.
    Add("beta", MapOf(2, 20));
    Add("gamma", MapOf(2, 30));
    Add("alpha", MapOf(2, 20));
    Add("Zeta", MapOf(2, 20));
    Add("solo", MapOf(1, 40));
    Add("quiet", MapOf(2, 5, false));
    Add("crowd", MapOf(4, 1));
    // Upper-case letters come before lower-case ones by character code.
    EXPECT_EQ(Listed(kBuiltInSmall), (std::vector<std::string>{"solo", "Zeta", "alpha", "beta", "gamma"}));
    EXPECT_EQ(Listed(kBuiltInMedium), (std::vector<std::string>{"crowd"}));
}

TEST_F(ScenarioDataRoot, AManifestNamingPathsListsNothingOutside)
{
    Add("inside", MapOf(2, 1));
    // The file outside is a valid scenario that does exist, so it is the name that keeps it off
    // the list, not a failed read.
    TestKit::WriteFileBytes(folder.File("outside.galaxy"), TestKit::ReadFileBytes(folder.File("Galaxy/inside.galaxy")));
    // Replaces the manifest that Add wrote. The good name stands between the two bad ones, which
    // shows that a refused entry is skipped and the rest are still listed.
    TestKit::WriteFileBytes(folder.File("galaxy.manifest"),
                            TestKit::TextArchiveFile({"fileCount 3", "fileName \"../outside\"", "fileName \"inside\"",
                                                      "fileName \"Galaxy/inside\""}));
    ReportCapture capture;
    EXPECT_EQ(Listed(kBuiltInSmall), (std::vector<std::string>{"inside"}));
    EXPECT_TRUE(capture.Contains("Refused galaxy scenario '../outside'"));
    EXPECT_TRUE(capture.Contains("Refused galaxy scenario 'Galaxy/inside'"));
}

TEST_F(ScenarioDataRoot, WithoutAManifestTheBuiltInListsAreEmpty)
{
    // No Add has run, so the Galaxy folder exists but the manifest does not. That is reported, and
    // the list comes back empty.
    ReportCapture capture;
    EXPECT_TRUE(Listed(kBuiltInSmall).empty());
    EXPECT_TRUE(capture.Contains("galaxy.manifest"));
}

// The player's own folders under a per-user root of the test's own.
class UserScenarios : public testing::Test {
protected:
    static std::string Narrow(std::u16string_view text) { return TestKit::Narrow(text); }

    ScratchFolder home;
    // Built from home, so it has to be declared after it. The path is made absolute because
    // XDG_DATA_HOME is meant to hold an absolute one.
    TestKit::ScopedEnvironment userRoot{"XDG_DATA_HOME", std::filesystem::absolute(home.Path()).string()};
};

TEST_F(UserScenarios, AListWithoutTheFolderIsEmpty)
{
    EXPECT_TRUE(Listed(kUserGenerated).empty());
    EXPECT_TRUE(Listed(kMorvick).empty());
}

TEST_F(UserScenarios, SavedFilesListAndDelete)
{
    Tarv::GalaxyScenario mine = MapOf(3, 2);
    // Nothing in this test makes the folder beforehand, so the first save has to cope without it.
    ASSERT_TRUE(Tarv::GalaxyScenario::SaveToFile(u"Mine", mine));
    Tarv::GalaxyScenario big = MapOf(2, 9);
    ASSERT_TRUE(Tarv::GalaxyScenario::SaveToFile(u"Big", big));
    Tarv::GalaxyScenario draft = MapOf(1, 1, false);
    ASSERT_TRUE(Tarv::GalaxyScenario::SaveToFile(u"Draft", draft));

    const std::string saved = TestKit::ReadFileBytes(Narrow(Tarv::GalaxyScenario::GetFilePath(u"Mine", kUserGenerated).View()));
    // A search from the end that may start no later than position 0 is a test for a prefix. The
    // saved file is therefore text: the byte order mark, the TXT line, then version 3.
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBFTXT\r\nversionNumber 3\r\n", 0), 0u);
    // Every player count is listed here, the draft read but left out.
    EXPECT_EQ(Listed(kUserGenerated), (std::vector<std::string>{"Big", "Mine"}));

    EXPECT_TRUE(Tarv::GalaxyScenario::DeleteFile(u"Big"));
    EXPECT_FALSE(Tarv::GalaxyScenario::FileExists(u"Big", kUserGenerated));
    // The list is read again after the deletion, so it has to follow the folder as it is now.
    EXPECT_EQ(Listed(kUserGenerated), (std::vector<std::string>{"Mine"}));
    Tarv::GalaxyScenario loaded;
    ASSERT_TRUE(Tarv::GalaxyScenario::LoadByFileName(kUserGenerated, loaded, u"Mine"));
    EXPECT_EQ(loaded.GetPlayerCount(), 3);
}

// Names from a setup, a peer or a list are file names: anything else is
// refused with a report and reaches no file.
TEST_F(UserScenarios, NamesThatAreNotPlainFileNamesAreRefused)
{
    Tarv::GalaxyScenario scenario = MapOf(2, 1);
    // Besides giving the test a file to keep, this save creates the folder. Without it the path
    // through "/../" below could not be resolved.
    ASSERT_TRUE(Tarv::GalaxyScenario::SaveToFile(u"victim", scenario));
    const std::string folder = Narrow(GetFolderPath(kFolderMapDesigner).View());
    TestKit::WriteFileBytes(folder + "/../outside.galaxy", "keep");

    // One character over the limit: 252 is the longest name that fits, as the end of this test
    // shows.
    const std::u16string tooLong(253, u'a');
    // The length is given because a string built from the literal alone would end at the null
    // character, as "vic". The 7 counts three letters, the null and three more letters.
    const std::u16string withNul(u"vic\0tim", 7);
    for (const std::u16string& name : {std::u16string(u"../outside"), std::u16string(u"sub/victim"),
                                       std::u16string(u"..\\outside"), std::u16string(u".."), std::u16string(),
                                       withNul, tooLong}) {
        SCOPED_TRACE(TestKit::Narrow(name));
        // A new capture for each name, so that a report about an earlier name can't satisfy the
        // check for this one.
        ReportCapture capture;
        EXPECT_TRUE(Tarv::GalaxyScenario::GetFilePath(name, kUserGenerated).IsEmpty());
        EXPECT_FALSE(Tarv::GalaxyScenario::SaveToFile(name, scenario));
        EXPECT_FALSE(Tarv::GalaxyScenario::DeleteFile(name));
        Tarv::GalaxyScenario untouched;
        EXPECT_FALSE(Tarv::GalaxyScenario::LoadByFileName(kUserGenerated, untouched, name));
        EXPECT_TRUE(capture.Contains("Refused galaxy scenario"));
    }
    // The content is compared, not just the file's presence, so this catches a save over it as
    // well as a deletion.
    EXPECT_EQ(TestKit::ReadFileBytes(folder + "/../outside.galaxy"), "keep");
    EXPECT_TRUE(Tarv::GalaxyScenario::FileExists(u"victim", kUserGenerated));
    // The longest name that fits its field is a name like any other.
    const std::u16string longest(252, u'b');
    EXPECT_TRUE(Tarv::GalaxyScenario::IsValidFileName(longest));
}

TEST_F(UserScenarios, LocationsOutsideTheTableNameNoFile)
{
    // -1 and 5 lie just past either end of the five locations, 99 well beyond. They give an empty
    // path and an empty list.
    for (const int32_t location : {-1, 5, 99}) {
        EXPECT_TRUE(Tarv::GalaxyScenario::GetFilePath(u"Mine", location).IsEmpty());
        EXPECT_TRUE(Listed(location).empty());
    }
}

} // namespace
} // namespace Tarv
