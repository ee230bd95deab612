// Choosing the mesh an entity shows, and finding a pending ship request.
#include "facets/production/MeshChoice.h"
#include "facets/production/IStarBase.h"
#include "facets/production/ShipBuilderRequests.h"

#include "entity/model/Entity.h"
#include "entity/types/definitions/FleetDef.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

class LevelledStarBase final : public Entity, public IStarBase {
public:
    LevelledStarBase() : Entity(definition_) {}
    TARV_ENTITY_ANSWERS(IStarBase, GetIStarBase)
    EntityDefName& GetCreationSourceAbility() override { return ability_; }
    // Every property's total, current or with the bought stages.
    float GetUpgradePropertyTotal(bool, StarBaseUpgradePropertyType) const override { return levels; }
    float levels = 0.0f;

private:
    FleetDef definition_;
    EntityDefName ability_;
};

using Infos = FixedVector<MeshNameInfo<25>, IChangeMeshDef<25>::kMaxMeshNameInfos>;

Infos Criteria(std::initializer_list<MeshCriteriaType> types)
{
    Infos infos;
    for (const MeshCriteriaType type : types) {
        MeshNameInfo<25> info;
        info.criteriaType = type;
        infos.PushBack(info);
    }
    return infos;
}

// The last entry met; 0 when none is.
TEST(MeshChoice, TheLastEntryWhoseConditionHolds)
{
    LevelledStarBase base;
    using enum MeshCriteriaType;
    EXPECT_EQ(ChooseMeshNameIndex(Criteria({None, Research, None}), base), 2);
    EXPECT_EQ(ChooseMeshNameIndex(Criteria({Research, Invalid}), base), 0);
    EXPECT_EQ(ChooseMeshNameIndex(Criteria({}), base), 0);
    Infos levels = Criteria({None, StarBaseUpgradeLevel, StarBaseUpgradeLevel});
    StarBaseLevelRequirements::StarBaseLevelRequirement first;
    first.upgradePropertyType = StarBaseUpgradePropertyType::CultureMeshLevel;
    first.upgradeLevel = 1;
    levels[2].levelRequirements.requirements.PushBack(first);
    EXPECT_EQ(ChooseMeshNameIndex(levels, base), 1);
    base.levels = 1.0f;
    EXPECT_EQ(ChooseMeshNameIndex(levels, base), 2);
}

TEST(ShipBuilderRequests, MatchByTypePlayerAndKindAlone)
{
    ShipBuilderFakeRequest order{EntityDefName(u"Frigate"), 1, true, false};
    std::vector<ShipBuilderFakeRequest> pending = {
        {EntityDefName(u"Frigate"), 1, false, false},
        {EntityDefName(u"Frigate"), 2, true, false},
        {EntityDefName(u"Frigate"), 1, true, true},
        {EntityDefName(u"Frigate"), 1, true, false},
    };
    EXPECT_EQ(FindFakeRequest(pending.begin(), pending.end(), order) - pending.begin(), 2);
    ShipBuilderFakeRequest other{EntityDefName(u"Carrier"), 1, true, false};
    EXPECT_EQ(FindFakeRequest(pending.begin(), pending.end(), other), pending.end());
}

} // namespace
} // namespace Tarv
