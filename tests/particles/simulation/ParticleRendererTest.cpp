#include "archive/EnumNameField.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "foundation/math/FloatMath.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/Billboard.h"
#include "media/render/FileTexture.h"
#include "media/render/PipelineEffect.h"
#include "media/render/PipelineEffectNames.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneEffects.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/MathPrinters.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

constexpr float kQuarterTurn = kPi / 2.0f;

int32_t EffectNumber(std::u16string_view fileName)
{
    return EnumValueFromName(PipelineEffectFileNames(), fileName);
}

// A quarter turn about the up axis: right is -z, forward +x.
Matrix3 QuarterTurn()
{
    Matrix3 turned;
    turned.SetRow(0, {0.0f, 0.0f, -1.0f});
    turned.SetRow(1, {0.0f, 1.0f, 0.0f});
    turned.SetRow(2, {1.0f, 0.0f, 0.0f});
    return turned;
}

// The four corners a quad of 2 x 4 about its centre gets from its axes.
std::vector<Vector3> QuadAt(const Vector3& centre, const Vector3& right, const Vector3& up)
{
    return {centre - right + up * 2.0f, centre + right + up * 2.0f, centre + right - up * 2.0f,
            centre - right - up * 2.0f};
}

std::vector<Vector3> Positions(const Platform::DrawRecord& draw)
{
    std::vector<Vector3> positions;
    for (const Platform::WorldVertex& vertex : draw.worldVertices)
        positions.push_back({vertex.x, vertex.y, vertex.z});
    return positions;
}

// An entity whose lighting ship-lit mesh particles take.
class LightingEntity final : public Entity {
public:
    LightingEntity() : Entity(Definition()) {}

private:
    static EntityDef& Definition()
    {
        static EmptyRecord<EntityDef> definition;
        return definition;
    }
};

// A recording device and the particle pools, with quad textures A, B and C
// in the data root. The camera sits at z = -100 looking along +z.
class DrawingParticles : public testing::Test {
protected:
    DrawingParticles()
    {
        for (const char* name : {"A", "B", "C"})
            render.root.AddFile(std::string("Textures/") + name + ".dds", "image");
        camera.position = GalaxyPosition(0, 0, 0, {0.0f, 0.0f, -100.0f});
        camera.position.Normalize();
    }
    void Draw() { particles.system.Draw(view); }
    // The meshes particles were made of go with the definitions.
    ~DrawingParticles() override
    {
        controllers.clear();
        definitions.clear();
        GetMeshSystem().Purge();
    }

    // A definition of one still particle emitter: 2 x 4 quads drawn with
    // the effect, textures named for the two slots.
    ParticleEmitter_Point& AddDefinition(std::u16string_view effect, std::u16string_view first,
                                         std::u16string_view second = u"")
    {
        ParticleSimulationDefinition& definition = definitions.emplace_back();
        definition.HasInfiniteLifeTime = true;
        auto& emitter = static_cast<ParticleEmitter_Point&>(*definition.CreateEmitter(kParticleEmitterPoint));
        emitter.AngleVariance = 0.0f;
        emitter.EmitRate = 1.0f;
        emitter.HasInfiniteEmitCount = false;
        emitter.MaxEmitCount = 1;
        emitter.ParticleWidth = 2.0f;
        emitter.ParticleHeight = 4.0f;
        emitter.ParticleStartColor = {1.0f, 0.5f, 0.0f, 1.0f};
        emitter.PipelineEffectID = EffectNumber(effect);
        emitter.SetTextureName(0, first);
        emitter.SetTextureName(1, second);
        return emitter;
    }
    // Starts a simulation of the definition, its resources loaded once.
    TestKit::TestController& Run(ParticleSimulationDefinition& definition, const GalaxyBasis& frame = {})
    {
        if (loaded.insert(&definition).second)
            definition.LoadResources();
        TestKit::TestController& controller = controllers.emplace_back(frame);
        particles.system.Start(&definition, &controller);
        return controller;
    }

    TestKit::RenderBench render;
    TestKit::ParticleBench particles;
    std::deque<ParticleSimulationDefinition> definitions;
    std::set<const ParticleSimulationDefinition*> loaded;
    std::deque<TestKit::TestController> controllers;
    SceneCamera camera;
    EntityMeshRenderer view{camera, 0};
};

// Emitter records of one effect and texture pair share a batch; an empty
// texture batch goes, the effect batch stays; mesh emitters are never
// batched as quads.
TEST_F(DrawingParticles, RecordsAreBatchedByEffectThenTexturePair)
{
    AddDefinition(u"Particle_Additive.fx", u"A");
    ParticleEmitter_Point& mesh = AddDefinition(u"Particle_Additive.fx", u"A");
    mesh.MeshName = TestKit::Wide(EXAMPLES_DIR "/cube.mesh");
    TestKit::TestController& first = Run(definitions[0]);
    TestKit::TestController& second = Run(definitions[0]);
    TestKit::TestController& meshes = Run(definitions[1]);
    ParticleRenderer& renderer = particles.system.Renderer();
    // Effect batches stay once made, so earlier tests may have left some.
    const int32_t additive = EffectNumber(u"Particle_Additive.fx");
    int32_t effectBatches = 0;
    const ParticleRenderer::BillboardParticleInfoPerPipelineEffectID* batch = nullptr;
    for (const auto& each : renderer.billboardBatches) {
        if (each.pipelineEffectId == additive) {
            ++effectBatches;
            batch = &each;
        }
    }
    ASSERT_EQ(effectBatches, 1);
    ASSERT_EQ(batch->textureBatches.Count(), 1);
    const auto& textures = batch->textureBatches[0];
    EXPECT_EQ(textures.emitterRecords.Count(), 2);
    EXPECT_EQ(textures.primaryTexture, definitions[0].emitters[0]->TextureAt(0));
    EXPECT_EQ(textures.secondaryTexture, nullptr);
    ASSERT_EQ(renderer.meshEmitterRecords.Count(), 1);
    EXPECT_EQ(renderer.meshEmitterRecords.Front(), &meshes.simulation->emitterRecords[0]);

    const int32_t effectBatchCount = renderer.billboardBatches.Count();
    particles.system.StopParticleSimulation(&first);
    EXPECT_EQ(batch->textureBatches[0].emitterRecords.Count(), 1);
    particles.system.StopParticleSimulation(&second);
    EXPECT_EQ(batch->textureBatches.Count(), 0);
    EXPECT_EQ(renderer.billboardBatches.Count(), effectBatchCount);
    particles.system.StopParticleSimulation(&meshes);
    EXPECT_EQ(renderer.meshEmitterRecords.Count(), 0);
}

// Each texture pair is bound once and its quads drawn together: a
// particle in the galaxy is placed from the camera, an attached one by the
// simulation's frame.
TEST_F(DrawingParticles, QuadsAreDrawnWithTheirTexturePair)
{
    ParticleEmitter_Point& loose = AddDefinition(u"Particle_Additive.fx", u"A", u"B");
    loose.AreParticlesAttached = false;
    loose.Position = {10.0f, 0.0f, 0.0f};
    ParticleEmitter_Point& carried = AddDefinition(u"Particle_Additive.fx", u"C");
    carried.Position = {3.0f, 0.0f, 0.0f};
    GalaxyBasis raised;
    raised.position = GalaxyPosition(0, 0, 0, {0.0f, 50.0f, 0.0f});
    raised.orientation = QuarterTurn();
    Run(definitions[0]);
    Run(definitions[1], raised);

    // Not yet run: nothing to draw.
    Draw();
    EXPECT_TRUE(render.TakeDraws().empty());
    EXPECT_FALSE(particles.system.ActiveAt(0)->drawable);

    particles.Step();
    render.device.calls.clear();
    Draw();
    const std::vector<Platform::DrawRecord> draws = render.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].effect, u"Particle_Additive.fx");
    EXPECT_EQ(draws[0].textures.at(PipelineEffect::kParameterTexture), u"A.dds");
    EXPECT_EQ(draws[0].textures.at(PipelineEffect::kParameterSecondTexture), u"B.dds");
    const Vector3 right = {1.0f, 0.0f, 0.0f};
    const Vector3 up = {0.0f, 1.0f, 0.0f};
    EXPECT_EQ(Positions(draws[0]), QuadAt({10.0f, 0.0f, 100.0f}, right, up));
    EXPECT_EQ(draws[0].worldVertices[0].colour, (Color{1.0f, 0.5f, 0.0f, 1.0f}.ToARGB()));

    EXPECT_EQ(draws[1].textures.at(PipelineEffect::kParameterTexture), u"C.dds");
    EXPECT_EQ(draws[1].textures.count(PipelineEffect::kParameterSecondTexture), 0u);
    // (3, 0, 0) in the raised, turned frame is (0, 50, -3): 103 before the camera.
    EXPECT_EQ(Positions(draws[1]), QuadAt({0.0f, 50.0f, 97.0f}, right, up));
    EXPECT_EQ(render.Calls("SetTexture Particle_Additive.fx 4").size(), 3u); // the start, then each pair

    // A controller without a frame hides its simulation.
    controllers[0].hasFrame = false;
    Draw();
    const std::vector<Platform::DrawRecord> later = render.TakeDraws();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].textures.at(PipelineEffect::kParameterTexture), u"C.dds");
}

// Facing 1 stretches the quad along the particle's forward axis, turned
// towards the camera; 2 takes the particle's own axes, mirrored; an
// unknown mode keeps the axes of the particle before (none at first).
TEST_F(DrawingParticles, FacingModesChooseTheQuadsAxes)
{
    struct Case {
        int32_t facing;
        Vector3 right;
        Vector3 up;
    };
    const Case cases[] = {
        {1, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {2, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
        {7, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        ParticleEmitter_Point& emitter = AddDefinition(u"Particle_Additive.fx", u"A");
        emitter.AreParticlesAttached = false;
        emitter.ParticleFacing = c.facing;
        emitter.Orientation = QuarterTurn(); // forward along +x
        TestKit::TestController& controller = Run(definitions.back());
        particles.Step();
        Draw();
        const std::vector<Platform::DrawRecord> draws = render.TakeDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(Positions(draws[0]), QuadAt({0.0f, 0.0f, 100.0f}, c.right, c.up));
        particles.system.StopParticleSimulation(&controller);
    }
}

// A mesh particle is drawn with its emitter's mesh, placed by the
// simulation's frame when attached and spun about its forward axis; with
// the ship effect it takes the lighting of its controller's entity.
TEST_F(DrawingParticles, MeshParticlesArePlacedSpunAndLit)
{
    const std::u16string cube = TestKit::Wide(EXAMPLES_DIR "/cube.mesh");
    ParticleEmitter_Point& ship = AddDefinition(u"KX_Ship.fx", u"");
    ship.MeshName = cube;
    ship.Position = {3.0f, 0.0f, 0.0f};
    ship.ParticlesRotate = true;
    ship.RotationDirectionType = 1;
    ship.ParticleMinStartRotation = ship.ParticleMaxStartRotation = kQuarterTurn;
    ParticleEmitter_Point& plain = AddDefinition(u"Particle_Mesh.fx", u"");
    plain.MeshName = cube;
    plain.AreParticlesAttached = false;
    GalaxyBasis raised;
    raised.position = GalaxyPosition(0, 0, 0, {0.0f, 50.0f, 0.0f});
    raised.orientation = QuarterTurn();
    LightingEntity lit;
    view.defaultLightPosition = GalaxyPosition(0, 0, 0, {0.0f, 1000.0f, 0.0f});
    Run(definitions[0], raised).renderEntity = &lit;
    Run(definitions[1]).renderEntity = &lit;
    particles.Step();
    Draw();

    std::vector<Platform::DrawRecord> draws = render.TakeDraws();
    ASSERT_FALSE(draws.empty());
    for (const Platform::DrawRecord& draw : draws)
        EXPECT_EQ(draw.kind, Platform::DrawRecord::Kind::MeshSubset);
    const Platform::DrawRecord& shipDraw = draws.front();
    const Platform::DrawRecord& plainDraw = draws.back();
    EXPECT_EQ(shipDraw.effect, u"KX_Ship.fx");
    EXPECT_EQ(plainDraw.effect, u"Particle_Mesh.fx");
    // Lit from the light, relative to the camera; the other effect is not lit.
    EXPECT_EQ(shipDraw.values.at(kParameterLightPosition), (std::vector<float>{0.0f, 1000.0f, 100.0f}));
    EXPECT_EQ(plainDraw.values.count(kParameterLightPosition), 0u);

    // Attached: (3, 0, 0) in the raised, turned frame, then a quarter turn
    // about the particle's forward axis.
    Matrix3 expected = QuarterTurn();
    Matrix3 spin;
    MakeAxisAngleMatrix(spin, expected.Row(2), kQuarterTurn);
    MultiplyMatrix3InPlace(expected, spin);
    const std::vector<float>& placed = shipDraw.values.at(kParameterWorld);
    ASSERT_EQ(placed.size(), 16u);
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column)
            EXPECT_NEAR(placed[4 * row + column], expected.m[row][column], 1e-6f) << row << column;
    }
    EXPECT_EQ((Vector3{placed[12], placed[13], placed[14]}), (Vector3{0.0f, 50.0f, 97.0f}));
    // In the galaxy: where it is, from the camera.
    const std::vector<float>& loose = plainDraw.values.at(kParameterWorld);
    EXPECT_EQ((Vector3{loose[12], loose[13], loose[14]}), (Vector3{0.0f, 0.0f, 100.0f}));
}

} // namespace
} // namespace Tarv
