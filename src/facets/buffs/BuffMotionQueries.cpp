#include "facets/BuffMotionQueries.h"

#include "entity/model/Entity.h"
#include "facets/buffs/IBuffContainer.h"

namespace Tarv {

namespace {

BuffEntityModifierType ModifierOf(MotionBuffModifier modifier)
{
    switch (modifier) {
    case MotionBuffModifier::LinearMaxSpeed:
        return BuffEntityModifierType::LinearMaxSpeed;
    case MotionBuffModifier::LinearThrust:
        return BuffEntityModifierType::LinearThrust;
    case MotionBuffModifier::AngularThrust:
        return BuffEntityModifierType::AngularThrust;
    case MotionBuffModifier::HyperspaceSpeed:
        return BuffEntityModifierType::HyperspaceSpeed;
    case MotionBuffModifier::HyperspaceChargeUpRate:
        return BuffEntityModifierType::HyperspaceChargeUpRate;
    case MotionBuffModifier::GravityWellRangeForHyperspace:
        return BuffEntityModifierType::GravityWellRangeForHyperspace;
    }
    return BuffEntityModifierType::Invalid;
}

} // namespace

float GetMotionBuffModifier(const Entity& entity, MotionBuffModifier modifier)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs ? buffs->GetModifierSum(ModifierOf(modifier)) : 0.0f;
}

bool AreBuffLinearEnginesDisabled(const Entity& entity)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs && buffs->AreLinearEnginesDisabled();
}

bool AreBuffAngularEnginesDisabled(const Entity& entity)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs && buffs->AreAngularEnginesDisabled();
}

bool IsBuffPhaseJumpDisabled(const Entity& entity)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs && buffs->IsPhaseJumpDisabled();
}

BuffDrive GetBuffDrive(const Entity& entity)
{
    BuffDrive drive;
    if (const IBuffContainer* buffs = entity.GetIBuffContainer()) {
        drive.hasMotion = buffs->GetBuffPhysicsVelocity(drive.velocity);
        buffs->GetBuffPhysicsRotationAxis(drive.rotationAxis);
        buffs->GetBuffPhysicsAngularSpeed(drive.angularSpeed);
    }
    return drive;
}

} // namespace Tarv
