// The one rule of every road, through the dravix binary: a source that was
// not read cleanly and in full is not converted (exit 1, the reports, a last
// line that says why, no destination), while the reports that only
// normalise a readable file let it convert.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReadFileBytes;
using TestKit::Replaced;
using TestKit::RunDravix;

// Reads a fixture by its path below the test data folder, so the road's subfolder is part of
// `path`.
std::string DataFile(const std::string& path)
{
    return ReadFileBytes(std::string(TEST_DATA_DIR) + "/" + path);
}

// The four texts from which the cases are made, one for each road. The converted cases expect them
// back unchanged, except EntityEnumeration, so they have to be in the very form that dravix
// writes.
const std::string kWedgeText = DataFile("media/wedge.mesh");
const std::string kBrushSetText = DataFile("media/AllKinds.brushes");
const std::string kExplosionText = ReadFileBytes(std::string(EXAMPLES_DIR) + "/ShipExplosion.particle");
const std::string kFleetText = DataFile("entity/Fleet.entity");

// The text without the line that starts with `line` (its first or last
// such line).
std::string Without(const std::string& text, const std::string& line, bool last = false)
{
    // The search begins with a line feed, so only the start of a line matches, tabs included, and
    // the very first line of the text is not found this way. `line` is a prefix: "\t\ttop 12" also
    // matches a line that goes on after the 12.
    const size_t at = last ? text.rfind("\n" + line) : text.find("\n" + line);
    // The message takes the place of the text, so a case whose line is gone from its fixture runs
    // on this sentence and not on an unchanged file.
    if (at == std::string::npos)
        return "(no such line: " + line + ")";
    // `at` is the line feed before the line, which is kept; the cut runs through the line's own
    // line feed, so that one must exist. For "a\nbc\nd" and "b", `at` is 1, the next line feed is
    // at 4, and "a\n" joined to "d" gives "a\nd".
    return text.substr(0, at + 1) + text.substr(text.find('\n', at + 1) + 1);
}

// One source and what must come of it; the test chooses between its two sets of checks by `why`
// alone.
struct SourceCase {
    std::string name;
    std::string type;
    std::string source; // text, or with cutBinary the text whose binary form is cut
    // Refused: the last line after "'source' was not converted: ".
    // Converted: empty.
    std::string why;
    std::string report;   // a report that stderr holds, if any
    std::string expected; // converted: the text written, if checked
    // The test makes the binary form itself, so `source` holds text here too.
    bool cutBinary = false;
};

// `why` must not be empty, or the test would take the case for a converted one. `expected` stays
// empty because a refused source leaves no output to compare.
SourceCase Refused(std::string name, std::string type, std::string source, std::string why, std::string report)
{
    return {std::move(name), std::move(type), std::move(source), std::move(why), std::move(report), {}, false};
}

// The binary form of the text, without its last byte.
SourceCase CutShort(std::string name, std::string type, std::string text)
{
    // The four roads give the same reason and report for a cut file, so a case needs only its
    // name, type and text.
    return {std::move(name), std::move(type), std::move(text), "reading it found the file cut short.",
            "Failed to Read File 'source'.", {}, true};
}

SourceCase Converted(std::string name, std::string type, std::string source, std::string report,
                     std::string expected)
{
    return {std::move(name), std::move(type), std::move(source), {}, std::move(report), std::move(expected), false};
}

// GoogleTest finds this function by argument-dependent lookup and shows a case by its name instead
// of dumping the bytes of the struct.
void PrintTo(const SourceCase& c, std::ostream* out)
{
    *out << c.name;
}

class SourceRead : public testing::TestWithParam<SourceCase> {};

TEST_P(SourceRead, ConvertsOnlyWhatWasReadCleanlyAndInFull)
{
    const SourceCase& c = GetParam();
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("source"), c.source);
    if (c.cutBinary) {
        // The binary form, without its last byte.
        ASSERT_EQ(RunDravix({c.type, "source", "binary"}, folder.Path()).exitCode, 0);
        const std::string binary = ReadFileBytes(folder.File("binary"));
        // The cut file replaces the text under the same name, because the checks below look for
        // 'source' in the reports.
        TestKit::WriteFileBytes(folder.File("source"), binary.substr(0, binary.size() - 1));
    }
    // Text is asked for in each case, so that the output can be compared with a canonical fixture.
    const TestKit::ProcessResult result = RunDravix({c.type, "source", "out", "txt"}, folder.Path());
    EXPECT_EQ(result.out, "");
    // An empty report leaves standard error unchecked on success, as in MeshColour, where the
    // colour ff00ff00 comes back as 0.
    if (!c.report.empty()) {
        EXPECT_NE(result.err.find(c.report), std::string::npos) << result.err;
    }
    if (c.why.empty()) {
        EXPECT_EQ(result.exitCode, 0) << result.err;
        if (!c.expected.empty()) {
            EXPECT_EQ(ReadFileBytes(folder.File("out")), c.expected);
        }
        return;
    }
    EXPECT_EQ(result.exitCode, 1);
    // The whole line is compared, counts included: a damaged line that led to two missing labels
    // instead of one would fail here.
    EXPECT_EQ(TestKit::LastLine(result.err), "'source' was not converted: " + c.why) << result.err;
    EXPECT_FALSE(TestKit::PathExists(folder.File("out")));
}

// The text without the line end of its last line, as many editors save a
// file.
std::string Unended(const std::string& text)
{
    // The two bytes are the "\r\n" that ends the fixtures; a text with a bare line feed would lose
    // a character of its last value.
    return text.substr(0, text.size() - 2);
}

const std::string kOneMissing = "reading it found 1 missing label.";
// The report holds a backslash and an n, not a line feed.
const std::string kUnended = "Missing \\n in source";
const std::string kOneUnreadable = "reading it found 1 unreadable value.";
const std::string kUnreadableReport = "Text FileArchive could not read the value.";

// Each road has damage near the start and the end, a value that does not parse, a cut binary, and
// a text without its last line end, which still converts. A name has to be unique, as it becomes
// the name of the test.
std::vector<SourceCase> SourceCases()
{
    const std::string& mesh = kWedgeText;
    const std::string& brushes = kBrushSetText;
    const std::string& particle = kExplosionText;
    const std::string& fleet = kFleetText;
    // In MeshEnd the count still says 1 while its only Index line is gone, hence "1 but only 0".
    // ParticleTextures asks for 3 names where 2 fit; the third is dropped and the original text
    // comes back. An unknown enum name also converts, but to a replacement: "Plain" becomes
    // "Simple", "Nearby" becomes "Invalid". EntityUnendedString loses both the closing quote and
    // the line end, and that is refused.
    return {
        // Meshes.
        Refused("MeshStart", "mesh", Without(mesh, "\tBoundingRadius"), kOneMissing, "Label: BoundingRadius\n"),
        Refused("MeshMiddle", "mesh", Without(mesh, "\t\tTangent"), kOneMissing, "Label: Tangent\n"),
        Refused("MeshEnd", "mesh", Without(mesh, "\tIndex", true), kOneMissing,
                "NumCachedVertexIndicesInDirection:BACK is 1 but only 0 could be read.\n"),
        Refused("MeshNumber", "mesh", Replaced(mesh, "BoundingRadius 2.500000", "BoundingRadius two"), kOneUnreadable,
                kUnreadableReport),
        CutShort("MeshCut", "mesh", mesh),
        Converted("MeshUnended", "mesh", Unended(mesh), kUnended, mesh),
        Converted("MeshColour", "mesh", Replaced(mesh, "Color 0", "Color ff00ff00"), "", mesh),
        // Brush sets.
        Refused("BrushesStart", "brushes", Without(brushes, "onlyLoadOnDemand"), kOneMissing,
                "Label: onlyLoadOnDemand\n"),
        Refused("BrushesMiddle", "brushes", Without(brushes, "\t\ttop 12"), kOneMissing, "Label: top\n"),
        Refused("BrushesEnd", "brushes", Without(brushes, "\tpixelBox", true), kOneMissing, "Label: pixelBox\n"),
        Refused("BrushesNumber", "brushes", Replaced(brushes, "left 8", "left eight"), kOneUnreadable,
                kUnreadableReport),
        CutShort("BrushesCut", "brushes", brushes),
        Converted("BrushesUnended", "brushes", Unended(brushes), kUnended, brushes),
        Converted("BrushesContent", "brushes", Replaced(brushes, "content \"Simple\"", "content \"Plain\""),
                  "Failed to convert 'Plain' to an enum value.\n", brushes),
        // Particle simulations.
        Refused("ParticleStart", "particle", Without(particle, "\tTotalLifeTime"), kOneMissing,
                "Label: TotalLifeTime\n"),
        Refused("ParticleMiddle", "particle", Without(particle, "\t\tAngleVariance"), kOneMissing,
                "Label: AngleVariance\n"),
        Refused("ParticleEnd", "particle", Without(particle, "\tlength", true), kOneMissing, "Label: length\n"),
        Refused("ParticleNumber", "particle", Replaced(particle, "MaxEmitCount 60", "MaxEmitCount sixty"),
                kOneUnreadable, kUnreadableReport),
        CutShort("ParticleCut", "particle", particle),
        Converted("ParticleUnended", "particle", Unended(particle), kUnended, particle),
        Converted("ParticleTextures", "particle",
                  Replaced(particle, "numTextures 2\r\n\t\ttextureName \"spark\"\r\n\t\ttextureName \"\"\r\n",
                           "numTextures 3\r\n\t\ttextureName \"spark\"\r\n\t\ttextureName \"\"\r\n"
                           "\t\ttextureName \"more\"\r\n"),
                  "numTextures exceeds the maximum allowed. 3 requested but only 2 allowed.", particle),
        // Entity definitions.
        Refused("EntityStart", "entity", Without(fleet, "entityType"), "the file names no entity type.",
                "Label: entityType\n"),
        Refused("EntityEnd", "entity", Without(fleet, "defaultCohesionRange"), kOneMissing,
                "Label: defaultCohesionRange\n"),
        Refused("EntityValue", "entity", Replaced(fleet, "\"Far\"", "Far"), kOneUnreadable,
                "\" not found wrapping data string: Far\n"),
        CutShort("EntityCut", "entity", fleet),
        Converted("EntityUnended", "entity", Unended(fleet), kUnended, fleet),
        Refused("EntityUnendedString", "entity", Unended(Replaced(fleet, "\"Far\"", "\"Fa")),
                "reading it found 1 text that could not be kept whole.", kUnended),
        Converted("EntityEnumeration", "entity", Replaced(fleet, "\"Far\"", "\"Nearby\""),
                  "Failed to convert 'Nearby' to an enum value.\n", Replaced(fleet, "\"Far\"", "\"Invalid\"")),
    };
}

// GoogleTest accepts only letters, digits and underscores in these names, so the case names keep
// to letters.
INSTANTIATE_TEST_SUITE_P(Roads, SourceRead, testing::ValuesIn(SourceCases()),
                         [](const testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

} // namespace
} // namespace Tarv
