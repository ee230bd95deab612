/*
 * Checks the small lookups and records that other parts of the game build on: enum names and
 * string ids, number styles, weapon bank directions, lab kinds, research values and prices. Most
 * tests walk a table of inputs with their expected answers, and many rows sit just outside the
 * valid range to pin what an unknown value gives. Lookups that return text pass through Text,
 * which turns a null result into a visible word. The tests share no state, so a row can be added
 * to one without touching the others.
 */
#include "archive/CheckSumFields.h"
#include "facets/BuffLevelFloatTable.h"
#include "facets/Price.h"
#include "facets/ResearchEnums.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/buffs/BuffEnums.h"
#include "facets/combat/DamageInfo.h"
#include "facets/combat/TargetFilter.h"
#include "facets/combat/WeaponBankDirection.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "facets/production/StarBaseUpgradeProperty.h"
#include "foundation/CheckSum.h"
#include "foundation/text/NumberFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// Turns null into "(none)", so that a missing name can stand in a table beside real ones and a
// failed comparison prints something readable.
std::string Text(const char16_t* text)
{
    return text ? TestKit::Narrow(text) : std::string("(none)");
}

TEST(BuffVocabulary, InstantActionsTakeTheirTargetKindAndRangeFromTwoTables)
{
    using Kind = InstantActionTargetKind;
    struct Case {
        int32_t type;
        Kind kind;
        bool ranged;
    };
    // The numbers are the raw enum values, with -1 and 78 outside the range 0 to 77. In these rows
    // a ranged type has the Entity kind, but the reverse doesn't hold: 4 and 5 aim at an entity
    // without a range. Types 15 to 17 act around the user and don't count as ranged, although
    // their records store a range.
    const Case cases[] = {
        {-1, Kind::None, false},       {0, Kind::None, false},         {2, Kind::None, false},
        {3, Kind::Entity, true},       {4, Kind::Entity, false},       {5, Kind::Entity, false},
        {6, Kind::Entity, true},       {7, Kind::Entity, true},        {8, Kind::Entity, true},
        {9, Kind::Entity, false},      {10, Kind::Entity, false},      {11, Kind::Entity, false},
        {12, Kind::None, false},       {13, Kind::None, false},        {14, Kind::Entity, false},
        {15, Kind::AroundUser, false}, {16, Kind::AroundUser, false},  {17, Kind::AroundUser, false},
        {18, Kind::Entity, true},      {19, Kind::None, false},        {30, Kind::Entity, true},
        {33, Kind::Location, false},   {36, Kind::Entity, true},       {37, Kind::Location, false},
        {39, Kind::Location, false},   {71, Kind::Entity, false},      {76, Kind::Entity, false},
        {77, Kind::None, false},       {78, Kind::None, false},
    };
    for (const Case& test : cases) {
        // Cast from a plain number, so that values without an enumerator can be tested too.
        const auto type = static_cast<BuffInstantActionType>(test.type);
        EXPECT_EQ(GetInstantActionTargetKind(type), test.kind) << test.type;
        EXPECT_EQ(IsRangedInstantActionType(type), test.ranged) << test.type;
    }
}

TEST(StringIds, AreTheNamesInCapitalsWithTheirExceptions)
{
    struct Case {
        const char16_t* id;
        std::string expected;
    };
    using Float = ResearchFloatModifier;
    // Most ids are a prefix plus the enumerator in capitals, and the rows favour those that
    // aren't. ExtractionRateFromResourceFocus loses its FROM, PlanetModule becomes ORBITMODULE,
    // HasAntiMatterPool becomes HASANTMATTERPOOL and HasAntiMatterShortage loses its HAS. The ids
    // are keys into string tables, so they have to stay letter for letter as listed. Slot levels,
    // placeholders, mesh levels, Invalid and the unnamed numbers 86 and 28 give null.
    const Case cases[] = {
        {GetResearchFloatModifierStringID(Float::AllegianceFromCultureMaxPerc),
         "IDS_RESEARCHFLOATMODIFIER_ALLEGIANCEFROMCULTUREMAXPERC"},
        {GetResearchFloatModifierStringID(Float::ExtractionRateFromResourceFocus),
         "IDS_RESEARCHFLOATMODIFIER_EXTRACTIONRATERESOURCEFOCUS"},
        {GetResearchFloatModifierStringID(Float::WeaponRateOfFireAdjustment),
         "IDS_RESEARCHFLOATMODIFIER_WEAPONRATEOFFIREADJUSTMENT"},
        {GetResearchFloatModifierStringID(Float::CapitalShipMaxSlotLevel), "(none)"},
        {GetResearchFloatModifierStringID(Float::ShipMaxSlotLevel), "(none)"},
        {GetResearchFloatModifierStringID(Float::Invalid), "(none)"},
        {GetResearchFloatModifierStringID(static_cast<Float>(86)), "(none)"},
        {GetTargetObjectStringID(TargetObjectType::CapitalShip), "IDS_TARGETOBJECT_CAPITALSHIP"},
        {GetTargetObjectStringID(TargetObjectType::PlanetModule), "IDS_TARGETOBJECT_ORBITMODULE"},
        {GetTargetObjectStringID(TargetObjectType::PlaceHolderPlanetModule), "(none)"},
        {GetTargetObjectStringID(TargetObjectType::PlaceHolderSpaceMine), "(none)"},
        {GetTargetObjectStringID(TargetObjectType::StarBase), "IDS_TARGETOBJECT_STARBASE"},
        {GetTargetObjectStringID(TargetObjectType::Invalid), "(none)"},
        {GetTargetConstraintStringID(TargetConstraintType::NotSelf), "IDS_TARGETCONSTRAINT_NOTSELF"},
        {GetTargetConstraintStringID(TargetConstraintType::HasAntiMatterPool), "IDS_TARGETCONSTRAINT_HASANTMATTERPOOL"},
        {GetTargetConstraintStringID(TargetConstraintType::HasAntiMatterShortage),
         "IDS_TARGETCONSTRAINT_ANTIMATTERSHORTAGE"},
        {GetTargetConstraintStringID(TargetConstraintType::NotActivelyBeingConstructed),
         "IDS_TARGETCONSTRAINT_NOTACTIVELYBEINGCONSTRUCTED"},
        {GetTargetConstraintStringID(static_cast<TargetConstraintType>(28)), "(none)"},
        {GetWeaponClassStringID(WeaponClassType::AUTOCANNON), "IDS_WEAPONCLASSTYPE_AUTOCANNON"},
        {GetWeaponClassStringID(WeaponClassType::WAVE), "IDS_WEAPONCLASSTYPE_WAVE"},
        {GetWeaponClassStringID(WeaponClassType::Invalid), "(none)"},
        {GetStarBaseUpgradePropertyStringID(StarBaseUpgradePropertyType::WeaponDamage),
         "IDS_STARBASEUPGRADEPROPERTYTYPE_WEAPONDAMAGE"},
        {GetStarBaseUpgradePropertyStringID(StarBaseUpgradePropertyType::Population),
         "IDS_STARBASEUPGRADEPROPERTYTYPE_POPULATION"},
        {GetStarBaseUpgradePropertyStringID(StarBaseUpgradePropertyType::WeaponUpgradeLevel), "(none)"},
        {GetStarBaseUpgradePropertyStringID(StarBaseUpgradePropertyType::CultureMeshLevel), "(none)"},
        {GetStarBaseUpgradePropertyStringID(StarBaseUpgradePropertyType::Invalid), "(none)"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Text(test.id), test.expected);
}

TEST(StringIds, NameTheirTablesAndTheirGaps)
{
    EXPECT_EQ(Text(EnumNameOrNull<MissionType>(6)), "Raid");
    // The value -1 has a name of its own, "Invalid". Null is for numbers without a name, such as
    // 7, so a caller can't take null to mean Invalid.
    EXPECT_EQ(Text(EnumNameOrNull<MissionType>(-1)), "Invalid");
    EXPECT_EQ(Text(EnumNameOrNull<MissionType>(7)), "(none)");
    EXPECT_EQ(Text(EnumNameOrNull<FrigateRoleType>(16)), "MineLayer");
    EXPECT_EQ(Text(EnumNameOrNull<OrderAcknowledgementType>(4)), "ONSTARTPHASEJUMP");
    EXPECT_EQ(Text(EnumNameOrNull<OrderAcknowledgementType>(5)), "(none)");
}

TEST(StarBaseUpgradeProperties, ShowTheirValuesInTheirNumberStyles)
{
    struct Case {
        StarBaseUpgradePropertyType property;
        double value;
        std::string shown;
    };
    using Property = StarBaseUpgradePropertyType;
    // Fractions show as percentages, so 0.25 gives 25%. The restore rate keeps one rounded
    // decimal, 2.46 giving 2.5. Counts and levels drop the fraction instead of rounding it, as 3.9
    // giving 3 shows, and Invalid takes that form as well.
    const Case cases[] = {
        {Property::MaxShieldMitigation, 0.25, "25%"}, {Property::HullPointRestoreRate, 2.46, "2.5"},
        {Property::MaxNumSquads, 3.9, "3"},           {Property::MaxHullPoints, 1200.4, "1200"},
        {Property::WeaponDamage, 0.1, "10%"},         {Property::AbilityDLevel, 2.7, "2"},
        {Property::Invalid, 2.7, "2"},
    };
    for (const Case& test : cases) {
        // Style and formatter are checked as a pair through the shown text, so the style numbers
        // themselves aren't pinned here.
        const int32_t style = GetStarBaseUpgradePropertyNumberStyle(test.property);
        EXPECT_EQ(TestKit::Narrow(FormatNumber(style, test.value)), test.shown);
    }
}

TEST(WeaponBanks, FaceAlongTheAxesOfTheOrientation)
{
    // Nine different numbers make a wrong row, a swapped column or a lost sign show up. The matrix
    // needn't be a real rotation, because the rows are only copied or negated.
    Matrix3 axes;
    axes.SetRow(0, Vector3{1.0f, 2.0f, 3.0f});
    axes.SetRow(1, Vector3{4.0f, 5.0f, 6.0f});
    axes.SetRow(2, Vector3{7.0f, 8.0f, 9.0f});
    const GalaxyBasis basis(axes, GalaxyPosition{});
    struct Case {
        int32_t bank;
        Vector3 direction;
    };
    // Banks 0 and 1 look along row 2 and against it, banks 2 and 3 against row 0 and along it. Row
    // 1 is used by none of these. A bank outside 0 to 3 gives the zero vector, which a caller
    // can't normalise.
    const Case cases[] = {
        {0, {7.0f, 8.0f, 9.0f}},  {1, {-7.0f, -8.0f, -9.0f}}, {2, {-1.0f, -2.0f, -3.0f}},
        {3, {1.0f, 2.0f, 3.0f}},  {4, {0.0f, 0.0f, 0.0f}},    {-1, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& test : cases) {
        const Vector3 direction = GetWeaponBankDirection(static_cast<WeaponBank>(test.bank), basis);
        EXPECT_EQ(direction.x, test.direction.x) << test.bank;
        EXPECT_EQ(direction.y, test.direction.y) << test.bank;
        EXPECT_EQ(direction.z, test.direction.z) << test.bank;
    }
}

TEST(Research, FieldsCountTheirLabKinds)
{
    // Copies the fixed-size list into a std::vector, so that it can be compared with the expected
    // one in a single step.
    const auto kinds = [](ResearchField field) {
        const FixedVector<PlanetModuleRoleType, 2> list = GetResearchTreeRequirementKinds(field);
        return std::vector<PlanetModuleRoleType>(list.begin(), list.end());
    };
    using Role = PlanetModuleRoleType;
    EXPECT_EQ(kinds(ResearchField::Combat), std::vector<Role>{Role::RESEARCHCOMBAT});
    EXPECT_EQ(kinds(ResearchField::Defense), std::vector<Role>{Role::RESEARCHCOMBAT});
    EXPECT_EQ(kinds(ResearchField::NonCombat), std::vector<Role>{Role::RESEARCHNONCOMBAT});
    // Fleet asks for both kinds of lab, combat first. The extra parentheses keep the macro from
    // splitting its arguments at the comma inside the braces.
    EXPECT_EQ(kinds(ResearchField::Fleet), (std::vector<Role>{Role::RESEARCHCOMBAT, Role::RESEARCHNONCOMBAT}));
    // Fields without labs give an empty list, not a list holding an invalid role.
    EXPECT_TRUE(kinds(ResearchField::Artifact).empty());
    EXPECT_TRUE(kinds(ResearchField::Invalid).empty());
}

TEST(Research, WindowLocationsAndModifierValues)
{
    IResearchSubjectDefinition::ResearchWindowLocation location;
    location.block = 2;
    location.pos = Point{3, 4};
    // The result, "B2-[3,4]", takes eight characters and a terminator, which leaves room in the
    // sixteen.
    char16_t text[16];
    location.Format(TextBuffer{text, 16});
    EXPECT_EQ(TestKit::Narrow(text), "B2-[3,4]");

    ResearchFloatModifierTable table;
    table.baseValue = 0.5f;
    table.perLevelValue = 0.25f;
    EXPECT_EQ(table.GetValueAtLevel(0), 0.5f);
    // The base counts once and the step once per level: 0.5 + 3 * 0.25 = 1.25. These values are
    // exact in binary, which is why plain equality works.
    EXPECT_EQ(table.GetValueAtLevel(3), 1.25f);
}

TEST(Research, PrerequisitesFindSubjectsAndSumTheirTerms)
{
    ResearchPrerequisites prerequisites;
    prerequisites.entries.AppendSlot()->subject = EntityDefName(u"ResearchA");
    prerequisites.entries[0].level = 2;
    prerequisites.entries.AppendSlot()->subject = EntityDefName(u"ResearchB");
    prerequisites.entries[1].level = -1;

    EXPECT_TRUE(prerequisites.ContainsSubject(EntityDefName(u"ResearchB")));
    // Names are matched with regard to case, so the lower-case spelling isn't found.
    EXPECT_FALSE(prerequisites.ContainsSubject(EntityDefName(u"researchb")));
    // The texts differ, yet the subject is found because both names carry definition index 4. Once
    // resolved, a name is matched by its index.
    EntityDefName resolved(u"Other");
    resolved.defIndex = 4;
    prerequisites.entries[0].subject.defIndex = 4;
    EXPECT_TRUE(prerequisites.ContainsSubject(resolved));

    // An entry's checksum is that of its subject's name plus its level, and the list's is the sum
    // over its entries. A negative level lowers the sum, as the -1 shows.
    const int32_t a = ComputeStringCheckSum(u"ResearchA") + 2;
    const int32_t b = ComputeStringCheckSum(u"ResearchB") - 1;
    EXPECT_EQ(prerequisites.entries[0].ComputeCheckSum(), a);
    EXPECT_EQ(prerequisites.ComputeCheckSum(), a + b);
}

TEST(SmallRecords, AnswerPerLevelAndPerResource)
{
    BuffLevelFloatTable table;
    table.values[0] = 1.0f;
    table.values[1] = 2.0f;
    table.values[2] = 3.0f;
    // The table holds values for levels 0 to 2. A level on either side answers 0 and doesn't take
    // the nearest value.
    EXPECT_EQ(table.GetValueForLevel(-1), 0.0f);
    EXPECT_EQ(table.GetValueForLevel(0), 1.0f);
    EXPECT_EQ(table.GetValueForLevel(2), 3.0f);
    EXPECT_EQ(table.GetValueForLevel(3), 0.0f);

    const Price price(100.0f, 20.0f, 5.0f);
    EXPECT_EQ(price.GetResource(0), 100.0f);
    EXPECT_EQ(price.GetResource(2), 5.0f);
    // Resource indices run from credits at 0 to crystal at 2, and others cost nothing.
    EXPECT_EQ(price.GetResource(3), 0.0f);
    EXPECT_EQ(price.GetResource(-1), 0.0f);
    // The larger value is taken for each resource separately, so the result can be a price that
    // neither argument had: credits from the first and metal from the second.
    const Price highest = Max(price, Price(50.0f, 30.0f, 5.0f));
    EXPECT_EQ(highest.credits, 100.0f);
    EXPECT_EQ(highest.metal, 30.0f);
    EXPECT_EQ(highest.crystal, 5.0f);
}

} // namespace
} // namespace Tarv
