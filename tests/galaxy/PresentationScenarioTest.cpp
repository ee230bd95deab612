// The presentation facets in a galaxy: which entities carry them, the HUD
// icons they answer from the loaded brushes, the voices units answer with
// on the recording audio device, and what saved games keep of the
// interface. None of it moves the checksum trace: a skirmish whose units
// are selected, ordered and heard every tick traces exactly as one left
// alone.
#include "entity/model/Entity.h"
#include "entity/model/PresentationState.h"
#include "entitytypes/definitions/CapitalShipDef.h"
#include "entitytypes/definitions/EntryVehicleDef.h"
#include "entitytypes/definitions/PlanetDef.h"
#include "entitytypes/definitions/ResearchSubjectDef.h"
#include "entitytypes/definitions/StarBaseUpgradeDef.h"
#include "facets/production/IResearchSubject.h"
#include "facets/spawned/IEntryVehicle.h"
#include "facets/production/StarBaseUpgradeStageDef.h"
#include "facets/IPlayerOwned.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/IPlanetDefinition.h"
#include "facets/presentation/IEmpireWindow.h"
#include "facets/presentation/IGameEvent.h"
#include "facets/presentation/IHUD.h"
#include "facets/presentation/IMovingSound.h"
#include "facets/presentation/IName.h"
#include "facets/presentation/IUnitSound.h"
#include "facets/presentation/IUserInterface.h"
#include "galaxy/Galaxy.h"
#include "media/brushes/BrushSystem.h"
#include "media/sound/Sound.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "support/CombatTesting.h"
#include "support/FakeTicks.h"
#include "support/GalaxyScenario.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;
using Voice = OrderAcknowledgementType;

const GalaxyPosition kPresentationStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kPresentationPlanet{30000.0f, 0.0f, 0.0f};

// Two voices when selected, one when made.
void GiveCruiserVoices(GalaxyScenario& scenario)
{
    EntityDefName name(u"CapitalShipCruiser");
    IUnitSoundDefinition& voices =
        static_cast<CapitalShipDef&>(*scenario.Definitions().FindDefinition(name)).unitSoundDefinition;
    voices.sounds[static_cast<int32_t>(Voice::ONSELECTED)].PushBack(SoundID(u"CruiserSelectA"));
    voices.sounds[static_cast<int32_t>(Voice::ONSELECTED)].PushBack(SoundID(u"CruiserSelectB"));
    voices.sounds[static_cast<int32_t>(Voice::ONCREATION)].PushBack(SoundID(u"CruiserBuilt"));
}

void LoadCruiserVoices(TestKit::SoundBench& bench)
{
    bench.Load({{},
                {TestKit::EffectRecord(u"CruiserSelectA"), TestKit::EffectRecord(u"CruiserSelectB"),
                 TestKit::EffectRecord(u"CruiserBuilt")},
                {}});
}

struct Skirmish {
    Entity* star = nullptr;
    Entity* planet = nullptr;
    // Player 0's cruiser and lancer, then player 1's.
    std::vector<int32_t> ships;
};

// Each player's cruiser and lancer 5000 units from the other's, facing
// them and armed.
Skirmish BuildSkirmish(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    for (int32_t index = 0; index < 2; ++index)
        scenario.PlayerAt(index).Race()->shieldData = PlayerShieldData();
    Skirmish skirmish;
    skirmish.star = scenario.PlaceStar(u"StarYellow", kPresentationStar);
    skirmish.planet = scenario.PlacePlanet(u"PlanetTerran", *skirmish.star, kPresentationPlanet);
    std::vector<Entity*> placed;
    for (int32_t owner = 0; owner < 2; ++owner) {
        const float side = owner == 0 ? -1.0f : 1.0f;
        const Vector3 cruiserAt{0.0f, 0.0f, 2500.0f * side};
        const Vector3 lancerAt{1500.0f, 0.0f, 2500.0f * side};
        placed.push_back(scenario.PlaceShip(u"CapitalShipCruiser", *skirmish.planet, cruiserAt, owner));
        placed.push_back(scenario.PlaceShip(u"FrigateLancer", *skirmish.planet, lancerAt, owner));
    }
    scenario.Flush();
    for (Entity* ship : placed) {
        TestKit::FaceAlongZ(*ship, ship->GetIPlayerOwned()->GetPlayerIndex() == 0 ? 1.0f : -1.0f);
        scenario.ArmShip(*ship);
        skirmish.ships.push_back(ship->id);
    }
    scenario.Flush();
    scenario.World().Start();
    return skirmish;
}

TEST(PresentationScenario, EachEntityKindCarriesItsPresentationFacets)
{
    GalaxyScenario scenario;
    const Skirmish skirmish = BuildSkirmish(scenario);
    Entity* cruiser = scenario.World().FindEntityByID(skirmish.ships[0]);
    Entity* lancer = scenario.World().FindEntityByID(skirmish.ships[1]);
    Entity* module = scenario.PlaceModule(u"PlanetModuleWeaponDefense", *skirmish.planet, {4000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    struct Case {
        const char* what;
        Entity* entity;
        bool hud, unitSound, userInterface, empireWindow, movingSound, gameEvent;
        // The longest name a player may give; 0 without a name facet.
        int32_t nameLength;
    };
    const Case cases[] = {
        {"cruiser", cruiser, true, true, true, true, true, false, 13},
        {"lancer", lancer, true, true, true, true, true, false, 0},
        {"module", module, true, true, true, true, false, false, 0},
        {"planet", skirmish.planet, true, false, true, true, true, true, 13},
        {"star", skirmish.star, true, false, true, true, false, true, 24},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.entity, nullptr) << c.what;
        EXPECT_EQ(c.entity->GetIHUD() != nullptr, c.hud) << c.what;
        EXPECT_EQ(c.entity->GetIUnitSound() != nullptr, c.unitSound) << c.what;
        EXPECT_EQ(c.entity->GetIUserInterface() != nullptr, c.userInterface) << c.what;
        EXPECT_EQ(c.entity->GetIEmpireWindow() != nullptr, c.empireWindow) << c.what;
        EXPECT_EQ(c.entity->GetIMovingSound() != nullptr, c.movingSound) << c.what;
        EXPECT_EQ(c.entity->GetIGameEvent() != nullptr, c.gameEvent) << c.what;
        const IName* name = c.entity->GetIName();
        EXPECT_EQ(name ? name->GetMaxNameLength() : 0, c.nameLength) << c.what;
    }
    // The cruiser's radius times its "minZoomDistanceMult" of 1.25.
    EXPECT_FLOAT_EQ(cruiser->GetIUserInterface()->GetMinZoomDistance(), cruiser->GetISpatial()->GetRadius() * 1.25f);
    EXPECT_TRUE(cruiser->GetIUserInterface()->CanBeTargeted());
    EXPECT_EQ(skirmish.planet->GetIEmpireWindow()->IsPlanetStyleIcon(), true);
    EXPECT_EQ(cruiser->GetIEmpireWindow()->IsPlanetStyleIcon(), false);
}

// The empire window folds frigates of one definition and owner into one
// entry, groups ships apart from structures and lists no cargo ship.
TEST(PresentationScenario, TheEmpireWindowGroupsAndStacksUnits)
{
    GalaxyScenario scenario;
    const Skirmish skirmish = BuildSkirmish(scenario);
    Entity& cruiser = *scenario.World().FindEntityByID(skirmish.ships[0]);
    Entity& lancer = *scenario.World().FindEntityByID(skirmish.ships[1]);
    Entity& enemyCruiser = *scenario.World().FindEntityByID(skirmish.ships[2]);
    Entity& enemyLancer = *scenario.World().FindEntityByID(skirmish.ships[3]);
    Entity* wingman = scenario.PlaceShip(u"FrigateLancer", *skirmish.planet, {3000.0f, 0.0f, -2500.0f}, 0);
    Entity* cargo = scenario.PlaceShip(u"FrigateCargo", *skirmish.planet, {3000.0f, 0.0f, -3500.0f}, 0);
    Entity* module = scenario.PlaceModule(u"PlanetModuleWeaponDefense", *skirmish.planet, {4000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    const IEmpireWindow& lancerEntry = *lancer.GetIEmpireWindow();
    EXPECT_TRUE(lancerEntry.CanStackWith(*wingman));
    EXPECT_FALSE(lancerEntry.CanStackWith(enemyLancer));
    EXPECT_FALSE(lancerEntry.CanStackWith(cruiser));
    EXPECT_FALSE(cruiser.GetIEmpireWindow()->CanStackWith(enemyCruiser));
    EXPECT_EQ(cruiser.GetIEmpireWindow()->GetGroupKey(), 0);
    EXPECT_EQ(lancerEntry.GetGroupKey(), 0);
    EXPECT_EQ(module->GetIEmpireWindow()->GetGroupKey(), 1);
    EXPECT_TRUE(lancerEntry.IsListedAsChild());
    EXPECT_TRUE(module->GetIEmpireWindow()->IsListedAsChild());
    EXPECT_FALSE(cargo->GetIEmpireWindow()->IsListedAsChild());
    EXPECT_EQ(skirmish.planet->GetIEmpireWindow()->GetGroupKey(), -1);
}

std::string IconBrushes()
{
    std::string text = "\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand FALSE\r\nbrushCount 6\r\n";
    for (const char* name : {"HUDIconCapitalShipPioneer", "HUDIconSmallCapitalShipPioneer",
                             "InfoCardIconCapitalShipPioneer", "HudIconPlanetIce0", "SmallHudIconPlanetIce0",
                             "HUDIconStarYellow"}) {
        text += "brush\r\n\tname \"" + std::string(name) +
                "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Icons.tga\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
    }
    return text;
}

// The cruiser's icons are its definition's, the planet's its look's; a
// brush no set holds answers null. The empire window shows the small icon.
TEST(PresentationScenario, HudIconsComeFromTheLoadedBrushes)
{
    TestKit::SoundBench bench;
    bench.root.AddFile("Window/Icons.brushes", IconBrushes());
    BrushSystem& brushes = GetBrushSystem();
    brushes.AddBrushSet(bench.root.Root() + u"/Window/Icons.brushes");
    {
        GalaxyScenario scenario;
        const Skirmish skirmish = BuildSkirmish(scenario);
        Entity* cruiser = scenario.World().FindEntityByID(skirmish.ships[0]);
        IHUD& ship = *cruiser->GetIHUD();
        ASSERT_NE(ship.GetHUDIcon(), nullptr);
        EXPECT_EQ(ship.GetHUDIcon(), brushes.FindBrush(u"HUDIconCapitalShipPioneer"));
        EXPECT_EQ(ship.GetSmallHUDIcon(), brushes.FindBrush(u"HUDIconSmallCapitalShipPioneer"));
        EXPECT_EQ(ship.GetInfoCardIcon(), brushes.FindBrush(u"InfoCardIconCapitalShipPioneer"));
        EXPECT_EQ(cruiser->GetIEmpireWindow()->GetIconBrush(), ship.GetSmallHUDIcon());
        IHUD& planet = *skirmish.planet->GetIHUD();
        ASSERT_NE(planet.GetHUDIcon(), nullptr);
        EXPECT_EQ(planet.GetHUDIcon(), brushes.FindBrush(u"HudIconPlanetIce0"));
        EXPECT_EQ(planet.GetSmallHUDIcon(), brushes.FindBrush(u"SmallHudIconPlanetIce0"));
        EXPECT_EQ(planet.GetInfoCardIcon(), nullptr);
        EXPECT_EQ(skirmish.star->GetIHUD()->GetHUDIcon(), brushes.FindBrush(u"HUDIconStarYellow"));
        EXPECT_EQ(skirmish.star->GetIHUD()->GetSmallHUDIcon(), nullptr);

        // An artifact never owned shows no icon; once owned it keeps it.
        EntityDefName researchName(u"ResearchArmorPlating");
        auto& research = static_cast<ResearchSubjectDef&>(*scenario.Definitions().FindDefinition(researchName));
        research.hudDefinition.hudIcon = BrushRef(u"HUDIconStarYellow");
        research.researchSubjectDefinition.researchField = ResearchField::Artifact;
        Entity* subject = scenario.Create(u"ResearchArmorPlating");
        EXPECT_EQ(subject->GetIHUD()->GetHUDIcon(), nullptr);
        subject->GetIResearchSubject()->ChangeArtifactOwnership(true);
        EXPECT_EQ(subject->GetIHUD()->GetHUDIcon(), brushes.FindBrush(u"HUDIconStarYellow"));
        subject->GetIResearchSubject()->ChangeArtifactOwnership(false);
        EXPECT_EQ(subject->GetIHUD()->GetHUDIcon(), brushes.FindBrush(u"HUDIconStarYellow"));

        // A star-base upgrade shows the icons of the stage it would start
        // next: stage 1 while it stands at stage 0.
        EntityDefName upgradeName(u"StarBaseUpgradeHull");
        auto& stages = static_cast<StarBaseUpgradeDef&>(*scenario.Definitions().FindDefinition(upgradeName))
                           .upgradeDefinition.stages;
        ASSERT_GE(stages.Count(), 2);
        stages[0].icons.hudIcon = BrushRef(u"HudIconPlanetIce0");
        stages[1].icons.hudIcon = BrushRef(u"HUDIconStarYellow");
        Entity* upgrade = scenario.Create(u"StarBaseUpgradeHull");
        EXPECT_EQ(upgrade->GetIHUD()->GetHUDIcon(), brushes.FindBrush(u"HUDIconStarYellow"));
        EXPECT_EQ(upgrade->GetIHUD()->GetSmallHUDIcon(), nullptr);
    }
    brushes.ClearAll();
    brushes.brushSets.Clear();
}

TEST(PresentationScenario, AUnitsVoicesReachTheDeviceNeverTwiceInARow)
{
    // The scenario reads its own data folder only; the bench adds the
    // sound files' folder after it.
    GalaxyScenario scenario;
    TestKit::SoundBench bench;
    LoadCruiserVoices(bench);
    GiveCruiserVoices(scenario);
    const Skirmish skirmish = BuildSkirmish(scenario);
    IUnitSound& cruiser = *scenario.World().FindEntityByID(skirmish.ships[0])->GetIUnitSound();
    bench.TakeVoices();
    std::vector<std::string> heard;
    for (int32_t round = 0; round < 30; ++round) {
        cruiser.PlayEventSound(Voice::ONSELECTED);
        for (const std::string& voice : bench.TakeVoices())
            heard.push_back(voice);
    }
    ASSERT_EQ(heard.size(), 30u);
    for (size_t index = 1; index < heard.size(); ++index)
        EXPECT_NE(heard[index], heard[index - 1]) << index;
    // One sound plays every time; a lancer without voices plays none.
    for (int32_t round = 0; round < 3; ++round) {
        cruiser.PlayEventSound(Voice::ONCREATION);
        EXPECT_EQ(bench.TakeVoices(), std::vector<std::string>{"CruiserBuilt"});
    }
    scenario.World().FindEntityByID(skirmish.ships[1])->GetIUnitSound()->PlayEventSound(Voice::ONSELECTED);
    EXPECT_TRUE(bench.TakeVoices().empty());
}

// A planet hums while it is no colony's place (or an owned, lively one);
// ships make no sound where their data names none; a pod on its way down
// makes its space-travel sound.
TEST(PresentationScenario, PlanetsAndPodsAnswerTheirMovingSounds)
{
    GalaxyScenario scenario;
    TestKit::SoundBench bench;
    SoundDataPool::EffectData hum = TestKit::EffectRecord(u"PlanetHum");
    hum.isLooping = true;
    bench.Load({{}, {hum}, {}});
    EntityDefName planetName(u"PlanetTerran");
    IPlanetDefinition& planetDefinition =
        static_cast<PlanetDef&>(*scenario.Definitions().FindDefinition(planetName)).planetDefinition;
    planetDefinition.ambienceSoundID = SoundID(u"PlanetHum");
    const Skirmish skirmish = BuildSkirmish(scenario);
    IMovingSound& planet = *skirmish.planet->GetIMovingSound();
    // Until the local player's sensors have found it, it is quiet.
    planetDefinition.isColonizable = false;
    EXPECT_EQ(planet.GetMovingSound(), nullptr);
    scenario.RunTicks(20);
    ASSERT_TRUE(scenario.World().IsEntityVisibleToLocalPlayer(*skirmish.planet));
    planetDefinition.isColonizable = true;
    // Unowned and colonisable: quiet.
    EXPECT_EQ(planet.GetMovingSound(), nullptr);
    planetDefinition.isColonizable = false;
    Sound3D* ambience = planet.GetMovingSound();
    ASSERT_NE(ambience, nullptr);
    EXPECT_EQ(ambience->data, &bench.Data(u"PlanetHum"));
    EXPECT_EQ(scenario.World().FindEntityByID(skirmish.ships[0])->GetIMovingSound()->GetMovingSound(), nullptr);
    // The galaxy's sound update follows it; no scene hears it here.
    scenario.World().UpdateMovingSounds();
    EXPECT_EQ(planet.CurrentSound(), ambience);
    EXPECT_FALSE(ambience->HoldsVoice());

    // A pod on its way down makes its space-travel sound.
    EntityDefName podName(u"EntryVehiclePod");
    auto& pod = static_cast<EntryVehicleDef&>(*scenario.Definitions().FindDefinition(podName));
    pod.spaceTravelSoundID = SoundID(u"PlanetHum");
    Entity* vehicle =
        scenario.LaunchEntryVehicle(u"EntryVehiclePod", *scenario.World().FindEntityByID(skirmish.ships[0]),
                                    *skirmish.planet);
    scenario.Flush();
    ASSERT_EQ(vehicle->GetIEntryVehicle()->GetEntryState(), IEntryVehicle::kDescending);
    Sound3D* travel = vehicle->GetIMovingSound()->GetMovingSound();
    ASSERT_NE(travel, nullptr);
    EXPECT_EQ(travel->data, &bench.Data(u"PlanetHum"));
}

// An order given to a unit lights its highlight, which fades over three
// real seconds; the skirmish's own automatic orders do the same.
TEST(PresentationScenario, AnOrderLightsTheUnitsHighlight)
{
    TestKit::FakeTicks ticks;
    ticks.SetSeconds(100.0);
    GalaxyScenario scenario;
    const Skirmish skirmish = BuildSkirmish(scenario);
    Entity& cruiser = *scenario.World().FindEntityByID(skirmish.ships[0]);
    Entity& enemy = *scenario.World().FindEntityByID(skirmish.ships[2]);
    IUserInterface& highlight = *cruiser.GetIUserInterface();
    EXPECT_FLOAT_EQ(highlight.GetHighlightIntensity(), 0.0f);
    cruiser.GetIOrder()->IssueAttackOrder(&enemy, IOrder::kReplaceAndLeaveFormation);
    ticks.Advance(0.75);
    EXPECT_FLOAT_EQ(highlight.GetHighlightIntensity(), 0.75f);
    ticks.Advance(2.25);
    EXPECT_FLOAT_EQ(highlight.GetHighlightIntensity(), 0.0f);
}

std::vector<TracePoint> SkirmishTrace(bool withPresentation)
{
    TestKit::ScopedCombatConstants constants;
    // The scenario reads its own data folder only; the bench adds the
    // sound files' folder after it.
    GalaxyScenario scenario;
    TestKit::SoundBench bench;
    LoadCruiserVoices(bench);
    GiveCruiserVoices(scenario);
    const Skirmish skirmish = BuildSkirmish(scenario);
    if (withPresentation) {
        scenario.actions = [&](GalaxyScenario& s, int32_t tick) {
            for (const int32_t id : skirmish.ships) {
                Entity* ship = s.World().FindEntityByID(id);
                if (!ship)
                    continue;
                ship->GetIUnitSound()->PlayEventSound(tick % 2 == 0 ? Voice::ONSELECTED : Voice::ONCREATION);
                ship->GetIUserInterface()->MarkOrderIssued();
                ship->GetIUserInterface()->MarkSelected(tick % 3 == 0);
                ship->GetIEmpireWindow()->infos[0].Reset(tick);
            }
            skirmish.planet->GetIGameEvent()->SetLastEventTime(GameEventType::GameStart, static_cast<float>(tick));
            s.World().UpdateMovingSounds();
            bench.TakeVoices();
        };
    }
    scenario.RunTicks(500);
    scenario.actions = nullptr;
    bench.TakeVoices();
    return scenario.Trace();
}

TEST(PresentationScenario, SelectingOrderingAndHearingUnitsLeaveTheTraceAlone)
{
    const std::vector<TracePoint> quiet = SkirmishTrace(false);
    ASSERT_FALSE(quiet.empty());
    // The ships fight: the state moves on.
    EXPECT_NE(quiet.front().checksum, quiet.back().checksum);
    EXPECT_EQ(SkirmishTrace(true), quiet);
}

int32_t CountOf(const std::string& text, const std::string& part)
{
    int32_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Planets and stars save their 158 event times and whether their tree
// entries are open; the sync-error dump leaves the interface out.
TEST(PresentationScenario, SavedGamesKeepEventTimesAndOpenEntriesButTheDumpDoesNot)
{
    GalaxyScenario scenario;
    const Skirmish skirmish = BuildSkirmish(scenario);
    skirmish.planet->GetIGameEvent()->SetLastEventTime(GameEventType::MarketBoom, 12.5f);
    skirmish.planet->GetIEmpireWindow()->infos[0].areChildrenVisible = false;
    Entity* cruiser = scenario.World().FindEntityByID(skirmish.ships[0]);
    cruiser->GetIEmpireWindow()->infos[0].areChildrenVisible = false;
    const std::string saved = scenario.Save(false);
    EXPECT_EQ(CountOf(saved, "lastGameEventTimeCount 158"), 2);
    EXPECT_EQ(CountOf(saved, "lastGameEventTime 12.5"), 1);
    // The planet, the star and the four ships.
    EXPECT_EQ(CountOf(saved, "areChildrenVisible"), 6);
    EXPECT_EQ(CountOf(saved, "areChildrenVisible FALSE"), 2);

    const int32_t planetId = skirmish.planet->id;
    ASSERT_TRUE(scenario.Load(saved));
    Entity* planet = scenario.World().FindEntityByID(planetId);
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->GetIGameEvent()->GetLastEventTime(GameEventType::MarketBoom), 12.5f);
    EXPECT_EQ(planet->GetIGameEvent()->GetLastEventTime(GameEventType::MarketCrash), -10000.0f);
    EXPECT_FALSE(planet->GetIEmpireWindow()->infos[0].areChildrenVisible);
    EXPECT_FALSE(scenario.World().FindEntityByID(skirmish.ships[0])->GetIEmpireWindow()->infos[0].areChildrenVisible);
    EXPECT_TRUE(scenario.World().FindEntityByID(skirmish.ships[1])->GetIEmpireWindow()->infos[0].areChildrenVisible);
    EXPECT_EQ(scenario.Save(false), saved);

    SetPresentationStateIncluded(false);
    const std::string dump = scenario.Save(false);
    SetPresentationStateIncluded(true);
    EXPECT_EQ(CountOf(dump, "areChildrenVisible"), 0);
    EXPECT_EQ(CountOf(dump, "lastGameEventTimeCount 158"), 2);
    EXPECT_EQ(CountOf(dump, "lastGameEventTime 12.5"), 0);
    EXPECT_EQ(CountOf(dump, "lastGameEventTime -10000"), 0);
}

} // namespace
} // namespace Tarv
