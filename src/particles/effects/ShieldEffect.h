#pragma once
// A shot's flash on the target's shield: the shield mesh drawn with the
// shield-impact effect for three seconds, and an impact sound at the start.
// With a missile or projectile it waits, as a child, for the shot to
// arrive.

#include "foundation/math/Vector3.h"
#include "particles/effects/EffectBases.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;

struct ShieldEffectSpawn {
    Entity* entity = nullptr;
    // Where the shot hit, in the entity's frame.
    Vector3 impactOffset;
    // Copied and never read.
    int32_t unused = 0;
    std::u16string_view soundName;
};

class ShieldEffect final : public EffectWithStartDelay,
                           public EffectChild,
                           public EffectWithReference,
                           public PooledEffectOf<ShieldEffect> {
public:
    // Seconds the flash shows.
    static constexpr float kFlashTime = 3.0f;

    // Null unless a view sees the entity.
    static ShieldEffect* Create(float startDelay, EffectParent* parent, const ShieldEffectSpawn& spawn);

    ShieldEffect() = default;

    // Plays the impact sound.
    void Start() override;
    // Finished once older than the flash; draws otherwise.
    bool ProcessStarted() override;
    bool IsTiedTo(const Entity& entity) const override { return &entity == spawn.entity; }

    // The shield mesh in the impact effect, while the entity is in view
    // and its shield is shown.
    void Draw();

    ShieldEffectSpawn spawn;
};

} // namespace Tarv
