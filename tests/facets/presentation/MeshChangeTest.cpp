// The mesh a ship shows as its owner researches: the last choice met, and
// the flourish of a step up or down; and the mesh and render facets the
// galaxy's entities answer.
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/MeshChangeEffect.h"

#include "entitytypes/bases/MovingShip.h"
#include "entitytypes/definitions/CapitalShipDef.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/ISpatial.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSystem.h"
#include "support/EffectTesting.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kMeshStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

MeshNameInfo<10> MeshChoiceOf(std::u16string_view mesh, std::u16string_view research)
{
    MeshNameInfo<10> info;
    info.meshName = FixedString<256>(mesh);
    info.criteriaType = research.empty() ? MeshCriteriaType::None : MeshCriteriaType::Research;
    if (!research.empty()) {
        ResearchPrerequisite needed;
        needed.subject = EntityDefName(research);
        needed.level = 1;
        info.prerequisites.entries.PushBack(needed);
    }
    return info;
}

class MeshChangeWorld : public testing::Test {
protected:
    MeshChangeWorld()
    {
        scenario.PlaceTravellingPlayers(1);
        star = scenario.PlaceStar(u"StarYellow", kMeshStarPlace);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        ship = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {3000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        meshes = &static_cast<CapitalShipDef*>(ship->definition)->changeMeshDefinition;
        saved = meshes->meshNameInfos;
        savedUp = meshes->meshNameIncreasedEffectName;
        savedDown = meshes->meshNameDecreasedEffectName;
        // [None, research A, research B].
        meshes->meshNameInfos.Clear();
        meshes->meshNameInfos.PushBack(MeshChoiceOf(u"CapitalShip_Cruiser", u""));
        meshes->meshNameInfos.PushBack(MeshChoiceOf(u"CapitalShip_Carrier", u"ResearchArmorPlating"));
        meshes->meshNameInfos.PushBack(MeshChoiceOf(u"Frigate_Battery", u"ResearchEfficientLabs"));
        meshes->meshNameIncreasedEffectName = ParticleSimulationDefinitionRef(u"MeshStepUp");
        meshes->meshNameDecreasedEffectName = ParticleSimulationDefinitionRef(u"MeshStepDown");
        GetEffectSystem().visibilityFilter = false;
    }
    ~MeshChangeWorld() override
    {
        meshes->meshNameInfos = saved;
        meshes->meshNameIncreasedEffectName = savedUp;
        meshes->meshNameDecreasedEffectName = savedDown;
    }

    MovingShip& Ship() { return static_cast<MovingShip&>(*ship); }

    // The effects the changes started, by name, oldest first.
    std::vector<std::u16string> Flourishes()
    {
        std::vector<std::u16string> names;
        GetEffectSystem().attachedBuff.ForEachLive([&names](auto& effect) {
            const AttachedEffect& attached = static_cast<const AttachedEffect&>(effect);
            names.emplace_back(attached.spawn.definition ? attached.spawn.definition->name.View() : u"");
            return true;
        });
        return names;
    }

    GalaxyScenario scenario;
    TestKit::EffectBench bench;
    Entity* star = nullptr;
    Entity* planet = nullptr;
    Entity* ship = nullptr;
    IChangeMeshDef<10>* meshes = nullptr;
    FixedVector<MeshNameInfo<10>, 12> saved;
    ParticleSimulationDefinitionRef savedUp;
    ParticleSimulationDefinitionRef savedDown;
};

// With neither research the first choice shows; with only B the third;
// with A and B still the third: the last choice met wins. Only the step
// to another choice plays its flourish, and the mesh facet shows the
// choice's mesh.
TEST_F(MeshChangeWorld, ResearchShowsTheLastChoiceMet)
{
    Ship().UpdateMesh();
    EXPECT_EQ(Ship().CurrentMeshIndex(), 0);
    EXPECT_TRUE(Flourishes().empty());

    scenario.GrantResearchLevel(0, u"ResearchEfficientLabs");
    Ship().UpdateMesh();
    EXPECT_EQ(Ship().CurrentMeshIndex(), 2);
    EXPECT_EQ(Flourishes(), std::vector<std::u16string>{u"MeshStepUp"});
    IMesh* mesh = ship->GetIMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->GetMesh(), nullptr);
    EXPECT_EQ(mesh->GetMesh(), static_cast<const MovingShip&>(*ship).GetCollisionMesh());

    scenario.GrantResearchLevel(0, u"ResearchArmorPlating");
    Ship().UpdateMesh();
    EXPECT_EQ(Ship().CurrentMeshIndex(), 2);
    EXPECT_EQ(Flourishes().size(), 1u) << "the same choice again plays nothing";

    // B now asks for a second level: back to A, a step down.
    meshes->meshNameInfos[2].prerequisites.entries[0].level = 2;
    Ship().UpdateMesh();
    EXPECT_EQ(Ship().CurrentMeshIndex(), 1);
    EXPECT_EQ(Flourishes(), (std::vector<std::u16string>{u"MeshStepUp", u"MeshStepDown"}));
}

// The first choice plays nothing; a step up the increased effect, down the
// decreased one; the same choice nothing.
TEST(MeshChangeEffects, EachStepPlaysItsOwnFlourish)
{
    IChangeMeshDef<10> definition;
    definition.meshNameIncreasedEffectName = ParticleSimulationDefinitionRef(u"Up");
    definition.meshNameDecreasedEffectName = ParticleSimulationDefinitionRef(u"Down");
    struct Case {
        int32_t previous;
        int32_t chosen;
        const ParticleSimulationDefinitionRef* effect;
    };
    const Case cases[] = {{-1, 0, nullptr},
                          {-1, 3, nullptr},
                          {0, 2, &definition.meshNameIncreasedEffectName},
                          {2, 1, &definition.meshNameDecreasedEffectName},
                          {1, 1, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(GetMeshChangeEffect(definition, c.previous, c.chosen), c.effect) << c.previous << " to " << c.chosen;
}

// Ships, planets, stars, asteroids and debris answer both facets with their
// kinds; the
// galaxy starts the render bases at the entity's place and moves them on
// every tenth tick for a ship.
TEST_F(MeshChangeWorld, TheGalaxysEntitiesAnswerTheMeshAndRenderFacets)
{
    Entity* asteroid = scenario.PlaceAt(u"ResourceAsteroidMetal", *planet, {500.0f, 0.0f, 0.0f});
    scenario.Flush();
    Entity* debris = scenario.SpawnDebris(*ship, *planet, u"DebrisChunk");
    scenario.Flush();
    ASSERT_NE(debris, nullptr);
    struct Case {
        Entity* entity;
        int32_t kind;
    };
    for (const Case& c : {Case{ship, kMeshKindShip}, Case{planet, kMeshKindPlanet}, Case{star, kMeshKindStar},
                          Case{asteroid, kMeshKindAsteroid}, Case{debris, kMeshKindShip}}) {
        ASSERT_NE(c.entity->GetIMesh(), nullptr);
        ASSERT_NE(c.entity->GetIRender(), nullptr);
        EXPECT_EQ(c.entity->GetIMesh()->GetMeshKind(), c.kind);
        EXPECT_EQ(c.entity->GetIRender()->CurrentBasis(), c.entity->GetISpatial()->GetBasis());
        EXPECT_EQ(c.entity->GetIRender()->GetRenderRadius(), c.entity->GetIMesh()->GetMeshRadius());
    }
    EXPECT_EQ(ship->GetIRender()->GetLightingStar(), star);
    EXPECT_EQ(star->GetIRender()->GetLightingStar(), star);
    // A view about to draw gets the mesh back, its flair bound.
    for (Entity* drawn : {ship, star})
        EXPECT_EQ(drawn->GetIMesh()->RefreshMesh(), drawn->GetIMesh()->GetMesh());

    IRender& render = *ship->GetIRender();
    ship->GetISpatialModification()->GetModifiableBasis().position.Add({100.0f, 0.0f, 0.0f});
    const GalaxyBasis moved = ship->GetISpatial()->GetBasis();
    // Ticks 0 and 10 take the live basis: the idle ship's bases both
    // stand at the new place.
    EXPECT_EQ(render.UpdatePeriod(), 10);
    scenario.World().Start();
    scenario.RunTicks(11);
    EXPECT_EQ(render.UpdateStamp(), 10);
    EXPECT_EQ(render.PreviousBasis().position, moved.position);
    EXPECT_EQ(render.CurrentBasis().position, moved.position);
}

// The mesh shows once the view comes within the radius times the
// multiplier less 10, and goes only beyond it plus 10.
TEST_F(MeshChangeWorld, TheMeshShowsWithinTheVisibilityDistance)
{
    float& multiplier = GetGameplayConstants().visibilityDistance.capitalShipRadiusMultiplier;
    const float savedMultiplier = multiplier;
    multiplier = 10.0f;
    IMesh& mesh = *ship->GetIMesh();
    IRender& render = *ship->GetIRender();
    const float limit =
        render.GetRenderRadius() * GetGameplayConstants().visibilityDistance.capitalShipRadiusMultiplier;
    ASSERT_GT(limit, 20.0f);
    const GalaxyPosition& at = ship->GetISpatial()->GetBasis().position;
    struct Step {
        float distance;
        bool visible;
    };
    const Step steps[] = {{limit + 20.0f, false}, {limit - 5.0f, false}, {limit - 11.0f, true},
                          {limit + 5.0f, true},   {limit + 11.0f, false}};
    int32_t frame = 0;
    for (const Step& step : steps) {
        render.UpdateDistance(0, ++frame, at.Offset({step.distance, 0.0f, 0.0f}), at);
        EXPECT_EQ(mesh.IsMeshVisibleInView(0), step.visible) << "at " << step.distance - limit;
    }
    multiplier = savedMultiplier;
}

} // namespace
} // namespace Tarv
