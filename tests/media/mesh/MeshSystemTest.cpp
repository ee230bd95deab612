/*
 * Checks how a MeshSystem finds, shares, loads and frees meshes, along with ray tests on a bare
 * Mesh, saving and the converter. Most tests copy a fixture into a scratch folder and fetch it by
 * its full path from a system of their own. The list is keyed by path: a second request returns
 * the same Mesh with a higher reference count, and a count of zero does not free it, which takes
 * FreeMesh or Purge. The last tests look up bare names, which are tried in the working folder and
 * the data roots.
 */
#include "convert/Converter.h"
#include "foundation/math/Ray.h"
#include "media/mesh/MeshSystem.h"
#include "support/TestSupport.h"

#include <array>
#include <filesystem>
#include <vector>
#include <gtest/gtest.h>
#include <string>

namespace Tarv {
namespace {

using TestKit::ScratchFolder;

std::string FixtureBytes(const std::string& name)
{
    return TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/media/" + name);
}

// Each test has a mesh system of its own, so nothing is shared with the
// process's one.
class MeshSystemTest : public testing::Test {
protected:
    // Writes a copy of the fixture under the given name on each call, then returns its path.
    // Calling it again for the same name overwrites the file.
    std::u16string MeshFile(const std::string& name, const std::string& fixture = "wedge.mesh")
    {
        TestKit::WriteFileBytes(folder_.File(name), FixtureBytes(fixture));
        return folder_.WideFile(name);
    }

    ScratchFolder folder_;
    // Declared after the folder and so destroyed before it: the files are still there while the
    // meshes go.
    MeshSystem meshes_;
    const MeshLoadOptions options_{};
};

TEST_F(MeshSystemTest, AFileIsSharedAndReadOnce)
{
    const std::u16string path = MeshFile("ship.mesh");
    Mesh* first = meshes_.GetMesh(options_, path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data.vertices.Count(), 6);
    EXPECT_TRUE(first->data.lastLoad.ReadCleanly());

    // Changed on disk, the file is not read again.
    TestKit::WriteFileBytes(folder_.File("ship.mesh"), "TXT\nMeshData\n\tNumMaterials 0\n");
    MeshLoadOptions other;
    other.textureFlag = true;
    Mesh* second = meshes_.GetMesh(other, path);
    EXPECT_EQ(second, first);
    // One reference for each GetMesh call, so each caller owes one ReleaseMesh.
    EXPECT_EQ(first->referenceCount, 2);
    EXPECT_EQ(first->data.vertices.Count(), 6);
    EXPECT_FALSE(first->options.textureFlag); // the first caller's options stay
    EXPECT_EQ(meshes_.FindLoadedMesh(path), first);
    EXPECT_EQ(meshes_.MeshCount(), 1);

    meshes_.ReleaseMesh(first);
    meshes_.ReleaseMesh(second);
    // Reading the mesh is still valid at a count of 0, because it stays listed until the purge.
    // After that the pointer is dead.
    EXPECT_EQ(first->referenceCount, 0);
    EXPECT_EQ(meshes_.MeshCount(), 1); // a count of 0 does not free it
    meshes_.Purge();
    EXPECT_EQ(meshes_.MeshCount(), 0);
}

TEST_F(MeshSystemTest, PathsDifferingInCaseAreDifferentMeshes)
{
    Mesh* lower = meshes_.GetMesh(options_, MeshFile("ship.mesh"));
    Mesh* upper = meshes_.GetMesh(options_, MeshFile("SHIP.mesh"));
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(meshes_.MeshCount(), 2);
    // The comparison is by exact characters, so a third spelling matches neither of the two.
    EXPECT_EQ(meshes_.FindLoadedMesh(folder_.WideFile("Ship.mesh")), nullptr);
}

TEST_F(MeshSystemTest, FreeingKeepsTheOrderOfTheRest)
{
    const std::array<std::string, 3> names = {"a.mesh", "b.mesh", "c.mesh"};
    std::array<Mesh*, 3> listed = {};
    for (size_t i = 0; i < listed.size(); ++i)
        listed[i] = meshes_.GetMesh(options_, MeshFile(names[i]));
    // Freeing closes the gap, so the mesh at index 2 moves to 1. An index held across a FreeMesh
    // may then name another mesh or none.
    meshes_.FreeMesh(listed[1]);
    ASSERT_EQ(meshes_.MeshCount(), 2);
    EXPECT_EQ(meshes_.MeshAt(0), listed[0]);
    EXPECT_EQ(meshes_.MeshAt(1), listed[2]);
}

TEST_F(MeshSystemTest, WithoutLoadOnAcquireMeshesWaitForTheirLoad)
{
    meshes_.loadOnAcquire = false;
    Mesh* mesh = meshes_.GetMesh(options_, MeshFile("ship.mesh"));
    ASSERT_NE(mesh, nullptr);
    // The mesh is already listed and counted but empty. A caller has to check loaded before
    // relying on its contents.
    EXPECT_FALSE(mesh->data.loaded);
    EXPECT_EQ(mesh->data.vertices.Count(), 0);
    EXPECT_EQ(mesh->referenceCount, 1);
    meshes_.loadOnAcquire = true;
    // Fills the same Mesh object, so pointers handed out earlier stay good.
    meshes_.LoadPendingMeshes();
    EXPECT_TRUE(mesh->data.loaded);
    EXPECT_EQ(mesh->data.vertices.Count(), 6);
}

TEST_F(MeshSystemTest, AMeshThatCannotBeFoundIsReported)
{
    TestKit::ReportCapture capture;
    EXPECT_EQ(meshes_.GetMesh(options_, folder_.WideFile("missing.mesh")), nullptr);
    EXPECT_TRUE(capture.Contains("Could not find Mesh: " + folder_.File("missing.mesh") + "\n"));
    EXPECT_FALSE(meshes_.MeshExists(folder_.WideFile("missing.mesh")));
    EXPECT_EQ(meshes_.MeshCount(), 0);

    // A path that the mesh could not keep whole is refused, not cut.
    capture.Clear();
    // The name alone is 305 characters. Cutting it could make two different paths look the same in
    // the list, hence the refusal.
    const std::u16string longPath = folder_.WideFile(std::string(300, 'a') + ".mesh");
    EXPECT_EQ(meshes_.GetMesh(options_, longPath), nullptr);
    EXPECT_TRUE(capture.Contains("Mesh path too long"));
}

TEST_F(MeshSystemTest, AnUnreadableFileStillGivesItsMesh)
{
    TestKit::ReportCapture capture;
    TestKit::WriteFileBytes(folder_.File("broken.mesh"), "not a mesh\n");
    Mesh* mesh = meshes_.GetMesh(options_, folder_.WideFile("broken.mesh"));
    // Unlike a missing file, one that exists but cannot be read still yields a counted mesh. Only
    // lastLoad tells that the contents are not there.
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->data.loaded);
    EXPECT_FALSE(mesh->data.lastLoad.ReadCleanly());
    EXPECT_EQ(mesh->referenceCount, 1);
}

TEST_F(MeshSystemTest, TheListHoldsAtMost400Meshes)
{
    const std::string bytes = FixtureBytes("wedge.bin.mesh");
    for (int32_t i = 0; i < MeshSystem::kMaxMeshes; ++i) {
        TestKit::WriteFileBytes(folder_.File(std::to_string(i)), bytes);
        ASSERT_NE(meshes_.GetMesh(options_, folder_.WideFile(std::to_string(i))), nullptr);
    }
    // Started after the loop, so the report must come from the one request over the limit.
    TestKit::ReportCapture capture;
    EXPECT_EQ(meshes_.GetMesh(options_, MeshFile("one-more.mesh")), nullptr);
    EXPECT_TRUE(capture.Contains("At most 400 meshes can be loaded"));
    EXPECT_EQ(meshes_.MeshCount(), MeshSystem::kMaxMeshes);
    // Those already listed are still handed out.
    EXPECT_NE(meshes_.GetMesh(options_, folder_.WideFile("7")), nullptr);
}

TEST_F(MeshSystemTest, PlaceholdersAreFreshUnlistedAndTheCallers)
{
    const std::u16string_view names[] = {u"Hangar", u"Weapon:0", u"Weapon:1", u"Weapon:2", u"4", u"5",
                                         u"6",      u"7",        u"8",        u"9",        u"10"};
    // From here on GetMesh reads no file: it makes a new mesh with this radius and points named
    // after the list, even for a path that does not exist.
    meshes_.EnablePlaceholders(100.0f, names);
    Mesh* a = meshes_.GetMesh(options_, u"anything");
    Mesh* b = meshes_.GetMesh(options_, u"anything");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(meshes_.MeshCount(), 0);
    EXPECT_TRUE(a->isPlaceholder);
    // Placeholders are not counted, and as they are not listed either, Purge would not reach them.
    // The caller has to hand each one back.
    EXPECT_EQ(a->referenceCount, 0);
    EXPECT_EQ(a->data.fileName, u"anything");
    EXPECT_EQ(a->data.boundingRadius, 100.0f);
    EXPECT_EQ(a->data.vertices.Count(), 0);
    ASSERT_EQ(a->data.points.Count(), MeshSystem::kMaxPlaceholderPoints);
    // Points take the names in order, so index 1 carries the second name.
    EXPECT_EQ(a->data.points[1].dataString, u"Weapon:0");
    EXPECT_TRUE(a->data.points[9].orientation == IdentityMatrix3());
    // One goes back through ReleaseMesh and the other through FreeMesh, as both must accept a mesh
    // that is not in the list.
    meshes_.ReleaseMesh(a);
    meshes_.FreeMesh(b);
}

TEST(Mesh, RaysHitTheNearestTriangle)
{
    Mesh mesh{MeshLoadOptions{}};
    const Ray ray{{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}};
    float distance = -1.0f;
    int32_t triangle = -1;
    // With no triangles there is no hit, and the two outputs keep the values they had, so they
    // mean something only after a true result.
    EXPECT_FALSE(mesh.IntersectRay(ray, &distance, &triangle));
    EXPECT_EQ(distance, -1.0f);
    EXPECT_EQ(triangle, -1);

    // Two squares facing the ray at z = 5 and z = 2, the farther one first,
    // and a triangle naming a vertex that does not exist.
    for (const float z : {5.0f, 2.0f}) {
        // The three corners enclose x = 0, y = 0, where the ray passes. Vertices 0 to 2 lie at z =
        // 5 and 3 to 5 at z = 2.
        for (const auto& [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {0.0f, 1.0f}}) {
            Mesh::Vertex& vertex = mesh.data.vertices.PushBack();
            vertex.position = {x, y, z};
        }
    }
    // The triangle with corner 99 comes first, so it has to be skipped without ending the search.
    for (const std::array<int32_t, 3> corners : {std::array{0, 99, 2}, std::array{0, 1, 2}, std::array{3, 4, 5}}) {
        Mesh::Triangle& added = mesh.data.triangles.PushBack();
        added.iVertex0 = corners[0];
        added.iVertex1 = corners[1];
        added.iVertex2 = corners[2];
    }
    EXPECT_TRUE(mesh.IntersectRay(ray, &distance, &triangle));
    // From z = -10 to z = 2 is 12, against 15 for the square at z = 5. The farther one is tested
    // first, so a search that stopped at its first hit would fail here.
    EXPECT_FLOAT_EQ(distance, 12.0f);
    EXPECT_EQ(triangle, 2);
    // Both outputs are optional.
    EXPECT_TRUE(mesh.IntersectRay(ray, nullptr, nullptr));
    // Starts at the same place but points the other way, so the triangles lie behind it and do not
    // count.
    const Ray away{{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -1.0f}};
    EXPECT_FALSE(mesh.IntersectRay(away, &distance, &triangle));
}

TEST_F(MeshSystemTest, SavingToAnUnwritablePathFails)
{
    Mesh* mesh = meshes_.GetMesh(options_, MeshFile("ship.mesh"));
    ASSERT_NE(mesh, nullptr);
    TestKit::ReportCapture capture;
    // The folder no-folder does not exist, so the file cannot be created and the result is false.
    EXPECT_FALSE(meshes_.SaveMesh(true, folder_.WideFile("no-folder/out.mesh"), mesh->data));
    EXPECT_TRUE(meshes_.SaveMesh(false, folder_.WideFile("out.mesh"), mesh->data));
    // Loading the text fixture and saving it as text gives the same bytes, so a change in number
    // formatting or field order shows up here.
    EXPECT_EQ(TestKit::ReadFileBytes(folder_.File("out.mesh")), FixtureBytes("wedge.mesh"));
}

TEST_F(MeshSystemTest, TheConverterLeavesNoMeshListed)
{
    const std::u16string source = MeshFile("ship.mesh");
    EXPECT_TRUE(ConvertMesh(source, folder_.WideFile("out.mesh"), true));
    // The converter works with the process's own system, not meshes_, so that is the one that must
    // be left empty.
    EXPECT_EQ(GetMeshSystem().MeshCount(), 0);
    EXPECT_EQ(TestKit::ReadFileBytes(folder_.File("out.mesh")), FixtureBytes("wedge.bin.mesh"));
}

} // namespace
} // namespace Tarv

namespace Tarv {
namespace {

// A name found in the data folders is found there again without a search
// while the file is there and the roots stay; the file gone, or another
// set of roots, makes it search again.
TEST_F(MeshSystemTest, AFoundNameIsFoundAgainUntilTheRootsOrTheFileChange)
{
    ScratchFolder first;
    ScratchFolder second;
    ScratchFolder third;
    // Each root holds a file of the same name, so the path returned tells which root was used.
    for (const ScratchFolder* root : {&first, &second, &third}) {
        std::filesystem::create_directories(root->File("Mesh"));
        TestKit::WriteFileBytes(root->File("Mesh/hull.mesh"), FixtureBytes("wedge.mesh"));
    }
    PathString path;
    {
        // The roots are searched in the order given, so first wins while it has the file. The
        // second pass of the loop asks again with nothing changed and must get the same answer.
        TestKit::OnlyDataRoot roots(std::vector<std::string>{first.Path(), second.Path()});
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(meshes_.FindMeshFile(u"hull", path));
            EXPECT_EQ(TestKit::Narrow(path.View()), first.File("Mesh/hull.mesh"));
        }
        std::filesystem::remove(first.File("Mesh/hull.mesh"));
        // The remembered path no longer exists, so a new search has to pass over first and find
        // the copy in second.
        ASSERT_TRUE(meshes_.FindMeshFile(u"hull", path));
        EXPECT_EQ(TestKit::Narrow(path.View()), second.File("Mesh/hull.mesh"));
    }
    // The file found last is still there, but these roots never held it.
    TestKit::OnlyDataRoot roots(third.Path());
    ASSERT_TRUE(meshes_.FindMeshFile(u"hull", path));
    EXPECT_EQ(TestKit::Narrow(path.View()), third.File("Mesh/hull.mesh"));
}

// A bare name is first a file of the working folder: found absent there,
// it is found again as soon as the folder holds it.
TEST_F(MeshSystemTest, ABareNameIsAFileOfTheWorkingFolderOnceItIsThere)
{
    ScratchFolder empty;
    // A root without files, so that only the working folder can supply the name.
    TestKit::OnlyDataRoot root(empty.Path());
    const std::string name = "mesh-system-probe.mesh";
    PathString path;
    TestKit::ReportCapture capture;
    EXPECT_FALSE(meshes_.FindMeshFile(TestKit::Wide(name), path));
    // Asked twice so that the miss has had a chance to be remembered. It must not hide the file
    // written next.
    EXPECT_FALSE(meshes_.FindMeshFile(TestKit::Wide(name), path));
    TestKit::WriteFileBytes(name, FixtureBytes("wedge.mesh"));
    // An expectation and not an assertion, so that a failure still reaches the removal below and
    // leaves no file in the working folder.
    EXPECT_TRUE(meshes_.FindMeshFile(TestKit::Wide(name), path));
    EXPECT_EQ(TestKit::Narrow(path.View()), name);
    std::filesystem::remove(name);
    // The file is gone again, so the earlier success must not be repeated from memory.
    EXPECT_FALSE(meshes_.FindMeshFile(TestKit::Wide(name), path));
}

} // namespace
} // namespace Tarv
