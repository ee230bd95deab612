// Build effects read from a mesh's "Build-" points and its "ShipBuild"
// point, on a stand-in entity with the scene's fakes.
#include "facets/production/IBuildEffectHolder.h"
#include "media/mesh/Mesh.h"
#include "support/EffectTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

class BuildEffectMesh : public ::testing::Test {
protected:
    BuildEffectMesh() : owner(bench.Make())
    {
        owner.definitionName = u"Shipyard";
        mesh.data.fileName = u"Mesh/Shipyard.mesh";
        mesh.data.loaded = true;
        owner.mesh = &mesh;
    }

    Mesh::Point& AddPoint(const std::u16string& name)
    {
        Mesh::Point& point = mesh.data.points.PushBack();
        point.dataString = name.c_str();
        return point;
    }

    TestKit::EffectBench bench;
    TestKit::EffectThing& owner;
    Mesh mesh{MeshLoadOptions{}};
    BuildEffectList list;
};

TEST_F(BuildEffectMesh, TwelveBuildPointsFillTenEntriesAndReportEachFurtherOne)
{
    AddPoint(u"Weapon-0");
    for (int i = 0; i < 12; ++i)
        AddPoint(u"Build-Spark" + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    TestKit::ReportCapture capture;
    IBuildEffectHolder holder(owner, list);
    holder.Setup();
    ASSERT_EQ(list.entries.Count(), 10);
    EXPECT_TRUE(list.scanned);
    // The name past "Build-" names the effect; the point keeps its index.
    EXPECT_EQ(list.entries[0].pointIndex, 1);
    EXPECT_EQ(list.entries[0].effect.name.View(), u"SparkA");
    EXPECT_EQ(list.entries[9].effect.name.View(), u"SparkJ");
    EXPECT_EQ(holder.GetEffectCount(), 10);
    ASSERT_EQ(capture.Messages().size(), 2u);
    EXPECT_EQ(capture.Messages()[0],
              u"*** No more room for 'Build' effect.\n\nEntity: Shipyard\nMesh: Mesh/Shipyard.mesh\nMesh Point: "
              u"Build-SparkK\nEffect Name: SparkK\nMax Count: 10\n");

    // The next entity of the definition reuses the list without a scan,
    // and a second set-up never passes ten slots.
    IBuildEffectHolder next(owner, list);
    next.Setup();
    next.Setup();
    EXPECT_EQ(next.GetEffectCount(), 10);
    EXPECT_EQ(list.entries.Count(), 10);
    EXPECT_EQ(capture.Messages().size(), 2u);
}

TEST_F(BuildEffectMesh, AShipBuildPointWithoutBuildPointsGivesThePointAndNoEffects)
{
    AddPoint(u"Hangar");
    Mesh::Point& point = AddPoint(u"ShipBuild");
    point.position = Vector3{0.0f, 0.0f, 50.0f};
    IBuildEffectHolder holder(owner, list);
    holder.Setup();
    EXPECT_EQ(holder.GetEffectCount(), 0);
    EXPECT_EQ(holder.GetShipBuildPointIndex(), 1);
    // The stand-in has no place of its own: the origin, moved to the point.
    const GalaxyBasis basis = holder.GetShipBuildBasis();
    EXPECT_EQ(basis.position, GalaxyBasis().position.Offset(Vector3{0.0f, 0.0f, 50.0f}));
}

TEST_F(BuildEffectMesh, WithoutAShipBuildPointShipsAppearAtTheOwner)
{
    AddPoint(u"Build-Spark");
    IBuildEffectHolder holder(owner, list);
    holder.Setup();
    EXPECT_EQ(holder.GetShipBuildPointIndex(), -1);
    EXPECT_EQ(holder.GetShipBuildBasis().position, GalaxyBasis().position);
}

TEST_F(BuildEffectMesh, AnOwnerOutsideAGalaxyMakesNoEffects)
{
    AddPoint(u"Build-Spark");
    IBuildEffectHolder holder(owner, list);
    holder.Setup();
    int request = 0;
    holder.SetBuildingRequest(&request);
    holder.Update();
    EXPECT_EQ(holder.GetEffect(0), nullptr);
}

} // namespace
} // namespace Tarv
