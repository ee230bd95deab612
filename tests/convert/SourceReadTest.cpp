// The one rule of every road, through the dravix binary: a source that was
// not read cleanly and in full is not converted (exit 1, the reports, a last
// line that says why, no destination), while the reports that only
// normalise a readable file let it convert.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReadFileBytes;
using TestKit::Replaced;
using TestKit::RunDravix;

std::string DataFile(const std::string& path)
{
    return ReadFileBytes(std::string(TEST_DATA_DIR) + "/" + path);
}

const std::string kMesh = DataFile("media/wedge.mesh");
const std::string kBrushes = DataFile("media/AllKinds.brushes");
const std::string kParticle = ReadFileBytes(std::string(EXAMPLES_DIR) + "/ShipExplosion.particle");
const std::string kFleet = DataFile("entity/Fleet.entity");

// The text without the line that starts with `line` (its first or last
// such line).
std::string Without(const std::string& text, const std::string& line, bool last = false)
{
    const size_t at = last ? text.rfind("\n" + line) : text.find("\n" + line);
    if (at == std::string::npos)
        return "(no such line: " + line + ")";
    return text.substr(0, at + 1) + text.substr(text.find('\n', at + 1) + 1);
}

struct Case {
    std::string name;
    std::string type;
    std::string source; // text, or with cutBinary the text whose binary form is cut
    // Refused: the last line after "'source' was not converted: ".
    // Converted: empty.
    std::string why;
    std::string report;   // a report that stderr holds, if any
    std::string expected; // converted: the text written, if checked
    bool cutBinary = false;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class SourceRead : public testing::TestWithParam<Case> {};

TEST_P(SourceRead, ConvertsOnlyWhatWasReadCleanlyAndInFull)
{
    const Case& c = GetParam();
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("source"), c.source);
    if (c.cutBinary) {
        // The binary form, without its last byte.
        ASSERT_EQ(RunDravix({c.type, "source", "binary"}, folder.Path()).exitCode, 0);
        const std::string binary = ReadFileBytes(folder.File("binary"));
        TestKit::WriteFileBytes(folder.File("source"), binary.substr(0, binary.size() - 1));
    }
    const TestKit::ProcessResult result = RunDravix({c.type, "source", "out", "txt"}, folder.Path());
    EXPECT_EQ(result.out, "");
    if (!c.report.empty())
        EXPECT_NE(result.err.find(c.report), std::string::npos) << result.err;
    if (c.why.empty()) {
        EXPECT_EQ(result.exitCode, 0) << result.err;
        if (!c.expected.empty())
            EXPECT_EQ(ReadFileBytes(folder.File("out")), c.expected);
        return;
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(TestKit::LastLine(result.err), "'source' was not converted: " + c.why) << result.err;
    EXPECT_FALSE(TestKit::PathExists(folder.File("out")));
}

const std::string kOneMissing = "reading it found 1 missing label.";
const std::string kOneUnreadable = "reading it found 1 unreadable value.";
const std::string kCut = "reading it found the file cut short.";

std::vector<Case> Cases()
{
    return {
        // Meshes.
        {"MeshStart", "mesh", Without(kMesh, "\tBoundingRadius"), kOneMissing, "Label: BoundingRadius\n"},
        {"MeshMiddle", "mesh", Without(kMesh, "\t\tTangent"), kOneMissing, "Label: Tangent\n"},
        {"MeshEnd", "mesh", Without(kMesh, "\tIndex", true), kOneMissing,
         "NumCachedVertexIndicesInDirection:BACK is 1 but only 0 could be read.\n"},
        {"MeshNumber", "mesh", Replaced(kMesh, "BoundingRadius 2.500000", "BoundingRadius two"), kOneUnreadable,
         "Text FileArchive could not read the value."},
        {"MeshCut", "mesh", kMesh, kCut, "Failed to Read File 'source'.", "", true},
        {"MeshColour", "mesh", Replaced(kMesh, "Color 0", "Color ff00ff00"), "", "", kMesh},
        // Brush sets.
        {"BrushesStart", "brushes", Without(kBrushes, "onlyLoadOnDemand"), kOneMissing,
         "Label: onlyLoadOnDemand\n"},
        {"BrushesMiddle", "brushes", Without(kBrushes, "\t\ttop 12"), kOneMissing, "Label: top\n"},
        {"BrushesEnd", "brushes", Without(kBrushes, "\tpixelBox", true), kOneMissing, "Label: pixelBox\n"},
        {"BrushesNumber", "brushes", Replaced(kBrushes, "left 8", "left eight"), kOneUnreadable,
         "Text FileArchive could not read the value."},
        {"BrushesCut", "brushes", kBrushes, kCut, "Failed to Read File 'source'.", "", true},
        {"BrushesContent", "brushes", Replaced(kBrushes, "content \"Simple\"", "content \"Plain\""), "",
         "Failed to convert 'Plain' to an enum value.\n", kBrushes},
        // Particle simulations.
        {"ParticleStart", "particle", Without(kParticle, "\tTotalLifeTime"), kOneMissing, "Label: TotalLifeTime\n"},
        {"ParticleMiddle", "particle", Without(kParticle, "\t\tAngleVariance"), kOneMissing,
         "Label: AngleVariance\n"},
        {"ParticleEnd", "particle", Without(kParticle, "\tlength", true), kOneMissing, "Label: length\n"},
        {"ParticleNumber", "particle", Replaced(kParticle, "MaxEmitCount 60", "MaxEmitCount sixty"), kOneUnreadable,
         "Text FileArchive could not read the value."},
        {"ParticleCut", "particle", kParticle, kCut, "Failed to Read File 'source'.", "", true},
        {"ParticleTextures", "particle",
         Replaced(kParticle, "numTextures 2\r\n\t\ttextureName \"spark\"\r\n\t\ttextureName \"\"\r\n",
                  "numTextures 3\r\n\t\ttextureName \"spark\"\r\n\t\ttextureName \"\"\r\n\t\ttextureName \"more\"\r\n"),
         "", "numTextures exceeds the maximum allowed. 3 requested but only 2 allowed.", kParticle},
        // Entity definitions.
        {"EntityStart", "entity", Without(kFleet, "entityType"), "the file names no entity type.",
         "Label: entityType\n"},
        {"EntityEnd", "entity", Without(kFleet, "defaultCohesionRange"), kOneMissing,
         "Label: defaultCohesionRange\n"},
        {"EntityValue", "entity", Replaced(kFleet, "\"Far\"", "Far"), kOneUnreadable,
         "\" not found wrapping data string: Far\n"},
        {"EntityCut", "entity", kFleet, kCut, "Failed to Read File 'source'.", "", true},
        {"EntityEnumeration", "entity", Replaced(kFleet, "\"Far\"", "\"Nearby\""), "",
         "Failed to convert 'Nearby' to an enum value.\n", Replaced(kFleet, "\"Far\"", "\"Invalid\"")},
    };
}

INSTANTIATE_TEST_SUITE_P(Roads, SourceRead, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
} // namespace Tarv
