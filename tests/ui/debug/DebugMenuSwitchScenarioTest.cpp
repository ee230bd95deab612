// "Instant Build Times" turned on from the debug menu, by its key letters,
// in a running galaxy: player 0 (the local player) has a research level
// queued, a finished outpost with a hull stage queued and a lancer being
// scuttled at a planet. Without the switch none of them is done 101 ticks
// later (the research level takes 8 s, the hull stage 2 s at the star-base
// pass's 0.5 s a step, the lancer 15 s); with it, each finishes at its
// system's next step: the research pass of tick 100, the star-base pass of
// tick 50 and the frigate pass after the scuttle started.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IScuttle.h"
#include "facets/movement/IChild.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseUpgrade.h"
#include "facets/OwnedByPlayer.h"
#include "galaxy/Galaxy.h"
#include "player/PlayerFacet.h"
#include "facets/constants/GameplayConstants.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "input/Selection.h"
#include "support/DebugMenuTesting.h"
#include "support/DebugTextCapture.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/debug/GameDebugMenu.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kOrigin(0, 0, 0, {40000.0f, 40000.0f, 40000.0f});

// The outpost, finished, and the lancer of player 0 at a planet.
void BuildWorld(GalaxyScenario& scenario, Entity*& starBase, Entity*& lancer)
{
    scenario.PlaceRivals(Price(2000.0f, 1000.0f, 1000.0f));
    scenario.LoadStrings();
    Entity* planet = scenario.PlaceTerranWorld(kOrigin, {150000.0f, 0.0f, 0.0f});
    Entity* builder = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f}, 0);
    lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, 2500.0f}, 0);
    scenario.Flush();
    starBase = scenario.BuildStarBase(u"StarBaseOutpost", *builder);
    scenario.Flush();
    starBase->GetIBuildOverTime()->CompleteConstructionNow(GetEntityPlayer(*starBase));
    scenario.ArmShip(*lancer);
    scenario.Flush();
    scenario.World().Start();
}

class InstantBuildTimesFromTheMenu : public testing::Test {
protected:
    void SetUp() override
    {
        // A scuttle takes half the build time; the outpost's stages take
        // their own times at a planet of no owner.
        constants->economy.percOfBuildTimeForScuttleTime = 0.5f;
        constants->starBase.neutralOrbitBodyBuildTimeScalar = 1.0f;
        for (int32_t speed = 0; speed < kGameSpeedValueCount; ++speed)
            constants->buildSpeed.records[speed].moduleBuildRateGameSpeedScalar = 0.0f;
        BuildWorld(scenario, starBase, lancer);
        context.galaxy = &scenario.World();
    }
    void TearDown() override { GetDebugBuildSwitches().instantBuildTimes = false; }

    // The characters typed in one frame, given to the shown menu.
    void Type(std::u16string_view keys) { TestKit::TypeIntoMenu(menu, keys); }
    IResearchSubject& Armor()
    {
        EntityDefName name(u"ResearchArmorPlating");
        return *scenario.PlayerAt(0).research.FindResearchSubject(name)->GetIResearchSubject();
    }
    IStarBaseUpgrade& Hull() { return *starBase->GetIStarBase()->GetUpgrades().Front()->GetIStarBaseUpgrade(); }
    bool LancerGone()
    {
        const Entity* left = scenario.World().FindEntityByID(lancerId);
        return left == nullptr || left->GetIDamage()->IsDying();
    }
    // Queues the three jobs and runs past the research pass of tick 100.
    void RunTheJobs()
    {
        lancerId = lancer->id;
        Armor().QueueUpgrade();
        Hull().QueueNextStage();
        lancer->GetIScuttle()->ToggleScuttle();
        scenario.RunTicks(101);
    }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    DebugMenuContext context;
    GameDebugMenu menu{context};
    Entity* starBase = nullptr;
    Entity* lancer = nullptr;
    int32_t lancerId = -1;
};

TEST_F(InstantBuildTimesFromTheMenu, WithoutItNothingIsDoneYet)
{
    RunTheJobs();
    EXPECT_EQ(Armor().GetCurrentLevel(), 0);
    EXPECT_EQ(Hull().GetCurrentStage(), 0);
    EXPECT_FALSE(LancerGone());
}

TEST_F(InstantBuildTimesFromTheMenu, TurnedOnByItsLettersEachJobFinishesAtItsNextStep)
{
    menu.shown = true;
    // "Change Galaxy", "Overrides", "Instant Build Times".
    Type(u"abd");
    ASSERT_TRUE(GetDebugBuildSwitches().instantBuildTimes);
    RunTheJobs();
    EXPECT_EQ(Armor().GetCurrentLevel(), 1);
    EXPECT_EQ(Hull().GetCurrentStage(), 1);
    EXPECT_TRUE(LancerGone());
    // The same letter turns it off again.
    Type(u"d");
    EXPECT_FALSE(GetDebugBuildSwitches().instantBuildTimes);
}

// The planet, settled by player 0, the lancer and the outpost selected,
// the overlay's pages on and the menu shown: a run that draws them all
// every tick gives the checksum trace of a run that draws nothing (one
// galaxy alive at a time, as the ids are the process's).
std::vector<TestKit::TracePoint> RunWorld(bool draw)
{
    GalaxyScenario scenario;
    Entity* starBase = nullptr;
    Entity* lancer = nullptr;
    BuildWorld(scenario, starBase, lancer);
    Entity* planet = lancer->GetIChild()->GetOrbitBody();
    planet->GetIPlanet()->BeginColonizing(0, 0.0f);
    planet->GetIPlanet()->Colonize(false);
    scenario.Flush();
    Selection selection;
    selection.Add(planet);
    selection.Add(lancer);
    selection.Add(starBase);
    DebugMenuContext context;
    context.galaxy = &scenario.World();
    context.selection = &selection;
    // The planet lists ask for the owner of a primary orbit body.
    EXPECT_EQ(context.PrimaryEntity(), planet);
    GameDebugMenu menu(context);
    menu.shown = true;
    for (DebugMenuPage* page : {&menu.overlays, &menu.entityInfo, &menu.playerInfo, &menu.camera}) {
        for (DebugMenuItem2* item : page->items) {
            if (auto* on = dynamic_cast<BoolDebugMenuItem*>(item))
                on->SetValue(true);
        }
    }
    menu.showProfiler.SetValue(false);
    // The window pages that only the overlay reads (the others are the
    // window toolkit's own switches, which outlive the menu).
    menu.showWindowStatus.SetValue(true);
    menu.showFrontEndStatus.SetValue(true);
    menu.showLinearPathEffects.SetValue(true);
    TestKit::DebugTextCapture capture;
    if (draw) {
        scenario.actions = [&menu](GalaxyScenario&, int32_t) {
            RunDebugMenuActions(menu);
            DrawDebugOverlay(menu);
            menu.UpdateAndDraw();
        };
    }
    scenario.RunTicks(301);
    EXPECT_EQ(capture.blocks.empty(), !draw);
    return scenario.Trace();
}

TEST(DebugMenusInARunningGalaxy, DrawingThemLeavesTheTraceAlone)
{
    TestKit::ScopedGameplayConstants constants;
    const std::vector<TestKit::TracePoint> plain = RunWorld(false);
    EXPECT_EQ(RunWorld(true), plain);
}

} // namespace
} // namespace Tarv
