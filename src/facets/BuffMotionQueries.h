#pragma once
// What motion and the target filters read of an entity's buffs: the summed
// modifiers of its speeds, thrusts and jumps, whether its engines or its
// jumps are off, whether it is phased out, and the motion a buff gives it. The buff container answers them (facets/buffs/
// BuffMotionQueries.cpp), so the movement facets need not know it; an
// entity without a buff container answers 0, false and no motion.

#include "foundation/math/Vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Tarv {

class Entity;

enum class MotionBuffModifier : int32_t {
    LinearMaxSpeed,
    LinearThrust,
    AngularThrust,
    HyperspaceSpeed,
    HyperspaceChargeUpRate,
    GravityWellRangeForHyperspace,
};
inline constexpr int32_t kMotionBuffModifierCount =
    static_cast<int32_t>(MotionBuffModifier::GravityWellRangeForHyperspace) + 1;

// Both parts of the modifier's sum added.
float GetMotionBuffModifier(const Entity& entity, MotionBuffModifier modifier);

// Every motion modifier's sum and both engine switches, the buff container
// asked once: a physics step reads several of them.
struct MotionBuffAnswers {
    std::array<float, kMotionBuffModifierCount> sums{};
    bool linearEnginesDisabled = false;
    bool angularEnginesDisabled = false;

    float Sum(MotionBuffModifier modifier) const { return sums[static_cast<size_t>(modifier)]; }
};
MotionBuffAnswers GetMotionBuffAnswers(const Entity& entity);
bool AreBuffLinearEnginesDisabled(const Entity& entity);
bool AreBuffAngularEnginesDisabled(const Entity& entity);
bool IsBuffPhaseJumpDisabled(const Entity& entity);
// PhaseOut without CancelPhaseOut.
bool IsBuffPhasedOut(const Entity& entity);

// The motion of the first buff that drives its holder: a velocity, a
// rotation axis and a rate about it.
struct BuffDrive {
    bool hasMotion = false;
    Vector3 velocity;
    Vector3 rotationAxis;
    float angularSpeed = 0.0f;
};
BuffDrive GetBuffDrive(const Entity& entity);

} // namespace Tarv
