#pragma once
// The visible side of a volley: where on the target each shot lands (the
// volley's aim), which shots of a burst show a hit effect, a shield impact,
// a muzzle sound or a critical hit, and the beams, missiles and projectiles
// each shot that hit sends from its muzzle. Effects never change the
// simulation: their draws come from the presentation stream, and nothing
// is made while no local view can see the shooter or the target (the
// effect system's gate).
//
// Each shot flashes at its muzzle, shows its hit effect and shield impact
// on the target (under a missile or projectile, once it arrives), and a
// critical shot shows a critical effect and leaves a lasting hull-damage
// mark. Shots land on the default hit point until meshes carry their hit
// points.

#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

class Entity;
class WeaponEffectsDef;

// Where one volley's shots land on its target, in the target's frame.
class WeaponVolleyAim {
public:
    void Init(Entity* owner, Entity* target, int32_t shotCount, bool synchronized);
    // The next shot's point; a synchronised volley keeps its first.
    void PickHitPoint(bool shieldHit);
    const Vector3& HitOffset() const { return hitOffset_; }

private:
    Entity* owner_ = nullptr;
    Entity* target_ = nullptr;
    int32_t shotCount_ = 0;
    bool synchronized_ = false;
    bool needsNewHitPoint_ = true;
    Vector3 hitOffset_;
};

// What a burst of one shot shows, shot by shot.
struct BurstShot {
    float delay = 0.0f;
    bool hitEffect = false;
    bool shieldImpact = false;
    bool muzzleSound = false;
    bool critical = false;
};

// The burst's shots, one at a time: "burstCount" shots "burstDelay" apart
// after the shot's delay; a hit effect on the first and again whenever its
// lifetime has passed; a shield impact (when shields were hit) on the first
// and every 2 seconds; a muzzle sound (when asked) on the first and
// whenever max(0.1, "muzzleSoundMinRespawnTime") has passed; the critical
// effect on shot criticalShot (-1 for none).
class BurstSchedule {
public:
    BurstSchedule(const WeaponEffectsDef& effects, float delay, float hitEffectLifetime, bool shieldHit,
                  bool muzzleSound, int32_t criticalShot);
    // False once the burst is over.
    bool Next(BurstShot& shot);

private:
    const WeaponEffectsDef& effects_;
    float delay_;
    float hitEffectLifetime_;
    bool shieldHit_;
    bool muzzleSound_;
    int32_t criticalShot_;
    int32_t shot_ = 0;
    float burstTime_ = 0.0f;
    float lastHit_ = 0.0f;
    float lastShield_ = 0.0f;
    float lastSound_ = 0.0f;
};
// The chance that a shot on the target's hull is critical: 0.25 of the
// hull lost, at least 0.05.
float GetCriticalHitChance(float hullFraction);

// One shot that hit.
struct WeaponEffectRequest {
    const WeaponEffectsDef* effects = nullptr;
    Entity* owner = nullptr;
    Entity* target = nullptr;
    bool hullHit = false;
    bool shieldHit = false;
    // A buff's effect aimed at a given point of the target (in its frame),
    // hitting neither hull nor shields.
    bool aimedAtPoint = false;
    Vector3 aimedPoint;
    WeaponVolleyAim* aim = nullptr;
    // The muzzle, in the owner's frame.
    Vector3 muzzleOffset;
    float delay = 0.0f;
    float travelSpeed = 0.0f;
    float duration = 0.0f;
    bool muzzleSound = false;
};

// The burst's beams, missiles or projectiles, each with its start delay.
void SpawnWeaponEffects(const WeaponEffectRequest& request);

} // namespace Tarv
