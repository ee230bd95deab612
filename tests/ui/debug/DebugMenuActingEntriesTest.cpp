// The acting entries of the game debug menu reached by their key letters
// from "Root", in a galaxy of two players of one race at a Terran planet:
// player 0 the human at this machine (the local player), player 1 a
// computer player. One row per entry: what is placed and selected, the
// letters typed, then what changed.
//
// Letters: "a" "Change Galaxy", then "c" "Change Entity" (a Damage, c Kill
// All Pirates, e Colonize Planet, g Give All Planet Upgrades, i Physics
// Drifting testbed, l rotateEntity), "d" "Change Player" (b IsAI, c Change Race) or "e"
// "Change AI" (e Give Happiness, f Give Quest).
#include "ai/diplomacy/QuestManager.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/definitions/QuestDef.h"
#include "archive/EnumNameField.h"
#include "facets/DebugOverrideSwitches.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/combat/IDamage.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/OrderSegment.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/math/Matrix3.h"
#include "galaxy/Galaxy.h"
#include "game/core/Game.h"
#include "game/core/GameScreensCallback.h"
#include "input/Selection.h"
#include "player/PlayerFacet.h"
#include "player/setup/PlayerSetup.h"
#include "support/DebugMenuTesting.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"
#include "support/SystemMessageCapture.h"
#include "ui/debug/GameDebugMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::ScenarioPlayer;

// Everything one row needs, built afresh for each test. The recorders and spare fields live here
// because the rows' functions capture nothing: what the arrangement learns can reach the check
// only through this object.
class ActingEntriesWorld {
public:
    ActingEntriesWorld()
    {
        planet = TestKit::PlaceDebugMenuWorld(scenario);
        context.galaxy = &scenario.World();
        // The galaxy and the selection go in as pointers, so the menu's copy still sees what a row
        // places or selects later.
        context.selection = &selection;
        // The menu keeps a copy of the context it is given.
        menu.emplace(context);
        menu->shown = true;
    }

    // Each ship goes to the same fixed spot, so two of them placed by one row coincide. No check
    // measures this starting position.
    Entity* PlaceLancer(int32_t owner)
    {
        Entity* ship = scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, 2500.0f}, owner);
        scenario.Flush();
        return ship;
    }
    // The facet pointer is used unchecked, so this is only for entities that can have an owner.
    void Own(Entity& entity, int32_t owner) { entity.GetIPlayerOwned()->SetPlayerIndex(owner, false); }
    // Gives -1 for an entity that nobody owns, which is how the rows recognise a freed planet.
    int32_t OwnerOf(const Entity& entity) const { return GetEntityPlayerIndex(&entity); }
    std::string Name(int32_t player) { return TestKit::Narrow(scenario.PlayerAt(player).name.View()); }

    GalaxyScenario scenario;
    Selection selection;
    DebugMenuContext context;
    // Optional because a menu member would otherwise be constructed before the constructor body
    // has filled the context.
    std::optional<GameDebugMenu> menu;
    TestKit::SystemMessageCapture messages;
    TestKit::RecordedGameEvents events;
    Entity* planet = nullptr;
    // What a row's arrangement keeps for its check.
    Entity* subject = nullptr;
    // The pose before the entry ran, for the row that rotates a ship.
    Matrix3 orientation;
    // Holds a starting happiness in one row and an entity id in another. A float keeps whole
    // numbers exactly only up to 16,777,216, so a larger id could come back as a different one.
    float number = 0.0f;
};

// One row of the table. The test calls arrange, types keys and then calls check. A check may type
// further letters, which act on the page that keys left open, so a single letter repeats the
// entry.
struct ActingEntryCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::u16string keys;
    std::function<void(ActingEntriesWorld&)> arrange;
    std::function<void(ActingEntriesWorld&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ActingEntryCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ActingEntryCase& c, std::ostream* out)
{
    *out << c.name;
}

// Returns a reference into the live entity. A caller that wants the pose from before a change has
// to copy it, as the rotation row does.
const Matrix3& OrientationOf(Entity& entity)
{
    return entity.GetISpatialModification()->GetModifiableBasis().orientation;
}

// The static is built on the first call, so the rows exist whenever the suite's instantiation asks
// for them.
const std::vector<ActingEntryCase>& ActingEntryCases()
{
    static const std::vector<ActingEntryCase> cases = {
        {"DamageQueuesAFifthOfTheHull", u"aca",
         [](ActingEntriesWorld& w) {
             w.subject = w.PlaceLancer(1);
             w.selection.Add(w.subject);
         },
         [](ActingEntriesWorld& w) {
             const IDamage& damage = *w.subject->GetIDamage();
             // The hit is still waiting in the applier list when the key has been handled, so its
             // fields can be read there.
             ASSERT_EQ(damage.Appliers().Count(), 1);
             const IDamage::DamageApplier& hit = damage.Appliers()[0];
             // With 1000 maximum hull points this would be 200. The comparison is exact, so it
             // relies on the entry doing the same division: multiplying by 0.2f could differ in
             // the last bit.
             EXPECT_EQ(hit.damageInfo.m_damageAmount, damage.GetMaxHullPoints() / 5.0f);
             EXPECT_EQ(hit.damageInfo.m_enums.attackType, AttackType::CAPITALABILITY);
             EXPECT_EQ(hit.damageInfo.m_enums.damageAffectType, DamageAffectType::AFFECTS_SHIELDS_AND_HULL);
             EXPECT_EQ(hit.dealer, nullptr);
         }},
        {"DamageOnTheLocalPlayersPlanetOnlySaysItIsUnderAttack", u"aca",
         [](ActingEntriesWorld& w) {
             w.Own(*w.planet, 0);
             w.selection.Add(w.planet);
         },
         [](ActingEntriesWorld& w) {
             EXPECT_EQ(w.events.Texts(GameEventType::PlayerPlanetUnderAttack).size(), 1u);
             // With "Damage Disabled" the planet keeps quiet.
             GetDebugOverrideSwitches().damageDisabled = true;
             // The menu is still on the "Change Entity" page, so "a" alone repeats the damage. The
             // event count has to stay at 1.
             TestKit::TypeIntoMenu(*w.menu, u"a");
             GetDebugOverrideSwitches().damageDisabled = false;
             EXPECT_EQ(w.events.Texts(GameEventType::PlayerPlanetUnderAttack).size(), 1u);
         }},
        {"KillAllPiratesKillsOnlyThePiratesShipsAndFreesTheirPlanets", u"acc",
         [](ActingEntriesWorld& w) {
             // The pirates join as an extra player, so their index is read from the facet and not
             // assumed.
             const int32_t pirates = GetPlayerFacet(w.scenario.AddPiratePlayer())->index;
             w.subject = w.PlaceLancer(pirates);
             w.Own(*w.planet, pirates);
             w.orientation = {};
             // A bystander of player 1, remembered by id because subject already holds the pirate
             // ship.
             w.number = static_cast<float>(w.PlaceLancer(1)->id);
         },
         [](ActingEntriesWorld& w) {
             // A killed ship is marked as dying and can still be reached here, so the pointer kept
             // by the arrangement is usable.
             EXPECT_TRUE(w.subject->GetIDamage()->IsDying());
             EXPECT_EQ(w.OwnerOf(*w.planet), -1);
             const Entity* other = w.scenario.World().FindEntityByID(static_cast<int32_t>(w.number));
             EXPECT_FALSE(other->GetIDamage()->IsDying());
         }},
        {"ColonizeTakesGivesUpAndTakesOverAPlanet", u"ace",
         [](ActingEntriesWorld& w) { w.selection.Add(w.planet); },
         [](ActingEntriesWorld& w) {
             EXPECT_EQ(w.OwnerOf(*w.planet), 0);
             TestKit::TypeIntoMenu(*w.menu, u"e");
             // The present owner decides what the entry does: the local player's own planet is
             // given up and goes to -1, while below a planet of player 1 passes straight to player
             // 0.
             EXPECT_EQ(w.OwnerOf(*w.planet), -1);
             w.Own(*w.planet, 1);
             TestKit::TypeIntoMenu(*w.menu, u"e");
             EXPECT_EQ(w.OwnerOf(*w.planet), 0);
         }},
        {"AllPlanetUpgradesPutEveryPathButHomeAtItsLastStage", u"acg",
         [](ActingEntriesWorld& w) {
             w.Own(*w.planet, 0);
             w.selection.Add(w.planet);
         },
         [](ActingEntriesWorld& w) {
             PlanetUpgrade& upgrades = *w.planet->GetIPlanet()->GetPlanetUpgrade();
             for (const PlanetUpgradePathType type :
                  {PlanetUpgradePathType::Population, PlanetUpgradePathType::CivilianModules,
                   PlanetUpgradePathType::TacticalModules, PlanetUpgradePathType::ArtifactLevel,
                   PlanetUpgradePathType::Infrastructure}) {
                 const PlanetUpgradePath& path = upgrades.GetPath(type);
                 // Stages count from 0, so a path of four stages ends at 3. The max expects 0, not
                 // -1, of a path that has no stages.
                 EXPECT_EQ(path.currentStage, std::max(0, path.GetStageCount() - 1)) << TestKit::Narrow(EnumName(type));
             }
             EXPECT_EQ(upgrades.GetPath(PlanetUpgradePathType::Home).currentStage, 0);
             ASSERT_EQ(w.messages.messages.size(), 1u);
             EXPECT_EQ(w.messages.messages[0],
                       "PlanetTerran:" + std::to_string(w.planet->id) + " now has max planet upgrades.");
         }},
        {"RotateTurnsTenDegreesAboutTheUpAxis", u"acl",
         [](ActingEntriesWorld& w) {
             w.subject = w.PlaceLancer(0);
             w.selection.Add(w.subject);
             // Copied by value, since the reference would show the turned pose by the time the
             // check runs.
             w.orientation = OrientationOf(*w.subject);
         },
         [](ActingEntriesWorld& w) {
             // The engine menu's "RotateObjectsAngle" starts at 10 degrees:
             // the forward axis turns by cos 10 degrees = 0.98481, the up
             // axis stays.
             const Matrix3& turned = OrientationOf(*w.subject);
             // The dot product of two unit rows is the cosine of the angle between them. It is the
             // same for a turn either way, so the direction of the rotation is not pinned down
             // here.
             EXPECT_NEAR(Dot(turned.Row(2), w.orientation.Row(2)), 0.98481f, 1e-4f);
             EXPECT_NEAR(Dot(turned.Row(1), w.orientation.Row(1)), 1.0f, 1e-4f);
         }},
        {"PhysicsTestBedSetsTheShipOffTheFirstWorkingModule", u"aci",
         [](ActingEntriesWorld& w) {
             w.Own(*w.planet, 0);
             // The first module is still being built: the second is taken.
             w.scenario.PlaceModule(u"ModuleGunTower", *w.planet, {0.0f, 0.0f, 9000.0f}, 0);
             w.subject = w.scenario.PlaceModule(u"ModuleGunTower", *w.planet, {9000.0f, 0.0f, 0.0f}, 0);
             // Only this module is finished. Were it left under construction too, there would be
             // no working module for the entry to find.
             w.subject->GetIBuildOverTime()->CompleteConstructionNow(&w.scenario.PlayerAt(0).Self());
             w.scenario.Flush();
             Entity* lancer = w.PlaceLancer(0);
             w.selection.Add(lancer);
             // Added after the ship because the check takes the first entity of the selection to
             // be the lancer.
             w.selection.Add(w.planet);
         },
         [](ActingEntriesWorld& w) {
             Entity* lancer = w.selection.Entities().Front();
             const GalaxyBasis& module = w.subject->GetISpatial()->GetBasis();
             const GalaxyBasis& ship = lancer->GetISpatial()->GetBasis();
             // Twice its own radius plus the module's ahead of the module,
             // along the module's forward axis, facing as it does.
             const float clearance =
                 2.0f * lancer->GetISpatial()->GetRadius() + w.subject->GetISpatial()->GetRadius();
             const Vector3 offset = ship.position.GetOffsetTo(module.position);
             EXPECT_NEAR(Dot(offset, module.orientation.Row(2)), clearance, 0.5f);
             // The whole distance equals the part along the forward axis, which leaves no room for
             // a sideways offset. With a ship radius of 50 and a module radius of 300, both come
             // to 2 * 50 + 300 = 400.
             EXPECT_NEAR(Vector3Length(offset), clearance, 0.5f);
             EXPECT_NEAR(Dot(ship.orientation.Row(2), module.orientation.Row(2)), 1.0f, 1e-4f);
             // Past the module, then out beside the planet.
             const IOrder::SegmentList& orders = lancer->GetIOrder()->Segments();
             ASSERT_EQ(orders.Count(), 2);
             EXPECT_EQ(orders.Front().target, w.subject);
             // From the ship to 1,500 to the module's side and 8,000 ahead.
             EXPECT_NEAR(Dot(orders.Front().offset, module.orientation.Row(0)), 1500.0f, 0.5f);
             // The ship already stands the clearance ahead of the module, so that much is taken
             // off: with a clearance of 400, 7600 remain.
             EXPECT_NEAR(Dot(orders.Front().offset, module.orientation.Row(2)), 8000.0f - clearance, 0.5f);
             EXPECT_EQ(orders.Back().target, w.planet);
             // Compared exactly, unlike the first segment, because this offset is a constant that
             // depends on no radius or orientation.
             EXPECT_EQ(orders.Back().offset, (Vector3{20000.0f, 0.0f, -20000.0f}));
         }},
        {"IsAIHandsTheLocalPlayerToItsAI", u"adb", [](ActingEntriesWorld&) {},
         [](ActingEntriesWorld& w) {
             // A reference, so the flags read after the second key are the current ones.
             const PlayerFacet& player = w.scenario.PlayerAt(0);
             EXPECT_TRUE(player.ai.isPlayerAIControlActive);
             EXPECT_TRUE(player.ai.isUnitAIControlActive);
             EXPECT_EQ(w.scenario.World().Players().GetPlayerSetup().slots[0].aiDifficulty, 2);
             ASSERT_EQ(w.messages.messages.size(), 1u);
             EXPECT_EQ(w.messages.messages[0], w.Name(0) + " changed to AI");
             // The same letter toggles: the second press takes the player back from its AI and
             // adds a second message.
             TestKit::TypeIntoMenu(*w.menu, u"b");
             EXPECT_FALSE(player.ai.isPlayerAIControlActive);
             EXPECT_EQ(w.messages.messages[1], w.Name(0) + " changed to NotAI");
         }},
        {"ChangeRaceTakesTheNextRaceOfTheDefinitions", u"adc", [](ActingEntriesWorld&) {},
         [](ActingEntriesWorld& w) {
             // The data folder holds one race: the next is itself again.
             EXPECT_EQ(TestKit::Narrow(w.scenario.PlayerAt(0).Self().definition->name.View()), "PlayerSurveyor");
             ASSERT_EQ(w.messages.messages.size(), 1u);
             EXPECT_EQ(w.messages.messages[0], "Player race changed to PlayerSurveyor");
             // Changing race must leave the player with research subjects, even when the race
             // turns out to be the same.
             EXPECT_FALSE(w.scenario.PlayerAt(0).research.subjects.IsEmpty());
         }},
        {"HappinessRisesAndFallsByATenth", u"aee",
         [](ActingEntriesWorld& w) { w.number = w.scenario.PlayerAt(1).ai.diplomacy.GetHappiness(0); },
         [](ActingEntriesWorld& w) {
             const PlayerDiplomacyRecord& record = w.scenario.PlayerAt(1).ai.diplomacy;
             // Happiness is capped at 1: a start of 0.5 gives 0.6, a start of 0.95 gives 1.0.
             EXPECT_FLOAT_EQ(record.GetHappiness(0), std::min(1.0f, w.number + 0.1f));
             ASSERT_EQ(w.messages.messages.size(), 1u);
             EXPECT_EQ(w.messages.messages[0], "Changed Happiness!");
             // A minus before the letter runs the entry backwards. From 0.6, two such steps lead
             // to 0.4, and the result does not fall below 0.
             TestKit::TypeIntoMenu(*w.menu, u"-e-e");
             EXPECT_FLOAT_EQ(record.GetHappiness(0), std::max(0.0f, std::min(1.0f, w.number + 0.1f) - 0.2f));
         }},
        {"GiveQuestHasTheComputerPlayerSendTheLocalPlayerAQuest", u"aef",
         [](ActingEntriesWorld& w) {
             // Only the tribute keeps a weight: the draw takes it.
             for (const char16_t* name : {u"QuestRaze", u"QuestHunt", u"QuestTribute"}) {
                 EntityDefName defName(name);
                 // The cast is unchecked, so each of the three names has to belong to a quest
                 // definition in the data.
                 static_cast<QuestDef*>(w.scenario.Definitions().FindDefinition(defName))->questDefinition.weight =
                     std::u16string_view(name) == u"QuestTribute" ? 1.0f : 0.0f;
             }
         },
         [](ActingEntriesWorld& w) {
             // The manager is a temporary over player 1's state. The quest is looked up by its
             // receiver, player 0.
             const Entity* first = QuestManager(w.scenario.PlayerAt(1)).FindSentQuest(0);
             ASSERT_NE(first, nullptr);
             // A second one takes the place of the first.
             const int32_t firstId = first->id;
             // Only the id is kept across this key: the first quest is replaced, so its pointer
             // must not be read afterwards.
             TestKit::TypeIntoMenu(*w.menu, u"f");
             const Entity* second = QuestManager(w.scenario.PlayerAt(1)).FindSentQuest(0);
             ASSERT_NE(second, nullptr);
             EXPECT_NE(second->id, firstId);
         }},
    };
    return cases;
}

class ActingEntries : public testing::TestWithParam<ActingEntryCase> {
protected:
    // The switches are shared by the whole program, so one left on would change the rows that
    // follow. This runs even when a fatal assertion has cut a check short, before it could reset
    // them itself.
    void TearDown() override { GetDebugOverrideSwitches() = {}; }
};

// The leading letters open pages and the last one acts: "acl" goes through "Change Galaxy" and
// "Change Entity" to the rotation.
TEST_P(ActingEntries, TypedByItsLettersTheEntryActs)
{
    ActingEntriesWorld world;
    GetParam().arrange(world);
    TestKit::TypeIntoMenu(*world.menu, GetParam().keys);
    GetParam().check(world);
}

INSTANTIATE_TEST_SUITE_P(DebugMenu, ActingEntries, testing::ValuesIn(ActingEntryCases()),
                         [](const testing::TestParamInfo<ActingEntryCase>& info) { return info.param.name; });

// The loading screen as the game's screens see it.
class LoadingScreenRecord final : public GameScreensCallback {
public:
    // The race name is appended as it comes, so an empty one is recorded as "show " with its
    // trailing space.
    void ShowLoadingScreen(std::u16string_view raceName) override { calls.push_back("show " + TestKit::Narrow(raceName)); }
    void CloseLoadingScreen() override { calls.push_back("close"); }

    std::vector<std::string> calls;
};

// Shown at the first activation, then four quarters of progress, finished
// at the sixth: "Windows" is the root's "f", the entry its "i".
TEST(DebugMenuLoadScreen, ShownFilledByQuartersThenFinished)
{
    Game game;
    LoadingScreenRecord screens;
    game.SetScreens(&screens);
    DebugMenuContext context;
    context.game = &game;
    GameDebugMenu menu(context);
    menu.shown = true;
    TestKit::TypeIntoMenu(menu, u"fi");
    EXPECT_EQ(screens.calls, std::vector<std::string>{"show "});
    TestKit::TypeIntoMenu(menu, u"iiii");
    // Quarters are exact in binary floating point, so four of them add up to exactly 1 and no
    // tolerance is needed.
    EXPECT_EQ(menu.forceShowLoadScreen.progress, 1.0f);
    // A full bar does not close the screen by itself. That takes one more activation.
    EXPECT_EQ(screens.calls.size(), 1u);
    TestKit::TypeIntoMenu(menu, u"i");
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"show ", "close"}));
    // The recorder is declared after the game and so destroyed before it. Detaching it keeps the
    // game from holding a dangling pointer in between.
    game.SetScreens(nullptr);
}

} // namespace
} // namespace Tarv
