/*
 * Plays an entity's chosen explosion against its own clock. ChooseVariant draws the index, the
 * owner starts the clock, and each StepDying call moves it on through Update, which fires the
 * sub-explosions whose times were passed. Every query goes through Chosen, which resolves the
 * group afresh, so no pointer into the explosion data is held between calls. Only the variant draw
 * uses the synchronised stream; the hull vertex comes from the presentation stream, so it cannot
 * disturb the simulation.
 */
#include "particles/effects/ExplosionEffect.h"

#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "media/mesh/Mesh.h"
#include "media/scene/SceneEntityCallback.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/EffectSounds.h"
#include "particles/effects/ExplosionData.h"
#include "particles/effects/ExplosionEffectDefGroupRef.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

using SubExplosionDef = ExplosionEffectDef::SubExplosionDef;

bool FallsWithin(float time, float from, float to)
{
    // The end is excluded so that consecutive steps neither miss nor repeat a time: with steps of
    // 0.5, a time of 0.5 lies outside [0, 0.5) and inside [0.5, 1). A time of 0 fires in the first
    // step, and a step of length 0 fires nothing.
    return from <= time && time < to;
}

// Where an effect sub-explosion is placed on the owner, in its frame.
void PlaceSubExplosion(const Entity& owner, SubExplosionLocation location, GalaxyPositionOffset& offset,
                       GalaxyOrientation& orientation)
{
    offset = GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, Vector3{});
    switch (location) {
    case SubExplosionLocation::Center:
        orientation.space = GalaxyOrientation::kRelativeSpace;
        orientation.orientation = IdentityMatrix3();
        break;
    case SubExplosionLocation::Surface: {
        // A vertex of the hull, facing out along its normal.
        const Mesh* mesh = GetSceneEntities().GetMesh(owner);
        Vector3 direction{1.0f, 0.0f, 0.0f};
        // Without a mesh or vertices the effect stays at the centre and faces along the x axis.
        if (mesh && !mesh->data.vertices.IsEmpty()) {
            const auto& vertices = mesh->data.vertices;
            const Mesh::Vertex& vertex = vertices[GetCore().PresentationRandom().RandomIndex(vertices.Count())];
            offset.offset = vertex.position;
            direction = vertex.normal;
        }
        orientation = GalaxyOrientation::ConstructFromDirection(GalaxyOrientation::kRelativeSpace, direction);
        break;
    }
    default:
        break;
    }
}

void ShakeAndSound(Entity& owner, SubExplosionDef& def)
{
    if (def.cameraShakeMaxSize > 0.0f && def.cameraShakeStrength != 0.0f)
        GetEffectScene().AddCameraShake(owner, def.cameraShakeMaxSize, def.cameraShakeStrength,
                                        def.cameraShakeDuration);
    const SoundID& sound = def.explosionSounds.NextSoundID();
    PlayEffectSoundAtEntity(owner, sound.name.View(),
                            GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, Vector3{}));
}

} // namespace

ExplosionEffectDef* ExplosionEffect::Chosen()
{
    // A negative index must be turned away here, because its remainder below would be negative
    // too.
    if (variant < 0 || !group)
        return nullptr;
    ExplosionEffectDefGroup* resolved = group->Resolve();
    // A reload may have left the group without explosions.
    if (!resolved || resolved->explosions.IsEmpty())
        return nullptr;
    // A variant of 4 in a group that now holds 3 explosions plays index 1.
    return &resolved->explosions[variant % resolved->explosions.Count()];
}

void ExplosionEffect::ChooseVariant(ExplosionEffectDefGroupRef* groupRef)
{
    group = groupRef;
    ExplosionEffectDefGroup* resolved = group ? group->Resolve() : nullptr;
    if (!resolved || resolved->explosions.IsEmpty())
        return;
    const int32_t count = resolved->explosions.Count();
    // One number is drawn, and only when the group has explosions, so peers need the same data and
    // the same order of calls to keep their streams in step.
    const float u = GetCore().SynchronisedRandom().NextFloat();
    // With 3 explosions, 0.7 gives 2.1 and so index 2. The upper bound catches a product that
    // rounds up to the count.
    variant = std::min(static_cast<int32_t>(u * static_cast<float>(count)), count - 1);
}

void ExplosionEffect::Update(float dt, bool& meshBecomesInvisible)
{
    meshBecomesInvisible = false;
    if (!active)
        return;
    const float t0 = elapsed;
    const float t1 = elapsed + dt;
    if (ExplosionEffectDef* explosion = Chosen()) {
        for (int32_t i = 0; i < explosion->subExplosions.Count(); ++i) {
            if (FallsWithin(explosion->subExplosions[i].playTime, t0, t1))
                FireSubExplosion(i, *explosion);
        }
        meshBecomesInvisible = FallsWithin(explosion->makeMeshInvisibleTime, t0, t1);
    }
    // The clock moves on even when no explosion can be resolved.
    elapsed = t1;
}

void ExplosionEffect::FireSubExplosion(int32_t index, ExplosionEffectDef& def)
{
    if (!owner || index < 0 || index >= def.subExplosions.Count())
        return;
    SubExplosionDef& sub = def.subExplosions[index];
    switch (sub.type) {
    case SubExplosionType::Effect: {
        AttachedEffectSpawn spawn;
        GalaxyPositionOffset offset;
        GalaxyOrientation orientation;
        PlaceSubExplosion(*owner, sub.location, offset, orientation);
        InitAttachedEffectParams(spawn, offset, AttachedEffect::kOneShot, &sub.particleSystemName, owner,
                                 orientation, u"");
        // Seen or not, an explosion goes off.
        spawn.alwaysCreate = true;
        // Only the particle effect depends on the owner being in the galaxy; shake and sound
        // follow either way.
        if (GetSceneEntities().IsInGalaxy(*owner))
            AttachedEffect::CreateExplosionEffect(0.0f, nullptr, spawn);
        ShakeAndSound(*owner, sub);
        break;
    }
    case SubExplosionType::Sound:
        ShakeAndSound(*owner, sub);
        break;
    default:
        break;
    }
}

ExplosionEffect::DyingStep ExplosionEffect::StepDying(float dt)
{
    // The owner must have called Start first: with an explosion chosen but not active, Update does
    // nothing and the death never ends.
    const bool playing = HasExplosion();
    DyingStep step;
    step.hideNow = !playing;
    if (playing)
        Update(dt, step.hideNow);
    // Checked after the clock has moved, so the step that reaches the end reports it: from 1.75
    // with a step of 0.5, a total of 2 is over in this step.
    step.over = !playing || IsFinished();
    return step;
}

bool ExplosionEffect::IsMeshVisible()
{
    // Worked out from the clock instead of remembered, so the answer is also right after a load.
    const ExplosionEffectDef* explosion = active ? Chosen() : nullptr;
    return !explosion || explosion->makeMeshInvisibleTime > elapsed;
}

bool ExplosionEffect::IsFinished()
{
    const ExplosionEffectDef* explosion = active ? Chosen() : nullptr;
    return explosion && !(explosion->totalPlayTime > elapsed);
}

int32_t ExplosionEffect::AddToChecksum()
{
    const ExplosionEffectDef* explosion = Chosen();
    // Peers whose data gives the chosen explosion different lengths get different sums here.
    return explosion ? StateChecksum(&explosion->totalPlayTime, 1) : 0;
}

void ExplosionEffect::CheckLoadedState(std::u16string_view ownerClass, bool namesExplosion)
{
    // An index that is too large is let through, as Chosen wraps it into the group.
    if (variant < -1 || (variant >= 0 && !namesExplosion)) {
        ReportError(u"%s: the saved explosion index %d names no explosion; none is taken\n", ownerClass, variant);
        variant = -1;
    }
    // A NaN clock would fail each comparison in FallsWithin, so no sub-explosion would fire.
    if (!std::isfinite(elapsed) || elapsed < 0.0f) {
        ReportError(u"%s: the saved explosion time is not a time; 0 is taken\n", ownerClass);
        elapsed = 0.0f;
    }
}

} // namespace Tarv
