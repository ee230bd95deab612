// The engines of small craft drawn through one player's view. A carrier of
// player 0 builds a squad of interceptors, whose mesh has one "Exhaust"
// point and whose definition names the trail texture "ExhaustTrail_Fighter"
// (4 wide) and here the particle exhaust "Exhaust_Glow"; a lancer of
// player 1 launches a pod ("ExhaustTrail_Thin", 8 wide) at a planet from
// its two "Exhaust" points, or, given the same particle exhaust, moves. Segments live 2 s and are 20 apart; the HUD's
// table gives player 0 orange and player 1 cyan.
//
// A craft shows its engines only while a view draws it: out of its hangar
// for a fighter, descending or landing for a pod. Each trail draws in its
// owner's colour, and drawing leaves the checksum trace as it was.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/definitions/FighterDef.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/movement/ILinearVelocity.h"
#include "facets/orders/IOrder.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/InterfaceColors.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "galaxy/view/GalaxyView.h"
#include "media/render/PipelineEffect.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/ExhaustTrailDef.h"
#include "support/GalaxyScenario.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kCraftStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kCraftPlanet{150000.0f, 0.0f, 0.0f};
const Color kOrangeOwner{1.0f, 0.5f, 0.0f, 1.0f};
const Color kCyanOwner{0.0f, 1.0f, 1.0f, 1.0f};
constexpr int32_t kCraftFrameTicks = 10;

// The HUD's player colours and the trails' timing while the test runs.
class CraftExhaustLook {
public:
    CraftExhaustLook() : savedTrailDef_(GetExhaustTrailDef())
    {
        colours_.players[0] = kOrangeOwner;
        colours_.players[1] = kCyanOwner;
        previousColours_ = SetInterfaceColors(&colours_);
        GetExhaustTrailDef() = ExhaustTrailDef{2.0f, 20.0f, 0.0f};
    }
    ~CraftExhaustLook()
    {
        GetExhaustTrailDef() = savedTrailDef_;
        SetInterfaceColors(previousColours_);
    }
    CraftExhaustLook(const CraftExhaustLook&) = delete;
    CraftExhaustLook& operator=(const CraftExhaustLook&) = delete;

private:
    InterfaceColors colours_;
    const InterfaceColors* previousColours_ = nullptr;
    ExhaustTrailDef savedTrailDef_;
};

// What the frames drew of the engines.
struct CraftFrames {
    // Draws of each trail texture, and of the fighters' exhaust particles.
    int32_t fighterTrailDraws = 0;
    int32_t podTrailDraws = 0;
    int32_t exhaustParticleDraws = 0;
    // The colours (alpha left out) the vertices took.
    std::set<uint32_t> fighterTrailColours;
    std::set<uint32_t> podTrailColours;
    std::set<uint32_t> exhaustParticleColours;
    // The most trail parts and exhaust effects alive after a frame.
    int32_t mostTrailParts = 0;
    int32_t mostExhaustEffects = 0;
    // Frames drawn while a fighter waited in the hangar.
    int32_t framesWithDockedFighter = 0;
    // Frames that started trail parts, and those of them drawn while a
    // fighter out of its hangar moved faster than 1 unit a second by its
    // linear velocity.
    int32_t framesStartingTrails = 0;
    int32_t framesStartingTrailsWhileAFighterMoved = 0;
    std::vector<TracePoint> trace;
};

void NoteCraftDraws(const std::vector<Platform::DrawRecord>& draws, CraftFrames& frames)
{
    for (const Platform::DrawRecord& draw : draws) {
        const auto texture = draw.textures.find(PipelineEffect::kParameterTexture);
        if (texture == draw.textures.end())
            continue;
        std::set<uint32_t>* colours = nullptr;
        if (texture->second == u"ExhaustTrail_Fighter.dds") {
            ++frames.fighterTrailDraws;
            colours = &frames.fighterTrailColours;
        } else if (texture->second == u"ExhaustTrail_Thin.dds") {
            ++frames.podTrailDraws;
            colours = &frames.podTrailColours;
        } else if (texture->second == u"EngineGlow.dds") {
            ++frames.exhaustParticleDraws;
            colours = &frames.exhaustParticleColours;
        }
        if (!colours)
            continue;
        for (const Platform::WorldVertex& vertex : draw.worldVertices)
            colours->insert(vertex.colour & 0xffffffu);
    }
    const EffectSystem& effects = GetEffectSystem();
    frames.mostTrailParts = std::max(frames.mostTrailParts, effects.trails.LiveCount());
    frames.mostExhaustEffects = std::max(frames.mostExhaustEffects, effects.attachedExhaust.LiveCount());
}

// The engines' particle file and the trail textures, in the bench's root.
void AddCraftExhaustData(TestKit::RenderBench& render)
{
    TestKit::AddPointParticleFile(render.root, "Exhaust_Glow", {1.0f, 10.0f, 0.3f, 5.0f}, u"EngineGlow");
    for (const char* texture : {"EngineGlow", "ExhaustTrail_Fighter", "ExhaustTrail_Thin"})
        render.root.AddFile(std::string("Textures/") + texture + ".dds", "image");
}

// Whether any of the carrier's fighters passes the test.
template <class Test>
bool AnyCarriedFighter(Entity& carrier, Test test)
{
    for (Entity* squad : carrier.GetISquadOwner()->Squads()) {
        for (Entity* fighter : squad->GetISquad()->fighters) {
            if (test(*fighter))
                return true;
        }
    }
    return false;
}

bool HasDockedFighter(Entity& carrier)
{
    return AnyCarriedFighter(carrier, [](Entity& fighter) { return fighter.GetIFighter()->IsDocked(); });
}

bool HasMovingFighter(Entity& carrier)
{
    return AnyCarriedFighter(carrier, [](Entity& fighter) {
        return !fighter.GetIFighter()->IsDocked() &&
               Vector3Length(fighter.GetILinearVelocity()->GetLinearVelocity()) > 1.0f;
    });
}

struct CraftWorld {
    Entity* planet = nullptr;
    Entity* carrier = nullptr;
    Entity* lancer = nullptr;
};

// A carrier asked for a squad, or a lancer that launches a pod at the
// tick: a view draws one trail texture a frame.
// Or a lancer sent off at tick 10. The squad may be given to player 1 at a
// tick.
struct CraftPlan {
    bool squad = false;
    int32_t podTick = -1;
    bool lancerMoves = false;
    int32_t squadGivenAwayTick = -1;
};
const CraftPlan kSquadPlan{true, -1, false, -1};
const CraftPlan kPodPlan{false, 10, false, -1};
const CraftPlan kLancerPlan{false, -1, true, -1};

CraftWorld BuildCraftWorld(GalaxyScenario& scenario, const CraftPlan& plan)
{
    EntityDefName fighterName(u"FighterInterceptor");
    auto* fighter = static_cast<FighterDef*>(scenario.Definitions().FindDefinition(fighterName));
    EXPECT_NE(fighter, nullptr);
    if (fighter)
        fighter->exhaustParticleSystemName = ParticleSimulationDefinitionRef(u"Exhaust_Glow");
    if (plan.lancerMoves)
        scenario.NameFrigateExhaust(u"FrigateLancer", u"Exhaust_Glow");
    scenario.PlaceTravellingPlayers(2);
    CraftWorld w;
    Entity* star = scenario.PlaceStar(u"StarYellow", kCraftStar);
    w.planet = scenario.PlacePlanet(u"PlanetTerran", *star, kCraftPlanet);
    w.carrier = scenario.PlaceShip(u"CapitalShipCarrier", *w.planet, {3000.0f, 0.0f, 0.0f}, 0);
    w.lancer = scenario.PlaceShip(u"FrigateLancer", *w.planet, {3000.0f, 0.0f, 1500.0f}, 1);
    scenario.ArmShip(*w.carrier);
    scenario.Flush();
    // Enough antimatter to build the squad's fighters one after another.
    w.carrier->GetIAntiMatterPool()->SetAntiMatter(200.0f);
    scenario.World().Start();
    if (plan.squad)
        w.carrier->GetISquadOwner()->AddSquadRequest(0);
    return w;
}

// Frames every 10 ticks up to the given tick, from the eye at the offset
// from the carrier (none drawn without a view).
CraftFrames RunCraft(const CraftPlan& plan, bool watched, const Vector3& eyeFromCarrier, int32_t ticks)
{
    CraftExhaustLook look;
    GalaxyScenario scenario;
    TestKit::RenderBench render;
    TestKit::ParticleBench particles;
    AddCraftExhaustData(render);
    const CraftWorld w = BuildCraftWorld(scenario, plan);
    scenario.actions = [&w, &plan](GalaxyScenario& s, int32_t tick) {
        if (tick == plan.podTick)
            s.LaunchEntryVehicle(u"EntryVehiclePod", *w.lancer, *w.planet);
        if (tick == plan.squadGivenAwayTick)
            w.carrier->GetISquadOwner()->Squads().Front()->GetIPlayerOwned()->SetPlayerIndex(1, false);
        if (plan.lancerMoves && tick == 10)
            w.lancer->GetIOrder()->IssueMoveArbitraryOrder(w.planet, {3000.0f, 0.0f, -3000.0f},
                                                           IOrder::kReplaceAndLeaveFormation);
    };
    CraftFrames frames;
    if (!watched) {
        scenario.RunTicks(ticks);
        frames.trace = scenario.Trace();
        return frames;
    }
    {
        GalaxyView view(scenario.World());
        const GalaxyPosition carrier = kCraftStar.Offset(kCraftPlanet).Offset({3000.0f, 0.0f, 0.0f});
        view.LookAt(carrier.Offset(eyeFromCarrier), carrier);
        view.sightDistance = 20000.0f;
        for (int32_t tick = 0; tick <= ticks; tick += kCraftFrameTicks) {
            if (tick > 0)
                scenario.RunTicks(kCraftFrameTicks);
            render.TakeDraws();
            const int32_t trailPartsBefore = GetEffectSystem().trails.LiveCount();
            view.DrawFrame();
            NoteCraftDraws(render.TakeDraws(), frames);
            if (GetEffectSystem().trails.LiveCount() > trailPartsBefore) {
                ++frames.framesStartingTrails;
                frames.framesStartingTrailsWhileAFighterMoved += HasMovingFighter(*w.carrier) ? 1 : 0;
            }
            frames.framesWithDockedFighter += HasDockedFighter(*w.carrier) ? 1 : 0;
        }
    }
    frames.trace = scenario.Trace();
    return frames;
}

constexpr int32_t kCraftTicks = 1500;
const Vector3 kNearEye{0.0f, 3000.0f, -6000.0f};

TEST(CraftExhaustScenario, FightersDrawTheirTrailsAndExhaustInTheirOwnersColour)
{
    const CraftFrames frames = RunCraft(kSquadPlan, true, kNearEye, kCraftTicks);
    EXPECT_GT(frames.fighterTrailDraws, 0);
    EXPECT_GT(frames.exhaustParticleDraws, 0);
    // Every vertex in the owner's colour; only the alpha fades.
    EXPECT_EQ(frames.fighterTrailColours, std::set<uint32_t>{kOrangeOwner.ToARGB() & 0xffffffu});
    EXPECT_EQ(frames.exhaustParticleColours, std::set<uint32_t>{kOrangeOwner.ToARGB() & 0xffffffu});
    EXPECT_GT(frames.mostTrailParts, 0);
    EXPECT_GT(frames.mostExhaustEffects, 0);
    // Drawing reads the simulation and never writes it.
    EXPECT_EQ(TestKit::FoldTrace(frames.trace), 1457507254);
    EXPECT_EQ(frames.trace, RunCraft(kSquadPlan, false, kNearEye, kCraftTicks).trace);
}

TEST(CraftExhaustScenario, FightersStartTrailsOnlyWhileTheyMove)
{
    const CraftFrames frames = RunCraft(kSquadPlan, true, kNearEye, kCraftTicks);
    EXPECT_GT(frames.framesStartingTrails, 0);
    EXPECT_EQ(frames.framesStartingTrailsWhileAFighterMoved, frames.framesStartingTrails);
}

TEST(CraftExhaustScenario, FightersGivenToAnotherPlayerTakeItsColour)
{
    const CraftPlan plan{true, -1, false, 1000};
    const CraftFrames frames = RunCraft(plan, true, kNearEye, kCraftTicks);
    const std::set<uint32_t> both{kOrangeOwner.ToARGB() & 0xffffffu, kCyanOwner.ToARGB() & 0xffffffu};
    EXPECT_EQ(frames.fighterTrailColours, both);
    EXPECT_EQ(frames.exhaustParticleColours, both);
}

TEST(CraftExhaustScenario, APodDrawsItsTrailInItsLaunchersOwnersColour)
{
    const CraftFrames frames = RunCraft(kPodPlan, true, kNearEye, kCraftTicks);
    EXPECT_GT(frames.podTrailDraws, 0);
    EXPECT_EQ(frames.podTrailColours, std::set<uint32_t>{kCyanOwner.ToARGB() & 0xffffffu});
    // The pod names no particle exhaust.
    EXPECT_EQ(frames.mostExhaustEffects, 0);
    EXPECT_GT(frames.mostTrailParts, 0);
    EXPECT_EQ(TestKit::FoldTrace(frames.trace), -1810916322);
    EXPECT_EQ(frames.trace, RunCraft(kPodPlan, false, kNearEye, kCraftTicks).trace);
}

TEST(CraftExhaustScenario, AShipsExhaustTakesItsOwnersColour)
{
    const CraftFrames frames = RunCraft(kLancerPlan, true, kNearEye, 600);
    EXPECT_GT(frames.exhaustParticleDraws, 0);
    EXPECT_EQ(frames.exhaustParticleColours, std::set<uint32_t>{kCyanOwner.ToARGB() & 0xffffffu});
}

TEST(CraftExhaustScenario, CraftBeyondTheViewsSightMakeNoEngineEffects)
{
    // The eye far off: the view counts nothing near the carrier.
    for (const CraftPlan& plan : {kSquadPlan, kPodPlan}) {
        const CraftFrames frames = RunCraft(plan, true, {0.0f, 0.0f, -60000.0f}, kCraftTicks);
        EXPECT_EQ(frames.fighterTrailDraws + frames.podTrailDraws + frames.exhaustParticleDraws, 0) << plan.squad;
        EXPECT_EQ(frames.mostTrailParts, 0) << plan.squad;
        EXPECT_EQ(frames.mostExhaustEffects, 0) << plan.squad;
    }
}

TEST(CraftExhaustScenario, DockedFightersShowNoEngines)
{
    // Until tick 370 the first fighter is still being built or waits in
    // the hangar.
    const CraftFrames frames = RunCraft(kSquadPlan, true, kNearEye, 370);
    EXPECT_GT(frames.framesWithDockedFighter, 0);
    EXPECT_EQ(frames.fighterTrailDraws, 0);
    EXPECT_EQ(frames.mostTrailParts, 0);
    EXPECT_EQ(frames.mostExhaustEffects, 0);
}

TEST(CraftExhaustScenario, ASquadIsMeasuredByItsFightersRoomAndLitByNoStar)
{
    CraftExhaustLook look;
    GalaxyScenario scenario;
    const CraftWorld w = BuildCraftWorld(scenario, kSquadPlan);
    scenario.RunTicks(600);
    ISquadOwner& hangar = *w.carrier->GetISquadOwner();
    ASSERT_EQ(hangar.Squads().Count(), 1);
    Entity& squad = *hangar.Squads().Front();
    const IRender* render = squad.GetIRender();
    ASSERT_NE(render, nullptr);
    EXPECT_GT(squad.GetISquad()->GetRadius(), 0.0f);
    EXPECT_EQ(render->GetRenderRadius(), squad.GetISquad()->GetRadius());
    EXPECT_EQ(render->GetLightingStar(), nullptr);
}

} // namespace
} // namespace Tarv
