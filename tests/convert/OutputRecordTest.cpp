// What dravix makes of every example and fixture, in both encodings, held
// against tests/data/outputs.record: the exit status, the bytes written,
// and the reports, each as a hash. Faster code must not change a byte of
// any of them. When a conversion is meant to change, run
// scripts/record-outputs.py with the new dravix and say what changed.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ProcessResult;
using TestKit::ReadFileBytes;
using TestKit::RunDravix;
using TestKit::ScratchFolder;

struct RecordedConversion {
    std::string type;
    std::string source; // relative to the repository
    std::string format; // "txt", or "bin" for no format argument
    int exitCode = 0;
    std::string written; // "-" when nothing was written
    std::string err;
    std::string out;
};

// The recorded conversions of one source.
struct RecordedSource {
    std::string source;
    std::vector<RecordedConversion> conversions;
};

std::string Fnv1a(const std::string& bytes)
{
    uint64_t value = 0xCBF29CE484222325u;
    for (const char byte : bytes)
        value = (value ^ static_cast<unsigned char>(byte)) * 0x100000001B3u;
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::filesystem::path RepositoryRoot()
{
    return std::filesystem::path(EXAMPLES_DIR).parent_path();
}

std::vector<RecordedSource> LoadRecord()
{
    std::ifstream record(std::string(TEST_DATA_DIR) + "/outputs.record");
    std::map<std::string, RecordedSource> bySource;
    std::string line;
    while (std::getline(record, line)) {
        std::istringstream fields(line);
        RecordedConversion conversion;
        if (fields >> conversion.type >> conversion.source >> conversion.format >> conversion.exitCode >>
            conversion.written >> conversion.err >> conversion.out) {
            RecordedSource& entry = bySource[conversion.source];
            entry.source = conversion.source;
            entry.conversions.push_back(conversion);
        }
    }
    std::vector<RecordedSource> sources;
    for (auto& [name, entry] : bySource)
        sources.push_back(entry);
    return sources;
}

class OutputRecord : public testing::TestWithParam<RecordedSource> {};

TEST_P(OutputRecord, EveryConversionIsAsRecorded)
{
    for (const RecordedConversion& conversion : GetParam().conversions) {
        SCOPED_TRACE(conversion.type + " " + conversion.source + " " + conversion.format);
        ScratchFolder folder;
        const std::string name = std::filesystem::path(conversion.source).filename().string();
        TestKit::WriteFileBytes(folder.File(name), ReadFileBytes((RepositoryRoot() / conversion.source).string()));
        std::vector<std::string> arguments = {conversion.type, name, "out"};
        if (conversion.format == "txt")
            arguments.push_back("txt");
        const ProcessResult result = RunDravix(arguments, folder.Path());
        EXPECT_EQ(result.exitCode, conversion.exitCode);
        const std::string written =
            TestKit::PathExists(folder.File("out")) ? Fnv1a(ReadFileBytes(folder.File("out"))) : "-";
        EXPECT_EQ(written, conversion.written);
        EXPECT_EQ(Fnv1a(result.err), conversion.err) << result.err;
        EXPECT_EQ(Fnv1a(result.out), conversion.out) << result.out;
    }
}

std::string SourceTestName(const testing::TestParamInfo<RecordedSource>& info)
{
    std::string name = info.param.source;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sources, OutputRecord, testing::ValuesIn(LoadRecord()), SourceTestName);

TEST(OutputRecordFile, IsThereAndCoversEveryRoad)
{
    std::map<std::string, int> roads;
    for (const RecordedSource& source : LoadRecord())
        for (const RecordedConversion& conversion : source.conversions)
            ++roads[conversion.type];
    for (const char* road : {"mesh", "brushes", "particle", "entity"})
        EXPECT_GT(roads[road], 0) << road;
}

} // namespace
} // namespace Tarv
