/*
 * Answers movement questions about an entity from its buff container, so that callers need not
 * check whether it has one. Each query asks the entity for the container and either forwards the
 * question or falls back to a neutral answer: 0, false or a default-made value. The drive query
 * alone walks the buffs itself.
 */
#include "facets/BuffMotionQueries.h"

#include "entity/model/Entity.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"

namespace Tarv {

float GetMotionBuffModifier(const Entity& entity, MotionBuffModifier modifier)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    // 0 is the sum of no modifiers, so an entity without a container reads like one whose buffs
    // add nothing.
    return buffs ? buffs->GetMotionModifierSum(modifier) : 0.0f;
}

MotionBuffAnswers GetMotionBuffAnswers(const Entity& entity)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs ? buffs->MotionAnswersKept() : MotionBuffAnswers{};
}

bool AreBuffLinearEnginesDisabled(const Entity& entity)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs && buffs->AreLinearEnginesDisabledKept();
}

bool AreBuffAngularEnginesDisabled(const Entity& entity)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs && buffs->AreAngularEnginesDisabledKept();
}

bool IsBuffPhaseJumpDisabled(const Entity& entity)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs && buffs->IsPhaseJumpDisabled();
}

bool IsBuffPhasedOut(const Entity& entity)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs && buffs->IsPhasedOut();
}

BuffDrive GetBuffDrive(const Entity& entity)
{
    // Returned as made here when there is no container or no buff matches, so callers should test
    // hasMotion before using the other values.
    BuffDrive drive;
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    if (!buffs)
        return drive;
    // The first buff with physics values gives all three.
    for (Entity* buffEntity : buffs->Buffs()) {
        // BuffOf may give null for a listed entity, so the pointer is tested before its fields are
        // read.
        if (const IBuff* buff = BuffOf(buffEntity); buff && buff->hasPhysicsValues) {
            drive.hasMotion = true;
            drive.velocity = buff->physicsVelocity;
            drive.rotationAxis = buff->physicsRotationAxis;
            drive.angularSpeed = buff->physicsAngularSpeed;
            // Without this a later match would overwrite the drive: if the second and third buffs
            // both have physics values, the second one counts.
            break;
        }
    }
    return drive;
}

} // namespace Tarv
