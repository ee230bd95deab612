// Two fleets fight at a planet for 600 ticks. Each player has a cruiser and
// four lancers in a line 5000 units from the other's, facing it, and no
// orders: every ship's order AI picks its targets by auto-attack (one ship's
// upkeep per tick at the slow order step), takes its target up as an
// automatic attack order whose routine keeps it in range and facing, and
// fires its banks at each fast order step (every 50 ticks). Every attack
// deals 4 times its damage, and 8 times against the armour it is made for
// (missiles against the lancers' medium armour, beams against capital
// ships), so the lancers, preferring each other, fall first. Survivors, hulls, statistics and salvage are
// pinned, and the checksum trace is the same through a save and load at
// tick 300 and in every build.
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/movement/ISpatial.h"
#include "foundation/text/Utf.h"
#include "galaxy/view/GalaxyView.h"
#include "media/scene/CoronaSystem.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSystem.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kBattleStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kBattlePlanet{30000.0f, 0.0f, 0.0f};
constexpr int32_t kBattleTicks = 600;
constexpr int32_t kSaveTick = 300;

// The damage tables of the battle.
void SetBattleBonuses()
{
    DamageData& damage = GetGameplayConstants().damage;
    for (auto& row : damage.damageBonus) {
        for (float& bonus : row)
            bonus = 10.0f;
    }
    damage.damageBonus[static_cast<int32_t>(AttackType::ANTIMEDIUM)][static_cast<int32_t>(ArmorType::Medium)] = 20.0f;
    damage.damageBonus[static_cast<int32_t>(AttackType::ANTIHEAVY)][static_cast<int32_t>(ArmorType::CapitalShip)] =
        20.0f;
    damage.SortArmorTypes();
}

struct Battle {
    // Player 0's cruiser and lancers, then player 1's.
    std::vector<int32_t> ships;
};

Battle BuildBattle(GalaxyScenario& scenario)
{
    // The lancers play the data's "ShipBurst".
    EXPECT_TRUE(scenario.LoadExplosions());
    scenario.NameFrigateExplosion(u"FrigateLancer", u"ShipBurst");
    // Their engines show "Exhaust_Engine" at the mesh's two "Exhaust"
    // points.
    scenario.NameFrigateExhaust(u"FrigateLancer", u"Exhaust_Engine");
    scenario.PlaceTravellingPlayers(2);
    for (int32_t index = 0; index < 2; ++index)
        scenario.PlayerAt(index).Race()->shieldData = PlayerShieldData();
    Entity* star = scenario.PlaceStar(u"StarYellow", kBattleStar);
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, kBattlePlanet);
    std::vector<Entity*> placed;
    for (int32_t owner = 0; owner < 2; ++owner) {
        const float side = owner == 0 ? -1.0f : 1.0f;
        placed.push_back(scenario.PlaceShip(u"CapitalShipCruiser", *planet, {0.0f, 0.0f, 2500.0f * side}, owner));
        for (const float x : {-3000.0f, -1500.0f, 1500.0f, 3000.0f})
            placed.push_back(scenario.PlaceShip(u"FrigateLancer", *planet, {x, 0.0f, 2500.0f * side}, owner));
    }
    scenario.Flush();
    Battle battle;
    for (Entity* ship : placed) {
        const float sign = ship->GetIPlayerOwned()->GetPlayerIndex() == 0 ? 1.0f : -1.0f;
        // Facing +z (player 0, at z -2500) or -z (player 1, at z 2500).
        TestKit::FaceAlongZ(*ship, sign);
        scenario.ArmShip(*ship);
        battle.ships.push_back(ship->id);
    }
    scenario.Flush();
    scenario.World().Start();
    return battle;
}

// What is left of each ship ("id:hull/shields", or "id:gone"), its
// statistics and the players' counts and means.
std::string Outcome(GalaxyScenario& scenario, const Battle& battle)
{
    std::ostringstream out;
    for (const int32_t id : battle.ships) {
        Entity* ship = scenario.World().FindEntityByID(id);
        out << id << ':';
        if (!ship) {
            out << "gone\n";
            continue;
        }
        const IDamage& damage = *ship->GetIDamage();
        const IStats& stats = *ship->GetIStats();
        out << damage.hullPoints << '/' << damage.shieldPoints << " done " << stats.Get(StatType::HullDamageDone)
            << '+' << stats.Get(StatType::ShieldDamageDone) << " kills " << stats.Get(StatType::NumFrigatesKilled)
            << '\n';
    }
    for (int32_t index = 0; index < 2; ++index) {
        const PlayerFacet& player = scenario.PlayerAt(index);
        int32_t lost = 0;
        for (const int32_t count : player.stats.playerEntityCounts.lost)
            lost += count;
        out << "player " << index << " lost " << lost << " credits " << player.economy.GetResource(0, false)
            << " hull done " << player.stats.playerMiscStats[PlayerMiscStat::HullDamageDone] << '\n';
    }
    return out.str();
}

struct BattleResult {
    std::vector<TracePoint> trace;
    std::string outcome;
};

// Fought straight through, or through the saves given.
BattleResult Fight(const std::vector<TestKit::SavePoint>& saves = {})
{
    TestKit::ScopedCombatConstants constants;
    SetBattleBonuses();
    GalaxyScenario scenario;
    const Battle battle = BuildBattle(scenario);
    scenario.RunThroughSaves(kBattleTicks, saves);
    return {scenario.Trace(), Outcome(scenario, battle)};
}

TEST(BattleScenario, OutcomeAndTraceArePinned)
{
    const BattleResult result = Fight();
    // One of player 0's lancers falls to the lancer 57 near the end and is
    // still exploding when the battle ends (the lancers' explosions, drawn
    // from the synchronised stream as they are built, move the battle's
    // draws); a lancer that cannot reach the target it prefers holds its
    // fire; the cruisers trade beams.
    const std::string pinnedOutcome =
        "50:2148.27/4.2 done 2068+2215 kills 0\n"
        "51:0.125/1 done 454.545+300 kills 0\n"
        "52:280.504/0.400001 done 0+0 kills 0\n"
        "53:280.454/0 done 0+0 kills 0\n"
        "54:735/300 done 454.545+300 kills 0\n"
        "55:2135.37/12 done 2056+2230 kills 0\n"
        "56:280.904/3.6 done 454.545+300 kills 0\n"
        "57:735/300 done 280.454+0 kills 1\n"
        "58:280.779/2.6 done 454.545+300 kills 0\n"
        "59:735/300 done 454.545+300 kills 0\n"
        "player 0 lost 2 credits 850 hull done 2977.09\n"
        "player 1 lost 0 credits 850 hull done 3700.09\n";
    EXPECT_EQ(result.outcome, pinnedOutcome);
    const std::vector<TracePoint> pinned = {
        {0, 266501585}, {100, -145803127}, {200, 673443413}, {300, 1273489349}, {400, -244567334},
        {500, 1615463944}};
    EXPECT_EQ(result.trace, pinned) << testing::PrintToString(result.trace);
}

// Who names whom is not saved: a loaded galaxy works it out from what its
// holders name, so a ship named by attackers at the save and leaving after
// the load is forgotten by them all.
TEST(BattleScenario, AfterALoadALeavingTargetIsForgottenByItsAttackers)
{
    TestKit::ScopedCombatConstants constants;
    SetBattleBonuses();
    GalaxyScenario scenario;
    BuildBattle(scenario);
    const auto names = [](const Entity& holder, const Entity* named) {
        const IAttacker& attacker = *holder.GetIAttacker();
        bool found = attacker.userTarget == named || attacker.aiTarget == named || attacker.tauntTarget == named;
        for (const EntityList& bank : attacker.BankTargets())
            found = found || bank.Contains(const_cast<Entity*>(named));
        return found;
    };
    const auto namedByAny = [&scenario, &names](const Entity* named) {
        const EntityList& attackers = scenario.World().Attackers();
        return std::any_of(attackers.begin(), attackers.end(),
                           [&](const Entity* holder) { return holder != named && names(*holder, named); });
    };
    scenario.RunTicks(300);
    int32_t targetId = -1;
    for (const Entity* ship : scenario.World().Attackers()) {
        if (targetId < 0 && namedByAny(ship))
            targetId = ship->id;
    }
    ASSERT_GE(targetId, 0);
    for (const bool binary : {false, true})
        ASSERT_TRUE(scenario.Reload(binary));
    Entity* target = scenario.World().FindEntityByID(targetId);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(namedByAny(target));
    scenario.World().QueueEntityRemoval(target);
    scenario.Flush();
    EXPECT_FALSE(namedByAny(target));
}

TEST(BattleScenario, ASaveAndLoadMidBattleChangesNothing)
{
    const BattleResult whole = Fight();
    // Reloaded in each encoding in turn, in one run.
    const BattleResult split = Fight(TestKit::SavePointsAt({kSaveTick}));
    EXPECT_EQ(split.trace, whole.trace);
    EXPECT_EQ(split.outcome, whole.outcome);
}

// The battle watched by player 0: the camera stands above and behind its
// line, looking at the planet, and a frame is drawn every 10 ticks on the
// recording devices. The frames of the golden file are those at its ticks.
// The lancers' missiles flash "Impact_Missile" where they hit and sound
// their hull and shield impacts; the cruisers' beams hum; a lancer lost
// bursts into "Explosion_Ship" with its bang, is hidden half a second
// later and leaves after a second; all are heard across the battle.
constexpr int32_t kFrameTicks = 10;
// The first frame, the first beams, the planet explored, a beam again,
// the first missiles arriving, a lancer's explosion bursting, and the
// lancer hidden with its debris thrown out.
constexpr int32_t kGoldenFrameTicks[] = {0, 10, 100, 340, 440, 550, 600};
const Vector3 kEyeFromPlanet{0.0f, 4000.0f, -9000.0f};

// The live effects of each pool that holds any.
std::string LiveEffects()
{
    std::string counts;
    GetEffectSystem().ForEachPool([&counts](const auto& pool) {
        if (pool.LiveCount() > 0)
            counts += ' ' + ToUtf8(pool.Name()) + ':' + std::to_string(pool.LiveCount());
    });
    return counts.empty() ? " none" : counts;
}

// The voices the frame started, by sound file.
std::string VoicesStarted(Platform::RecordingAudioDevice& device)
{
    std::map<std::string, int32_t> started;
    for (const std::string& call : device.calls) {
        constexpr std::string_view kAcquire = "AcquireVoice ";
        if (call.starts_with(kAcquire) && !call.ends_with(" none"))
            ++started[call.substr(kAcquire.size(), call.rfind(' ') - kAcquire.size())];
    }
    device.calls.clear();
    std::string sounds;
    for (const auto& [file, count] : started)
        sounds += ' ' + file + " x" + std::to_string(count);
    return sounds.empty() ? " none" : sounds;
}

bool IsGoldenFrame(int32_t tick)
{
    for (const int32_t golden : kGoldenFrameTicks) {
        if (golden == tick)
            return true;
    }
    return false;
}

// The missile impact's particles, the skybox meshes, the coronas and the
// sounds, in the render bench's data root.
void AddBattleEffectData(TestKit::RenderBench& render)
{
    TestKit::AddPointParticleFile(render.root, "Impact_Missile", {0.5f, 20.0f, 0.4f, 60.0f}, u"Spark");
    // A lancer's death: a burst of flame for its explosion's first half
    // second.
    TestKit::AddPointParticleFile(render.root, "Explosion_Ship", {0.5f, 30.0f, 0.4f, 200.0f}, u"Flame");
    // A lancer's engine: a glow emitting while it moves.
    TestKit::AddPointParticleFile(render.root, "Exhaust_Engine", {1.0f, 10.0f, 0.3f, 20.0f}, u"EngineGlow");
    for (const char* texture : {"Spark", "Flame", "EngineGlow", "BeamGlow", "BeamCore", "StarGlow", "PlanetGlow"})
        render.root.AddFile(std::string("Textures/") + texture + ".dds", "image");
    render.root.AddFile("GameInfo/Corona.coronadata",
                        "\xEF\xBB\xBFTXT\r\nstarInfo\r\n\ttextureName \"StarGlow\"\r\n\tradiusMultiplier 2.000000\r\n"
                        "planetInfo\r\n\ttextureName \"PlanetGlow\"\r\n\tradiusMultiplier 1.500000\r\n"
                        "colonizePlanetInfo\r\n\tsolidDuration 2.000000\r\n\tfadeInDuration 1.000000\r\n"
                        "\tfadeOutDuration 1.000000\r\n\tsize 40.000000\r\n\tdistanceOffset 5.000000\r\n");
    // The star's two nebulae, either of which its skybox may show, are
    // the star's own mesh under other names.
    const std::string starMesh = TestKit::ReadFileBytes(GalaxyScenario::DefaultDataFolder() + "/Mesh/Star_Yellow.mesh");
    for (const char* nebula : {"Skybox_YellowNebulaA", "Skybox_YellowNebulaB"})
        render.root.AddFile(std::string("Mesh/") + nebula + ".mesh", starMesh);

    TestKit::SoundDataFiles sounds;
    for (const std::u16string_view name :
         {u"IMPACT_MISSILEHULL", u"IMPACT_MISSILESHIELD", u"WEAPON_CRUISERBEAM", u"EXPLOSION_SHIP"}) {
        SoundDataPool::EffectData record = TestKit::EffectRecord(name);
        record.threshold = 50000.0f;
        // The beam's hum lasts as long as the beam.
        record.isLooping = name == u"WEAPON_CRUISERBEAM";
        sounds.effects.push_back(record);
    }
    TestKit::WriteSoundDataFiles(render.root, sounds);
    GetSoundSystem().ReloadSoundData();
}

struct WatchedBattle {
    BattleResult result;
    // The golden frames' live effects, voices started and draws.
    std::string frames;
};

WatchedBattle FightWatched()
{
    // Before the scenario, whose clock then stands over the bench's.
    TestKit::SoundBench sound;
    TestKit::ScopedCombatConstants constants;
    SetBattleBonuses();
    GalaxyScenario scenario;
    // After the scenario, so that their data roots join the scenario's.
    TestKit::RenderBench render;
    TestKit::ParticleBench particles;
    AddBattleEffectData(render);
    const Battle battle = BuildBattle(scenario);
    CoronaSystem coronas;
    EXPECT_TRUE(coronas.Load());
    WatchedBattle watched;
    {
        GalaxyView view(scenario.World());
        view.Renderer().coronas = &coronas;
        const GalaxyPosition planet = kBattleStar.Offset(kBattlePlanet);
        view.LookAt(planet.Offset(kEyeFromPlanet), planet);
        for (int32_t tick = 0; tick <= kBattleTicks; tick += kFrameTicks) {
            if (tick > 0)
                scenario.RunTicks(kFrameTicks);
            render.TakeDraws();
            view.DrawFrame();
            const std::vector<Platform::DrawRecord> draws = render.TakeDraws();
            const std::string voices = VoicesStarted(sound.device);
            if (IsGoldenFrame(tick))
                watched.frames += "frame at tick " + std::to_string(tick) + ", effects" + LiveEffects() +
                                  ", voices" + voices + '\n' + TestKit::SummarizeDraws(draws);
        }
    }
    watched.result = {scenario.Trace(), Outcome(scenario, battle)};
    return watched;
}

TEST(BattleScenario, DrawnForOnePlayersViewGivesTheGoldenFrames)
{
    const WatchedBattle watched = FightWatched();
    const std::string golden = TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/galaxyview/BattleFrames.txt");
    EXPECT_EQ(watched.frames, golden) << watched.frames;
    // Drawing reads the simulation and never writes it.
    const BattleResult unwatched = Fight();
    EXPECT_EQ(watched.result.trace, unwatched.trace);
    EXPECT_EQ(watched.result.outcome, unwatched.outcome);
}

} // namespace
} // namespace Tarv
