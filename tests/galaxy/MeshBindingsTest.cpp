// What hangs on an entity's mesh points, seen through one player's view:
// a mesh change moves the buff attach points (and the buffs' running
// effects), the weapon, hangar and bombing points and the flair to the
// new mesh; entities of one mesh start their flair; a dying entity's buff
// effects end as it breaks up; and drawing an entity again sets its lasting
// effects going again, unless its explosion has hidden it. The two point meshes place every kind
// of point at other indices and places:
//   MeshPoints_Low:  0 Aura (0, 50, 0), 1 Weapon-0, 2 Hangar, 3 Bomb,
//                    4 Flair-MeshGlow;
//   MeshPoints_High: 0 Hangar, 1 Weapon-0, 2 Aura (0, 120, 0), 3 Bomb,
//                    4 Weapon-0, 5 Bomb, 6 Flair-MeshGlow, 7 Flair-MeshSpark.
#include "entity/model/Entity.h"
#include "entitytypes/CapitalShip.h"
#include "entitytypes/Frigate.h"
#include "entitytypes/Star.h"
#include "entitytypes/StarBase.h"
#include "entitytypes/definitions/CannonShellDef.h"
#include "entitytypes/definitions/CapitalShipDef.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "entitytypes/definitions/SpaceMineDef.h"
#include "entitytypes/definitions/StarBaseDef.h"
#include "entitytypes/definitions/PlanetModuleOrbitDef.h"
#include "entitytypes/definitions/StarDef.h"
#include "entitytypes/modules/PlanetModuleOrbit.h"
#include "entitytypes/spawned/CannonShell.h"
#include "entitytypes/spawned/SpaceMine.h"
#include "facets/buffs/BuffEffectAttachInfo.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/combat/PersistentDamageEffects.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/presentation/IMesh.h"
#include "facets/squads/ISquadOwner.h"
#include "galaxy/view/GalaxyView.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/ExplosionData.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/CombatTesting.h"
#include "support/EffectTesting.h"
#include "support/GalaxyScenario.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kBindingStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kBindingPlanet{30000.0f, 0.0f, 0.0f};
const Vector3 kBindingShipAt{3000.0f, 0.0f, 0.0f};

// [MeshPoints_Low always, MeshPoints_High with "ResearchArmorPlating"],
// with the point tables of a definition fresh from its file (its
// prototypes took the old list's).
template <class Def>
void UseBindingMeshes(Def& definition)
{
    auto& meshes = definition.changeMeshDefinition.meshNameInfos;
    using Choice = std::remove_reference_t<decltype(meshes[0])>;
    meshes.Clear();
    Choice low;
    low.meshName = FixedString<256>(u"MeshPoints_Low");
    low.criteriaType = MeshCriteriaType::None;
    meshes.PushBack(low);
    Choice high;
    high.meshName = FixedString<256>(u"MeshPoints_High");
    high.criteriaType = MeshCriteriaType::Research;
    ResearchPrerequisite needed;
    needed.subject = EntityDefName(u"ResearchArmorPlating");
    needed.level = 1;
    high.prerequisites.entries.PushBack(needed);
    meshes.PushBack(high);
    definition.meshPointTables = {};
}

// The mesh point indices, in order, of the buffs' aura points, weapon 0's
// front bank, the hangar and the bombing points; then the flair count.
struct BoundMeshPoints {
    std::vector<int32_t> aura;
    std::vector<int32_t> weapon;
    std::vector<int32_t> hangar;
    std::vector<int32_t> bomb;
    int32_t flair = 0;
    bool operator==(const BoundMeshPoints&) const = default;
};

void PrintTo(const BoundMeshPoints& points, std::ostream* out)
{
    const auto list = [out](const char* what, const std::vector<int32_t>& indices) {
        *out << what << " {";
        for (const int32_t index : indices)
            *out << ' ' << index;
        *out << " } ";
    };
    list("aura", points.aura);
    list("weapon", points.weapon);
    list("hangar", points.hangar);
    list("bomb", points.bomb);
    *out << "flair " << points.flair;
}

template <class Holder>
BoundMeshPoints BoundPointsOf(Entity& entity, const Holder& holder)
{
    BoundMeshPoints points;
    BuffEffectAttachInfo aura;
    aura.attachType = BuffEffectAttachType::Aura;
    const IBuffContainer& buffs = *entity.GetIBuffContainer();
    for (int32_t slot = 0; slot < buffs.GetAttachMeshPointCount(aura); ++slot)
        points.aura.push_back(buffs.GetAttachMeshPointIndex(aura, slot));
    if (const IWeaponOwner* weapons = entity.GetIWeaponOwner()) {
        for (const int32_t index : weapons->GetBankPoints(0, WeaponBank::FRONT).meshPoints)
            points.weapon.push_back(index);
    }
    if (const ISquadOwner* squads = entity.GetISquadOwner()) {
        const HangarPoints& hangar = squads->GetHangarPoints();
        for (int32_t slot = 0; slot < hangar.count; ++slot)
            points.hangar.push_back(hangar.indices[slot]);
    }
    const IBombPlanet* bomber = entity.GetIBombPlanet();
    if (const BombEffectPoints* bombs = bomber ? bomber->GetBombEffectPoints() : nullptr)
        points.bomb.assign(bombs->pointIndices, bombs->pointIndices + bombs->count);
    points.flair = holder.Flair().Count();
    return points;
}

// The offset of the aura point the buff's lasting effect sits at.
Vector3 GlowOffsetOf(const AttachedEffect& glow)
{
    EXPECT_EQ(glow.simulation.entityOffset.offset, glow.spawn.offset.offset);
    return glow.spawn.offset.offset;
}

// Where the ships stand, in the galaxy.
GalaxyPosition BindingShipPlace()
{
    return kBindingStar.Offset(kBindingPlanet + kBindingShipAt);
}

// The effects the meshes' flair points and the aura buff name, each
// running until stopped.
void AddBindingEffects(const TestKit::RenderBench& render)
{
    for (const char* effect : {"AuraGlow", "MeshGlow", "MeshSpark"})
        TestKit::AddEffectParticleFile(render.root, effect, 1.0f, true);
}

// The view 4000 units off the ships' place, looking at it.
void LookAtBindingShips(GalaxyView& view)
{
    view.LookAt(BindingShipPlace().Offset({0.0f, 0.0f, -4000.0f}), BindingShipPlace());
}

// Player 0 at a planet by a star, every binding mesh and effect in the
// data; the view looks at the planet's ship place from 4000 units off.
class MeshBindingWorld : public testing::Test {
public:
    MeshBindingWorld()
    {
        AddBindingEffects(render);
        scenario.PlaceTravellingPlayers(1);
        star = scenario.PlaceStar(u"StarYellow", kBindingStar);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, kBindingPlanet);
        scenario.Flush();
        scenario.World().Start();
        LookAtBindingShips(view);
    }

    template <class Def>
    Def& DefinitionOf(std::u16string_view name)
    {
        EntityDefName definition(name);
        return static_cast<Def&>(*scenario.Definitions().FindDefinition(definition));
    }

    // The buff whose lasting effect glows at the aura point, applied and
    // run once; its effect, or null when none was made.
    AttachedEffect* StartAuraGlow(Entity& holder)
    {
        EntityDefName name(u"BuffAuraGlow");
        IBuffContainer& buffs = *holder.GetIBuffContainer();
        buffs.ApplyBuff(name, &holder, nullptr, &holder, nullptr, 0, 0.0f, 0.0f);
        scenario.Flush();
        buffs.Update(0.5f);
        for (Entity* buff : buffs.Buffs())
            return buff->GetIBuff()->HeldEffect();
        return nullptr;
    }

    // Before the scenario, whose clock then stands over the bench's.
    TestKit::SoundBench sound;
    GalaxyScenario scenario;
    // After the scenario, so that their data roots join the scenario's.
    TestKit::RenderBench render;
    TestKit::ParticleBench particles;
    Entity* star = nullptr;
    Entity* planet = nullptr;
    GalaxyView view{scenario.World()};
};

const BoundMeshPoints kLowPoints{{0}, {1}, {2}, {3}, 1};
const BoundMeshPoints kHighPoints{{2}, {1, 4}, {0}, {3, 5}, 2};

// The points of an entity that bombs nothing.
BoundMeshPoints WithoutBombs(BoundMeshPoints points)
{
    points.bomb.clear();
    return points;
}

// The holder shows the first mesh, its aura effect running at (0, 50, 0);
// the research moves it to the second: everything on points follows, the
// running effect to (0, 120, 0).
template <class Holder, int32_t N>
void ExpectTheResearchMovesThePoints(MeshBindingWorld& world, Entity& entity, Holder& holder,
                                     IChangeMesh<N>& changes, const BoundMeshPoints& low,
                                     const BoundMeshPoints& high)
{
    ASSERT_EQ(holder.CurrentMeshIndex(), 0);
    EXPECT_EQ(BoundPointsOf(entity, holder), low);
    world.view.DrawFrame();
    AttachedEffect* glow = world.StartAuraGlow(entity);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(GlowOffsetOf(*glow), (Vector3{0.0f, 50.0f, 0.0f}));

    world.scenario.GrantResearchLevel(0, u"ResearchArmorPlating");
    changes.UpdateMesh();
    ASSERT_EQ(holder.CurrentMeshIndex(), 1);
    EXPECT_EQ(BoundPointsOf(entity, holder), high);
    EXPECT_EQ(GlowOffsetOf(*glow), (Vector3{0.0f, 120.0f, 0.0f}));
    EXPECT_FALSE(glow->stopped);
}

// A capital ship has every kind of point. A reloaded ship binds the same.
TEST_F(MeshBindingWorld, AShipsNewMeshTakesItsBuffEffectsAndPoints)
{
    UseBindingMeshes(DefinitionOf<CapitalShipDef>(u"CapitalShipCruiser"));
    Entity* ship = scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, kBindingShipAt, 0);
    scenario.Flush();
    ExpectTheResearchMovesThePoints(*this, *ship, static_cast<CapitalShip&>(*ship),
                                    *ship->GetCapitalShipChangeMesh(), kLowPoints, kHighPoints);

    const int32_t id = ship->id;
    ASSERT_TRUE(scenario.Reload(true));
    Entity* loaded = scenario.World().FindEntityByID(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(BoundPointsOf(*loaded, static_cast<CapitalShip&>(*loaded)), kHighPoints);
}

// A star base's lists hold twenty-five points; it bombs nothing.
TEST_F(MeshBindingWorld, AStarBasesNewMeshTakesItsBuffEffectsAndPoints)
{
    UseBindingMeshes(DefinitionOf<StarBaseDef>(u"StarBaseBastion"));
    Entity* builder = scenario.PlaceShip(u"FrigateLancer", *planet, kBindingShipAt, 0);
    scenario.Flush();
    Entity* base = scenario.BuildStarBase(u"StarBaseBastion", *builder);
    scenario.Flush();
    ExpectTheResearchMovesThePoints(*this, *base, static_cast<StarBase&>(*base), *base->GetStarBaseChangeMesh(),
                                    WithoutBombs(kLowPoints),
                                    WithoutBombs(kHighPoints));
}

// A hangar module has weapon and hangar points; it bombs nothing.
TEST_F(MeshBindingWorld, AModulesNewMeshTakesItsBuffEffectsAndPoints)
{
    UseBindingMeshes(DefinitionOf<PlanetModuleOrbitDef>(u"PlanetModuleHangarDefense"));
    Entity* module = scenario.PlaceModule(u"PlanetModuleHangarDefense", *planet, kBindingShipAt, 0);
    scenario.Flush();
    ExpectTheResearchMovesThePoints(*this, *module, static_cast<PlanetModuleOrbit&>(*module),
                                    *module->GetPlanetModuleChangeMesh(), WithoutBombs(kLowPoints),
                                    WithoutBombs(kHighPoints));
}

// A list of twelve choices, each met: the ship shows the last, whose
// exhaust binds to that choice's own point table.
TEST_F(MeshBindingWorld, TheTwelfthChoiceKeepsItsOwnPointTables)
{
    FrigateDef& lancer = DefinitionOf<FrigateDef>(u"FrigateLancer");
    auto& meshes = lancer.changeMeshDefinition.meshNameInfos;
    meshes.Clear();
    MeshNameInfo<10> choice;
    choice.meshName = FixedString<256>(u"Frigate_Lancer");
    choice.criteriaType = MeshCriteriaType::None;
    while (meshes.PushBack(choice)) {
    }
    ASSERT_EQ(meshes.Count(), 12);
    lancer.meshPointTables = {};
    scenario.NameFrigateExhaust(u"FrigateLancer", u"MeshGlow");
    Entity* ship = scenario.PlaceShip(u"FrigateLancer", *planet, kBindingShipAt, 0);
    scenario.Flush();
    const Frigate& frigate = static_cast<Frigate&>(*ship);
    ASSERT_EQ(frigate.CurrentMeshIndex(), 11);
    view.DrawFrame();
    EXPECT_EQ(frigate.Exhaust().cache, &lancer.meshPointTables[11].exhaust);
    EXPECT_EQ(lancer.meshPointTables[11].exhaust.points.Count(), 2) << "the mesh's two \"Exhaust\" points";
}

// A holder the view does not see gets no buff effect to move.
TEST_F(MeshBindingWorld, AnUnseenHolderGetsNoBuffEffect)
{
    UseBindingMeshes(DefinitionOf<CapitalShipDef>(u"CapitalShipCruiser"));
    Entity* ship = scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, kBindingShipAt, 0);
    scenario.Flush();
    EXPECT_EQ(StartAuraGlow(*ship), nullptr);
}

// A shell's flair starts with the first frame that draws it; a star's and
// a mine's each within ten seconds of game time. Each takes the one flair
// point its single slot has room for.
TEST_F(MeshBindingWorld, SingleMeshEntitiesStartTheirFlair)
{
    DefinitionOf<CannonShellDef>(u"CannonShellHeavy").cannonShellDefinition.meshName =
        FixedString<256>(u"MeshPoints_Low");
    DefinitionOf<StarDef>(u"StarYellow").meshName = FixedString<256>(u"MeshPoints_Low");
    DefinitionOf<SpaceMineDef>(u"SpaceMineSentry").meshName = FixedString<256>(u"MeshPoints_Low");
    const GalaxyPosition at = BindingShipPlace();
    const CannonShell& shell =
        static_cast<CannonShell&>(*scenario.FireCannonShell(u"CannonShellHeavy", *planet, at, 0));
    const Star& near = static_cast<Star&>(*scenario.PlaceStar(u"StarYellow", at.Offset({0.0f, 2000.0f, 0.0f})));
    const SpaceMine& mine =
        static_cast<SpaceMine&>(*scenario.PlaceAt(u"SpaceMineSentry", *planet, kBindingShipAt + Vector3{500.0f, 0.0f, 0.0f}));
    scenario.Flush();
    struct Case {
        const char* what;
        const FlairEffects<1>& flair;
        float maxStartDelay;
    };
    const Case cases[] = {{"shell", shell.Flair(), 0.0f}, {"star", near.Flair(), 10.0f}, {"mine", mine.Flair(), 10.0f}};
    view.DrawFrame();
    for (const Case& c : cases) {
        ASSERT_EQ(c.flair.Count(), 1) << c.what;
        EXPECT_EQ(c.flair.MaxStartDelay(), c.maxStartDelay) << c.what;
        const FlairEffectSlot& slot = c.flair.Slot(0);
        EXPECT_GE(slot.startDelay, 0.0f) << c.what;
        EXPECT_LE(slot.startDelay, c.maxStartDelay) << c.what;
        EXPECT_EQ(slot.simulation.IsRunning(), slot.startDelay == 0.0f) << c.what;
    }
    EXPECT_TRUE(shell.Flair().Slot(0).simulation.IsRunning());
    // Ten seconds on, the star and the mine show theirs.
    scenario.RunTicks(1000);
    view.DrawFrame();
    EXPECT_TRUE(near.Flair().Slot(0).simulation.IsRunning());
    EXPECT_TRUE(mine.Flair().Slot(0).simulation.IsRunning());
}

// A dying ship, star base or module that breaks up ends its buffs'
// lasting effects there and then, before the galaxy takes the ended buffs
// away. None plays an explosion here: the ship and the star base, killed
// by damage, break up at their first dying step; the module is killed
// otherwise, which breaks it up at once.
TEST_F(MeshBindingWorld, ABreakUpEndsTheBuffEffects)
{
    Entity* ship = scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, kBindingShipAt, 0);
    Entity* builder = scenario.PlaceShip(u"FrigateLancer", *planet, kBindingShipAt + Vector3{0.0f, 500.0f, 0.0f}, 0);
    Entity* module = scenario.PlaceModule(u"PlanetModuleWeaponDefense", *planet, kBindingShipAt, 0);
    scenario.Flush();
    Entity* base = scenario.BuildStarBase(u"StarBaseBastion", *builder);
    scenario.Flush();
    view.DrawFrame();
    struct Case {
        const char* what;
        Entity* holder;
        bool byDamage;
    };
    for (const Case& c : {Case{"ship", ship, true}, Case{"star base", base, true}, Case{"module", module, false}}) {
        AttachedEffect* glow = StartAuraGlow(*c.holder);
        ASSERT_NE(glow, nullptr) << c.what;
        c.holder->GetIDamage()->DestroyBy(nullptr, c.byDamage);
        EXPECT_FALSE(glow->stopped) << c.what << ": not before it breaks up";
        c.holder->GetIDamage()->UpdateDying(0.01f);
        EXPECT_TRUE(glow->stopped) << c.what;
        for (Entity* buff : c.holder->GetIBuffContainer()->Buffs())
            EXPECT_EQ(buff->GetIBuff()->HeldEffect(), nullptr) << c.what;
    }
    scenario.Flush();
}

// One mark of hull damage ("MeshSpark") per quarter of the hull lost
// below half.
void UseOneHullMark()
{
    auto& marks = GetGameplayConstants().damage.persistentHullDamageEffects;
    marks.Clear();
    PersistentDamageEffectDefinition mark;
    mark.effectName = ParticleSimulationDefinitionRef(u"MeshSpark");
    mark.minHullDamagePercentage = 0.5f;
    mark.maxNumEffects = 2;
    marks.PushBack(mark);
}

// A holder's lasting effects: its buff's glow and, where its hull shows
// marks, the mark a quarter of its hull calls for.
struct LastingEffects {
    const char* what;
    Entity* holder;
    bool marked;
};

AttachedEffect* HeldGlowOf(Entity& holder)
{
    for (Entity* buff : holder.GetIBuffContainer()->Buffs())
        return buff->GetIBuff()->HeldEffect();
    return nullptr;
}

AttachedEffect* HullMarkOf(Entity& holder)
{
    const PersistentDamageEffects& marks = holder.GetIDamage()->GetPersistentDamageEffects();
    return marks.Count(0) > 0 ? marks.Effect(0, 0) : nullptr;
}

class LastingEffectWorld : public MeshBindingWorld {
public:
    LastingEffectWorld()
    {
        UseOneHullMark();
        Entity* ship = scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, kBindingShipAt, 0);
        Entity* builder =
            scenario.PlaceShip(u"FrigateLancer", *planet, kBindingShipAt + Vector3{0.0f, 500.0f, 0.0f}, 0);
        Entity* module = scenario.PlaceModule(u"PlanetModuleWeaponDefense", *planet, kBindingShipAt, 0);
        Entity* mine = scenario.PlaceAt(u"SpaceMineSentry", *planet, kBindingShipAt + Vector3{500.0f, 0.0f, 0.0f});
        scenario.Flush();
        Entity* base = scenario.BuildStarBase(u"StarBaseBastion", *builder);
        scenario.Flush();
        holders = {{"ship", ship, true},   {"frigate", builder, true}, {"module", module, true},
                   {"mine", mine, false},  {"star base", base, false}, {"planet", planet, false}};
        view.DrawFrame();
        for (const LastingEffects& c : holders) {
            EXPECT_NE(StartAuraGlow(*c.holder), nullptr) << c.what;
            if (!c.marked)
                continue;
            IDamage& damage = *c.holder->GetIDamage();
            damage.hullPoints = damage.GetMaxHullPoints() * 0.25f;
            damage.SpawnPersistentDamageEffect(0.0f, nullptr, {0.0f, 20.0f, 0.0f});
            EXPECT_NE(HullMarkOf(*c.holder), nullptr) << c.what;
        }
        // The frame that starts them.
        view.DrawFrame();
    }

    // Whether the holder's glow and mark (where it has one) are held and
    // their particles run.
    static bool RunsItsEffects(const LastingEffects& c)
    {
        const AttachedEffect* glow = HeldGlowOf(*c.holder);
        const AttachedEffect* mark = c.marked ? HullMarkOf(*c.holder) : nullptr;
        return glow && glow->simulation.IsRunning() && (!c.marked || (mark && mark->simulation.IsRunning()));
    }

    TestKit::ScopedCombatConstants constants;
    std::vector<LastingEffects> holders;
};

// The particles of every simulation go (as a reload of the particle data
// drops them); the next frame that draws a holder sets its buff's glow
// and its hull's marks going again.
TEST_F(LastingEffectWorld, DrawingAHolderAgainRestartsItsLastingEffects)
{
    for (const LastingEffects& c : holders)
        ASSERT_TRUE(RunsItsEffects(c)) << c.what;
    GetParticleSystem().StopAll();
    view.DrawFrame();
    for (const LastingEffects& c : holders)
        EXPECT_TRUE(RunsItsEffects(c)) << c.what;
}

// A frame that sees none of them keeps none going: each effect whose
// particles went ends with that frame.
TEST_F(LastingEffectWorld, AFrameThatDoesNotSeeAHolderLeavesItsEffectsToEnd)
{
    GetParticleSystem().StopAll();
    view.sightDistance = 0.0f;
    view.DrawFrame();
    for (const LastingEffects& c : holders) {
        EXPECT_EQ(HeldGlowOf(*c.holder), nullptr) << c.what;
        if (c.marked) {
            EXPECT_EQ(HullMarkOf(*c.holder), nullptr) << c.what;
        }
    }
}

// With the data's "MineBurst" explosion (the mesh gone at 0.5 s): a
// module, a star base or a mine its explosion has hidden gives the view no
// mesh.
TEST_F(MeshBindingWorld, AnExplosionThatHidesTheMeshEndsTheRefresh)
{
    ExplosionData& explosions = GetExplosionData();
    ASSERT_TRUE(explosions.Load());
    const ExplosionEffectDefGroupRef burst(u"MineBurst");
    DefinitionOf<PlanetModuleOrbitDef>(u"PlanetModuleWeaponDefense").explosionName = burst;
    DefinitionOf<StarBaseDef>(u"StarBaseBastion").explosionName = burst;
    DefinitionOf<SpaceMineDef>(u"SpaceMineSentry").explosionName = burst;
    Entity* builder = scenario.PlaceShip(u"FrigateLancer", *planet, kBindingShipAt + Vector3{0.0f, 500.0f, 0.0f}, 0);
    Entity* module = scenario.PlaceModule(u"PlanetModuleWeaponDefense", *planet, kBindingShipAt, 0);
    Entity* mine = scenario.PlaceAt(u"SpaceMineSentry", *planet, kBindingShipAt + Vector3{500.0f, 0.0f, 0.0f});
    scenario.Flush();
    Entity* base = scenario.BuildStarBase(u"StarBaseBastion", *builder);
    scenario.Flush();
    const std::pair<const char*, Entity*> dying[] = {{"module", module}, {"star base", base}, {"mine", mine}};
    for (const auto& [what, entity] : dying) {
        EXPECT_NE(entity->GetIMesh()->RefreshMesh(), nullptr) << what;
        entity->GetIDamage()->Destroy();
    }
    // 0.6 s: hidden, still exploding.
    scenario.RunTicks(60);
    GetParticleSystem().StopAll();
    view.DrawFrame();
    for (const auto& [what, entity] : dying) {
        EXPECT_EQ(entity->GetIMesh()->RefreshMesh(), nullptr) << what;
        EXPECT_TRUE(entity->GetIDamage()->IsDying()) << what;
    }
    explosions.groups.Clear();
    ++explosions.generation;
}

// The checksum trace of a ship that changes its mesh half way is the
// same whether a view draws it and its buff effects or not.
std::vector<TracePoint> MeshChangeBindingTrace(bool drawn)
{
    TestKit::SoundBench sound;
    GalaxyScenario scenario;
    TestKit::RenderBench render;
    TestKit::ParticleBench particles;
    AddBindingEffects(render);
    EntityDefName cruiserName(u"CapitalShipCruiser");
    UseBindingMeshes(static_cast<CapitalShipDef&>(*scenario.Definitions().FindDefinition(cruiserName)));
    scenario.PlaceTravellingPlayers(1);
    Entity* star = scenario.PlaceStar(u"StarYellow", kBindingStar);
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, kBindingPlanet);
    Entity* ship = scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, kBindingShipAt, 0);
    scenario.Flush();
    scenario.World().Start();
    const int32_t id = ship->id;
    GalaxyView view(scenario.World());
    LookAtBindingShips(view);
    scenario.actions = [&](GalaxyScenario& s, int32_t tick) {
        Entity* cruiser = s.World().FindEntityByID(id);
        if (tick == 50) {
            EntityDefName glow(u"BuffAuraGlow");
            cruiser->GetIBuffContainer()->ApplyBuff(glow, cruiser, nullptr, cruiser, nullptr, 0, 0.0f, 0.0f);
        }
        // The particles go; a drawn ship's glow starts again.
        if (tick == 100)
            GetParticleSystem().StopAll();
        if (tick == 150) {
            s.GrantResearchLevel(0, u"ResearchArmorPlating");
            cruiser->GetCapitalShipChangeMesh()->UpdateMesh();
        }
        if (drawn && tick % 10 == 0)
            view.DrawFrame();
    };
    scenario.RunTicks(300);
    scenario.actions = nullptr;
    return scenario.Trace();
}

TEST(MeshBindingTrace, DrawingTheChangeAndItsEffectsLeavesTheTraceAlone)
{
    const std::vector<TracePoint> quiet = MeshChangeBindingTrace(false);
    ASSERT_EQ(quiet.size(), 3u);
    EXPECT_EQ(TestKit::FoldTrace(quiet), -1486965834);
    EXPECT_EQ(MeshChangeBindingTrace(true), quiet);
}

} // namespace
} // namespace Tarv
