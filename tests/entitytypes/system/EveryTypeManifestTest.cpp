// The entity system over a manifest that lists one definition file of every
// entity type, the type fixtures of the converter's tests: each definition
// of a type with classes loads in full and writes back the bytes it was read
// from, and the two types without classes keep their place with none. The
// types whose entity classes are built get their prototypes, real ones, and
// the name lists sort them; the lists of the others stay empty, and the
// well-known names resolve to their definitions. The fixtures name each
// other as real data would (bonuses, research), so the prototypes' checks
// report those names that no fixture has.
#include "entity/model/Entity.h"
#include "entity/model/EntityClass.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityType.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/presentation/IEmpireWindowNode.h"
#include "files/DataFileSystem.h"
#include "media/sound/SoundDataPool.h"
#include "player/race/IPlayerDef.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;

const std::filesystem::path kFixtures = std::filesystem::path(TEST_DATA_DIR) / "entity";

// A data root holding the manifest, in GameInfo every type fixture, and in
// Mesh the meshes of the star and the capital ship's levels.
std::string MakeDataRoot(const TestKit::ScratchFolder& folder)
{
    const std::filesystem::path gameInfo = std::filesystem::path(folder.Path()) / "GameInfo";
    std::filesystem::create_directories(gameInfo);
    std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "Mesh");
    for (const char* mesh :
         {"Star_Yellow", "CapitalShip_Warden", "CapitalShip_WardenMk2", "CapitalShip_WardenNever"})
        std::filesystem::copy_file(std::filesystem::path(EXAMPLES_DIR) / "cube.mesh",
                                   std::filesystem::path(folder.Path()) / "Mesh" / (std::string(mesh) + ".mesh"));
    std::filesystem::copy_file(kFixtures / "everytype" / "entity.manifest",
                               std::filesystem::path(folder.Path()) / "entity.manifest");
    for (const auto& file : std::filesystem::directory_iterator(kFixtures)) {
        if (file.path().extension() == ".entity")
            std::filesystem::copy_file(file.path(), gameInfo / file.path().filename());
    }
    return folder.Path();
}

class EveryTypeManifest : public testing::Test {
protected:
    void SetUp() override
    {
        // The sound pool reports only the first miss of a run, and tests
        // before this one may have had it.
        GetSoundDataPool().ForgetReportedMiss();
        ReportCapture capture;
        system.LoadAll();
        reports = capture.Messages();
    }
    void TearDown() override { system.Clear(); }

    TestKit::ScratchFolder folder;
    TestKit::OnlyDataRoot root{MakeDataRoot(folder)};
    EntitySystem system;
    std::vector<std::u16string> reports;
};

TEST_F(EveryTypeManifest, LoadsEachDefinitionInFullAndReportsOnlyNamesNoFixtureHas)
{
    // Names the set has no definition or file of: the fighter's explosion
    // (its prototype looks for it as it is made), the shield meshes the
    // ships' prototypes hold and the explosions they look for as they are
    // made, the planet's shield mesh, the space mine's mesh and explosion (taken as
    // its prototype is made), the star base's meshes (listed as its
    // prototype is made), each module's shield, explosion and meshes (its
    // mesh list, then the mesh of its level), the capital ship's and the
    // squad's abilities (each look-up of its abilities reports it), the
    // hangar module's squads, the star base's squad types, the ability that builds the star base, a
    // planet's bonuses and its ability, and research subjects named as
    // prerequisites.
    const auto missingMesh = [](std::u16string_view mesh) {
        const std::u16string name(mesh);
        return std::vector<std::u16string>{u"Failed to find data file '" + name + u".mesh'. (SubPath = Mesh)\n",
                                           u"Could not find Mesh: " + name + u"\n"};
    };
    std::vector<std::u16string> expected = {
        u"ExplosionEffectGroup 'ExplosionFighter' not found.",
        u"Failed to find data file 'Shield_CapitalShipWarden.mesh'. (SubPath = Mesh)\n",
        u"Could not find Mesh: Shield_CapitalShipWarden\n",
        u"ExplosionEffectGroup 'ExplosionCapitalShip' not found.",
        u"Failed to find data file 'Shield_FrigateBesieger.mesh'. (SubPath = Mesh)\n",
        u"Could not find Mesh: Shield_FrigateBesieger\n",
        u"ExplosionEffectGroup 'ExplosionFrigate' not found.",
        // The planet's shield.
        u"Failed to find data file 'Shield_Planet.mesh'. (SubPath = Mesh)\n",
        u"Could not find Mesh: Shield_Planet\n"};
    for (const std::u16string_view module : {u"Hangar", u"Frigates", u"Metal", u"Trade", u"Refinery", u"Gauss"}) {
        const std::u16string mesh = u"Module_" + std::u16string(module);
        std::vector<std::u16string> lines = missingMesh(u"Shield_" + std::u16string(module));
        lines.push_back(u"ExplosionEffectGroup 'ExplosionModule' not found.");
        for (const std::u16string& name : {mesh, mesh + u"Upgraded", mesh}) {
            for (std::u16string& line : missingMesh(name))
                lines.push_back(std::move(line));
        }
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    const std::vector<std::u16string> rest = {
        u"Failed to find data file 'SpaceMine_Proximity.mesh'. (SubPath = Mesh)\n",
        u"Could not find Mesh: SpaceMine_Proximity\n",
        u"ExplosionEffectGroup 'ExplosionSpaceMine' not found.",
        // The star base's turning sound, shield and explosion.
        u"Sound not found: Effect_StarBaseRotate",
        u"Failed to find data file 'Shield_StarBaseCitadel.mesh'. (SubPath = Mesh)\n",
        u"Could not find Mesh: Shield_StarBaseCitadel\n",
        u"ExplosionEffectGroup 'ExplosionStarBase' not found.",
        u"Failed to find data file 'StarBase_Citadel.mesh'. (SubPath = Mesh)\n",
        u"Could not find Mesh: StarBase_Citadel\n",
        u"Failed to find data file 'StarBase_CitadelTrade.mesh'. (SubPath = Mesh)\n",
        u"Could not find Mesh: StarBase_CitadelTrade\n",
        u"Failed to find data file 'StarBase_CitadelCulture.mesh'. (SubPath = Mesh)\n",
        u"Could not find Mesh: StarBase_CitadelCulture\n",
        u"Failed to find data file 'StarBase_CitadelBare.mesh'. (SubPath = Mesh)\n",
        u"Could not find Mesh: StarBase_CitadelBare\n",
        u"Failed to find data file 'StarBase_CitadelBare.mesh'. (SubPath = Mesh)\n",
        u"Could not find Mesh: StarBase_CitadelBare\n",
        u"Entity Ref not found: AbilityWardenTaunt\n",
        u"Entity Ref not found: AbilityRaptorPayload\n",
        // The squad types of the capital ship's and the star base's
        // hangars, which the fixture does not hold.
        u"Entity Ref not found: SquadInterceptor\n",
        u"Entity Ref not found: SquadBomberRaptor\n",
        u"Entity Ref not found: SquadInterceptor\n",
        u"Entity Ref not found: SquadBomberRaptor\n",
        u"Entity Ref not found: AbilityWardenTaunt\n",
        u"Entity Ref not found: AbilityRaptorPayload\n",
        u"Entity Ref not found: AbilityBuildCitadel\n",
        u"Planet 'Planet' references a non-existant bonus: PlanetBonusAncientShipyard\n",
        u"Planet 'Planet' references a non-existant bonus: PlanetBonusRichSoil\n",
        u"Planet 'Planet' references a non-existant bonus: PlanetBonusOldRuins\n",
        u"Entity Ref not found: AbilityPlanetaryShield\n",
        u"Entity 'Ability' references a non-existant prerequisite research subject: ResearchLanceBase\n",
        u"Entity 'Ability' references a non-existant prerequisite research subject: ResearchOptics\n",
        u"Entity 'Squad' references a non-existant prerequisite research subject: ResearchStrikeCraft\n",
        u"Entity 'Squad' references a non-existant prerequisite research subject: ResearchBombers\n",
        u"Entity 'CapitalShip' references a non-existant prerequisite research subject: ResearchCapitalShipWarden\n",
        u"Entity 'CapitalShip' references a non-existant prerequisite research subject: ResearchHeavyArmor\n",
        u"Entity 'PlanetModuleHangarDefense' references a non-existant prerequisite research subject: "
        u"ResearchHangar\n",
        u"Entity Ref not found: SquadInterceptor\n",
        u"Entity Ref not found: SquadBomberRaptor\n",
        u"Entity 'PlanetModuleShipFactory' references a non-existant prerequisite research subject: "
        u"ResearchFrigates\n",
        u"Entity 'PlanetModuleTradePort' references a non-existant prerequisite research subject: ResearchTrade\n",
        u"Entity 'PlanetModuleRefinery' references a non-existant prerequisite research subject: "
        u"ResearchRefinery\n",
        u"Entity 'PlanetModuleWeaponDefense' references a non-existant prerequisite research subject: "
        u"ResearchGauss\n",
        u"Entity 'ResearchSubject' references a non-existant prerequisite research subject: ResearchDeepScanners\n",
        u"Entity Ref not found: SquadInterceptor\n",
        u"Entity Ref not found: SquadBomberRaptor\n",
        u"Entity 'StarBaseUpgrade' references a non-existant prerequisite research subject: "
        u"ResearchStarBaseUpgrades\n"};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(reports, expected);
    std::vector<std::string> listed;
    for (const EntityManifest& entry : system.Manifest()) {
        const std::filesystem::path path(TestKit::Narrow(entry.filePath.View()));
        const std::string typeName = path.stem().string();
        listed.push_back(typeName);
        SCOPED_TRACE(typeName);
        EXPECT_EQ(path.parent_path().filename(), "GameInfo");
        const EntityType type = EntityTypeFromName(TestKit::Wide(typeName));
        const bool hasEntityClass = EntityTypeHasClasses(type) && GetEntityClassTable()[TypeIndex(type)].createEntity;
        EXPECT_EQ(entry.prototype != nullptr, hasEntityClass);
        if (entry.prototype) {
            EXPECT_EQ(entry.prototype->definition, entry.definition);
        }
        if (!EntityTypeHasClasses(type)) {
            EXPECT_EQ(entry.definition, nullptr);
            continue;
        }
        ASSERT_NE(entry.definition, nullptr);
        EXPECT_EQ(entry.definition->entityType, type);
        EXPECT_EQ(TestKit::Narrow(entry.definition->name.View()), typeName);
        // Written back, the definition gives the file it was read from.
        ASSERT_TRUE(system.SaveDefinitionFile(folder.WideFile("written.entity"), *entry.definition, false));
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("written.entity")),
                  TestKit::ReadFileBytes((kFixtures / (typeName + ".entity")).string()));
    }
    // Every type, in the type table's order.
    std::vector<std::string> every;
    for (int32_t type = 0; type < kEntityTypeCount; ++type)
        every.push_back(TestKit::Narrow(GetEntityTypeName(type)));
    EXPECT_EQ(listed, every);
    EXPECT_NE(system.definitionsChecksum, 0);
}

template <class Names>
std::vector<std::string> Texts(const Names& names)
{
    std::vector<std::string> texts;
    for (const EntityDefName& name : names)
        texts.push_back(TestKit::Narrow(name.View()));
    return texts;
}

TEST_F(EveryTypeManifest, SortsTheRealPrototypesAndResolvesTheWellKnownNames)
{
    EXPECT_EQ(Texts(system.starDefNames), std::vector<std::string>{"Star"});
    EXPECT_EQ(Texts(system.planetBonusDefNames), std::vector<std::string>{"PlanetBonus"});
    EXPECT_EQ(Texts(system.planetDefNames), std::vector<std::string>{"Planet"});
    EXPECT_EQ(Texts(system.capitalShipDefNames), std::vector<std::string>{"CapitalShip"});
    EXPECT_EQ(Texts(system.frigateDefNames), std::vector<std::string>{"Frigate"});
    EXPECT_EQ(Texts(system.starBaseDefNames), std::vector<std::string>{"StarBase"});
    EXPECT_EQ(Texts(system.buffDefNames), std::vector<std::string>{"Buff"});
    EXPECT_EQ(Texts(system.squadDefNames), std::vector<std::string>{"Squad"});
    // The subject's field is Artifact.
    EXPECT_EQ(Texts(system.researchSubjectDefNames), std::vector<std::string>{"ResearchSubject"});
    EXPECT_EQ(Texts(system.artifactResearchSubjectDefNames), std::vector<std::string>{"ResearchSubject"});
    // The race may be picked in the setup screens.
    EXPECT_EQ(Texts(system.playerDefNames), std::vector<std::string>{"Player"});
    EXPECT_EQ(Texts(system.selectablePlayerDefNames), std::vector<std::string>{"Player"});
    EXPECT_EQ(Texts(system.questDefNames), std::vector<std::string>{"Quest"});
    const EntityDefNameDynamicVector* lists[] = {&system.colonizeAbilityNames, &system.starBaseAbilityNames,
                                                 &system.mineAbilityNames};
    for (const EntityDefNameDynamicVector* list : lists)
        EXPECT_TRUE(list->IsEmpty());
    // The pip cloud takes the place of its type.
    for (int32_t type = 0; type < static_cast<int32_t>(system.pipCloudDefNames.size()); ++type) {
        const EntityDefName& name = system.pipCloudDefNames[static_cast<size_t>(type)];
        EXPECT_EQ(name.IsSet(), type == static_cast<int32_t>(PipCloudType::FriendlyShips)) << type;
    }
    // The empire window's nodes are made ahead.
    EXPECT_EQ(system.freeNodes.Count(), EntitySystem::kStockSize);

    // Named after their files, these definitions are the ones code asks for
    // by name.
    const std::pair<const EntityDefName*, std::u16string_view> resolved[] = {
        {&system.weaponDefName, u"Weapon"},
        {&system.debrisDefName, u"Debris"},
        {&system.missionAttackPlanetDefName, u"MissionAttackPlanet"},
        {&system.missionRaidDefName, u"MissionRaid"},
        {&system.empireWindowNodeDefName, u"EmpireWindowNode"},
        {&system.fleetDefName, u"Fleet"},
        {&system.formationDefName, u"Formation"}};
    for (const auto& [name, text] : resolved) {
        EXPECT_EQ(name->defIndex, system.FindDefIndex(text)) << TestKit::Narrow(text);
        EXPECT_NE(name->defIndex, -1) << TestKit::Narrow(text);
    }
    EXPECT_EQ(system.crystalAsteroidDefName.defIndex, -1);

    // Lookups find definitions and their prototypes without a report.
    EntityDefName mission(u"missionattackplanet");
    ASSERT_NE(system.FindDefinition(mission), nullptr);
    EXPECT_EQ(system.FindDefinition(mission)->entityType, EntityType::MissionAttackPlanet);
    ReportCapture capture;
    const Entity* prototype = system.GetPrototypeEntity(mission);
    ASSERT_NE(prototype, nullptr);
    EXPECT_NE(prototype->GetIMissionAttackPlanet(), nullptr);
    Entity* node = system.TakeEmpireWindowNode(nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->GetIEmpireWindowNode(), nullptr);
    system.ReturnEmpireWindowNode(node);
    EXPECT_TRUE(capture.Messages().empty());
}


// The race's build lists name the type fixtures. The lists that need no
// prototype are derived at load; the frigate (listed twice) is sorted by
// its four roles; the squads of the hangar module are listed though the
// set has no squad prototypes, and names with a definition but no
// prototype are not reported.
TEST_F(EveryTypeManifest, DerivesTheRacesListsThatNeedNoPrototype)
{
    EntityDefName raceName(u"Player");
    EntityDef* definition = system.FindDefinition(raceName);
    ASSERT_NE(definition, nullptr);
    const PlayerDefEntities& entities = definition->GetIPlayerDef()->entities;
    EXPECT_EQ(Texts(entities.frigateInfo.allFrigates), (std::vector<std::string>{"Frigate", "Frigate"}));
    EXPECT_EQ(Texts(entities.frigateInfo.frigatesOnPages), std::vector<std::string>{"Frigate"});
    EXPECT_EQ(Texts(entities.planetModuleInfo.allModules),
              (std::vector<std::string>{"PlanetModuleShipFactory", "PlanetModuleStandard", "PlanetModuleRefinery",
                                        "PlanetModuleWeaponDefense", "PlanetModuleHangarDefense"}));
    // The file's subject, then the subjects every race has.
    EXPECT_EQ(Texts(entities.researchInfo.subjects), (std::vector<std::string>{"ResearchSubject", "ResearchSubject"}));
    const FrigateRoleType roles[] = {FrigateRoleType::Siege, FrigateRoleType::Heavy, FrigateRoleType::Cargo,
                                     FrigateRoleType::ModuleConstructor};
    for (int32_t role = 0; role < entities.frigateInfo.frigatesByRole.Count(); ++role) {
        const bool listed = std::find(std::begin(roles), std::end(roles), static_cast<FrigateRoleType>(role)) !=
                            std::end(roles);
        const std::vector<std::string> expected =
            listed ? std::vector<std::string>{"Frigate", "Frigate"} : std::vector<std::string>{};
        EXPECT_EQ(Texts(entities.frigateInfo.frigatesByRole[role].names), expected) << role;
    }
    // The squads of the hangar module and the star base are listed; their
    // fighters need the squads' prototypes, which the set has not.
    EXPECT_EQ(Texts(entities.squads), (std::vector<std::string>{"SquadInterceptor", "SquadBomberRaptor"}));
    EXPECT_TRUE(entities.fighters.IsEmpty());

    // Reading the race again leaves the lists as the load made them.
    system.ReloadDefinition(system.FindDefIndex(u"Player"));
    EXPECT_EQ(Texts(entities.frigateInfo.allFrigates), (std::vector<std::string>{"Frigate", "Frigate"}));
    EXPECT_EQ(Texts(entities.researchInfo.subjects), (std::vector<std::string>{"ResearchSubject", "ResearchSubject"}));
}

} // namespace
} // namespace Tarv
