/*
 * Loads a small game into an EntitySystem and checks the result: the manifest, the name lists, the
 * links between prototypes, the lookups, the empire window nodes, and clearing and reloading. The
 * first fixture loads and publishes a whole system, keeps the reports of that load and expects no
 * entity alive after Clear. The second reads single definition files that each test writes to a
 * scratch folder, with no manifest behind them. In both, a name reference caches its manifest
 * index on lookup, and many checks rest on that index.
 */
#include "entitytypes/system/EntitySystem.h"

#include "support/FakeEntities.h"
#include "entitytypes/system/EntityWatchedFiles.h"
#include "files/WatchedFileRegistration.h"
#include "support/ScopedSetting.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::FakeEntity;
using TestKit::ReportCapture;

// Keeps order and duplicates, so a comparison also shows names that are out of place or listed
// twice.
std::vector<std::string> Texts(const EntityDefNameDynamicVector& names)
{
    std::vector<std::string> texts;
    for (const EntityDefName& name : names)
        texts.push_back(TestKit::Narrow(name.View()));
    return texts;
}

// An entity system loaded from the fake game data and published.
class LoadedEntitySystem : public testing::Test {
protected:
    // The reports are kept here because loading is over before a test body starts.
    void SetUp() override { loadReports = TestKit::LoadFakeGame(system); }
    // Clear must free the prototypes and the empire window nodes, which count as live entities
    // too. The system is also withdrawn, since it is a member of the fixture and its address dies
    // with it.
    void TearDown() override
    {
        system.Clear();
        SetEntitySystem(nullptr);
        EXPECT_EQ(FakeEntity::liveCount, 0);
    }

    // The cast holds because this system is built on the table of fake classes. A name without a
    // prototype gives null, which the cast passes on.
    FakeEntity* Prototype(std::u16string_view name)
    {
        EntityDefName reference(name);
        return static_cast<FakeEntity*>(system.GetPrototypeEntity(reference));
    }

    EntitySystem system{TestKit::FakeClassTable()};
    std::vector<std::u16string> loadReports;
};

TEST_F(LoadedEntitySystem, ReportsMissingFilesAndEveryBrokenReferenceInOrder)
{
    // Compared as one list, so order and repetition count. AbilityMissing appears twice because
    // building the ability lists looks it up once and validation looks it up again. A prerequisite
    // of 5 levels is reported because ResearchHull has only 3.
    const std::vector<std::u16string> expected = {
        u"Failed to find data file 'Missing.entity'. (SubPath = GameInfo)\n",
        // The ability lists look the capital ship's abilities up.
        u"Entity Ref not found: AbilityMissing\n",
        // Validation.
        u"Entity Ref not found: AbilityMissing\n",
        u"Entity 'StarYellow' can only support passive abilities and ability:0 'AbilityColonize' is not passive\n",
        u"Entity Ref not found: AbilityGone\n",
        u"Planet 'PlanetTerran' references a non-existant bonus: BonusMissing\n",
        u"Planet 'PlanetTerran' has a bonus that exceeds the maximum artifact upgrade level: BonusBig\n",
        u"Entity 'ResearchArtifact' references a non-existant prerequisite research subject: ResearchNowhere\n",
        u"Entity 'FrigateColony' has a prereq that needs 5 levels of research subject 'ResearchHull' which has a "
        u"max level of 3\n",
        u"Entity 'SquadA' can't support abilities that single target and ability:1 'AbilitySingleTarget' has a "
        u"singleTarget buffInstantActionType",
        u"Entity 'FrigateColony' has more than one squad def of this type: SquadA\n",
        u"Entity 'SquadA' can't support abilities that single target and ability:1 'AbilitySingleTarget' has a "
        u"singleTarget buffInstantActionType",
    };
    EXPECT_EQ(loadReports, expected);
}

TEST_F(LoadedEntitySystem, KeepsTheManifestPositionOfADefinitionThatCouldNotBeMade)
{
    // 31 names, one file missing: the entry of the type without classes stays, empty.
    const DynamicVector<EntityManifest>& manifest = system.Manifest();
    ASSERT_EQ(manifest.Count(), 30);
    // The entry whose type has no class. It keeps its file path but has neither definition nor
    // prototype, so code walking the manifest must allow for null in both.
    const EntityManifest& bad = manifest[14];
    EXPECT_EQ(bad.definition, nullptr);
    EXPECT_EQ(bad.prototype, nullptr);
    EXPECT_NE(TestKit::Narrow(bad.filePath.View()).find("GameInfo/BadType.entity"), std::string::npos);
    // The failed definition cannot be found by name, yet the star after it is still at 15 and has
    // not moved up to 14; an index is a position in the manifest, gaps included.
    EXPECT_EQ(system.FindDefIndex(u"BadType"), -1);
    EXPECT_EQ(system.FindDefIndex(u"StarYellow"), 15);
    // Definition and prototype are there together or not at all, so testing one of them is enough.
    for (const EntityManifest& entry : manifest)
        EXPECT_EQ(entry.definition != nullptr, entry.prototype != nullptr);
    EXPECT_NE(system.definitionsChecksum, 0);
}

TEST_F(LoadedEntitySystem, BuildsTheNameListsByFacet)
{
    EXPECT_EQ(Texts(system.capitalShipDefNames), std::vector<std::string>{"CapitalShipA"});
    EXPECT_EQ(Texts(system.frigateDefNames), std::vector<std::string>{"FrigateColony"});
    EXPECT_EQ(Texts(system.squadDefNames), std::vector<std::string>{"SquadA"});
    EXPECT_EQ(Texts(system.starDefNames), std::vector<std::string>{"StarYellow"});
    EXPECT_EQ(Texts(system.researchSubjectDefNames),
              (std::vector<std::string>{"ResearchHull", "ResearchArtifact", "ResearchAbilityOnly"}));
    // An artifact subject is in both lists: the general one above holds it as well.
    EXPECT_EQ(Texts(system.artifactResearchSubjectDefNames), std::vector<std::string>{"ResearchArtifact"});
    EXPECT_EQ(Texts(system.planetBonusDefNames), (std::vector<std::string>{"BonusSmall", "BonusBig"}));
    EXPECT_EQ(Texts(system.playerDefNames),
              (std::vector<std::string>{"PlayerHuman", "PlayerAlien", "PlayerPirate", "PlayerRobot"}));
    EXPECT_EQ(Texts(system.planetDefNames), std::vector<std::string>{"PlanetTerran"});
    EXPECT_EQ(Texts(system.starBaseDefNames), std::vector<std::string>{"StarBaseOne"});
    EXPECT_TRUE(system.buffDefNames.IsEmpty());
    EXPECT_TRUE(system.questDefNames.IsEmpty());
    // Players and planets are resolved as they are listed.
    EXPECT_EQ(system.playerDefNames[1].defIndex, system.FindDefIndex(u"PlayerAlien"));
    EXPECT_EQ(system.planetDefNames[0].defIndex, system.FindDefIndex(u"PlanetTerran"));
}

TEST_F(LoadedEntitySystem, SortsSelectablePlayersByPriorityKeepingTheOrderOfEqualOnes)
{
    // PlayerPirate is among the player definitions but is not selectable, so it is left out here.
    EXPECT_EQ(Texts(system.selectablePlayerDefNames),
              (std::vector<std::string>{"PlayerAlien", "PlayerHuman", "PlayerRobot"}));

    EntityDefName name(u"PlayerHuman");
    bool atEnd = false;
    // Steps through Alien, Human, Robot; forward from Human gives Robot.
    system.StepSelectablePlayerDef(name, true, atEnd);
    EXPECT_EQ(name.View(), u"PlayerRobot");
    // There is nothing after Robot, so the name stays and atEnd is raised instead of wrapping at
    // once.
    system.StepSelectablePlayerDef(name, true, atEnd);
    EXPECT_EQ(name.View(), u"PlayerRobot");
    EXPECT_TRUE(atEnd);
    // The same name and direction as the call before, but atEnd comes in true, and that makes the
    // step wrap to the first player and lower the flag. A caller must therefore pass the same
    // variable each time.
    system.StepSelectablePlayerDef(name, true, atEnd);
    EXPECT_EQ(name.View(), u"PlayerAlien");
    EXPECT_FALSE(atEnd);
    // Backwards works the same way: the first step stops at Alien and raises atEnd, the next one
    // wraps to Robot.
    system.StepSelectablePlayerDef(name, false, atEnd);
    EXPECT_EQ(name.View(), u"PlayerAlien");
    EXPECT_TRUE(atEnd);
    system.StepSelectablePlayerDef(name, false, atEnd);
    EXPECT_EQ(name.View(), u"PlayerRobot");
}

TEST_F(LoadedEntitySystem, ListsAbilitiesByWhatTheyDoAndFindsThemOnEntities)
{
    // The same ability stands here twice; the lists are not freed of duplicates.
    EXPECT_EQ(Texts(system.colonizeAbilityNames), (std::vector<std::string>{"AbilityColonize", "AbilityColonize"}));
    EXPECT_EQ(Texts(system.starBaseAbilityNames), std::vector<std::string>{"AbilityStarBase"});
    // Abilities that convert mines count as mine abilities beside those that lay them, which is
    // why the squad's AbilityConvertMines is found below.
    EXPECT_EQ(Texts(system.mineAbilityNames), (std::vector<std::string>{"AbilityMine", "AbilityConvertMines"}));

    EXPECT_EQ(system.FindColonizeAbility(Prototype(u"CapitalShipA")).View(), u"AbilityColonize");
    EXPECT_EQ(system.FindStarBaseAbility(Prototype(u"FrigateColony")).View(), u"AbilityStarBase");
    EXPECT_EQ(system.FindMineAbility(Prototype(u"FrigateColony")).View(), u"AbilityMine");
    EXPECT_EQ(system.FindMineAbility(Prototype(u"SquadA")).View(), u"AbilityConvertMines");
    // Without a match the result is a name that is not set. That also holds for an entity of
    // another kind and for null, so callers test IsSet and need no check beforehand.
    EXPECT_FALSE(system.FindMineAbility(Prototype(u"CapitalShipA")).IsSet());
    EXPECT_FALSE(system.FindColonizeAbility(Prototype(u"BonusBig")).IsSet());
    EXPECT_FALSE(system.FindColonizeAbility(nullptr).IsSet());
}

TEST_F(LoadedEntitySystem, LinksResearchSubjectsToWhatTheyUnlock)
{
    // An ability holds a subject only until something else claims it.
    EXPECT_EQ(Prototype(u"ResearchHull")->GetUnlockedEntity(), Prototype(u"CapitalShipA"));
    EXPECT_EQ(Prototype(u"ResearchArtifact")->GetUnlockedEntity(), Prototype(u"SquadA"));
    // Nothing but an ability claims this subject, so the ability keeps it; the two subjects above
    // went to a ship and a squad.
    EXPECT_EQ(Prototype(u"ResearchAbilityOnly")->GetUnlockedEntity(), Prototype(u"AbilityMine"));
}

TEST_F(LoadedEntitySystem, PreparesPrototypesAndLinksPlayersAndPipClouds)
{
    FakeEntity* ship = Prototype(u"CapitalShipA");
    // Exactly once each: loading must not prepare the same prototype twice.
    EXPECT_EQ(ship->meshesPreloaded, 1);
    EXPECT_EQ(ship->meshUpdates, 1);
    // Prototypes list their meshes; the meshes are read later in one pass.
    EXPECT_FALSE(ship->meshesLoadedOnAcquire);
    // The switch belongs to the shared mesh system, so loading has to leave it on again for
    // whatever acquires meshes later.
    EXPECT_TRUE(GetMeshSystem().loadOnAcquire);
    EXPECT_EQ(ship->GetWeapons().Count(), 2);
    // The pirate is linked although it cannot be selected.
    EXPECT_EQ(Prototype(u"PlayerPirate")->linkCount, 1);
    EXPECT_EQ(system.pipCloudDefNames[0].View(), u"PipCloudPlanetsLater");
    EXPECT_EQ(system.pipCloudDefNames[1].View(), u"PipCloudModules");
    // A slot for which no pip cloud was found stays unset, so a user of this array has to check
    // each slot.
    EXPECT_FALSE(system.pipCloudDefNames[2].IsSet());
    // Index 0 is a valid position, the first of the manifest; only -1 means that nothing was
    // found.
    EXPECT_EQ(system.weaponDefName.defIndex, 0);
    EXPECT_EQ(system.metalExtractorDefName.defIndex, -1);
}

TEST_F(LoadedEntitySystem, LooksNamesUpIgnoringCaseAndCachesTheIndex)
{
    EXPECT_EQ(system.FindDefIndex(u"planetterran"), system.FindDefIndex(u"PlanetTerran"));
    EntityDefName lower(u"planetterran");
    EntityDefName exact(u"PlanetTerran");
    // Before they are resolved, the two spellings count as different. Resolving gives both the
    // same index, and then they are equal, so compare names only after resolving them.
    EXPECT_FALSE(lower.Equals(exact));
    lower.Resolve();
    exact.Resolve();
    EXPECT_TRUE(lower.Equals(exact));

    EntityDefName owned(u"capitalshipa");
    ReportCapture capture;
    Entity* ship = system.GetPrototypeEntity(owned, 4);
    ASSERT_NE(ship, nullptr);
    // The lookup wrote the index into the reference it was given, which spares later lookups the
    // search by name.
    EXPECT_EQ(owned.defIndex, system.FindDefIndex(u"CapitalShipA"));
    EXPECT_EQ(static_cast<FakeEntity*>(ship)->playerIndex, 4);

    EntityDefName empty;
    // An empty name is not an error and is not reported.
    EXPECT_EQ(system.GetPrototypeEntity(empty), nullptr);
    EXPECT_TRUE(capture.Messages().empty());

    EntityDefName unknown(u"Nowhere");
    // A failed lookup is not remembered: the second call searches and reports again, so asking
    // repeatedly for a bad name fills the log.
    EXPECT_EQ(system.GetPrototypeEntity(unknown), nullptr);
    EXPECT_EQ(system.GetPrototypeEntity(unknown), nullptr);
    EXPECT_EQ(capture.Messages(), std::vector<std::u16string>(2, u"Entity Ref not found: Nowhere\n"));
}

TEST_F(LoadedEntitySystem, RefusesIndicesFromAnotherManifest)
{
    // The name exists, but an index already set is used as it is and not repaired by a search, so
    // references must not outlive the manifest they were resolved in.
    EntityDefName stale(u"StarYellow");
    stale.defIndex = 500;
    ReportCapture capture;
    EXPECT_EQ(system.GetPrototypeEntity(stale), nullptr);
    EXPECT_EQ(system.FindDefinition(stale), nullptr);
    EntityDefName onTheBadEntry(u"BadType");
    // Here the index is in range but points at the empty entry, so checking the range alone would
    // not do.
    onTheBadEntry.defIndex = 14;
    EXPECT_EQ(system.GetPrototypeEntity(onTheBadEntry), nullptr);
    // One report for each refused lookup, the call to FindDefinition included.
    EXPECT_EQ(capture.Messages().size(), 3u);
}

TEST_F(LoadedEntitySystem, HandsOutEmpireWindowNodesAndMakesMoreWhenTheStockIsEmpty)
{
    EXPECT_EQ(system.freeNodes.Count(), 100);
    alignas(8) char galaxyStorage[8] = {};
    // Only the address matters here: the node's galaxy is compared with it, and the test reads no
    // galaxy through it.
    auto* galaxy = reinterpret_cast<EntityGalaxyCallback*>(galaxyStorage);
    std::vector<Entity*> taken;
    // One more than the 100 in stock, so the last node has to be made on demand.
    for (int32_t i = 0; i < 101; ++i)
        taken.push_back(system.TakeEmpireWindowNode(galaxy));
    EXPECT_TRUE(system.freeNodes.IsEmpty());
    EXPECT_EQ(system.nodesInUse.Count(), 101);
    ASSERT_NE(taken.back(), nullptr);
    EXPECT_EQ(taken.back()->galaxy, galaxy);
    EXPECT_EQ(static_cast<FakeEntity*>(taken.back())->childCount, 0);

    // A node that was never taken changes neither list.
    system.ReturnEmpireWindowNode(Prototype(u"EmpireWindowNode"));
    // The prototype was never handed out; taking it into the free list would let a later caller
    // receive it as an ordinary node.
    EXPECT_EQ(system.nodesInUse.Count(), 101);
    EXPECT_TRUE(system.freeNodes.IsEmpty());
    for (Entity* node : taken)
        system.ReturnEmpireWindowNode(node);
    // The extra node stays in the stock, which is now 101; it is not shrunk back to 100.
    EXPECT_EQ(system.freeNodes.Count(), 101);
    EXPECT_TRUE(system.nodesInUse.IsEmpty());
}

TEST_F(LoadedEntitySystem, ClearReleasesEverythingAndLoadsAgain)
{
    // Noted now because Clear sets it back to 0.
    const int32_t checksum = system.definitionsChecksum;
    system.Clear();
    EXPECT_EQ(FakeEntity::liveCount, 0);
    EXPECT_TRUE(system.Manifest().IsEmpty());
    EXPECT_TRUE(system.capitalShipDefNames.IsEmpty());
    EXPECT_TRUE(system.mineAbilityNames.IsEmpty());
    // The names held singly are reset as well; an old index would otherwise point into the next
    // manifest.
    EXPECT_EQ(system.weaponDefName.defIndex, -1);
    EXPECT_FALSE(system.pipCloudDefNames[0].IsSet());
    EXPECT_EQ(system.definitionsChecksum, 0);

    // Loading again repeats the known reports, which are caught here and not checked.
    ReportCapture capture;
    system.LoadAll();
    // An equal checksum shows that loading starts afresh from 0 and that nothing of the first load
    // is counted in.
    EXPECT_EQ(system.definitionsChecksum, checksum);
    EXPECT_EQ(system.Manifest().Count(), 30);
}

TEST_F(LoadedEntitySystem, ReloadsADefinitionInPlace)
{
    EntityDefName name(u"BonusBig");
    EntityDef* before = system.FindDefinition(name);
    // Spoils the value in memory, so that the 3 from the file can only come back through the
    // reload.
    static_cast<TestKit::FakeDef*>(before)->bonusLevel = 0;
    const int32_t checksum = system.definitionsChecksum;
    system.ReloadDefinition(name.defIndex);
    // An index below the range, the empty entry and an index beyond the end must each be passed
    // over without effect.
    system.ReloadDefinition(-1);
    system.ReloadDefinition(14);
    system.ReloadDefinition(1000);
    // The definition is refilled at the same address, because entities and prototypes refer to it
    // and would otherwise be left with a dead pointer.
    EXPECT_EQ(system.FindDefinition(name), before);
    EXPECT_EQ(static_cast<TestKit::FakeDef*>(before)->bonusLevel, 3);
    // Reading the file again must not add to the checksum, which would then differ from that of a
    // system loaded once.
    EXPECT_EQ(system.definitionsChecksum, checksum);
}

TEST_F(LoadedEntitySystem, WatchesEveryManifestEntryAndReloadsItInPlace)
{
    TestKit::ScopedSetting watching(kSettingIsWatchedFilesOn, true);
    TestKit::SystemMessageCapture chat;
    ReportCapture reports; // a string table the fake game does not have
    InstallEntityWatchedFileSource();
    WatchedFilesHolder holder;
    RegisterWatchedFiles(holder);
    // Removed as soon as the files are registered and ahead of the assertions, so a failing one
    // cannot leave the source installed for the next test.
    RemoveEntityWatchedFileSource();

    const DynamicVector<EntityManifest>& manifest = system.Manifest();
    EntityDefName name(u"BonusBig");
    // This lookup also fills in the index that the next line takes from the name.
    ASSERT_NE(system.FindDefinition(name), nullptr);
    const int32_t index = name.defIndex;
    // The string table's file follows the manifest's, when there is one.
    ASSERT_GE(holder.files.FileCount(), manifest.Count());
    // Position i in the watched files must be entry i of the manifest, the empty entry included.
    for (int32_t i = 0; i < manifest.Count(); ++i)
        EXPECT_EQ(holder.files.PathAt(i), manifest[i].filePath.View());

    auto* definition = static_cast<TestKit::FakeDef*>(system.FindDefinition(name));
    definition->bonusLevel = 0;
    WatchedFiles::WatchedFileInfo info;
    info.path = manifest[index].filePath.View();
    // Called directly with the entry's index, so the test need not change a file and wait for the
    // watcher.
    EntityDefinitionsChangedCallback(index).OnFileChanged(info);
    EXPECT_EQ(system.FindDefinition(name), definition);
    EXPECT_EQ(definition->bonusLevel, 3);
    EXPECT_EQ(chat.messages,
              (std::vector<std::string>{"Entity Definition Reloaded: " + TestKit::Narrow(info.path.View())}));
    holder.files.Clear();
}

// Definition files read one at a time, as the converter does.
class DefinitionFile : public testing::Test {
protected:
    // Writes a text file holding nothing but the entity type and loads it. The caller owns the
    // definition returned; outcome keeps the details of the latest load only.
    EntityDef* Load(const std::string& name, std::string_view type)
    {
        const std::string path = folder.File(name);
        TestKit::WriteTextArchive(path, "entityType \"" + std::string(type) + "\"\r\n");
        return system.LoadDefinitionFile(TestKit::Wide(path), &outcome);
    }
    // The binary encoding, whose running checksum counts strings too.
    EntityDef* LoadBinary(const std::string& name, std::string_view type)
    {
        const std::string path = folder.File(name);
        // Layout: the mark, a four-byte length with the low byte first, then two bytes per
        // character. "Weapon" gives 4 + 4 + 12 = 20 bytes. Only the low byte of the length is
        // filled in, so a type name must stay below 256 characters.
        std::string bytes = "BIN\n";
        bytes += static_cast<char>(type.size());
        bytes += std::string(3, '\0');
        // The braces build a string of two characters, c and a zero; with parentheses the first
        // would be taken as a repeat count.
        for (char c : type)
            bytes += std::string{c, '\0'};
        TestKit::WriteFileBytes(path, bytes);
        return system.LoadDefinitionFile(TestKit::Wide(path), &outcome);
    }

    TestKit::ScratchFolder folder;
    EntitySystem system;
    DefinitionLoadOutcome outcome;
};

TEST_F(DefinitionFile, IsNamedAfterItsBaseNameOfAtMost79Characters)
{
    ReportCapture capture;
    const std::string name79(79, 'n');
    EntityDef* definition = Load(name79 + ".weapon", "Weapon");
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(TestKit::Narrow(definition->name.View()), name79);
    // The definition belongs to no manifest, so it has no index.
    EXPECT_EQ(definition->name.defIndex, -1);
    EXPECT_EQ(definition->entityType, EntityType::Weapon);
    EXPECT_EQ(definition->createdCount, 0);
    EXPECT_EQ(outcome.status, DefinitionLoadOutcome::Status::Loaded);
    EXPECT_FALSE(outcome.read.failed);
    EXPECT_TRUE(outcome.read.atEnd);
    // The pointer is plain and the system does not keep the definition, so the test deletes it.
    delete definition;

    const int32_t checksum = system.definitionsChecksum;
    const std::string name80(80, 'n');
    // Read in the binary encoding because the checksum must be seen to change, and the type's
    // string is the only content of the file.
    EXPECT_EQ(LoadBinary(name80 + ".weapon", "Weapon"), nullptr);
    EXPECT_EQ(outcome.status, DefinitionLoadOutcome::Status::NameTooLong);
    // The file was read all the same, and counts.
    EXPECT_NE(system.definitionsChecksum, checksum);
    EXPECT_EQ(capture.Messages(), std::vector<std::u16string>{u"EntityDefName is too long: " +
                                                             TestKit::Wide(name80) + u"\n"});
}

TEST_F(DefinitionFile, GivesNothingForTypesWithoutAClass)
{
    struct Case {
        std::string_view type;
        DefinitionLoadOutcome::Status status;
        std::string report;
    };
    // Only the lower-case "weapon" is reported: type names must match in case, unlike definition
    // names. "Invalid" is a known name and converts without a report, but has no class.
    const Case cases[] = {
        {"PlanetModuleSpaceMine", DefinitionLoadOutcome::Status::NoClass, ""},
        {"PlanetModuleUserAbilityModule", DefinitionLoadOutcome::Status::NoClass, ""},
        {"Invalid", DefinitionLoadOutcome::Status::NoClass, ""},
        {"weapon", DefinitionLoadOutcome::Status::NoClass, "Failed to convert 'weapon' to an enum value.\n"},
    };
    for (const Case& test : cases) {
        ReportCapture capture;
        EXPECT_EQ(Load("Sample.entity", test.type), nullptr) << test.type;
        EXPECT_EQ(outcome.status, test.status) << test.type;
        // The type's text is kept as it stood in the file even when nothing could be made of it,
        // so a caller can name it in a message.
        EXPECT_EQ(TestKit::Narrow(outcome.typeText.View()), test.type);
        EXPECT_EQ(capture.Text(), test.report);
    }
}

TEST_F(DefinitionFile, GivesNothingForATypeWhoseDefinitionClassIsNotInTheTable)
{
    // A copy, so emptying the entry for quests leaves the shared table as it was for other tests.
    EntityClassTable classes = GetEntityClassTable();
    classes[TypeIndex(EntityType::Quest)] = EntityClass{};
    EntitySystem partial(classes);
    const std::string path = folder.File("Sample.entity");
    TestKit::WriteTextArchive(path, "entityType \"Quest\"\r\n");
    ReportCapture capture;
    EXPECT_EQ(partial.LoadDefinitionFile(TestKit::Wide(path), &outcome), nullptr);
    // Differs from NoClass above: the type ought to have a class, but this table has none for it.
    // It is told through the status alone, without a report.
    EXPECT_EQ(outcome.status, DefinitionLoadOutcome::Status::ClassNotBuilt);
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(DefinitionFile, SavesTheTypeFirstAndIsNotWrittenWhenItCannotBeOpened)
{
    // Made without a file; as with a loaded definition, the test owns it and deletes it below.
    EntityDef* definition = system.CreateDefinition(EntityType::PlanetConnection, u"Lane");
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(system.SaveDefinitionFile(folder.WideFile("Lane.entity"), *definition, false));
    // The exact bytes of a text file: byte order mark, the TXT mark, then the type, which a reader
    // needs first to choose the class for the rest.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("Lane.entity")),
              "\xEF\xBB\xBFTXT\r\nentityType \"PlanetConnection\"\r\n");
    ReportCapture capture;
    // The folder "none" does not exist, so the file cannot be opened and saving returns false.
    EXPECT_FALSE(system.SaveDefinitionFile(folder.WideFile("none/Lane.entity"), *definition, true));
    delete definition;
    EXPECT_EQ(system.CreateDefinition(EntityType::PlanetModuleSpaceMine, u"Mine"), nullptr);
    // A number outside the known types must give null and not be used as an index into the class
    // table.
    EXPECT_EQ(system.CreateDefinition(static_cast<EntityType>(40), u"Beyond"), nullptr);
}

} // namespace
} // namespace Tarv
