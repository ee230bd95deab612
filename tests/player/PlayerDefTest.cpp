/*
 * Checks how a race gathers its taunts from a string table and draws one at random, and how a race
 * definition is read from its file. The taunt tests share a fixture that loads a small string
 * table and names the race's prefix and its fallback. Each then builds the taunt table before
 * looking at it, since the lists hold indices into the string table that a pick turns back into
 * text. The last test loads a definition through the entity system instead, with no strings
 * loaded.
 */
#include "entitytypes/system/EntitySystem.h"
#include "entitytypes/definitions/PlayerDef.h"
#include "files/DataFileSystem.h"
#include "files/StringSystem.h"
#include "foundation/RandomStream.h"
#include "player/race/IPlayerDef.h"
#include "support/ScopedEnvironment.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;

// Copies the list into a vector so that a failed comparison covers order and length too. The kind
// indexes the array directly, so it must be one that has a list.
std::vector<int32_t> Indices(const PlayerDiplomacyDef& race, TauntType kind)
{
    const PlayerDiplomacyDef::TauntList& list = race.taunts[static_cast<int32_t>(kind)];
    return std::vector<int32_t>(list.begin(), list.end());
}

// The string table of tests/data/player: taunts of the races "ORV" and
// "KRAX", a generic one, an unknown kind, "Invalid", and eight of one kind.
class TauntTable : public testing::Test {
protected:
    TauntTable()
    {
        files.AddBaseRoot(TestKit::Wide(std::string(TEST_DATA_DIR) + "/player"));
        // Set before the load, so that a language chosen on the machine running the tests does not
        // decide which strings are read.
        TestKit::ScopedEnvironment language("DRAVIX_LANGUAGE", std::nullopt);
        strings.Load(files);
        race.raceNameParsePrefix = u"ORV";
        race.raceNameParsePrefixFallback = u"GENERIC";
    }

    DataFileSystem files;
    StringSystem strings;
    PlayerDiplomacyDef race;
};

TEST_F(TauntTable, GathersTheRacesTauntsByKindInTableOrder)
{
    ReportCapture capture;
    race.BuildTauntTable(strings);
    // The whole text is compared, so the eighth taunt of the full kind must be dropped without a
    // message.
    EXPECT_EQ(capture.Text(), "Failed to convert 'Gloat' to an enum value.\n");
    // The race's own entry and the fallback's; not the other race's.
    EXPECT_EQ(Indices(race, TauntType::RandomThreat), (std::vector<int32_t>{0, 2}));
    // Seven of eight.
    EXPECT_EQ(Indices(race, TauntType::AllyRequestAccept), (std::vector<int32_t>{6, 7, 8, 9, 10, 11, 12}));
    // Index 14 lies beyond 12, where the list above became full, so one full kind does not end the
    // scan.
    EXPECT_EQ(Indices(race, TauntType::PirateRaidStart), std::vector<int32_t>{14});
    EXPECT_EQ(Indices(race, TauntType::RandomFriendly), std::vector<int32_t>{});

    // Built again, the table is the same.
    race.BuildTauntTable(strings);
    // A build that did not empty the lists first would give 0, 2, 0, 2 here.
    EXPECT_EQ(Indices(race, TauntType::RandomThreat), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(Indices(race, TauntType::AllyRequestAccept).size(), 7u);
}

TEST_F(TauntTable, APrefixMatchingNothingFallsBackAndWithNeitherEveryKindIsEmpty)
{
    ReportCapture capture;
    race.raceNameParsePrefix = u"NOBODY";
    race.BuildTauntTable(strings);
    // Index 0 was found by the race's own prefix and 2 by the fallback, so only 2 is left. Index
    // 14 was the race's own too, which leaves its kind empty.
    EXPECT_EQ(Indices(race, TauntType::RandomThreat), std::vector<int32_t>{2});
    EXPECT_EQ(Indices(race, TauntType::PirateRaidStart), std::vector<int32_t>{});

    race.raceNameParsePrefixFallback = u"NOONE";
    race.BuildTauntTable(strings);
    // The seed does not matter: with nothing to choose from, the pick is null whatever the stream
    // holds.
    RandomStream random(7);
    for (int32_t kind = 0; kind < PlayerDiplomacyDef::kTauntKindCount; ++kind) {
        EXPECT_EQ(race.taunts[kind].Count(), 0) << kind;
        EXPECT_EQ(race.PickTaunt(static_cast<TauntType>(kind), strings, random), nullptr);
    }
}

TEST_F(TauntTable, APickIsOneOfTheKindsTextsDrawnFromTheStreamItIsGiven)
{
    ReportCapture capture;
    race.BuildTauntTable(strings);
    RandomStream random(11);
    std::set<std::u16string> picked;
    // The fixed seed makes the run repeatable. With two texts drawn evenly, 40 draws would miss
    // one of them about once in 2^39 runs.
    for (int i = 0; i < 40; ++i) {
        const char16_t* text = race.PickTaunt(TauntType::RandomThreat, strings, random);
        // Must stop the test on null, because the set builds a string from the pointer.
        ASSERT_NE(text, nullptr);
        picked.insert(text);
    }
    EXPECT_EQ(picked, (std::set<std::u16string>{u"We see your fleets.", u"Your worlds will be ours."}));
    EXPECT_STREQ(reinterpret_cast<const char*>(race.PickTaunt(TauntType::PirateRaidStart, strings, random)),
                 reinterpret_cast<const char*>(strings.GetStringInfo(14)->value.c_str()));
    EXPECT_EQ(race.PickTaunt(TauntType::Invalid, strings, random), nullptr);
    EXPECT_EQ(race.PickTaunt(TauntType::RandomFriendly, strings, random), nullptr);
}

// The race fixture read whole: a value from each end of the long tables,
// and no taunts without a string table (other tests of this binary may
// have loaded one and emptied it again).
TEST(RaceDefinition, ReadsEveryBlockAndWithoutAStringTableHasNoTaunts)
{
    // A precondition, not a result: strings left loaded by another test could fill the taunt lists
    // that are expected to be empty below.
    ASSERT_EQ(GetStringSystem().Count(), 0);
    EntitySystem system;
    ReportCapture capture;
    DefinitionLoadOutcome outcome;
    // The test owns the loaded definition, and the race pointer taken from it is used only while
    // it lives.
    std::unique_ptr<EntityDef> definition(
        system.LoadDefinitionFile(TestKit::Wide(std::string(TEST_DATA_DIR) + "/entity/Player.entity"), &outcome));
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(capture.Text(), "");
    IPlayerDef* race = definition->GetIPlayerDef();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->selectablePriorty, 3);
    EXPECT_EQ(race->raceNameParsePrefix, u"ORV");
    EXPECT_EQ(race->gameEventData.sounds[0].name, u"Voice_Orvane_AllianceCeaseFireBroken");
    // An entry skipped or read twice earlier in the table would shift this name to another index.
    EXPECT_EQ(race->gameEventData.sounds[157].name, u"Voice_Orvane_PlayerCultureFlippedEnemyPlanet");
    EXPECT_EQ(race->hudSkinData.uiBrushes[0].name, u"OrvaneBandbox");
    EXPECT_EQ(race->hudSkinData.uiBrushes[150].name, u"OrvaneUserActionIconDecreaseGameSpeed");
    EXPECT_EQ(race->planetElevatorData.meshNames[6], u"ElevatorOrvaneProductionCenter");
    EXPECT_EQ(race->researchScreenData.fieldLayouts[1].blocks.Count(), 3);
    EXPECT_EQ(race->researchScreenData.shipSlotLevelPictures[8].name, u"OrvaneShipSlotLevel8");
    EXPECT_TRUE(race->researchScreenData.needsRebuild);
    EXPECT_EQ(race->entities.frigateInfo.notOnPage.names[0].View(), u"Frigate");
    EXPECT_EQ(race->researchFieldNames.Count(), 5);
    EXPECT_EQ(race->playerPictureGroupName, u"OrvanePortraits");
    for (const PlayerDiplomacyDef::TauntList& list : race->taunts)
        EXPECT_EQ(list.Count(), 0);
    // Nothing is derived outside the entity system's load.
    EXPECT_EQ(race->entities.frigateInfo.allFrigates.Count(), 0);
}

} // namespace
} // namespace Tarv
