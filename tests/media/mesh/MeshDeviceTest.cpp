/*
 * Checks what a mesh holds for the render device: its textures, its device mesh and the subsets it
 * draws, one for each material its triangles name. Some tests use a mesh listed in a MeshSystem,
 * which hears of the device coming and going through a callback; others build a bare Mesh with
 * BuildHull and must create and release its device objects themselves. A RenderBench stands for
 * the device and records calls and draws for comparison. Textures live in the process-wide texture
 * system, so each test has to give back what it took.
 */
#include "media/mesh/MeshSystem.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/Prim3D.h"
#include "media/render/TextureSystem.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Tarv {
namespace {

std::string WedgeMesh()
{
    return TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/media/wedge.mesh");
}

// Counts across the whole process, so the tests mostly compare it with a value taken beforehand.
int32_t TextureCount()
{
    return GetTextureSystem().FileTextureCount();
}

// A quad of four vertices and four triangles: two of material 0, one of
// material 1, and one naming a material the mesh does not have.
void BuildHull(Mesh::Data& data)
{
    for (const Vector3& position : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 1, 0}, Vector3{0, 1, 0}}) {
        Mesh::Vertex& vertex = data.vertices.PushBack();
        vertex.position = position;
    }
    // Each row is three corners followed by the material. With two materials in the mesh, the 7 in
    // the last row names none.
    const int32_t triangles[4][4] = {{0, 1, 2, 0}, {0, 2, 3, 0}, {1, 2, 3, 1}, {0, 1, 3, 7}};
    for (const auto& t : triangles) {
        Mesh::Triangle& triangle = data.triangles.PushBack();
        triangle.iVertex0 = t[0];
        triangle.iVertex1 = t[1];
        triangle.iVertex2 = t[2];
        triangle.iMaterial = t[3];
    }
    Mesh::Material& plated = data.materials.PushBack();
    plated.diffuseTextureFileName = u"Hull.dds";
    plated.selfIlluminationTextureFileName = u"Glow.dds";
    plated.teamColorTextureFileName = u"Logos\\TeamLogo.dds";
    // Set by hand because this data is never read from a file, which is where the flag is
    // otherwise derived.
    plated.isTeamLogo = true;
    plated.diffuse = Color{0.5f, 0.5f, 0.5f, 1.0f};
    plated.glossiness = 0.25f;
    Mesh::Material& striped = data.materials.PushBack();
    // The same file as the first material's, so the two materials share one texture.
    striped.diffuseTextureFileName = u"Hull.dds";
    striped.teamColorTextureFileName = u"Stripes.dds";
    Mesh::Point& point = data.points.PushBack();
    point.position = Vector3{0, 0, 5};
    point.orientation = IdentityMatrix3();
}

TEST(MeshDevice, DeviceObjectsHoldTheMaterialsTexturesUntilPurged)
{
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("wedge.mesh"), WedgeMesh());
    MeshSystem meshes;
    EXPECT_TRUE(GetCore().HasDeviceChangeCallback(&meshes));
    // Taken before the mesh is fetched, so that the later checks count only what this mesh adds.
    const int32_t before = TextureCount();
    Mesh* mesh = meshes.GetMesh(MeshLoadOptions{true, false, 18, 19, 20}, folder.WideFile("wedge.mesh"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(TextureCount(), before); // textures come with the device objects

    // No device: the textures are held all the same.
    meshes.CreateAllDeviceObjects(nullptr);
    // True with a null deviceMesh, so the two must not be taken for the same thing: without a
    // device the mesh still owns texture references that need releasing.
    EXPECT_TRUE(mesh->HasDeviceObjects());
    EXPECT_EQ(mesh->deviceMesh, nullptr);
    // The texture lists run parallel to the materials, with a null entry where a material names no
    // texture of that kind.
    ASSERT_EQ(mesh->diffuseTextures.Count(), 1);
    EXPECT_EQ(mesh->diffuseTextures[0]->GetName(), u"Wedge");
    // The 18 given in the load options ends up on the diffuse texture and the 20 on the normal
    // texture. The team-colour texture has -1 whatever the options say.
    EXPECT_EQ(mesh->diffuseTextures[0]->options.loadValue, 18);
    EXPECT_TRUE(mesh->diffuseTextures[0]->options.loadFlag);
    EXPECT_EQ(mesh->selfIlluminationTextures[0], nullptr);
    EXPECT_EQ(mesh->normalTextures[0]->options.loadValue, 20);
    EXPECT_EQ(mesh->displacementTextures[0], nullptr);
    EXPECT_EQ(mesh->teamColorTextures[0]->GetName(), u"TeamLogo");
    EXPECT_EQ(mesh->teamColorTextures[0]->options.loadValue, -1);
    // Diffuse, normal and team colour; the two null entries add nothing.
    EXPECT_EQ(TextureCount(), before + 3);

    // Made again, the earlier references are given back first.
    meshes.CreateAllDeviceObjects(nullptr);
    mesh->CreateDeviceObjects();
    // After three creations the count is still 1. Had the earlier references been kept, the
    // textures would outlive the purge below.
    EXPECT_EQ(mesh->diffuseTextures[0]->referenceCount, 1);
    EXPECT_EQ(TextureCount(), before + 3);

    // Purging frees the meshes, so the mesh pointer must not be used from here on.
    meshes.Purge();
    EXPECT_EQ(TextureCount(), before);
    EXPECT_FALSE(GetCore().HasDeviceChangeCallback(&meshes));
    // Holding meshes again, the system hears the device again.
    ASSERT_NE(meshes.GetMesh(MeshLoadOptions{}, folder.WideFile("wedge.mesh")), nullptr);
    EXPECT_TRUE(GetCore().HasDeviceChangeCallback(&meshes));
}

TEST(MeshDevice, ListedMeshesFollowTheDevice)
{
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("wedge.mesh"), WedgeMesh());
    MeshSystem meshes;
    Mesh* mesh = meshes.GetMesh(MeshLoadOptions{}, folder.WideFile("wedge.mesh"));
    ASSERT_NE(mesh, nullptr);
    {
        // Setting up the bench brings the device, and the listed mesh gets its device objects
        // through the callback, with no call from the test. The end of the block takes both away.
        TestKit::RenderBench bench;
        ASSERT_NE(mesh->deviceMesh, nullptr);
        EXPECT_EQ(bench.Calls("CreateMesh"), (std::vector<std::string>{"CreateMesh 6 vertices 6 triangles"}));
        // One material throughout: one subset of all six faces.
        ASSERT_EQ(mesh->subsets.Count(), 1);
        EXPECT_EQ(mesh->subsets[0].faceCount, 6);
        EXPECT_EQ(mesh->subsets[0].vertexCount, 6);
        // The source keeps what was passed to CreateMesh, so the vertex and index data can be
        // checked as the device received them.
        const Platform::MeshSource* source = Platform::RecordingRenderDevice::MeshSourceOf(mesh->deviceMesh);
        EXPECT_TRUE(source->computeTangents); // the file's tangents are not valid
        EXPECT_EQ(source->indices[5], 3);
        EXPECT_EQ(source->vertices[1].u0, 1.0f);
    }
    // Destroyed with the device.
    EXPECT_EQ(mesh->deviceMesh, nullptr);
    EXPECT_EQ(mesh->subsets.Count(), 0);
    EXPECT_EQ(mesh->diffuseTextures.Count(), 0);
}

TEST(MeshDevice, SubsetsDrawWithTheirMaterialsTexturesAndValues)
{
    TestKit::RenderBench bench;
    for (const char* name : {"Hull.dds", "Glow.dds", "TeamLogo.dds", "Stripes.dds"})
        bench.root.AddFile(std::string("Textures/") + name, "image");
    // In no mesh system, so no device callback reaches it and the test creates and releases the
    // device objects itself.
    Mesh mesh{MeshLoadOptions{}};
    BuildHull(mesh.data);
    mesh.CreateDeviceObjects();
    // Triangles 0 and 1 form the subset of material 0, triangle 2 that of material 1 and triangle
    // 3 that of material 7. The last is built like the others and skipped only when drawing.
    ASSERT_EQ(mesh.subsets.Count(), 3);
    EXPECT_EQ(mesh.subsets[1].materialId, 1);
    EXPECT_EQ(mesh.subsets[1].faceStart, 2);

    PipelineEffect& effect = *GetPipelineEffectSystem().Effect(16);
    effect.MakeActive();
    // The mesh draws inside the effect's pass and hands over textures and values for each subset
    // before drawing it.
    effect.RunPasses([&] { mesh.DrawSubsets(effect); });
    effect.MakeInactive();

    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 2u); // the subset of material 7 is skipped
    EXPECT_EQ(draws[0].kind, Platform::DrawRecord::Kind::MeshSubset);
    EXPECT_EQ(draws[0].effect, u"KX_Ship.fx");
    EXPECT_EQ(draws[0].subset, 0);
    // The team logo is not bound as the team-colour texture.
    EXPECT_EQ(draws[0].textures, (std::map<int32_t, std::u16string>{{4, u"Hull.dds"}, {10, u"Glow.dds"}}));
    // The first material's diffuse colour and, under 34, its glossiness.
    EXPECT_EQ(draws[0].values.at(29), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(draws[0].values.at(34), (std::vector<float>{0.25f}));
    EXPECT_EQ(draws[1].subset, 1);
    EXPECT_EQ(draws[1].textures, (std::map<int32_t, std::u16string>{{4, u"Hull.dds"}, {8, u"Stripes.dds"}}));

    // Must come while the bench still exists, since the device records the release.
    mesh.ReleaseDeviceObjects();
    EXPECT_EQ(bench.Calls("ReleaseMesh").size(), 1u);
    EXPECT_EQ(TextureCount(), 0);
}

TEST(MeshDevice, PointsAndTrianglesDrawAsPrimitives)
{
    // No device objects are created here: points and triangles are drawn straight from the mesh
    // data.
    Mesh mesh{MeshLoadOptions{}};
    BuildHull(mesh.data);
    const Color red{1, 0, 0, 1};
    {
        TestKit::RenderBench bench;
        mesh.DrawPoints(red, red, red, 2.0f);
        mesh.DrawTriangle(2, red);
        mesh.DrawTriangle(4, red);  // no such triangle
        // The mesh has vertices 0 to 3, so corner 9 makes triangle 0 undrawable.
        mesh.data.triangles[0].iVertex2 = 9;
        mesh.DrawTriangle(0, red);  // names a vertex the mesh lacks
        const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].effect, u"Prim3D_Primative.fx");
        EXPECT_EQ(draws[0].buffers.batchState, Prim3D::kBatchLines);
        // One point gives three axes of two ends each. The axes start at z 5, and the third, 2
        // long, ends at 7.
        ASSERT_EQ(draws[0].worldVertices.size(), 6u);
        EXPECT_EQ(draws[0].worldVertices[5].z, 7.0f); // the third axis, 2 long from z 5
        EXPECT_EQ(draws[1].buffers.batchState, Prim3D::kBatchTriangles);
        ASSERT_EQ(draws[1].worldVertices.size(), 3u);
        // Triangle 2 has corners 1, 2, 3, and vertex 1 lies at x = 1.
        EXPECT_EQ(draws[1].worldVertices[0].x, 1.0f); // vertex 1 first
    }
    // Without a device nothing is drawn.
    mesh.DrawPoints(red, red, red, 2.0f);
    // Nothing may be left waiting in the shared primitive buffer either, where it would turn up in
    // a later draw.
    EXPECT_EQ(GetPrim3D().Vertices().Position(), 0);
}

TEST(MeshDevice, WaitingTexturesAreTakenOutOfTheLoader)
{
    TextureSystem& textures = GetTextureSystem();
    TextureLoader& loader = textures.BackgroundLoader();
    const int32_t pending = loader.PendingCount();
    Mesh mesh{MeshLoadOptions{false, false, 18, 19, 20}};
    BuildHull(mesh.data);
    // Switched on by hand just for the creation, so that the textures are queued and stay queued
    // while they are counted.
    loader.active = true;
    mesh.CreateDeviceObjects();
    loader.active = false;
    // Hull and Glow wait; the team textures load at once.
    EXPECT_EQ(loader.PendingCount(), pending + 2);
    mesh.CancelTextureLoads();
    EXPECT_EQ(loader.PendingCount(), pending);
    // Cancelling takes the texture out of the queue but keeps it and the mesh's reference, so the
    // release below is still needed.
    EXPECT_FALSE(mesh.diffuseTextures[0]->finished);
    mesh.ReleaseDeviceObjects();
}

} // namespace
} // namespace Tarv
