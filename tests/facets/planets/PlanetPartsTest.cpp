// The definition parts of planets, planet modules, orbit bodies, stars,
// resource asteroids and pip clouds, each alone: the keys each writes and a
// round trip through each encoding; then the keys of an upgrade stage by
// its path, the limits of the planet's lists, and golden bytes.

#include "archive/ArchiveTesting.h"
#include "facets/DefinitionRecordCases.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/planets/IPlanetDefinition.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/IResourceAsteroidDef.h"
#include "facets/planets/IStarDefinition.h"
#include "facets/planets/PlanetUpgradeDef.h"
#include "facets/presentation/IPipCloudDef.h"
#include "facets/presentation/PipCloudEmpireWindowRenderDef.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Case;
using TestKit::DefinitionRecord;
using TestKit::Join;
using TestKit::RecordCase;
using TestKit::RecordingArchive;
using TestKit::ReportCapture;

// Expected lines of a price block in which only the credits were set, so metal and crystal stay 0.
// The label shares a line with the opening brace and the closing brace stands alone, which lets
// callers Join the block between other keys.
std::vector<std::string> PlanetPriceLines(const std::string& label, const std::string& credits)
{
    return {label + " {", "credits " + credits, "metal 0", "crystal 0", "}"};
}

// Only maxCount varies here. A setup that changes another field, like the neutral crystal one in
// the ResourceSetup case, has to spell out its whole block by hand.
std::vector<std::string> AsteroidSetupLines(const std::string& label, const std::string& maxCount)
{
    return {label + " {",          "minCount 0",   "maxCount " + maxCount, "extractionRate 0",
            "refineryRate 0",      "maxRefineryCount 0", "}"};
}

// The six paths, each empty but the one given its stage lines.
std::vector<std::string> UpgradeDefLines(const std::string& filledPath, std::vector<std::string> stages)
{
    // The order of the names is part of the expectation, because the lines are compared in
    // sequence with what the definition writes. The caller's stages must begin with their own
    // stageCount line, since the default "stageCount 0" is added only to the paths that are not
    // filled.
    std::vector<std::string> lines;
    for (const char* path :
         {"Population", "CivilianModules", "TacticalModules", "Home", "ArtifactLevel", "Infrastructure"}) {
        lines.push_back(std::string("path:") + path + " {");
        // This compares text, not pointers, because filledPath is a std::string. An empty
        // filledPath matches no name, so all six paths then come out with "stageCount 0".
        if (filledPath == path)
            lines.insert(lines.end(), stages.begin(), stages.end());
        else
            lines.push_back("stageCount 0");
        lines.push_back("}");
    }
    return lines;
}

// The caller supplies the mesh infos, the upgrade paths and the tail; everything between them is
// expected at its default. A case that changes one of those middle fields, such as ringsChance,
// needs a further parameter here. The lone closing braces end planetResourceSetupInfo, after its
// four asteroid setups, and planetUpgradeDef, after the upgrades.
std::vector<std::string> PlanetDefinitionLines(std::vector<std::string> meshInfos, std::vector<std::string> upgrades,
                                               std::vector<std::string> tail)
{
    return Join({meshInfos,
                 {"minZoomDistanceMult 1", "glowColor 0 0 0 0", "ringColor 0 0 0 0", "cloudLayerTextureName ",
                  "planetResourceSetupInfo {", "asteroidSpawnAngleVariance 0", "totalMaxResourceAsteroids 0"},
                 AsteroidSetupLines("metalResourceAsteroidSetup", "0"),
                 AsteroidSetupLines("crystalResourceAsteroidSetup", "0"),
                 AsteroidSetupLines("neutralMetalResourceAsteroidSetup", "0"),
                 AsteroidSetupLines("neutralCrystalResourceAsteroidSetup", "0"),
                 {"}", "isAsteroid 0", "healthRegenRate -1", "planetUpgradeDef {"},
                 upgrades,
                 {"}", "ringsChance 0", "isColonizable 1"},
                 tail});
}

// The keys that follow isColonizable when nothing is set. An empty string is still written under
// its key, so "ambienceSoundID " keeps its trailing space; trimming it would make the comparison
// fail.
const std::vector<std::string> kPlanetDefaultTail = {"planetTypeForResearch Invalid",
                                                     "skyboxScalarsCount 0",
                                                     "requiredPlanetBonusesCount 0",
                                                     "possibleRandomPlanetBonusesCount 0",
                                                     "ambienceSoundID ",
                                                     "renderAsVolcanic 0"};

// A mesh info with some fields set and others, such as dustCloudTemplate, nullMeshRadius and the
// icons, left alone, so one record shows both filled and empty keys. The limits test relies on
// nullMeshRadius being 0 here to tell surplus entries from its own numbered ones.
IPlanetDefinition::MeshInfo Look()
{
    IPlanetDefinition::MeshInfo look;
    look.typeNameStringID = u"IDS_PLANETTYPE_ICE";
    look.asteroidTemplate.name = u"IceBelt";
    look.meshName = u"Planet_Ice0";
    look.cloudColor = Color{1.0f, 0.5f, 0.0f, 1.0f};
    look.nullMeshParticleEffect.name = u"Planet_Swirl";
    look.picture.name = u"PicturePlanetIce";
    return look;
}

// Fills in the fields of every path whatever the type, so a test can see that Write picks keys by
// type: an Infrastructure stage made here holds a population of 80 yet writes only maxHealth 4500
// after its price and time. The fractions are exact in binary, which lets the tests compare them
// with plain equality.
PlanetUpgradePathStageDef PlanetStage(PlanetUpgradePathType type)
{
    PlanetUpgradePathStageDef stage;
    stage.type = type;
    stage.price.credits = 400.0f;
    stage.upgradeTime = 30.0f;
    stage.isHomePlanet = true;
    stage.maxPopulation = 80.0f;
    stage.populationGrowthRate = 0.5f;
    stage.maxHealth = 4500.0f;
    stage.maxModuleConstructorCount = 2;
    // Slot 0 is written under the Civilian label and slot 1 under Tactical. The two counts differ
    // so that a swapped index would show up as 5 in place of 3.
    stage.maxModuleSlotCount[0] = 3.0f;
    stage.maxModuleSlotCount[1] = 5.0f;
    // The meaning of an index depends on the path. Index 0 is written as developmentTaxPenalty on
    // the population path and as homePlanetTaxRateBonus on the home path, both -0.25 here; indexes
    // 1 and 2 are the home path's metal and crystal bonuses.
    stage.resourceBonus[0] = -0.25f;
    stage.resourceBonus[1] = 0.125f;
    stage.resourceBonus[2] = 0.0625f;
    return stage;
}

// Each entry pairs a record type and a name with a function that fills the record and the exact
// lines it should then write. The default entries pass {} for the function, so they pin down the
// initial value of each written field, including those that start at -1 or 1 rather than 0.
std::vector<RecordCase> PlanetPartCases()
{
    return {
        Case<IPlanetDefinition>("PlanetDefaults", {},
                                PlanetDefinitionLines({"meshInfoCount 0"}, UpgradeDefLines("", {}),
                                                      kPlanetDefaultTail)),
        Case<IPlanetDefinition>(
            "Planet",
            [](IPlanetDefinition& d) {
                d.meshInfos.PushBack(Look());
                // The stage is given the same type as the path that holds it, since the type
                // decides its keys. Of all that PlanetStage sets, the expected block therefore has
                // only the price, upgradeTime 30 and maxHealth 4500.
                d.planetUpgradeDef.FindPath(PlanetUpgradePathType::Infrastructure)
                    ->stages.PushBack(PlanetStage(PlanetUpgradePathType::Infrastructure));
                d.planetTypeForResearch = PlanetType::Ice;
                // The default pair comes first and is expected as 1 and 1, followed by 1.25 and
                // 0.5, so the case checks both the defaults of SkyboxScalars and the order of the
                // list.
                d.skyboxScalars.PushBack(SkyboxScalars{});
                d.skyboxScalars.PushBack(SkyboxScalars{1.25f, 0.5f});
                // Both bonus lists write their entries under the same key, "bonus". Only the count
                // line ahead of each list tells a reader where one ends and the other begins: here
                // one entry, then two.
                d.requiredPlanetBonuses.PushBack(EntityDefName(u"BonusA"));
                d.possibleRandomPlanetBonuses.PushBack(EntityDefName(u"BonusB"));
                d.possibleRandomPlanetBonuses.PushBack(EntityDefName(u"BonusC"));
                d.ambienceSoundID.name = u"Ambience_Ice";
                d.renderAsVolcanic = true;
            },
            PlanetDefinitionLines(
                {"meshInfoCount 1", "meshInfo {", "typeNameStringID IDS_PLANETTYPE_ICE", "asteroidTemplate IceBelt",
                 "dustCloudTemplate ", "meshName Planet_Ice0", "cloudColor 1 0.5 0 1", "nullMeshRadius 0",
                 "nullMeshParticleEffect Planet_Swirl", "hudIcon ", "smallHudIcon ", "infoCardIcon ", "mainViewIcon ",
                 "undetectedMainViewIcon ", "picture PicturePlanetIce", "}"},
                UpgradeDefLines("Infrastructure", Join({{"stageCount 1", "stage {"},
                                                        PlanetPriceLines("price", "400"),
                                                        {"upgradeTime 30", "maxHealth 4500", "}"}})),
                {"planetTypeForResearch Ice", "skyboxScalarsCount 2", "skyboxScalars {", "diffuseScalar 1",
                 "ambientScalar 1", "}", "skyboxScalars {", "diffuseScalar 1.25", "ambientScalar 0.5", "}",
                 "requiredPlanetBonusesCount 1", "bonus BonusA", "possibleRandomPlanetBonusesCount 2", "bonus BonusB",
                 "bonus BonusC", "ambienceSoundID Ambience_Ice", "renderAsVolcanic 1"})),
        Case<PlanetResourceSetupInfo>(
            "ResourceSetup",
            [](PlanetResourceSetupInfo& d) {
                // The four setups have identical keys inside and differ only in their block label,
                // so two of them are changed in different fields to show that none is written in
                // another's place.
                d.asteroidSpawnAngleVariance = 0.75f;
                d.totalMaxResourceAsteroids = 6;
                d.crystalResourceAsteroidSetup.maxCount = 2;
                // The minimum of 1 stands beside a maximum left at 0, and both are expected in the
                // output as they are: writing does not reconcile the two.
                d.neutralCrystalResourceAsteroidSetup.minCount = 1;
                d.neutralCrystalResourceAsteroidSetup.extractionRate = 1.5f;
                d.neutralCrystalResourceAsteroidSetup.refineryRate = 0.5f;
                d.neutralCrystalResourceAsteroidSetup.maxRefineryCount = 3;
            },
            Join({{"asteroidSpawnAngleVariance 0.75", "totalMaxResourceAsteroids 6"},
                  AsteroidSetupLines("metalResourceAsteroidSetup", "0"),
                  AsteroidSetupLines("crystalResourceAsteroidSetup", "2"),
                  AsteroidSetupLines("neutralMetalResourceAsteroidSetup", "0"),
                  {"neutralCrystalResourceAsteroidSetup {", "minCount 1", "maxCount 0", "extractionRate 1.5",
                   "refineryRate 0.5", "maxRefineryCount 3", "}"}})),
        Case<IPlanetModuleDefinition>(
            "ModuleDefaults", {},
            Join({{"planetUpgradeSlotType Invalid", "planetUpgradeSlotCount 0"},
                  PlanetPriceLines("basePrice", "0"),
                  {"NameStringID ", "DescriptionStringID ", "planetModuleRoleType Invalid", "statCountType Invalid",
                   "Prerequisites {", "NumResearchPrerequisites 0", "}", "MaxHullPoints -1",
                   "HullPointRestoreRate -1", "BaseArmorPoints 0", "MaxShieldPoints -1", "ShieldPointRestoreRate -1",
                   "maxShieldMitigation 0", "ExperiencePointsForDestroying -1", "resourceExtractionType Invalid",
                   "cultureSpreadRate 0", "isAffectedBySimilarModuleCostResearch 0", "placementRadius 0",
                   "nearPlacementDistOffset -1", "farPlacementDistOffset -1", "spawnCount 0", "swapMineType "}})),
        // Role 6 is the metal extractor, 5 the crystal one.
        Case<IPlanetModuleDefinition>(
            "MetalExtractorModule",
            [](IPlanetModuleDefinition& d) {
                d.planetUpgradeSlotType = PlanetUpgradeSlotType::Civilian;
                d.planetUpgradeSlotCount = 1.0f;
                d.basePrice.credits = 600.0f;
                // The role and the resource are given as numbers but expected as names: role 6 as
                // METALEXTRACTOR and resource 1 as Metal. The case thus ties the numeric values to
                // their stored text, and renumbering either enum would break it.
                d.planetModuleRoleType = static_cast<PlanetModuleRoleType>(6);
                d.statCountType = StatCountType::ModuleMetalExtractor;
                d.resourceExtractionType = static_cast<ResourceType>(1);
                d.isAffectedBySimilarModuleCostResearch = true;
                d.placementRadius = 300.0f;
                d.spawnCount = 1;
                d.swapMineType = EntityDefName(u"SpaceMineProximity");
            },
            Join({{"planetUpgradeSlotType Civilian", "planetUpgradeSlotCount 1"},
                  PlanetPriceLines("basePrice", "600"),
                  {"NameStringID ", "DescriptionStringID ", "planetModuleRoleType METALEXTRACTOR",
                   "statCountType ModuleMetalExtractor", "Prerequisites {", "NumResearchPrerequisites 0", "}",
                   "MaxHullPoints -1", "HullPointRestoreRate -1", "BaseArmorPoints 0", "MaxShieldPoints -1",
                   "ShieldPointRestoreRate -1", "maxShieldMitigation 0", "ExperiencePointsForDestroying -1",
                   "resourceExtractionType Metal", "cultureSpreadRate 0", "isAffectedBySimilarModuleCostResearch 1",
                   "placementRadius 300", "nearPlacementDistOffset -1", "farPlacementDistOffset -1", "spawnCount 1",
                   "swapMineType SpaceMineProximity"}})),
        Case<IOrbitBodyDefinition>("OrbitBodyDefaults", {},
                                   {"moveAreaRadius -1", "hyperspaceExitRadius -1", "isWormhole 0",
                                    "maxStarBaseCountPerPlayer 0", "maxSpaceMineCountPerPlayer 0"}),
        Case<IStarDefinition>("StarDefaults", {},
                              {"coronaStartColor 0 0 0 0", "coronaEndColor 0 0 0 0", "coronaStartColorDistance 0",
                               "coronaEndColorDistance 0", "farIcon ", "coloredSkyboxMeshNameCount 0",
                               "deepSpaceSkyboxMeshNameCount 0", "iconTextureName "}),
        Case<IStarDefinition>("Star",
                              [](IStarDefinition& d) {
                                  d.coronaEndColorDistance = 12000.0f;
                                  d.farIcon.name = u"FarIcon";
                                  // Both skybox lists store their names under "meshName", so the
                                  // counts 2 and 1 are what separate them. The entries must come
                                  // out in the order they were pushed.
                                  d.coloredSkyboxMeshNames.PushBack(FixedString<256>(u"NebulaA"));
                                  d.coloredSkyboxMeshNames.PushBack(FixedString<256>(u"NebulaB"));
                                  d.deepSpaceSkyboxMeshNames.PushBack(FixedString<256>(u"DeepSpace"));
                                  d.iconTextureName = u"StarIcon";
                              },
                              {"coronaStartColor 0 0 0 0", "coronaEndColor 0 0 0 0", "coronaStartColorDistance 0",
                               "coronaEndColorDistance 12000", "farIcon FarIcon", "coloredSkyboxMeshNameCount 2",
                               "meshName NebulaA", "meshName NebulaB", "deepSpaceSkyboxMeshNameCount 1",
                               "meshName DeepSpace", "iconTextureName StarIcon"}),
        Case<IResourceAsteroidDef>("ResourceAsteroid",
                                   [](IResourceAsteroidDef& d) {
                                       // These icons are written without the
                                       // undetectedMainViewIcon key that a planet's mesh info has.
                                       // The far placement offset also starts at 0 here, whereas a
                                       // planet module's starts at -1.
                                       d.resource = ResourceType::Crystal;
                                       d.icons.smallHudIcon.name = u"Small";
                                       d.picture.name = u"Picture";
                                       d.meshNames.PushBack(FixedString<256>(u"Asteroid_A"));
                                       d.nearPlacementDistOffset = 2000.0f;
                                   },
                                   {"resource Crystal", "hudIcon ", "smallHudIcon Small", "infoCardIcon ",
                                    "mainViewIcon ", "picture Picture", "meshNameCount 1", "meshName Asteroid_A",
                                    "nameStringID ", "descStringID ", "nearPlacementDistOffset 2000",
                                    "farPlacementDistOffset 0"}),
        Case<IPipCloudDef>("PipCloudDefaults", {},
                           {"pipCloudType Invalid", "empireWindowPipIcon ", "mainViewIconAreaOffsetFromCenter 0 0 0 0",
                            "mainViewOverlay ", "mainViewOverlayUnderCursor ", "mainViewIconMaxEntityCount 0"}),
        Case<IPipCloudDef>("PipCloud",
                           [](IPipCloudDef& d) {
                               // The four numbers of the rectangle differ in sign or size from
                               // each other, so a change in their order would show. The type is
                               // stored by name, not by number.
                               d.pipCloudType = PipCloudType::EnemyShips;
                               d.mainViewIconAreaOffsetFromCenter = IntRect{-12, 8, 12, 24};
                               d.mainViewOverlayUnderCursor.name = u"Overlay";
                               d.mainViewIconMaxEntityCount = 20;
                           },
                           {"pipCloudType EnemyShips", "empireWindowPipIcon ",
                            "mainViewIconAreaOffsetFromCenter -12 8 12 24", "mainViewOverlay ",
                            "mainViewOverlayUnderCursor Overlay", "mainViewIconMaxEntityCount 20"}),
    };
}

// Runs the tests of DefinitionRecord once for each entry of PlanetPartCases, so a new record needs
// only another entry there.
INSTANTIATE_TEST_SUITE_P(PlanetParts, DefinitionRecord, testing::ValuesIn(PlanetPartCases()),
                         TestKit::RecordCaseName);

// A stage stores its price and time, then only what its path sets; the
// same values read back into a stage of that path.
TEST(PlanetUpgradeStage, EachPathWritesTheKeysItSets)
{
    // One path type and the lines its stage writes after the price and upgradeTime that all stages
    // share.
    struct PathKeys {
        PlanetUpgradePathType type;
        std::vector<std::string> lines;
    };
    // ArtifactLevel and Invalid are expected to add no keys at all, so a stage of either type ends
    // after its time. The two module paths share the constructor count and differ in which slot
    // count they store.
    const PathKeys cases[] = {
        {PlanetUpgradePathType::Population,
         {"maxPopulation 80", "populationGrowthRate 0.5", "developmentTaxPenalty -0.25"}},
        {PlanetUpgradePathType::CivilianModules, {"maxModuleSlotCount:Civilian 3", "maxModuleConstructorCount 2"}},
        {PlanetUpgradePathType::TacticalModules, {"maxModuleSlotCount:Tactical 5", "maxModuleConstructorCount 2"}},
        {PlanetUpgradePathType::Home,
         {"isHomePlanet 1", "homePlanetTaxRateBonus -0.25", "homePlanetMetalIncomeBonus 0.125",
          "homePlanetCrystalIncomeBonus 0.0625"}},
        {PlanetUpgradePathType::ArtifactLevel, {}},
        {PlanetUpgradePathType::Infrastructure, {"maxHealth 4500"}},
        {PlanetUpgradePathType::Invalid, {}},
    };
    for (const PathKeys& test : cases) {
        // The loop body is the same for each path, so a failure message needs the number of the
        // type to show which one it belongs to.
        SCOPED_TRACE(static_cast<int32_t>(test.type));
        PlanetUpgradePathStageDef stage = PlanetStage(test.type);
        RecordingArchive archive;
        stage.Write(archive);
        EXPECT_EQ(archive.Lines(), Join({PlanetPriceLines("price", "400"), {"upgradeTime 30"}, test.lines}));

        PlanetUpgradePathStageDef read;
        // The type is not among the stored lines, so the reader has to set it before Read. Left
        // unset, the stage would look for the wrong keys; in a full definition the path supplies
        // it.
        read.type = test.type;
        read.Read(archive);
        // Reaching the end shows that the read used up each entry the write produced. Together
        // with the clean read it catches a key that is written but not read, or read under another
        // name.
        EXPECT_TRUE(archive.AtEnd());
        EXPECT_TRUE(archive.ReadCleanly());
        // The first flag selects binary and, when false, text, as the golden bytes below show. A
        // new stage is made for each encoding so that values read in one pass cannot hide a field
        // missed in the next.
        for (const TestKit::Encoding encoding : {TestKit::Encoding{false, false}, TestKit::Encoding{true, false}}) {
            PlanetUpgradePathStageDef fresh;
            fresh.type = test.type;
            TestKit::ExpectSameBytesAfterReading(stage, fresh, encoding);
        }
    }
    const PlanetUpgradePathStageDef home = PlanetStage(PlanetUpgradePathType::Home);
    // Index 1 returns the stored 0.125. The indexes 3 and -1, just outside the three bonuses set
    // above, give 0 instead of reading beyond them.
    EXPECT_EQ(home.GetResourceBonus(1), 0.125f);
    EXPECT_EQ(home.GetResourceBonus(3), 0.0f);
    EXPECT_EQ(home.GetResourceBonus(-1), 0.0f);
}

// The paths of an upgrade definition are typed from the start, so each
// reads its stages with its own keys, under "path:" and its name.
TEST(PlanetUpgradeStage, PathsAreTypedByTheirPlace)
{
    PlanetUpgradeDef upgrades;
    // A path's position equals the numeric value of its type, starting from 0. Reordering the enum
    // without the array, or the reverse, fails here.
    for (int32_t i = 0; i < PlanetUpgradeDef::kPathCount; ++i) {
        EXPECT_EQ(static_cast<int32_t>(upgrades.paths[i].type), i);
        upgrades.paths[i].stages.PushBack(PlanetStage(upgrades.paths[i].type));
    }
    RecordingArchive archive;
    upgrades.Write(archive);
    // No types are set on this definition before reading, unlike the lone stage in the test above.
    // Its paths already carry them and so can choose the right keys for their stages.
    PlanetUpgradeDef read;
    read.Read(archive);
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_TRUE(archive.ReadCleanly());
    EXPECT_EQ(read.FindPath(PlanetUpgradePathType::Home)->stages[0].isHomePlanet, true);
    EXPECT_EQ(read.FindPath(PlanetUpgradePathType::Infrastructure)->stages[0].maxHealth, 4500.0f);
    // The stage that was written held a population of 80, but the infrastructure path does not
    // store it, so it reads back as the default 0. The civilian slot count of the tactical stage
    // below is lost in the same way, 3 becoming 0.
    EXPECT_EQ(read.FindPath(PlanetUpgradePathType::Infrastructure)->stages[0].maxPopulation, 0.0f);
    EXPECT_EQ(read.FindPath(PlanetUpgradePathType::TacticalModules)->stages[0].maxModuleSlotCount[1], 5.0f);
    EXPECT_EQ(read.FindPath(PlanetUpgradePathType::TacticalModules)->stages[0].maxModuleSlotCount[0], 0.0f);
    // A type that names no path gives null, both for Invalid and for the value one past the last
    // path. Code that looks up a path by a type it has not checked must test the result.
    EXPECT_EQ(read.FindPath(PlanetUpgradePathType::Invalid), nullptr);
    EXPECT_EQ(read.FindPath(static_cast<PlanetUpgradePathType>(PlanetUpgradeDef::kPathCount)), nullptr);
}

// Builds the report character for character, newline included, because the limits test compares
// the whole captured text. The first number is the count found in the file and the second the
// list's capacity.
std::string PlanetLimitReport(const std::string& label, int32_t count, int32_t capacity)
{
    return label + " exceeds the maximum allowed. " + std::to_string(count) + " requested but only " +
           std::to_string(capacity) + " allowed. If a larger number is needed bug a programmer!\n";
}

// The entries of one record written as a block under the label.
template <class Record>
std::vector<RecordingArchive::Entry> PlanetBlockEntries(std::u16string_view label, Record record)
{
    // The result includes the entries that open and close the block, so it can be spliced into
    // another recording as one complete list element.
    RecordingArchive archive;
    archive.WriteObject(label, record);
    return archive.Entries();
}

// Seven looks: five kept, one report, and the field after the list read
// in step. Eleven skybox scalars and eleven stages likewise; a surplus
// stage is read with its path's keys.
TEST(PlanetDefinitionLimits, SurplusEntriesAreReportedReadAndDropped)
{
    IPlanetDefinition planet;
    // The list is filled exactly to its capacity and each look gets its index as nullMeshRadius, 0
    // to 4. The surplus looks added later have radius 0, so finding 4 in the last place shows that
    // none of them replaced a kept one.
    for (int32_t i = 0; i < IPlanetDefinition::kMaxMeshInfos; ++i) {
        planet.meshInfos.PushBack(Look());
        planet.meshInfos[i].nullMeshRadius = static_cast<float>(i);
    }
    // This field comes straight after the mesh infos. Its value differs from the default 1, so it
    // can read back as 3 only if the surplus looks were consumed in full.
    planet.minZoomDistanceMult = 3.0f;
    for (int32_t i = 0; i < IPlanetDefinition::kMaxSkyboxScalars; ++i)
        planet.skyboxScalars.PushBack(SkyboxScalars{static_cast<float>(i), 1.0f});
    for (int32_t i = 0; i < PlanetUpgradePathDef::kMaxStages; ++i) {
        planet.planetUpgradeDef.FindPath(PlanetUpgradePathType::Population)
            ->stages.PushBack(PlanetStage(PlanetUpgradePathType::Population));
    }
    // The oversized lists are made by editing this recording rather than the definition, which is
    // filled only to its limits.
    RecordingArchive file;
    planet.Write(file);

    // Raises a count and puts the surplus entries before the label given
    // (and before as many entries again as `back` says).
    std::vector<RecordingArchive::Entry>& entries = file.Entries();
    const auto grow = [&entries](std::u16string_view countLabel, double count, std::u16string_view before,
                                 std::ptrdiff_t back, const std::vector<RecordingArchive::Entry>& surplus) {
        // The search stops at the first entry with the label. That matters for stageCount, which
        // occurs once per path: the first is that of the population path, the one the test fills.
        auto at = std::find_if(entries.begin(), entries.end(),
                               [before](const RecordingArchive::Entry& e) { return e.label == before; });
        ASSERT_NE(at, entries.end());
        // Inserting may move the vector's storage and invalidate iterators into it, so the count
        // is looked up afresh afterwards rather than kept from before the insertion.
        entries.insert(at - back, surplus.begin(), surplus.end());
        auto counted = std::find_if(entries.begin(), entries.end(),
                                    [countLabel](const RecordingArchive::Entry& e) { return e.label == countLabel; });
        ASSERT_NE(counted, entries.end());
        counted->numbers = {count};
    };
    const std::vector<RecordingArchive::Entry> look = PlanetBlockEntries(u"meshInfo", Look());
    // Two copies of the block on top of the five already recorded make the 7 that is passed as the
    // new count. The count and the number of blocks must agree, or the reader would run out of
    // step for a reason the test does not mean to check.
    std::vector<RecordingArchive::Entry> looks = look;
    looks.insert(looks.end(), look.begin(), look.end());
    grow(u"meshInfoCount", 7.0, u"minZoomDistanceMult", 0, looks);
    grow(u"skyboxScalarsCount", 11.0, u"requiredPlanetBonusesCount", 0,
         PlanetBlockEntries(u"skyboxScalars", SkyboxScalars{}));
    // Before the close of the population path.
    grow(u"stageCount", 11.0, u"path:CivilianModules", 1,
         PlanetBlockEntries(u"stage", PlanetStage(PlanetUpgradePathType::Population)));

    IPlanetDefinition read;
    ReportCapture capture;
    read.Read(file);
    EXPECT_TRUE(file.AtEnd());
    // The reports come in the order the lists are read, not the order they were grown above: the
    // upgrade stages precede the skybox scalars in the definition.
    EXPECT_EQ(capture.Text(), PlanetLimitReport("meshInfoCount", 7, 5) + PlanetLimitReport("stageCount", 11, 10) +
                                  PlanetLimitReport("skyboxScalarsCount", 11, 10));
    ASSERT_EQ(read.meshInfos.Count(), 5);
    EXPECT_EQ(read.meshInfos[4].nullMeshRadius, 4.0f);
    EXPECT_EQ(read.minZoomDistanceMult, 3.0f);
    ASSERT_EQ(read.GetSkyboxScalars().size(), 10u);
    // The scalars were numbered 0 to 9 and the surplus one has the default 1, so a 9 in the last
    // place shows that the first ten were kept.
    EXPECT_EQ(read.GetSkyboxScalars()[9].diffuseScalar, 9.0f);
    EXPECT_EQ(read.planetUpgradeDef.FindPath(PlanetUpgradePathType::Population)->stages.Count(), 10);
    // This list follows the skybox scalars directly. Its count of 0 is read correctly only if the
    // eleventh scalar was consumed and not left in the way.
    EXPECT_EQ(read.requiredPlanetBonuses.Count(), 0);
}

// Golden bytes: a civilian-module stage is its price, its time, the slot
// count under the civilian label and the constructor count; a pip cloud's
// offset is stored as its left, top, right and bottom.
TEST(PlanetPartBytes, ModuleStageAndPipCloudOffset)
{
    TestKit::ScratchFolder folder;
    PlanetUpgradePathStageDef stage = PlanetStage(PlanetUpgradePathType::CivilianModules);
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("stage"), stage, TestKit::Encoding{true, false}));
    // The length is given because the bytes contain zeros, at which a string built from the
    // literal alone would end. It is the 4 bytes of the header plus six values of 4 bytes, 28 in
    // all. Values are little-endian: 400 as a float is 0x43C80000, stored as 00 00 c8 43. No keys
    // are stored in this encoding.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("stage")), std::string("BIN\n"
                                                                         "\x00\x00\xc8\x43" // credits 400
                                                                         "\x00\x00\x00\x00" // metal 0
                                                                         "\x00\x00\x00\x00" // crystal 0
                                                                         "\x00\x00\xf0\x41" // upgradeTime 30
                                                                         "\x00\x00\x40\x40" // slots 3
                                                                         "\x02\x00\x00\x00", // constructors 2
                                                                         28));
    // The same stage as text, written to the same file name. Here the label is stored, nesting is
    // shown by tabs, lines end in a carriage return and line feed, and floats have six decimals.
    // The text has no zero bytes, so the expected string needs no length.
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("stage"), stage, TestKit::Encoding{false, false}, u"stage"));
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("stage")),
              "\xEF\xBB\xBFTXT\r\nstage\r\n\tprice\r\n\t\tcredits 400.000000\r\n\t\tmetal 0.000000\r\n"
              "\t\tcrystal 0.000000\r\n\tupgradeTime 30.000000\r\n\tmaxModuleSlotCount:Civilian 3.000000\r\n"
              "\tmaxModuleConstructorCount 2\r\n");

    IPipCloudDef pipCloud;
    pipCloud.pipCloudType = PipCloudType::Planets;
    pipCloud.mainViewIconAreaOffsetFromCenter = IntRect{-12, 8, 12, 24};
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("pip"), pipCloud, TestKit::Encoding{true, false}));
    // The type is stored as its name, a length of 7 followed by two bytes per character, and an
    // empty string is just a zero length. The total is 4 for the header, 4 + 14 for the name, 4
    // for the icon, 16 for the rectangle, 4 + 4 for the overlays and 4 for the count: 54.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("pip")), std::string("BIN\n"
                                                                       "\x07\x00\x00\x00" // seven code units
                                                                       "P\0l\0a\0n\0e\0t\0s\0"
                                                                       "\x00\x00\x00\x00" // no pip icon
                                                                       "\xf4\xff\xff\xff" // left -12
                                                                       "\x08\x00\x00\x00" // top 8
                                                                       "\x0c\x00\x00\x00" // right 12
                                                                       "\x18\x00\x00\x00" // bottom 24
                                                                       "\x00\x00\x00\x00" // no overlay
                                                                       "\x00\x00\x00\x00" // nor under the cursor
                                                                       "\x00\x00\x00\x00", // no entity count
                                                                       54));
}

// The empire window's pip-cloud layout is read in its order; writing
// stores nothing, as that definition is only ever read.
TEST(PipCloudEmpireWindowRender, IsReadInOrderAndWritesNothing)
{
    // The entries are recorded by hand because this definition's own Write cannot produce them.
    // Their order has to follow that of Read, and a key added to Read needs its entry here at the
    // same place.
    RecordingArchive archive;
    archive.WritePoint(u"pipRootOffset", Point{4, -6});
    archive.WriteSize(u"pipSize", IntSize{5, 3});
    archive.WriteInt(u"pipSpacing", 2);
    archive.WritePoint(u"borderSize", Point{1, 2});
    archive.WriteInt(u"minHPips", 1);
    archive.WriteInt(u"maxVPips", 4);
    archive.WriteString(u"cloudBackdropCursorOver", u"CloudOver", 100);
    archive.WriteString(u"cloudBackdropSelected", u"CloudSelected", 100);

    PipCloudEmpireWindowRenderDef render;
    render.Read(archive);
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_TRUE(archive.ReadCleanly());
    // The two halves of each pair recorded above differ, so checking one of them is enough to
    // notice a swap: 4 here would mean that x and y had been exchanged.
    EXPECT_EQ(render.pipRootOffset.y, -6);
    EXPECT_EQ(render.pipSize.width, 5);
    EXPECT_EQ(render.pipSpacing, 2);
    EXPECT_EQ(render.borderSize.y, 2);
    EXPECT_EQ(render.maxVPips, 4);
    EXPECT_EQ(render.cloudBackdropSelected.name.View(), u"CloudSelected");

    // A definition filled by the read above is used, so the empty result shows that Write skips
    // real values and not merely defaults.
    RecordingArchive written;
    render.Write(written);
    EXPECT_TRUE(written.Entries().empty());
}

} // namespace
} // namespace Tarv
