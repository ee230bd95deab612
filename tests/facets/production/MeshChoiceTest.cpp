// Choosing the mesh an entity shows, and finding a pending ship request.
#include "facets/production/MeshChoice.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseDef.h"
#include "facets/production/ShipBuilderRequests.h"

#include "entity/model/Entity.h"
#include "entitytypes/definitions/FleetDef.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

// Made before the facets that keep their addresses.
struct LevelledStarBaseDefinitions {
    FleetDef fleetDefinition;
    IStarBaseDef starBaseDefinition;
};

class LevelledStarBase final : private LevelledStarBaseDefinitions, public Entity, public IStarBase {
public:
    // The definitions sit in the first base class, so they are already built when Entity and
    // IStarBase are given references to them here. As members of this class they would be built
    // after both bases.
    LevelledStarBase()
        : Entity(fleetDefinition), IStarBase(static_cast<Entity&>(*this), starBaseDefinition)
    {
    }
    TARV_ENTITY_ANSWERS(IStarBase, GetIStarBase)
    EntityDefName& GetCreationSourceAbility() override { return ability_; }
    bool MeetsLevelRequirements(const StarBaseLevelRequirements& requirements) const override
    {
        // Only the number of requirements counts, not what they ask for. An empty list passes even
        // at level 0, as 0 <= 0.
        return requirements.requirements.Count() <= levels;
    }
    bool IsOperational() const override { return true; }
    int32_t levels = 0;

private:
    EntityDefName ability_;
};

using Infos = FixedVector<MeshNameInfo<25>, IChangeMeshDef<25>::kMaxMeshNameInfos>;

// Entries keep the order of the list, so an index returned by ChooseMeshNameIndex is the position
// in the braces.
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
    // Entry 1 has no requirements and entry 2 now has one. With levels at 0 entry 2 fails (1 <= 0)
    // and entry 1 is the last to hold; with levels at 1 entry 2 holds as well.
    levels[2].levelRequirements.requirements.PushBack({});
    EXPECT_EQ(ChooseMeshNameIndex(levels, base), 1);
    base.levels = 1;
    EXPECT_EQ(ChooseMeshNameIndex(levels, base), 2);
}

TEST(ShipBuilderRequests, MatchByTypePlayerAndKindAlone)
{
    ShipBuilderFakeRequest order{EntityDefName(u"Frigate"), 1, true, false};
    // The first entry differs from the order in its third field, the second in the player. The
    // third differs only in its last field, which is not compared, so index 2 is found before the
    // exact twin at 3.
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
