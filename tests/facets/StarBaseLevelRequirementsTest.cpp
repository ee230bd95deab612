// Whether a star base's upgrades reach the levels of a requirement list:
// the whole part of each property's total at the upgrades' current stages.
#include "facets/StarBaseLevelRequirements.h"

#include "entity/model/Entity.h"
#include "entity/types/definitions/FleetDef.h"
#include "facets/production/IStarBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Tarv {
namespace {

using enum StarBaseUpgradePropertyType;

// A star base whose totals are set by the test, current and with the
// bought stages built, and which records the properties asked for.
class UpgradedStarBase final : public Entity, public IStarBase {
public:
    UpgradedStarBase() : Entity(definition_) {}
    TARV_ENTITY_ANSWERS(IStarBase, GetIStarBase)
    EntityDefName& GetCreationSourceAbility() override { return ability_; }
    // The type indexes the arrays without a check, so it must be a real property, not Invalid.
    float GetUpgradePropertyTotal(bool includeQueued, StarBaseUpgradePropertyType type) const override
    {
        // Noted before the lookup, so the record also gives the order in which properties were
        // asked for.
        asked.push_back(type);
        const int32_t index = static_cast<int32_t>(type);
        return includeQueued ? queued[index] : current[index];
    }

    // Both arrays start at zero, so a property the test doesn't set counts as level 0.
    float current[EnumCount<StarBaseUpgradePropertyType>()] = {};
    float queued[EnumCount<StarBaseUpgradePropertyType>()] = {};
    // Mutable because the query that fills it is const.
    mutable std::vector<StarBaseUpgradePropertyType> asked;

private:
    FleetDef definition_;
    EntityDefName ability_;
};

// An entity that doesn't answer for IStarBase, used to show what happens when the interface is
// absent.
class NoStarBase final : public Entity {
public:
    NoStarBase() : Entity(definition_) {}

private:
    FleetDef definition_;
};

// Keeps the order of the given pairs, which matters where a test checks which requirement was
// looked at first.
StarBaseLevelRequirements Requiring(std::initializer_list<std::pair<StarBaseUpgradePropertyType, int32_t>> levels)
{
    StarBaseLevelRequirements list;
    for (const auto& [type, level] : levels) {
        StarBaseLevelRequirements::StarBaseLevelRequirement requirement;
        requirement.upgradePropertyType = type;
        requirement.upgradeLevel = level;
        list.requirements.PushBack(requirement);
    }
    return list;
}

TEST(StarBaseLevelRequirements, ALevelIsTheWholePartOfTheCurrentTotal)
{
    UpgradedStarBase base;
    float& culture = base.current[static_cast<int32_t>(CultureMeshLevel)];
    struct Case {
        float total;
        bool met;
    };
    // Against a required level of 2, a total of 1.99 counts as 1 and fails, while 2.7 counts as 2
    // and passes. Infinity meets the level and NaN doesn't, so the conversion to a whole number
    // has to handle both.
    const Case cases[] = {{2.0f, true}, {1.99f, false}, {2.7f, true}, {0.0f, false},
                          {std::numeric_limits<float>::infinity(), true}, {std::nanf(""), false}};
    for (const Case& c : cases) {
        culture = c.total;
        EXPECT_EQ(Requiring({{CultureMeshLevel, 2}}).AreMet(base), c.met) << c.total;
    }
}

TEST(StarBaseLevelRequirements, BoughtStagesNotBuiltNeverCount)
{
    UpgradedStarBase base;
    // The current total stays 0, so the list could be met only by reading the queued total of 1.
    base.queued[static_cast<int32_t>(TradePortMeshLevel)] = 1.0f;
    EXPECT_FALSE(Requiring({{TradePortMeshLevel, 1}}).AreMet(base));
}

TEST(StarBaseLevelRequirements, EveryRequirementMustHoldAndTheFirstShortOneEndsTheTest)
{
    UpgradedStarBase base;
    base.current[static_cast<int32_t>(CultureMeshLevel)] = 3.0f;
    base.current[static_cast<int32_t>(TradePortMeshLevel)] = 1.0f;
    EXPECT_TRUE(Requiring({{CultureMeshLevel, 3}, {TradePortMeshLevel, 1}}).AreMet(base));
    // Drops what the passing check above asked for, so the record holds just the next call.
    base.asked.clear();
    // Trade port stands at 1 and needs 2, so the first entry fails. The two after it would hold,
    // and asking for either would show in the record.
    EXPECT_FALSE(Requiring({{TradePortMeshLevel, 2}, {CultureMeshLevel, 3}, {Population, 0}}).AreMet(base));
    EXPECT_EQ(base.asked, std::vector<StarBaseUpgradePropertyType>{TradePortMeshLevel});
}

TEST(StarBaseLevelRequirements, AnEmptyListIsMetByAnyStarBaseAndNoListByAnythingElse)
{
    UpgradedStarBase base;
    EXPECT_TRUE(Requiring({}).AreMet(base));
    NoStarBase ship;
    // An empty list has nothing to fail on, so the false comes from the entity not being a star
    // base. The next line shows the same with a level of 0, which an unset total would meet.
    EXPECT_FALSE(Requiring({}).AreMet(ship));
    EXPECT_FALSE(Requiring({{CultureMeshLevel, 0}}).AreMet(ship));
}

} // namespace
} // namespace Tarv
