/*
 * Exercises how Mesh::Data is written, read back and completed with derived values. SampleData
 * builds one small record that goes either through a real file in a scratch folder or through a
 * RecordingArchive, whose entries a test can list, edit, rewind and read again. Writing also
 * rebuilds the cached vertex lists, one for each box direction, so a record changes when it is
 * written, and the comparison after a round trip relies on that. The later tests call
 * ComputeCachedVertexIndices directly on hand-placed vertices to pin which vertices a list takes,
 * how it is sorted and which near neighbours it drops.
 */
#include "archive/ArchiveTesting.h"
#include "foundation/math/FloatMath.h"
#include "media/mesh/Mesh.h"
#include "support/MathPrinters.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using Direction = std::vector<int32_t>;

// Sets position and normal and leaves the other fields at their defaults, which the field listing
// below shows as zeros.
Mesh::Vertex VertexAt(Vector3 position, Vector3 normal)
{
    Mesh::Vertex vertex;
    vertex.position = position;
    vertex.normal = normal;
    return vertex;
}

// A unit normal at `degrees` from +Y, leaning towards +X.
Vector3 FromUp(double degrees)
{
    // The angle is measured from +Y, so the sine goes to x and the cosine to y: 0 degrees gives
    // (0, 1, 0) and 90 gives x = 1 with y almost 0. The sums are done in double and rounded to
    // float once, at the end.
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians)), 0.0f};
}

// Copies one cached list into a std::vector, so a whole list can be compared and printed in a
// single expectation. The direction must lie in 0 to kBoxDirectionCount - 1, as it indexes the
// array directly.
Direction Cached(const Mesh::Data& data, int32_t direction)
{
    const Mesh::VertexIndexVector& list = data.cachedVertexIndices[direction];
    return Direction(list.begin(), list.end());
}

// Two materials, one point, two vertices and one triangle. The normals are chosen for the cached
// lists: vertex 0 points along +Y and lands in UP, vertex 1 along -Z and lands in BACK. The lists,
// the extents' size and centre and isTeamLogo are not set here, because writing or loading
// produces them.
Mesh::Data SampleData()
{
    Mesh::Data data;
    data.hasValidTangents = true;
    data.boundingRadius = 4.0f;
    data.maxBoundingExtents = {1.0f, 2.0f, 3.0f};
    data.minBoundingExtents = {-1.0f, -2.0f, -3.0f};
    Mesh::Material& material = data.materials.PushBack();
    material.diffuseTextureFileName = u"Hull.dds";
    material.teamColorTextureFileName = u"Textures/TeamLogo.tga";
    material.diffuse = Color::FromARGB(0xff4080c0); // what the text's hexadecimal colours carry exactly
    material.glossiness = 0.5f;
    // An all-default second material: it gives the triangle's iMaterial of 1 something to refer to
    // and is the case whose empty texture name must not count as the team logo.
    data.materials.PushBack();
    Mesh::Point& point = data.points.PushBack();
    point.dataString = u"Hangar";
    point.position = {0.0f, -1.0f, 0.5f};
    point.orientation = IdentityMatrix3();
    data.vertices.PushBack(VertexAt({1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}));
    data.vertices.PushBack(VertexAt({-1.0f, -2.0f, -3.0f}, {0.0f, 0.0f, -1.0f}));
    data.vertices[1].u0 = 0.25f;
    data.vertices[1].v1 = -0.75f;
    Mesh::Triangle& triangle = data.triangles.PushBack();
    // Vertex 0 serves as two corners. The triangle is only stored and compared, so its having no
    // area does not matter.
    triangle.iVertex0 = 0;
    triangle.iVertex1 = 1;
    triangle.iVertex2 = 0;
    triangle.iMaterial = 1;
    return data;
}

// Floats are compared exactly, so sample values must survive the text encoding without loss.
// Counts are asserted before the elements are indexed; a failed assertion leaves this function but
// not the test that called it.
void ExpectSameContent(const Mesh::Data& read, const Mesh::Data& written)
{
    EXPECT_EQ(read.hasValidTangents, written.hasValidTangents);
    EXPECT_EQ(read.boundingRadius, written.boundingRadius);
    EXPECT_EQ(read.maxBoundingExtents, written.maxBoundingExtents);
    EXPECT_EQ(read.minBoundingExtents, written.minBoundingExtents);
    ASSERT_EQ(read.materials.Count(), written.materials.Count());
    for (int32_t i = 0; i < read.materials.Count(); ++i) {
        EXPECT_EQ(read.materials[i].diffuseTextureFileName, written.materials[i].diffuseTextureFileName);
        EXPECT_EQ(read.materials[i].teamColorTextureFileName, written.materials[i].teamColorTextureFileName);
        EXPECT_EQ(read.materials[i].diffuse, written.materials[i].diffuse);
        EXPECT_EQ(read.materials[i].glossiness, written.materials[i].glossiness);
    }
    ASSERT_EQ(read.points.Count(), written.points.Count());
    EXPECT_EQ(read.points[0].dataString, written.points[0].dataString);
    EXPECT_EQ(read.points[0].position, written.points[0].position);
    EXPECT_TRUE(read.points[0].orientation == written.points[0].orientation);
    ASSERT_EQ(read.vertices.Count(), written.vertices.Count());
    for (int32_t i = 0; i < read.vertices.Count(); ++i) {
        EXPECT_EQ(read.vertices[i].position, written.vertices[i].position);
        EXPECT_EQ(read.vertices[i].normal, written.vertices[i].normal);
        EXPECT_EQ(read.vertices[i].u0, written.vertices[i].u0);
        EXPECT_EQ(read.vertices[i].v1, written.vertices[i].v1);
    }
    ASSERT_EQ(read.triangles.Count(), written.triangles.Count());
    EXPECT_EQ(read.triangles[0].iVertex1, written.triangles[0].iVertex1);
    EXPECT_EQ(read.triangles[0].iMaterial, written.triangles[0].iMaterial);
    // The cached lists of the written record were filled by the write itself, so this must run
    // after writing; before it they would be empty.
    for (int32_t d = 0; d < kBoxDirectionCount; ++d)
        EXPECT_EQ(Cached(read, d), Cached(written, d)) << d;
}

class MeshDataEncodings : public testing::TestWithParam<TestKit::Encoding> {};

// One body for both encodings: the file read back gives the data written,
// the derived values computed and the reader at the end of the data.
TEST_P(MeshDataEncodings, DataRoundTripsThroughTheFile)
{
    TestKit::ScratchFolder folder;
    const std::u16string path = folder.WideFile("sample.mesh");
    // Not const, because writing refreshes its cached lists.
    Mesh::Data written = SampleData();
    // Started before the write, so a report from either the write or the load would show up in the
    // text checked below.
    TestKit::ReportCapture capture;
    ASSERT_TRUE(TestKit::WriteArchiveFile(path, written, GetParam(), u"MeshData"));

    Mesh::Data read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(capture.Text(), "");
    EXPECT_TRUE(read.loaded);
    EXPECT_TRUE(read.lastLoad.ReadCleanly());
    EXPECT_EQ(read.fileName, path);
    ExpectSameContent(read, written);
    // isTeamLogo has no field in the file. Reading derives it from TeamColorTextureFileName, here
    // Textures/TeamLogo.tga.
    EXPECT_TRUE(read.materials[0].isTeamLogo);
    EXPECT_FALSE(read.materials[1].isTeamLogo);
    // Size is maximum minus minimum, for x 1 - (-1) = 2; the centre is halfway between them, and
    // the half size is half of 2, 4, 6.
    EXPECT_EQ(read.extentsSize, (Vector3{2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(read.extentsCenter, (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(read.extentsHalfSize, (Vector3{1.0f, 2.0f, 3.0f}));

    // A second read through the archive helper shows what Load does not return: that nothing is
    // left over after the last field. The same bytes must also give the same checksum both ways.
    Mesh::Data again;
    const TestKit::ReadOutcome outcome = TestKit::ReadArchiveFile(path, again, false, u"MeshData");
    EXPECT_TRUE(outcome.atEnd);
    EXPECT_EQ(outcome.checksum, read.checksum);
}

// The two encodings differ in their first flag. EncodingName supplies the suffix of each test
// name, which must be unique for GoogleTest to accept the suite.
INSTANTIATE_TEST_SUITE_P(Mesh, MeshDataEncodings,
                         testing::Values(TestKit::Encoding{false, false}, TestKit::Encoding{true, false}),
                         [](const auto& info) { return TestKit::EncodingName(info.param); });

TEST(MeshData, TheFileHoldsTheFieldsInOrder)
{
    Mesh::Data data = SampleData();
    // Cut down to one material and one vertex to keep the listing short. With vertex 1 gone, BACK
    // has no entry, and u1 is set so that its place between V0 and V1 is visible.
    data.materials.RemoveAt(1);
    data.vertices.RemoveAt(1);
    data.triangles.Clear();
    data.vertices[0].u1 = 0.5f;
    TestKit::RecordingArchive archive;
    data.Write(archive);
    // The order is part of the file format, so a moved field breaks existing files even if writer
    // and reader still agree. The diffuse bytes 40, 80 and c0 are 64, 128 and 192, which over 255
    // give 0.25098, 0.501961 and 0.752941.
    const std::vector<std::string> expected = {
        "hasValidTangents 1",
        "BoundingRadius 4",
        "MaxBoundingExtents 1 2 3",
        "MinBoundingExtents -1 -2 -3",
        "NumMaterials 1",
        "Material {",
        "DiffuseTextureFileName Hull.dds",
        "SelfIlluminationTextureFileName ",
        "NormalTextureFileName ",
        "DisplacementTextureFileName ",
        "TeamColorTextureFileName Textures/TeamLogo.tga",
        "Diffuse 0.25098 0.501961 0.752941 1", // before Ambient, unlike the record
        "Ambient 0 0 0 0",
        "Specular 0 0 0 0",
        "Emissive 0 0 0 0",
        "Glossiness 0.5",
        "}",
        "NumPoints 1",
        "Point {",
        "DataString Hangar",
        "Position 0 -1 0.5",
        "Orientation 1 0 0 0 1 0 0 0 1",
        "}",
        "NumVertices 1",
        "Vertex {",
        "Position 1 2 3",
        "Normal 0 1 0",
        "Tangent 0 0 0",
        "Color 0 0 0 0",
        "U0 0",
        "V0 0",
        "U1 0.5",
        "V1 0",
        "}",
        "NumTriangles 0",
        "NumCachedVertexIndicesInDirection:UP 1",
        "Index 0",
        "NumCachedVertexIndicesInDirection:DOWN 0",
        "NumCachedVertexIndicesInDirection:LEFT 0",
        "NumCachedVertexIndicesInDirection:RIGHT 0",
        "NumCachedVertexIndicesInDirection:FRONT 0",
        "NumCachedVertexIndicesInDirection:BACK 0",
    };
    EXPECT_EQ(archive.Lines(), expected);
}

TEST(MeshData, AVertexColourIsReadAndDropped)
{
    Mesh::ArchivableVertex source;
    source.vertex.position = {1.0f, 2.0f, 3.0f};
    TestKit::RecordingArchive archive;
    source.Write(archive);
    // Position, Normal and Tangent come first, so the colour is entry 3. The label is asserted so
    // that a changed order stops the test before a wrong entry is overwritten.
    ASSERT_EQ(archive.Entries()[3].label, u"Color");
    archive.Entries()[3].numbers = {1.0, 0.5, 0.25, 1.0};
    archive.Rewind();
    Mesh::ArchivableVertex read;
    read.Read(archive);
    // The colour must still be consumed, or the fields after it would be read out of step.
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(read.vertex.position, source.vertex.position);
    TestKit::RecordingArchive rewritten;
    read.Write(rewritten);
    EXPECT_EQ(rewritten.Lines()[3], "Color 0 0 0 0");
}

TEST(MeshData, EveryWriteRebuildsTheCachedLists)
{
    Mesh::Data data = SampleData();
    // Stale entries: 7 is beyond the two vertices, and vertex 0 does not face LEFT. Both must be
    // gone after the write, which shows that the lists are replaced, not added to.
    data.cachedVertexIndices[kBoxUp].PushBack(7);
    data.cachedVertexIndices[kBoxLeft].PushBack(0);
    TestKit::RecordingArchive archive;
    data.Write(archive);
    EXPECT_EQ(Cached(data, kBoxUp), Direction{0});
    EXPECT_EQ(Cached(data, kBoxLeft), Direction{});
    EXPECT_EQ(Cached(data, kBoxBack), Direction{1});

    // With no vertices there is no vertex 0 for the first entry to be measured against, and the
    // write must still give empty lists.
    Mesh::Data empty;
    TestKit::RecordingArchive emptyArchive;
    empty.Write(emptyArchive);
    for (int32_t d = 0; d < kBoxDirectionCount; ++d)
        EXPECT_EQ(Cached(empty, d), Direction{});
}

TEST(MeshData, AVertexFacesADirectionWithin67AndAHalfDegrees)
{
    Mesh::Data data;
    data.boundingRadius = 100.0f; // vertices are 10 apart, never thinned
    const double angles[] = {0.0, 60.0, 67.49, 67.5, 67.51, 70.0, 90.0, 120.0, 180.0};
    for (const double angle : angles)
        data.vertices.PushBack(VertexAt({10.0f * static_cast<float>(data.vertices.Count()), 0.0f, 0.0f}, FromUp(angle)));
    // Normals around the limit, their y one float apart.
    const Vector3 limit = FromUp(67.5);
    // Walks 40 floats down from the limit, then adds 80 normals going up one float at a time, so
    // they run from 40 steps below to 39 above. A smaller y is a wider angle, so the walk starts
    // outside the limit and ends inside.
    float y = limit.y;
    for (int32_t i = 0; i < 40; ++i)
        y = std::nextafter(y, 0.0f);
    for (int32_t i = 0; i < 80; ++i) {
        data.vertices.PushBack(VertexAt({10.0f * static_cast<float>(data.vertices.Count()), 0.0f, 0.0f}, {limit.x, y, 0.0f}));
        y = std::nextafter(y, 1.0f);
    }
    data.ComputeCachedVertexIndices();

    // The rule as stated: the arc cosine of the clamped dot product is at
    // most 3/8 pi. All keys are equal (z = 0), so the list keeps vertex order.
    Direction expected;
    for (int32_t i = 0; i < data.vertices.Count(); ++i) {
        if (Acos(ClampedDot(data.vertices[i].normal, {0.0f, 1.0f, 0.0f})) <= 1.1780972f)
            expected.push_back(i);
    }
    EXPECT_EQ(Cached(data, kBoxUp), expected);
    const Direction up = Cached(data, kBoxUp);
    EXPECT_EQ(Direction(up.begin(), up.begin() + 3), (Direction{0, 1, 2})); // 0, 60 and 67.49 degrees
    EXPECT_EQ(std::count(up.begin(), up.end(), 5), 0);                         // 70 degrees
    // The three certain entries plus between 21 and 59 others: the limit must fall inside the
    // walked band, without fixing the exact float where rounding puts it.
    EXPECT_GT(up.size(), 3u + 20u);
    EXPECT_LT(up.size(), 3u + 60u);
    // Seen from the opposite side, 120 degrees from UP is 60 from DOWN and so within the limit,
    // while 90 is outside for both.
    EXPECT_EQ(Cached(data, kBoxDown), (Direction{7, 8})); // 120 and 180 degrees from UP
    EXPECT_EQ(Cached(data, kBoxLeft), Direction{});
}

TEST(MeshData, CachedListsRunFromTheFarSideAndDropNearNeighbours)
{
    Mesh::Data data;
    data.boundingRadius = 10.0f; // vertices nearer than 0.1 are thinned
    const Vector3 up = {0.0f, 1.0f, 0.0f};
    const Vector3 down = {0.0f, -1.0f, 0.0f};
    data.vertices.PushBack(VertexAt({0.0f, 0.0f, 0.0f}, down));  // 0: not in the UP list
    data.vertices.PushBack(VertexAt({0.05f, 0.0f, 10.0f}, up));  // 1: key |10 - z| = 0
    data.vertices.PushBack(VertexAt({0.0f, 0.0f, 9.0f}, up));    // 2: key 1
    data.vertices.PushBack(VertexAt({0.0f, 0.05f, 9.0f}, up));   // 3: key 1, within 0.1 of 2
    data.vertices.PushBack(VertexAt({5.0f, 0.0f, 9.0f}, up));    // 4: key 1
    data.vertices.PushBack(VertexAt({0.0f, 0.0f, 0.05f}, up));   // 5: key 9.95, near 0 but after 4
    data.ComputeCachedVertexIndices();
    // Vertex 3 goes because it is 0.05 from vertex 2, which has the same key and comes first.
    // Vertex 5 is as close to vertex 0 but stays: vertex 0 matters for the first entry only, and
    // that is vertex 1.
    EXPECT_EQ(Cached(data, kBoxUp), (Direction{1, 2, 4, 5}));

    // A first entry within 1 % of vertex 0 goes, though vertex 0 itself
    // faces away.
    Mesh::Data first;
    first.boundingRadius = 10.0f;
    first.vertices.PushBack(VertexAt({0.0f, 0.0f, 0.0f}, down));
    first.vertices.PushBack(VertexAt({0.0f, 0.05f, 0.0f}, up));  // key 10
    first.vertices.PushBack(VertexAt({0.0f, 0.0f, -5.0f}, up));  // key 15
    first.ComputeCachedVertexIndices();
    // Vertex 1 sorts first with key 10 but is 0.05 from vertex 0, so it is dropped and vertex 2
    // with key 15 remains.
    EXPECT_EQ(Cached(first, kBoxUp), Direction{2});
    // FRONT and BACK sort by x instead.
    first.vertices[1].normal = {0.0f, 0.0f, 1.0f};
    first.vertices[1].position = {20.0f, 0.0f, 0.0f}; // key 10
    first.vertices[2].normal = {0.0f, 0.0f, 1.0f};
    first.vertices[2].position = {9.0f, 0.0f, 0.0f};  // key 1
    first.ComputeCachedVertexIndices();
    // Sorted by z both keys would be 10 and vertex order would give 1, 2; the reversed result
    // shows that x is used.
    EXPECT_EQ(Cached(first, kBoxFront), (Direction{2, 1}));
}

TEST(MeshData, CachedListsSortByDistanceKeepingVertexOrderForEqualOnes)
{
    // Vertices 10 apart in x, never thinned; vertex 0 faces away.
    const auto meshWith = [](float radius, const std::vector<float>& depths) {
        Mesh::Data data;
        data.boundingRadius = radius;
        // Far out at x = -1000, so that the first entry is not dropped for being near vertex 0.
        // The depths therefore belong to vertices 1 upwards.
        data.vertices.PushBack(VertexAt({-1000.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
        for (const float z : depths)
            data.vertices.PushBack(VertexAt({10.0f * static_cast<float>(data.vertices.Count()), 0.0f, z}, {0.0f, 1.0f, 0.0f}));
        // The order must stay defined for NaN: a plain less-than is false both ways, making NaN
        // seem equal to every key while those keys differ among themselves.
        data.ComputeCachedVertexIndices();
        return Cached(data, kBoxUp);
    };
    // Keys |100 - z|: 0, NaN, 50, 0, 1e30, about 0.01, 50. A NaN from a
    // damaged file goes last.
    EXPECT_EQ(meshWith(100.0f, {100.0f, NAN, 50.0f, 100.0f, -1e30f, 99.99f, 50.0f}),
              (Direction{1, 4, 6, 3, 7, 5, 2}));
    // With a radius of -0 the keys are -0 (z = 0) and 0 (z = -0): equal.
    EXPECT_EQ(meshWith(-0.0f, {0.0f, -0.0f, 0.0f}), (Direction{1, 2, 3}));
}

TEST(MeshData, TheTeamLogoIsFoundByItsBaseName)
{
    // Both kinds of slash end a folder name, the extension is ignored and case counts.
    // TeamLogo.dds/x.dds fails because its base name is x.
    const std::vector<std::pair<std::u16string, bool>> cases = {
        {u"TeamLogo.dds", true},      {u"Textures\\TeamLogo.dds", true}, {u"a/b/TeamLogo.tga", true},
        {u"TeamLogo", true},          {u"teamlogo.dds", false},          {u"TeamLogo2.dds", false},
        {u"TeamLogo.dds/x.dds", false}, {u"", false},
    };
    for (const auto& [name, expected] : cases) {
        // Sent through an archive because the flag is worked out on reading; setting the name
        // alone does not change it.
        Mesh::Material written;
        written.teamColorTextureFileName = name;
        TestKit::RecordingArchive archive;
        written.Write(archive);
        archive.Rewind();
        Mesh::Material read;
        read.Read(archive);
        EXPECT_EQ(read.isTeamLogo, expected) << TestKit::Narrow(name);
    }
}

TEST(MeshData, ACountReplacesTheListAndShortListsMakeTheReadIncomplete)
{
    Mesh::Data written = SampleData();
    TestKit::RecordingArchive archive;
    written.Write(archive);
    // A reference to the archive's own entries, so the edit below changes what the next read sees.
    std::vector<TestKit::RecordingArchive::Entry>& entries = archive.Entries();

    // Starts out filled, so a read that appended would end with five vertices instead of two.
    Mesh::Data read = SampleData();
    read.vertices.PushBack(); // replaced whole by what is read
    archive.Rewind();
    read.Read(archive);
    EXPECT_TRUE(archive.ReadCleanly());
    EXPECT_EQ(read.vertices.Count(), 2);

    // Promise three vertices: the read stops at the first triangle count.
    for (TestKit::RecordingArchive::Entry& entry : entries) {
        if (entry.label == u"NumVertices")
            entry.numbers = {3};
    }
    archive.Rewind();
    TestKit::ReportCapture capture;
    read.Read(archive);
    EXPECT_FALSE(archive.ReadCleanly());
    // The two vertices that were read are kept; the shortfall shows in ReadCleanly and in the
    // report.
    EXPECT_EQ(read.vertices.Count(), 2);
    EXPECT_TRUE(capture.Contains("NumVertices is 3 but only 2 could be read.\n"));
}

TEST(MeshData, AFileThatCannotBeOpenedLeavesTheDataAsItWas)
{
    Mesh::Data data = SampleData();
    TestKit::ReportCapture capture;
    EXPECT_FALSE(data.Load(u"no-such-file.mesh"));
    // loaded becomes true even when the load fails, so it says that a load was tried. Success has
    // to be taken from Load's result or from lastLoad.
    EXPECT_TRUE(data.loaded);
    EXPECT_FALSE(data.lastLoad.ReadCleanly());
    EXPECT_EQ(data.fileName, u"no-such-file.mesh");
    EXPECT_EQ(data.vertices.Count(), 2);
    EXPECT_EQ(data.materials.Count(), 2);
    EXPECT_TRUE(capture.Contains("Could not detect if Archive File is Binary or Text: no-such-file.mesh"));
}

TEST(MeshData, NewRecordsStartEmpty)
{
    const Mesh::Data data;
    EXPECT_FALSE(data.loaded);
    EXPECT_EQ(data.boundingRadius, -1.0f);
    // The maximum starts at the lowest float and the minimum at the highest, so that the first
    // point taken into the box replaces both.
    EXPECT_EQ(data.maxBoundingExtents, (Vector3{-kLargestFloat, -kLargestFloat, -kLargestFloat}));
    EXPECT_EQ(data.minBoundingExtents, (Vector3{kLargestFloat, kLargestFloat, kLargestFloat}));
    EXPECT_TRUE(data.defaultPoint.orientation == IdentityMatrix3());
    EXPECT_TRUE(data.defaultPoint.dataString.IsEmpty());
    // A plain Point starts with an all-zero matrix, unlike defaultPoint, so code adding a point
    // must set its orientation.
    EXPECT_TRUE(Mesh::Point().orientation == Matrix3{});
    const Mesh::Triangle triangle;
    EXPECT_EQ(triangle.iVertex0, -1);
    EXPECT_EQ(triangle.iMaterial, -1);
    // Thirteen floats: three each for position, normal and tangent, and four texture coordinates.
    // There is no room for the colour, which is why reading drops it.
    static_assert(sizeof(Mesh::Vertex) == 52);
}

} // namespace
} // namespace Tarv
