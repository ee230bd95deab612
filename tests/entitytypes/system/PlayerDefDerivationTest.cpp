// The race's build lists sorted by what their prototypes are, when the
// entity system loads: a race definition among fake ships, squads and
// research subjects (tests/data/entity/races).
#include "support/FakeEntities.h"
#include "entitytypes/system/EntitySystem.h"
#include "entitytypes/definitions/PlayerDef.h"
#include "player/race/IPlayerDef.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;

std::vector<std::string> ListTexts(std::span<const EntityDefName> names)
{
    std::vector<std::string> texts;
    for (const EntityDefName& name : names)
        texts.push_back(TestKit::Narrow(name.View()));
    return texts;
}
std::vector<std::string> ListTexts(const EntityDefNameList& names)
{
    return ListTexts(std::span<const EntityDefName>(names.Data(), static_cast<size_t>(names.Count())));
}
std::vector<std::string> ListTexts(const GroupedEntityDefNames& group)
{
    return ListTexts(std::span<const EntityDefName>(group.names.Data(), static_cast<size_t>(group.names.Count())));
}

// The fake classes, with the game's race definition.
EntityClassTable RaceClassTable()
{
    EntityClassTable table = TestKit::FakeClassTable();
    table[TypeIndex(EntityType::Player)] = DefinitionOnly<PlayerDef>();
    return table;
}

class RaceDerivation : public testing::Test {
protected:
    void SetUp() override
    {
        SetEntitySystem(&system);
        ReportCapture capture;
        system.LoadAll();
        reports = capture.Messages();
        EntityDefName raceName(u"RaceTest");
        EntityDef* definition = system.FindDefinition(raceName);
        race = definition ? definition->GetIPlayerDef() : nullptr;
    }
    void TearDown() override
    {
        system.Clear();
        SetEntitySystem(nullptr);
    }

    TestKit::OnlyDataRoot root{std::string(TEST_DATA_DIR) + "/entity/races"};
    EntityClassTable classes = RaceClassTable();
    EntitySystem system{classes};
    std::vector<std::u16string> reports;
    IPlayerDef* race = nullptr;
};

TEST_F(RaceDerivation, SortsTheBuildListsByRoleAndFieldAndGathersSquadsAndFighters)
{
    ASSERT_NE(race, nullptr);
    const PlayerDefEntities& entities = race->entities;
    // The capital ship of no role is in no group.
    EXPECT_EQ(ListTexts(entities.capitalShipInfo.shipsByRole[0]), std::vector<std::string>{"CapA"});
    // Pages first, then the frigates on no page; a frigate of two roles is
    // in both groups.
    EXPECT_EQ(ListTexts(entities.frigateInfo.allFrigates),
              (std::vector<std::string>{"FrigA", "FrigB", "FrigMissing", "FrigC"}));
    EXPECT_EQ(ListTexts(entities.frigateInfo.frigatesOnPages), (std::vector<std::string>{"FrigA", "FrigB", "FrigMissing"}));
    const auto& byRole = entities.frigateInfo.frigatesByRole;
    EXPECT_EQ(ListTexts(byRole[static_cast<int32_t>(FrigateRoleType::Scout)]), (std::vector<std::string>{"FrigA", "FrigC"}));
    EXPECT_EQ(ListTexts(byRole[static_cast<int32_t>(FrigateRoleType::Carrier)]),
              (std::vector<std::string>{"FrigA", "FrigB"}));
    EXPECT_EQ(ListTexts(byRole[static_cast<int32_t>(FrigateRoleType::Heavy)]), std::vector<std::string>{});
    // Each squad and fighter once, in the order first met.
    EXPECT_EQ(ListTexts(entities.squads), (std::vector<std::string>{"SquadX", "SquadY"}));
    EXPECT_EQ(ListTexts(entities.fighters), (std::vector<std::string>{"FighterX", "FighterY"}));
    // The artifact subjects every race has follow the file's.
    EXPECT_EQ(ListTexts(entities.researchInfo.subjects), (std::vector<std::string>{"ResA", "ResArt"}));
    EXPECT_EQ(ListTexts(entities.researchInfo.subjectsByField[0].subjects), std::vector<std::string>{"ResA"});
    EXPECT_EQ(ListTexts(entities.researchInfo.subjectsByField[3].subjects), std::vector<std::string>{"ResArt"});

    // A name of no definition is reported by each step that looks it up.
    const std::vector<std::u16string> expected = {
        u"Entity Ref not found: FrigMissing\n",
        u"Entity Ref not found: FrigMissing\n",
        u"Entity Ref not found: FrigMissing\n",
        u"Entity 'FrigA' has more than one squad def of this type: SquadX\n",
    };
    EXPECT_EQ(reports, expected);
}

TEST_F(RaceDerivation, ReadingADefinitionAgainDerivesTheListsAfresh)
{
    ASSERT_NE(race, nullptr);
    ReportCapture capture;
    system.ReloadDefinition(system.FindDefIndex(u"RaceTest"));
    system.ReloadDefinition(system.FindDefIndex(u"FrigC"));
    EXPECT_EQ(ListTexts(race->entities.frigateInfo.allFrigates),
              (std::vector<std::string>{"FrigA", "FrigB", "FrigMissing", "FrigC"}));
    EXPECT_EQ(ListTexts(race->entities.researchInfo.subjects), (std::vector<std::string>{"ResA", "ResArt"}));
    EXPECT_EQ(ListTexts(race->entities.squads), (std::vector<std::string>{"SquadX", "SquadY"}));
}

} // namespace
} // namespace Tarv
