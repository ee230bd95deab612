#pragma once
// A projectile: a particle simulation that flies in a straight line at a
// constant speed from the shooter's weapon point (or, for a shot that
// starts at its target, the target's) to a destination the weapon computed
// when it fired. The shot's hit effects wait as its children until it
// arrives. It keeps the orientation it set out with.

#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPosition.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "particles/effects/EffectBases.h"
#include "particles/effects/FlightController.h"

namespace Tarv {

class Entity;
class ParticleSimulationDefinitionRef;

struct LinearPathEffectSpawn {
    ParticleSimulationDefinitionRef* definition = nullptr;
    Entity* shooter = nullptr;
    Entity* target = nullptr;
    // On the entity the path starts at.
    GalaxyPositionOffset startOffset{GalaxyPositionOffset::kGalaxySpace, Vector3{}};
    GalaxyPosition destination;
    // Relative to the start entity when in its space.
    GalaxyOrientation orientation;
    // Units a second.
    float speed = -1.0f;
    // False: the path starts at the target.
    bool startsAtShooter = true;
};

class LinearPathEffect final : public EffectWithStartDelay,
                               public EffectChild,
                               public EffectParent,
                               public EffectWithReference,
                               public PooledEffectOf<LinearPathEffect> {
public:
    class Controller final : public FlightController {
    public:
        explicit Controller(LinearPathEffect& path) : owner(path) {}

        // One flight step of dt seconds of game time.
        void Update(float dt);

        LinearPathEffect& owner;
        bool initialised = false;
        bool arrived = false;

    protected:
        bool IsFlying() const override { return owner.started && !arrived; }
        Entity* Shooter() const override { return owner.spawn.shooter; }

    private:
        void SetOut();
    };

    // Null unless a view sees the shooter or the target.
    static LinearPathEffect* Create(float startDelay, const LinearPathEffectSpawn& spawn);

    LinearPathEffect() = default;

    void Start() override;
    void Advance(float elapsedSeconds) override { controller.Update(elapsedSeconds); }
    bool ProcessStarted() override { return controller.arrived; }
    bool IsTiedTo(const Entity& entity) const override { return &entity == spawn.shooter || &entity == spawn.target; }

    // Where the path starts: the start entity's point.
    GalaxyPosition StartPoint() const;
    // The identity axes at the camera and the path from its start to its
    // destination, in 3D lines: a debug page's view.
    void DrawDebug() const;

    Controller controller{*this};
    LinearPathEffectSpawn spawn;
};

} // namespace Tarv
