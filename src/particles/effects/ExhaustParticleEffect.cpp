/*
 * Drives the exhaust of one ship, with an attached effect for each exhaust point of its mesh. Init
 * gathers the point indices into a cache that several users can share, counted by useCount, and
 * needs the owner to be set. Update fills empty slots and limits emission by speed and camera
 * distance. The slots do not own the effects: OnEffectDestroyed empties the slot of one that goes,
 * and the next Update tries to fill it again.
 */
#include "particles/effects/ExhaustParticleEffect.h"

#include "foundation/Core.h"
#include "media/mesh/Mesh.h"
#include "media/scene/SceneEntityCallback.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/EffectSounds.h"
#include "particles/simulation/ParticleSimulation.h"

namespace Tarv {

namespace {

// At or below this speed a ship is at rest: its exhaust emits nothing.
constexpr float kRestingSpeed = 1.0f;
// A ship farther from the camera than this many times its radius shows a
// single exhaust particle.
constexpr float kFarRadii = 50.0f;
constexpr std::u16string_view kExhaustPointName = u"Exhaust";

const Mesh* LoadedMesh(const Entity& entity)
{
    const Mesh* mesh = GetSceneEntities().GetMesh(entity);
    return mesh && mesh->data.loaded ? mesh : nullptr;
}

} // namespace

ExhaustParticleEffect::~ExhaustParticleEffect()
{
    StopAll();
    for (AttachedEffect*& effect : effects) {
        // The effects may outlive this object, so each is made to forget it before the slots
        // disappear.
        if (effect)
            effect->holder = nullptr;
        effect = nullptr;
    }
    Detach();
}

void ExhaustParticleEffect::Detach()
{
    if (!cache)
        return;
    // The last user clears the points, so the next Init gathers them afresh; while others remain,
    // the indices stay for them.
    if (--cache->useCount <= 0) {
        cache->useCount = 0;
        cache->points.Clear();
    }
    cache = nullptr;
}

void ExhaustParticleEffect::Init(ExhaustPointCache* pointCache, ParticleSimulationDefinitionRef* particles)
{
    StopAll();
    // Stays zero through the early returns below, which leaves Update with nothing to do.
    count = 0;
    Detach();
    definition = particles;
    if (!pointCache)
        return;
    const Mesh* mesh = LoadedMesh(*owner);
    if (!mesh)
        return;
    cache = pointCache;
    // Only the first user scans the mesh. Later ones take over its indices, so everyone sharing a
    // cache must have the same mesh points. With exhaust points at 2 and 5 the cache holds 2 and
    // 5, and count becomes 2. Points beyond the cache's capacity get no exhaust.
    if (cache->useCount == 0) {
        const auto& points = mesh->data.points;
        for (int32_t i = 0; i < points.Count() && !cache->points.IsFull(); ++i) {
            if (points[i].dataString.View() == kExhaustPointName)
                cache->points.PushBack(i);
        }
    }
    ++cache->useCount;
    count = cache->points.Count();
}

void ExhaustParticleEffect::MakeEffect(int32_t slot)
{
    const Mesh* mesh = LoadedMesh(*owner);
    if (!mesh)
        return;
    const Mesh::Point& point = mesh->data.PointOrDefault(cache->points[slot]);
    GalaxyOrientation orientation;
    orientation.space = GalaxyOrientation::kRelativeSpace;
    orientation.orientation = point.orientation;
    AttachedEffectSpawn spawn;
    InitAttachedEffectParams(spawn, GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, point.position),
                             AttachedEffect::kKeptAlive, definition, owner, orientation, u"");
    spawn.overrideColor = 1;
    spawn.useShipPhysics = 1;
    if (!GetSceneEntities().IsInGalaxy(*owner))
        return;
    // Each slot draws its own delay, so the exhausts of one ship need not start together.
    const float startDelay = GetCore().PresentationRandom().NextFloat();
    AttachedEffect* effect = AttachedEffect::CreateExhaustEffect(startDelay, nullptr, spawn);
    // Null when no effect could be made; the slot then stays empty and the next Update tries
    // again.
    effects[slot] = effect;
    if (effect) {
        effect->holder = this;
        effect->simulation.overrideColor = colour;
    }
}

void ExhaustParticleEffect::Update(int32_t viewRow)
{
    // Without exhaust points there is nothing to drive.
    if (count == 0)
        return;
    for (int32_t i = 0; i < count; ++i) {
        if (!effects[i])
            MakeEffect(i);
    }
    const EffectSceneCallback& scene = GetEffectScene();
    const float speed = Vector3Length(scene.GetLinearVelocity(*owner));
    // Written as a negation so that a speed that is not a number also counts as rest.
    if (!(speed > kRestingSpeed)) {
        KeepRunning(0);
        return;
    }
    RenderVisibility record;
    scene.GetRenderVisibility(*owner, viewRow, record);
    // A radius of 20 puts the border at 1000: at 1200 the ship is far and gets a limit of 1, at
    // 800 it gets none. Without a visibility record the distance stays 0, so the ship counts as
    // near.
    const bool far = GetSceneEntities().GetRadius(*owner) * kFarRadii < record.cameraDistance;
    KeepRunning(far ? 1 : -1);
}

void ExhaustParticleEffect::KeepRunning(int32_t limit)
{
    for (int32_t i = 0; i < count; ++i) {
        AttachedEffect* effect = effects[i];
        if (!effect)
            continue;
        if (ParticleSimulation* simulation = effect->simulation.controller.simulation) {
            // A negative limit switches limiting off, while 0 keeps it on and lets nothing be
            // emitted.
            simulation->limitEmission = limit >= 0;
            simulation->emissionLimit = limit;
        }
        if (effect->started && definition)
            effect->simulation.Start(*definition);
        if (effect->sound.data)
            UpdateEffectSoundAtEntity(*owner, effect->sound, effect->spawn.offset);
    }
}

void ExhaustParticleEffect::StopAll()
{
    for (AttachedEffect* effect : effects) {
        if (!effect)
            continue;
        effect->simulation.controller.Stop();
        // Process checks this flag before starting an effect, so one whose delay is still running
        // will not start later.
        effect->stopped = true;
    }
}

void ExhaustParticleEffect::SetColor(const Color& newColour)
{
    // Remembered as well as passed on, because MakeEffect gives it to effects created later.
    colour = newColour;
    for (AttachedEffect* effect : effects) {
        if (effect)
            effect->simulation.overrideColor = colour;
    }
}

void ExhaustParticleEffect::OnEffectDestroyed(EffectWithReference* part)
{
    for (AttachedEffect*& effect : effects) {
        // The effect is converted to the same base as the part before comparing, since the two
        // addresses can differ within one object.
        if (effect && static_cast<EffectWithReference*>(effect) == part) {
            effect = nullptr;
            return;
        }
    }
}

} // namespace Tarv
