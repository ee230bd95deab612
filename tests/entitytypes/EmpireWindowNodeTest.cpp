// The empire window's grouping node: what it answers, its children, and its
// saved state ("isHyperspaceNode", then its pip clouds as a block).
#include "entity/model/Entity.h"
#include "entity/model/EntityUIDMap.h"
#include "entitytypes/definitions/EmpireWindowNodeDef.h"
#include "entitytypes/presentation/EmpireWindowNode.h"
#include "facets/IArchive.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

TEST(EmpireWindowNode, AnswersItsFacetsAndNoChecksum)
{
    EmpireWindowNodeDef definition;
    EmpireWindowNode node(definition);
    EXPECT_EQ(node.GetIEmpireWindowNode(), &node);
    EXPECT_EQ(node.GetIPipCloudContainer(), &node);
    EXPECT_NE(node.GetIArchive(), nullptr);
    EXPECT_EQ(node.GetICheckSum(), nullptr);
    EXPECT_FALSE(node.isHyperspaceNode);
    EXPECT_EQ(node.GetPipCloudContainer().GetCloud(PipCloudType::FriendlyShips), nullptr);

    EmpireWindowNode other(definition);
    EntityList& children = *node.GetIEmpireWindowNode()->GetChildren();
    children.PushBack(&other);
    EXPECT_EQ(node.GetChildren()->Count(), 1);
    node.ClearChildren();
    EXPECT_TRUE(node.GetChildren()->IsEmpty());
}

// A hyperspace node shows its own icon in white, another node its first
// child's icon and colour, an empty one nothing in the zero colour.
TEST(EmpireWindowNode, ItsIconIsItsOwnItsFirstChildsOrNone)
{
    EmpireWindowNodeDef definition;
    EmpireWindowNode node(definition);
    EXPECT_EQ(node.GetIEmpireWindow(), &node);
    EXPECT_EQ(node.GetIconColor(0.5f), Color{});
    EXPECT_EQ(node.GetIconBrush(), nullptr);

    EmpireWindowNode hyperspace(definition);
    hyperspace.isHyperspaceNode = true;
    const Color halfWhite{1.0f, 1.0f, 1.0f, 0.5f};
    EXPECT_EQ(hyperspace.GetIconColor(0.5f), halfWhite);
    // The definition names no brush.
    EXPECT_EQ(hyperspace.GetIconBrush(), nullptr);

    EmpireWindowNode other(definition);
    node.GetChildren()->PushBack(&hyperspace);
    node.GetChildren()->PushBack(&other);
    EXPECT_EQ(node.GetIconColor(0.5f), halfWhite);
    EXPECT_EQ(node.GetIconColor(0.25f).alpha, 0.25f);
}

TEST(EmpireWindowNode, ItsStateIsTheFlagThenThePipCloudBlock)
{
    EmpireWindowNodeDef definition;
    EmpireWindowNode node(definition);
    node.isHyperspaceNode = true;
    TestKit::RecordingArchive archive;
    node.GetIArchive()->SaveState(archive);
    const std::vector<std::string> labels = TestKit::SavedLabels(node);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0], "isHyperspaceNode");
    EXPECT_EQ(labels[1], "pipCloudContainer");
    EXPECT_EQ(labels.back(), "}");

    EmpireWindowNode copy(definition);
    EntityUIDMap& map = CreateEntityUIDMap();
    archive.Rewind();
    copy.GetIArchive()->LoadState(archive);
    map.ResolveFixups();
    DestroyEntityUIDMap();
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_TRUE(copy.isHyperspaceNode);
    TestKit::RecordingArchive again;
    copy.GetIArchive()->SaveState(again);
    EXPECT_EQ(again.Lines(), archive.Lines());
}

} // namespace
} // namespace Tarv
