// Placeholder meshes while the setting "MeshMock" is on.
#include "input/MockMeshes.h"
#include "media/mesh/MeshSystem.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

// The mesh system is shared between tests, so placeholder mode switched on by one would carry into
// the next; TearDown also runs after a failed ASSERT and puts the three fields back.
class MockMeshes : public testing::Test {
protected:
    void TearDown() override
    {
        MeshSystem& meshes = GetMeshSystem();
        meshes.placeholderMode = false;
        meshes.placeholderRadius = 0.0f;
        meshes.placeholderPointNames.Clear();
    }
};

TEST_F(MockMeshes, WithTheSettingOffNothingChanges)
{
    TestKit::ScopedSetting off(kSettingMeshMock, false);
    // False reports that nothing was set up, and the mesh system must then still be as TearDown
    // leaves it.
    EXPECT_FALSE(SetUpMockMeshesWhenAsked());
    EXPECT_FALSE(GetMeshSystem().placeholderMode);
    EXPECT_EQ(GetMeshSystem().placeholderPointNames.Count(), 0);
}

TEST_F(MockMeshes, EveryMeshIsAPlaceholderOfRadius100WithTheHangarAndThreeWeapons)
{
    TestKit::ScopedSetting on(kSettingMeshMock, true);
    EXPECT_TRUE(SetUpMockMeshesWhenAsked());
    Mesh* mesh = GetMeshSystem().GetMesh(MeshLoadOptions{}, u"NoSuchMesh");
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->isPlaceholder);
    EXPECT_EQ(mesh->data.fileName, u"NoSuchMesh");
    EXPECT_EQ(mesh->data.boundingRadius, 100.0f);
    // Fatal on a mismatch, since the loop below indexes four points; the order counts too, weapon
    // n standing at index n + 1, so "Weapon:2" is point 3.
    ASSERT_EQ(mesh->data.points.Count(), 4);
    const char16_t* names[] = {u"Hangar", u"Weapon:0", u"Weapon:1", u"Weapon:2"};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh->data.points[i].dataString, names[i]);
        EXPECT_TRUE(mesh->data.points[i].orientation == IdentityMatrix3());
    }
    GetMeshSystem().ReleaseMesh(mesh);
}

} // namespace
} // namespace Tarv
