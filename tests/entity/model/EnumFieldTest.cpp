/*
 * Checks the enumeration name tables and the functions that turn names into values and back, both
 * directly and through an archive field. The first test pins table sizes and chosen values in one
 * long list, and the later ones cover reading, writing and lookup by type. Three outcomes recur: a
 * known name gives its position, "Invalid" gives -1 silently, and an unknown name gives -1 with a
 * report. A ReportCapture collects those reports, so it has to be alive before the call whose
 * messages are checked.
 */
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityType.h"
#include "facets/ResearchEnums.h"
#include "facets/buffs/BuffEnums.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::RecordingArchive;
using TestKit::ReportCapture;

// The size of an enumeration and one of its values, pinned by name.
struct EnumCase {
    std::span<const std::u16string_view> names;
    // Counts the named values from 0 up and leaves out Invalid, which sits at -1.
    // CapitalShipRoleType therefore has a count of 1, with COLONY at 0.
    size_t count;
    int32_t value;
    std::u16string_view name;
};

// Every table of the definition vocabulary, with a value pinned by name.
TEST(DefinitionEnums, HoldTheirNamesInValueOrder)
{
    // Many rows pin the last value, count - 1, and some pin one in the middle as well. Inserting a
    // name changes the count and moves the pinned values behind it: a new StatCountType name at
    // position 10 would make 53 into 54, 24 into 25 and 52 into 53, and both rows need the change.
    const EnumCase cases[] = {
        {EnumNamesOf<EntityType>(), 40, 29, u"PlanetModuleSpaceMine"},
        {EnumNamesOf<EntityType>(), 40, 39, u"StarBaseUpgrade"},
        {EnumNamesOf<DamageType>(), 2, 1, u"PHYSICAL"},
        {EnumNamesOf<DamageAffectType>(), 3, 2, u"AFFECTS_SHIELDS_AND_HULL"},
        {EnumNamesOf<DamageApplyType>(), 2, 1, u"OVERTIME"},
        {EnumNamesOf<AttackType>(), 9, 8, u"CAPITALABILITY"},
        {EnumNamesOf<WeaponClassType>(), 17, 16, u"WAVE"},
        {EnumNamesOf<ArmorType>(), 7, 0, u"CapitalShip"},
        {EnumNamesOf<WeaponType>(), 3, 2, u"Projectile"},
        {EnumNamesOf<FireConstraintType>(), 3, 1, u"Research"},
        {EnumNamesOf<FiringAlignmentType>(), 3, 2, u"TiltForward"},
        {EnumNamesOf<LevelSourceType>(), 5, 4, u"StarBaseUpgradeLevel"},
        {EnumNamesOf<UseCostType>(), 4, 2, u"Passive"},
        {EnumNamesOf<OrderAcknowledgementType>(), 5, 4, u"ONSTARTPHASEJUMP"},
        {EnumNamesOf<HyperspaceSpawnType>(), 3, 2, u"Rebellion"},
        {EnumNamesOf<WeaponEffectOriginType>(), 2, 0, u"Targetter"},
        {EnumNamesOf<EffectPointSpawnType>(), 2, 1, u"RandomFromUp"},
        {EnumNamesOf<OnReapplyDuplicateType>(), 2, 1, u"PrioritizeNewBuffs"},
        {EnumNamesOf<BuffStackingLimitType>(), 2, 1, u"PerPlayer"},
        {EnumNamesOf<BuffExclusivityForAIType>(), 3, 2, u"NotExclusive"},
        {EnumNamesOf<ActionCountType>(), 2, 0, u"Infinite"},
        {EnumNamesOf<BuffEffectAttachType>(), 4, 3, u"Ability"},
        {EnumNamesOf<AutoAttackRangeType>(), 3, 0, u"None"},
        {EnumNamesOf<TargetOwnershipType>(), 5, 4, u"NoOwner"},
        {EnumNamesOf<TargetObjectType>(), 10, 9, u"StarBase"},
        {EnumNamesOf<TargetSpaceType>(), 2, 1, u"Phase"},
        {EnumNamesOf<TargetConstraintType>(), 28, 27, u"NotActivelyBeingConstructed"},
        {EnumNamesOf<CapitalShipRoleType>(), 1, 0, u"COLONY"},
        {EnumNamesOf<FrigateRoleType>(), 17, 16, u"MineLayer"},
        {EnumNamesOf<SquadRoleType>(), 3, 1, u"Bomber"},
        {EnumNamesOf<StatCountType>(), 53, 52, u"StarBase"},
        {EnumNamesOf<StatCountType>(), 53, 24, u"FrigateLongRange"},
        {EnumNamesOf<CohesionRangeType>(), 3, 1, u"Near"},
        {EnumNamesOf<MissionType>(), 7, 6, u"Raid"},
        {EnumNamesOf<CargoType>(), 2, 1, u"RefineryResources"},
        {EnumNamesOf<RotateFacingType>(), 3, 0, u"None"},
        {EnumNamesOf<PlanetType>(), 6, 5, u"Uncolonizable"},
        {EnumNamesOf<PlanetConnectionType>(), 2, 0, u"PhaseLane"},
        {EnumNamesOf<PlanetModuleRoleType>(), 19, 18, u"SPACEMINE"},
        {EnumNamesOf<PlanetUpgradeSlotType>(), 2, 1, u"Tactical"},
        {EnumNamesOf<PlanetModuleBuildType>(), 3, 2, u"Defense"},
        {EnumNamesOf<ResourceType>(), 3, 2, u"Crystal"},
        {EnumNamesOf<PipCloudType>(), 4, 3, u"EnemyShips"},
        {EnumNamesOf<MeshCriteriaType>(), 3, 2, u"None"},
        {EnumNamesOf<StarBaseUpgradePropertyType>(), 23, 22, u"AbilityDLevel"},
        {EnumNamesOf<StarBaseUpgradeBoolPropertyType>(), 2, 1, u"CanPreventPlanetLossByBombing"},
        {EnumNamesOf<QuestType>(), 5, 4, u"KillTacticalStructures"},
        {EnumNamesOf<QuestConstraintType>(), 8, 7, u"TargetDist"},
        {EnumNamesOf<WeaponBank>(), 4, 2, u"LEFT"},
        {EnumNamesOf<PlanetUpgradePathType>(), 6, 3, u"Home"},
        {EnumNamesOf<BuffInstantActionType>(), 78, 30, u"ColonizePlanet"},
        {EnumNamesOf<BuffInstantActionType>(), 78, 42, u"DoDamage"},
        {EnumNamesOf<BuffInstantActionType>(), 78, 77, u"TiltUpVectorInTargetDirection"},
        {EnumNamesOf<InstantActionTriggerType>(), 9, 8, u"AlwaysPerform"},
        {EnumNamesOf<BuffOverTimeActionType>(), 14, 0, u"DoDamage"},
        {EnumNamesOf<BuffOverTimeActionType>(), 14, 13, u"StealPlanetProduction"},
        {EnumNamesOf<BuffEntityModifierType>(), 48, 22, u"HyperspaceChargeUpRate"},
        {EnumNamesOf<BuffEntityModifierType>(), 48, 47, u"WeaponRange"},
        {EnumNamesOf<BuffEntityBoolModifierType>(), 34, 29, u"PhaseOut"},
        {EnumNamesOf<BuffEntityBoolModifierType>(), 34, 33, u"WeaponsDealNoDamage"},
        {EnumNamesOf<FinishConditionType>(), 23, 22, u"TargetOwnerIsHostile"},
        {EnumNamesOf<WeaponEffectImpactOffsetType>(), 4, 3, u"RandomSpatialRadius"},
        {EnumNamesOf<ResearchField>(), 5, 4, u"Fleet"},
        {EnumNamesOf<ResearchFloatModifier>(), 86, 21, u"CapitalShipMaxSlotLevel"},
        {EnumNamesOf<ResearchFloatModifier>(), 86, 46, u"PlanetPopulationCapAdjustment"},
        {EnumNamesOf<ResearchFloatModifier>(), 86, 85, u"WeaponRateOfFireAdjustment"},
        {EnumNamesOf<ResearchBoolModifier>(), 8, 6, u"PlanetIsColonizable"},
    };
    // One capture spans all the rows, so a report raised by any lookup in the loop shows up in the
    // check after it.
    ReportCapture capture;
    for (const EnumCase& test : cases) {
        const std::string pinned = TestKit::Narrow(test.name);
        // A wrong size ends the test here, because the loop below uses count as its bound and
        // would otherwise ask for names past the end of a shorter table.
        ASSERT_EQ(test.names.size(), test.count) << pinned;
        EXPECT_EQ(EnumValueFromName(test.names, test.name), test.value) << pinned;
        EXPECT_EQ(EnumNameOf(test.names, test.value), test.name);
        // Every value's name reads back as that value, so no name repeats.
        const int32_t count = static_cast<int32_t>(test.count);
        for (int32_t value = 0; value < count; ++value)
            EXPECT_EQ(EnumValueFromName(test.names, EnumNameOf(test.names, value)), value) << pinned;
        // "Invalid" is accepted as a name although the table's size does not include it.
        EXPECT_EQ(EnumValueFromName(test.names, u"Invalid"), -1) << pinned;
        EXPECT_EQ(std::u16string_view(EnumNameOrNull(test.names, -1)), u"Invalid") << pinned;
        // Names exist for -1 up to count - 1. For DamageType, with a count of 2, that is -1, 0 and
        // 1, so 2 and -2 are the nearest values outside and both give null.
        EXPECT_EQ(EnumNameOrNull(test.names, count), nullptr) << pinned;
        EXPECT_EQ(EnumNameOrNull(test.names, -2), nullptr) << pinned;
    }
    // Neither the "Invalid" lookups nor the null answers for values out of range may report
    // anything.
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(DefinitionEnums, ReadNamesExactlyAndGiveInvalidForTheRest)
{
    struct ReadCase {
        std::u16string stored;
        int32_t value;
        // Kept apart from value because -1 has two sources: the stored word "Invalid", which is
        // legitimate and silent, and an unknown name, which is reported.
        bool reported;
    };
    // Matching is exact: "far" fails on its case, and "Near " and " Near" fail because spaces are
    // not trimmed. COLONY is a name of CapitalShipRoleType, which does not make it one here.
    const ReadCase cases[] = {
        {u"Far", 2, false},     {u"None", 0, false},     {u"Invalid", -1, false}, {u"invalid", -1, true},
        {u"far", -1, true},     {u"Near ", -1, true},    {u" Near", -1, true},    {u"", -1, true},
        {u"COLONY", -1, true},
    };
    for (const ReadCase& test : cases) {
        RecordingArchive archive;
        archive.WriteString(u"defaultCohesionRange", test.stored.c_str(), kEnumNameCapacity);
        // Near is 1, a result none of the cases expects, so a read that left the variable
        // untouched would fail.
        CohesionRangeType value = CohesionRangeType::Near;
        // Made anew for each case, after the write, so the list compared below holds this read's
        // messages alone.
        ReportCapture capture;
        // The result says that the label was found, not that the name was known; it is true for
        // the unknown names too.
        EXPECT_TRUE(ReadEnumField(archive, u"defaultCohesionRange", value));
        EXPECT_EQ(static_cast<int32_t>(value), test.value) << TestKit::Narrow(test.stored);
        // The whole list is compared, so an unknown name must be reported exactly once, with the
        // stored text quoted unchanged.
        const std::vector<std::u16string> expected =
            test.reported ? std::vector<std::u16string>{u"Failed to convert '" + test.stored +
                                                        u"' to an enum value.\n"}
                          : std::vector<std::u16string>{};
        EXPECT_EQ(capture.Messages(), expected);
    }
}

TEST(DefinitionEnums, AMissingLabelReadsAsInvalid)
{
    RecordingArchive archive;
    // The archive is not empty but holds another label, so the read fails on the label and not for
    // lack of data.
    archive.WriteInt(u"other", 1);
    // Starting from COLONY shows that a failed read overwrites the variable with Invalid and does
    // not keep the earlier value.
    CapitalShipRoleType role = CapitalShipRoleType::COLONY;
    ReportCapture capture;
    EXPECT_FALSE(ReadEnumField(archive, u"roleType", role));
    EXPECT_EQ(role, CapitalShipRoleType::Invalid);
    // With no text to quote, the report has empty quotes. The false result is what tells a missing
    // label from a bad name.
    EXPECT_TRUE(capture.Contains("Failed to convert '' to an enum value.\n"));
}

TEST(DefinitionEnums, WriteInvalidForValuesWithoutAName)
{
    RecordingArchive archive;
    WriteEnumField(archive, u"damageType", DamageType::PHYSICAL);
    WriteEnumField(archive, u"damageType", DamageType::Invalid);
    // DamageType names 0 and 1, so 7 has no name and is written as "Invalid". The number itself is
    // lost: reading the field back would give -1.
    WriteEnumField(archive, u"damageType", static_cast<DamageType>(7));
    EXPECT_EQ(archive.Lines(),
              (std::vector<std::string>{"damageType PHYSICAL", "damageType Invalid", "damageType Invalid"}));
}

TEST(DefinitionEnums, SameNamesInTwoEnumerationsAreUnrelated)
{
    // The template argument chooses the table. "Research" is 1 among the fire constraints but 0
    // among the mesh criteria, so a number from one enumeration means nothing in another.
    EXPECT_EQ(EnumFromName<FireConstraintType>(u"Research"), FireConstraintType::Research);
    EXPECT_EQ(static_cast<int32_t>(EnumFromName<FireConstraintType>(u"Research")), 1);
    EXPECT_EQ(static_cast<int32_t>(EnumFromName<MeshCriteriaType>(u"Research")), 0);
    EXPECT_EQ(static_cast<int32_t>(EnumFromName<LevelSourceType>(u"StarBaseUpgradeLevel")), 4);
    EXPECT_EQ(static_cast<int32_t>(EnumFromName<MeshCriteriaType>(u"StarBaseUpgradeLevel")), 1);
    EXPECT_EQ(static_cast<int32_t>(EnumFromName<UseCostType>(u"None")), 1);
    EXPECT_EQ(static_cast<int32_t>(EnumFromName<MeshCriteriaType>(u"None")), 2);
}

// Upgrade paths by name, exactly: "home" is no path.
TEST(DefinitionEnums, UpgradePathsGoByTheirExactNames)
{
    ReportCapture capture;
    EXPECT_EQ(EnumFromName<PlanetUpgradePathType>(u"Home"), PlanetUpgradePathType::Home);
    EXPECT_EQ(EnumFromName<PlanetUpgradePathType>(u"Invalid"), PlanetUpgradePathType::Invalid);
    // Checked before the failing lookup, to show that "Home" and "Invalid" both pass without a
    // report.
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(EnumFromName<PlanetUpgradePathType>(u"home"), PlanetUpgradePathType::Invalid);
    EXPECT_EQ(capture.Text(), "Failed to convert 'home' to an enum value.\n");

    RecordingArchive archive;
    WriteEnumField(archive, u"linkedPlanetUpgradeType", PlanetUpgradePathType::ArtifactLevel);
    // Starts at Invalid, so the 4 expected below has to come from the archive.
    PlanetUpgradePathType read = PlanetUpgradePathType::Invalid;
    EXPECT_TRUE(ReadEnumField(archive, u"linkedPlanetUpgradeType", read));
    EXPECT_EQ(static_cast<int32_t>(read), 4);
}

TEST(EntityTypes, AreNamedAndReadUnderEntityType)
{
    EXPECT_EQ(std::u16string(GetEntityTypeName(8)), u"CapitalShip");
    EXPECT_EQ(std::u16string(GetEntityTypeName(-1)), u"Invalid");
    // StarBaseUpgrade at 39 is the last entity type, which makes 40 the first value without a
    // name.
    EXPECT_EQ(GetEntityTypeName(40), nullptr);
    EXPECT_EQ(GetEntityTypeName(-2), nullptr);
    EXPECT_EQ(EntityTypeFromName(u"MissionRaid"), EntityType::MissionRaid);
    // The two module types answer differently, so having classes is a property of the single type
    // and not of planet modules as a group.
    EXPECT_FALSE(EntityTypeHasClasses(EntityType::PlanetModuleUserAbilityModule));
    EXPECT_TRUE(EntityTypeHasClasses(EntityType::PlanetModuleWeaponDefense));

    RecordingArchive archive;
    // The caller passes no label; the function supplies "entityType" itself, and the reading
    // function looks for the same one.
    WriteEntityTypeField(archive, EntityType::PlanetConnection);
    EXPECT_EQ(archive.Lines(), std::vector<std::string>{"entityType PlanetConnection"});
    EntityType type = EntityType::Invalid;
    // Receives the name as it was stored, next to the converted value.
    EnumNameText text;
    EXPECT_TRUE(ReadEntityTypeField(archive, type, &text));
    EXPECT_EQ(type, EntityType::PlanetConnection);
    EXPECT_EQ(text.View(), u"PlanetConnection");
}

} // namespace
} // namespace Tarv
