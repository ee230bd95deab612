/*
 * Checks how the string table picks its language, looks up identifiers and copes with missing or
 * damaged tables. The environment variable names a language, the data file system finds that
 * language's .str file in the String folder under its roots, and Load fills the table that
 * GetString searches. The fixture supplies a root with good tables, while the tests for damaged
 * ones write their own into a scratch folder. ReportCapture collects the messages, since several
 * faults show up there and not in the return value.
 */
#include "files/StringSystem.h"
#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace Tarv {
namespace {

using TestKit::ReportCapture;
using TestKit::ScopedEnvironment;
using TestKit::Wide;

// Each test sets or unsets this variable itself, so a value on the machine that runs the tests
// cannot change the result.
constexpr const char* kLanguageVariable = "DRAVIX_LANGUAGE";

// The data root of tests/data/files, which holds String/English.str and
// String/French.str.
class StringSystemTest : public testing::Test {
protected:
    // The root is the folder above String; the string system adds that subfolder itself.
    StringSystemTest() { files.AddBaseRoot(Wide(std::string(TEST_DATA_DIR) + "/files")); }

    // Makes a string of the result, so expectations compare characters and not addresses.
    std::u16string Lookup(std::u16string_view id) { return strings.GetString(id); }

    DataFileSystem files;
    StringSystem strings;
};

TEST_F(StringSystemTest, WithoutALanguageTheEnglishTableIsRead)
{
    ScopedEnvironment language(kLanguageVariable, std::nullopt);
    ReportCapture capture;
    EXPECT_TRUE(strings.Load(files));
    EXPECT_TRUE(strings.IsLoaded());
    EXPECT_EQ(strings.Language(), u"English");
    EXPECT_EQ(strings.Count(), 3);
    EXPECT_EQ(Lookup(u"IDS_HELLO"), u"Hello"); // the first of two entries wins
    EXPECT_EQ(Lookup(u"IDS_TWO_LINES"), u"First\nSecond\n");
    EXPECT_EQ(Lookup(u"ids_hello"), u"String Not Found"); // identifiers are case-sensitive
    // The one message comes from the failed look-up of ids_hello; loading adds none.
    EXPECT_EQ(capture.Messages().size(), 1u) << capture.Text();
}

TEST_F(StringSystemTest, AMissingIdentifierIsReportedOnce)
{
    ScopedEnvironment language(kLanguageVariable, std::nullopt);
    strings.Load(files);
    // Starts after Load, so it holds only what the look-ups report.
    ReportCapture capture;
    EXPECT_EQ(Lookup(u"IDS_NOPE"), u"String Not Found");
    EXPECT_EQ(Lookup(u"IDS_OTHER"), u"String Not Found");
    // Both misses return the same placeholder, but the text names just the first. The comparison
    // is exact, so a second report would fail it.
    EXPECT_EQ(capture.Text(),
              "Failed to find StringID: 'IDS_NOPE'.  NOTE: Any following StringID failures will be supressed.\n");
    EXPECT_EQ(Lookup(u"IDS_HELLO"), u"Hello");

    // In mock mode even an identifier that exists gives the fixed text.
    strings.mock = true;
    EXPECT_EQ(Lookup(u"IDS_HELLO"), u"Mock");
}

TEST_F(StringSystemTest, TheLanguageComesFromTheEnvironmentWhenItsTableExists)
{
    // A null report means that nothing may be reported. The language becomes part of a path, so a
    // name with a separator or ".." is refused outright. "../String/French" shows why a failed
    // search is not enough: from the String folder it leads back to the French table, which
    // exists.
    const struct {
        std::optional<std::string> value;
        const char16_t* language;
        const char* report; // besides none
    } cases[] = {
        {"French", u"French", nullptr},
        {"German", u"English", nullptr}, // no table: English stays
        {"", u"English", nullptr},
        {"../String/French", u"English", "Refused language '../String/French': a language is a plain name.\n"},
        {"String/French", u"English", "Refused language 'String/French'"},
        {"..", u"English", "Refused language '..'"},
        {std::string(200, 'x'), u"English", nullptr}, // longer than the registry value holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(unset)"));
        ScopedEnvironment language(kLanguageVariable, c.value);
        // A new object per case, so a language chosen by one case cannot carry over to the next.
        StringSystem fresh;
        ReportCapture capture;
        // Needs the file system because a language is taken over only if its table can be found.
        fresh.ReadLanguageFromRegistry(files);
        EXPECT_EQ(fresh.Language(), c.language);
        if (c.report) {
            // A partial match, which lets the later cases give just the start of the message.
            EXPECT_TRUE(capture.Contains(c.report)) << capture.Text();
        } else {
            EXPECT_EQ(capture.Text(), "");
        }
    }

    ScopedEnvironment language(kLanguageVariable, std::string("French"));
    // Load reads the language by itself; no separate call is needed before it.
    strings.Load(files);
    EXPECT_EQ(Lookup(u"IDS_HELLO"), u"Bonjour");
    EXPECT_EQ(strings.Count(), 1);
}

TEST_F(StringSystemTest, AMissingTableIsReportedAndLeavesTheTableAsItWas)
{
    ScopedEnvironment language(kLanguageVariable, std::nullopt);
    DataFileSystem empty;
    ReportCapture capture;
    // Load returns true and the system counts as loaded even though no table was found, so neither
    // tells a caller that there are strings.
    EXPECT_TRUE(strings.Load(empty));
    EXPECT_TRUE(strings.IsLoaded());
    EXPECT_EQ(strings.Count(), 0);
    EXPECT_TRUE(capture.Contains("Failed to find data file 'English.str'. (SubPath = String)\n")) << capture.Text();

    strings.Load(files);
    // A failed load after a good one keeps the three entries already there.
    strings.Load(empty);
    EXPECT_EQ(strings.Count(), 3);
}

TEST_F(StringSystemTest, AnOverstatedCountReadsTheEntriesThatAreThere)
{
    ScopedEnvironment language(kLanguageVariable, std::nullopt);
    // The text and binary forms of the archive must cope with the wrong count alike.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        TestKit::ScratchFolder folder;
        std::filesystem::create_directories(folder.File("String"));
        FileArchiveSystem& system = GetFileArchiveSystem();
        FileArchive* archive = system.OpenForWrite(Wide(folder.File("String/English.str")), false, binary);
        ASSERT_NE(archive, nullptr);
        // Announces two billion entries where one follows. The loader has to go by the entries it
        // finds, not by this number.
        archive->WriteInt(u"NumStrings", 2000000000);
        struct Entry final : Archivable {
            void Read(Archive&) override {}
            void Write(Archive& archive) override
            {
                archive.WriteString(u"ID", u"IDS_ONLY", 16);
                // Writes a backslash and an n as two characters; the loader turns them into a line
                // break, as the last expectation shows.
                archive.WriteString(u"Value", u"Only\\n", 16);
            }
        } entry;
        archive->WriteObject(u"StringInfo", entry);
        // Closed before the loader opens the same path, so the entry is complete on disk.
        ASSERT_TRUE(system.Close(archive));

        DataFileSystem root;
        root.AddBaseRoot(Wide(folder.Path()));
        StringSystem fresh;
        ReportCapture capture;
        EXPECT_TRUE(fresh.Load(root));
        EXPECT_EQ(fresh.Count(), 1);
        EXPECT_EQ(std::u16string(fresh.GetString(u"IDS_ONLY")), u"Only\n");
    }
}

// A value that cannot be read is reported and left empty; the entries
// after it are still read.
TEST_F(StringSystemTest, AnUnreadableValueDoesNotEndTheTable)
{
    ScopedEnvironment language(kLanguageVariable, std::nullopt);
    TestKit::ScratchFolder folder;
    std::filesystem::create_directories(folder.File("String"));
    // Written by hand to get a value without quotes, placed between two good entries to show that
    // reading goes on after it.
    TestKit::WriteFileBytes(folder.File("String/English.str"), "\xEF\xBB\xBFTXT\r\n"
                                                               "NumStrings 3\r\n"
                                                               "StringInfo\r\n"
                                                               "\tID \"IDS_FIRST\"\r\n"
                                                               "\tValue \"First\"\r\n"
                                                               "StringInfo\r\n"
                                                               "\tID \"IDS_BARE\"\r\n"
                                                               "\tValue Bare\r\n"
                                                               "StringInfo\r\n"
                                                               "\tID \"IDS_LAST\"\r\n"
                                                               "\tValue \"Last\"\r\n");
    DataFileSystem root;
    root.AddBaseRoot(Wide(folder.Path()));
    StringSystem fresh;
    ReportCapture capture;
    EXPECT_TRUE(fresh.Load(root));
    EXPECT_EQ(fresh.Count(), 3);
    // Empty, not "String Not Found": the entry keeps its identifier and its place in the count of
    // three, and only its value is lost.
    EXPECT_EQ(std::u16string(fresh.GetString(u"IDS_BARE")), u"");
    EXPECT_EQ(std::u16string(fresh.GetString(u"IDS_LAST")), u"Last");
    EXPECT_TRUE(capture.Contains("\" not found wrapping data string: Bare\n")) << capture.Text();
}

} // namespace
} // namespace Tarv
