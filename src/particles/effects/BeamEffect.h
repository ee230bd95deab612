#pragma once
// A beam weapon's shot: a straight ribbon of light between a point on the
// shooter and a point on the target, facing the main view's camera, drawn
// for the weapon's beam duration. A glow quad shows all along; the core
// quad on top fades in over the first third and out over the last.
//
// Beams are made whenever a local view exists (no visibility test), and
// carry a sound that is either played once at the start or, when it loops,
// held at the shooter while the beam runs.

#include "foundation/math/Color.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "media/sound/Sound.h"
#include "particles/effects/EffectBases.h"

#include <string_view>

namespace Tarv {

class Entity;
class FileTexture;

struct BeamEffectSpawn {
    // Texture file names.
    std::u16string_view glowTextureName;
    std::u16string_view coreTextureName;
    Color glowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color coreColor{0.0f, 0.0f, 0.0f, 0.0f};
    // World units across.
    float width = -1.0f;
    Entity* shooter = nullptr;
    GalaxyPositionOffset sourceOffset;
    Entity* target = nullptr;
    GalaxyPositionOffset targetOffset;
    // Seconds.
    float duration = -1.0f;
    std::u16string_view soundName;
    // Carried with the beam; drawing does not use it.
    float tilingRate = 0.0f;
};

class BeamEffect final : public EffectWithStartDelay,
                         public EffectChild,
                         public EffectParent,
                         public EffectWithReference,
                         public PooledEffectOf<BeamEffect> {
public:
    // Null when no local view exists.
    static BeamEffect* Create(float startDelay, const BeamEffectSpawn& spawn);

    BeamEffect() = default;
    // Gives the textures back; a looping sound fades out on its own.
    ~BeamEffect() override;

    void Start() override;
    void Advance(float elapsedSeconds) override;
    // Finished once the duration is shorter than the age; draws otherwise.
    bool ProcessStarted() override;
    bool IsTiedTo(const Entity& entity) const override { return &entity == spawn.shooter || &entity == spawn.target; }

    // The glow quad, then the core quad at the fade of the beam's age.
    void Draw();
    // 0 to 1: rising over the first third of the duration, falling over the
    // last.
    static float Fade(float age, float duration);

    BeamEffectSpawn spawn;
    FileTexture* glowTexture = nullptr;
    FileTexture* coreTexture = nullptr;
    Sound3D sound;
    // Seconds since the start.
    float age = 0.0f;

private:
    void Init(float delay, const BeamEffectSpawn& record);
    bool HasLoopingSound() const;
};

} // namespace Tarv
