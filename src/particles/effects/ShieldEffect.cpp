/*
 * Draws an entity's shield mesh with an impact effect for a fixed time after a hit, and plays a
 * sound when it starts. ProcessStarted drives the drawing: each call either reports the flash
 * finished or draws it once more. Drawing is skipped, without ending the flash, while the entity
 * is out of view or its mesh, shield, camera or pipeline effect is unavailable.
 */
#include "particles/effects/ShieldEffect.h"

#include "foundation/space/GalaxyPositionOffset.h"
#include "media/mesh/Mesh.h"
#include "media/render/PipelineEffect.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/TextureSystem.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/scene/SceneGameCallback.h"
#include "media/scene/SkyboxRenderer.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/EffectSounds.h"
#include "particles/effects/EffectSystem.h"

namespace Tarv {

namespace {

// The entity passed the main view's frustum test this frame.
bool IsInViewNow(const Entity& entity)
{
    // The record is read only if the lookup succeeds. Comparing its stamp with the current stamp
    // of the same view rejects an entity that was visible only in an earlier frame.
    const EffectSceneCallback& scene = GetEffectScene();
    RenderVisibility record;
    return scene.GetRenderVisibility(entity, 0, record) &&
           record.inViewStamp == scene.GetViewFrameStamp(record.viewIndex);
}

} // namespace

ShieldEffect* ShieldEffect::Create(float startDelay, EffectParent* parent, const ShieldEffectSpawn& spawn)
{
    // Create is where a null entity is turned away; the visibility test below, Start and Draw all
    // dereference it without checking.
    if (!spawn.entity)
        return nullptr;
    EffectSystem& system = GetEffectSystem();
    return system.CreateSpawned<ShieldEffect>(system.shields, EffectVisibility::Of(*spawn.entity), parent, startDelay,
                                              spawn);
}

void ShieldEffect::Start()
{
    PlayEffectSoundAtEntity(*spawn.entity, spawn.soundName,
                            GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, spawn.impactOffset));
}

bool ShieldEffect::ProcessStarted()
{
    // An age of exactly 3 seconds still draws; the first call beyond it ends the effect.
    if (Age() > kFlashTime)
        return true;
    Draw();
    return false;
}

void ShieldEffect::Draw()
{
    if (!started || !IsInViewNow(*spawn.entity))
        return;
    Mesh* mesh = GetSceneEntities().GetShieldMesh(*spawn.entity);
    const SceneCamera* camera = GetSceneGame().GetCamera(0);
    PipelineEffect* effect = GetPipelineEffectSystem().Effect(kEffectShieldImpact);
    // All conditions are settled before MakeActive, so no early return can leave the effect active
    // without the matching MakeInactive.
    if (!mesh || !GetEffectScene().IsShieldRendered(*spawn.entity) || !camera || !effect)
        return;
    effect->MakeActive();
    effect->SetTexture(kParameterEnvironmentMap, GetSkyboxRenderer().GetEnvironmentMap(0));
    effect->SetTexture(kParameterNoiseTexture, GetTextureSystem().NoiseTexture());
    const Color team = EntityMeshRenderer::GetEntityTeamColor(*spawn.entity);
    const float teamValues[4] = {team.red, team.green, team.blue, team.alpha};
    effect->SetFloats(kParameterTeamColor, teamValues);
    // The world matrix is built relative to the camera, so the mesh is placed by its offset from
    // the viewer rather than by its galaxy position.
    const Matrix4 world = GetEffectScene().GetRenderBasis(*spawn.entity).GetMatrixRelativeTo(camera->position);
    effect->SetFloats(kParameterWorld, std::span<const float>(&world.m[0][0], 16));
    // Parameters are set before the passes run, since the mesh is drawn inside them, once for each
    // pass.
    effect->RunPasses([&] { mesh->DrawSubsets(*effect); });
    effect->MakeInactive();
}

} // namespace Tarv
