/*
 * Shows a beam between two entities as two quads that face the camera, and keeps its textures and
 * sound for as long as it exists. Create takes a beam from the effect system's pool and Init
 * acquires what it draws with, which the destructor gives back. Once started, Advance adds up the
 * age and keeps a looping sound at the shooter, while ProcessStarted either reports the end or
 * draws. The end is judged by the start delay's count, the core's fade by the separate age field.
 */
#include "particles/effects/BeamEffect.h"

#include "media/render/Billboard.h"
#include "media/render/FileTexture.h"
#include "media/render/Prim3D.h"
#include "media/render/TextureSystem.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneGameCallback.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/EffectSounds.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/StripAxes.h"

namespace Tarv {

namespace {

constexpr TextureLoadOptions kBeamTextureOptions{true, -1, 3};

// Width over height of the texture; 1 for a texture of unknown size.
float AspectRatio(const FileTexture* texture)
{
    // Rejecting sizes of zero or less here keeps the division below from dividing by zero.
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0)
        return 1.0f;
    // Both sides are cast first because integer division would drop the fraction: 64 by 256 must
    // give 0.25, not 0.
    return static_cast<float>(texture->GetWidth()) / static_cast<float>(texture->GetHeight());
}

void DrawBeamQuad(FileTexture* texture, const Color& colour, const BillboardCorners& corners, const Vector3& centre,
                  float repetitions)
{
    Prim3D& prim3D = GetPrim3D();
    prim3D.Start(kEffectBeamAdditive, Prim3D::kBatchTriangles, texture);
    DrawBillboardQuadWithUV(colour, corners, centre, 0.0f, 1.0f, 0.0f, repetitions);
    prim3D.Stop();
}

} // namespace

BeamEffect* BeamEffect::Create(float startDelay, const BeamEffectSpawn& spawn)
{
    EffectSystem& system = GetEffectSystem();
    BeamEffect* beam = system.Create<BeamEffect>(system.beams, EffectVisibility::AnyView());
    if (beam)
        beam->Init(startDelay, spawn);
    return beam;
}

void BeamEffect::Init(float delay, const BeamEffectSpawn& record)
{
    startDelay = delay;
    spawn = record;
    TextureSystem& textures = GetTextureSystem();
    glowTexture = textures.AcquireFileTexture(spawn.glowTextureName, kBeamTextureOptions);
    coreTexture = textures.AcquireFileTexture(spawn.coreTextureName, kBeamTextureOptions);
    // Without a name the sound data is left alone, and HasLoopingSound stays false unless data is
    // present.
    if (!spawn.soundName.empty())
        sound.data = GetSoundSystem().soundData.FindSound(spawn.soundName, true);
    age = 0.0f;
}

BeamEffect::~BeamEffect()
{
    TextureSystem& textures = GetTextureSystem();
    textures.ReleaseFileTexture(glowTexture);
    textures.ReleaseFileTexture(coreTexture);
    glowTexture = nullptr;
    coreTexture = nullptr;
    // Only a looping sound plays through this member, which dies with the beam, so a voice it
    // still holds is handed to the sound system first.
    if (HasLoopingSound() && sound.HoldsVoice())
        GetSoundSystem().FadeOutDetached(sound);
}

bool BeamEffect::HasLoopingSound() const
{
    return sound.data && sound.data->isLooping;
}

void BeamEffect::Start()
{
    if (!spawn.shooter)
        return;
    // A looping sound goes through the member so that Advance can keep moving it with the shooter;
    // a one-shot is played by name and not followed afterwards.
    if (HasLoopingSound())
        UpdateEffectSoundAtEntity(*spawn.shooter, sound, spawn.sourceOffset);
    else
        PlayEffectSoundAtEntity(*spawn.shooter, spawn.soundName, spawn.sourceOffset);
}

void BeamEffect::Advance(float elapsedSeconds)
{
    age += elapsedSeconds;
    if (HasLoopingSound() && spawn.shooter)
        UpdateEffectSoundAtEntity(*spawn.shooter, sound, spawn.sourceOffset);
}

bool BeamEffect::ProcessStarted()
{
    if (spawn.duration < Age())
        return true;
    Draw();
    return false;
}

float BeamEffect::Fade(float beamAge, float duration)
{
    // With a duration of 3 seconds a third is 1, so age 0.5 gives 0.5, age 1.5 gives 1 and age
    // 2.75 gives 0.25. An age past the duration gives a negative value, which Draw filters out.
    const float third = duration / 3.0f;
    if (beamAge < third)
        return beamAge / third;
    if (beamAge > 2.0f * third)
        return (duration - beamAge) / third;
    return 1.0f;
}

void BeamEffect::Draw()
{
    const SceneCamera* camera = GetSceneGame().GetCamera(0);
    if (!started || !spawn.shooter || !spawn.target || !camera)
        return;
    const GalaxyPosition source = RenderPositionWithOffset(*spawn.shooter, spawn.sourceOffset);
    const GalaxyPosition target = RenderPositionWithOffset(*spawn.target, spawn.targetOffset);
    const Vector3 along = target.SameSector(source) ? target.GetOffsetTo(source) : target.GetOffsetToByAbsolute(source);
    const float length = Vector3Length(along);
    // A beam of no length has no direction to lie along.
    if (length <= 0.0f)
        return;
    // The beam's midpoint relative to the camera: the source's offset from the camera plus half
    // the way to the target.
    const Vector3 centre = source.GetOffsetTo(camera->position) + along * 0.5f;
    const BillboardCorners corners =
        ComputeBillboardCorners(StripAxesFacingCamera(along * (1.0f / length), centre), GetBillboardAnchorExtents(0),
                                spawn.width, length);
    // A beam without width would repeat its texture without end.
    const float tile = AspectRatio(glowTexture) * spawn.width;
    // One repetition is as long as the beam's width times the texture's aspect: aspect 2 and width
    // 10 give a tile of 20, so a beam of length 100 repeats 5 times. The core quad uses the same
    // count, though it comes from the glow texture.
    const float repetitions = tile > 0.0f ? length / tile : 1.0f;

    DrawBeamQuad(glowTexture, spawn.glowColor, corners, centre, repetitions);
    const float fade = Fade(age, spawn.duration);
    if (!(fade > 0.0f))
        return;
    Color core = spawn.coreColor;
    // Scales a copy, so the spawn record keeps its full alpha for the next frame.
    core.alpha *= fade;
    DrawBeamQuad(coreTexture, core, corners, centre, repetitions);
}

} // namespace Tarv
