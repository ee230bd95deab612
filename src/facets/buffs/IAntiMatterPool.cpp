/*
 * Keeps an amount that adding caps at a researched maximum and spending stops at 0. Update is the
 * periodic entry: it adds the restore for the time passed, then the culture amount, both through
 * AddAntiMatter. The research factors come through CurrentOwnerResearch, which reads them from the
 * owner's player again when its stamp no longer holds.
 */
#include "facets/buffs/IAntiMatterPool.h"

#include "entity/model/Entity.h"
#include "facets/DebugAbilitySwitches.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IOrbitBody.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

const IAntiMatterPool::KeptResearch& IAntiMatterPool::CurrentOwnerResearch() const
{
    if (!ownerResearch_.stamp.Holds(&owner_)) {
        using enum ResearchFloatModifier;
        ownerResearch_.capacity = OwnerResearchFloat(owner_, AntimatterCapacityAdjustment);
        ownerResearch_.regen = OwnerResearchFloat(owner_, AntimatterRegenAdjustment);
        ownerResearch_.cultureRegen = OwnerResearchFloat(owner_, CultureAntimatterRegenAmount);
    }
    return ownerResearch_;
}

float IAntiMatterPool::GetMaxAntiMatter() const
{
    return GetBaseMaxAntiMatter() * ModifierFactor(CurrentOwnerResearch().capacity);
}

float IAntiMatterPool::GetRestoreRate() const
{
    return GetBaseRestoreRate() * ModifierFactor(CurrentOwnerResearch().regen);
}

float IAntiMatterPool::GetAntiMatterFraction() const
{
    const float maximum = GetMaxAntiMatter();
    // A pool without a maximum answers 0 instead of dividing by zero.
    return maximum > 0.0f ? current_ / maximum : 0.0f;
}

void IAntiMatterPool::AddAntiMatter(float amount)
{
    // An amount that SetAntiMatter put above the maximum drops to the maximum here, even when 0 is
    // added.
    current_ = std::min(current_ + amount, GetMaxAntiMatter());
}

void IAntiMatterPool::SpendAntiMatter(float amount)
{
    current_ = std::max(current_ - amount, 0.0f);
}

void IAntiMatterPool::Update(float seconds)
{
    // A full pool, or one that cannot restore, gets neither the rate nor the culture amount.
    if (!CanRestore() || current_ >= GetMaxAntiMatter())
        return;
    if (GetDebugAbilitySwitches().infiniteAntiMatter) {
        // Adding a whole maximum to an amount of 0 or more ends exactly full after the clamp.
        AddAntiMatter(GetMaxAntiMatter());
        return;
    }
    AddAntiMatter(GetRestoreRate() * seconds);
    // Once per update, whatever its length.
    AddAntiMatter(GetCultureRestoreAmount());
}

float IAntiMatterPool::GetCultureRestoreAmount() const
{
    return GetOwnerCultureBonus(owner_, CurrentOwnerResearch().cultureRegen);
}

bool HasAntiMatterPool(const Entity* entity)
{
    const IAntiMatterPool* pool = entity ? entity->GetIAntiMatterPool() : nullptr;
    return pool && pool->UsesAntiMatter();
}

IAntiMatterPool* AntiMatterPoolOf(Entity* entity)
{
    IAntiMatterPool* pool = entity ? entity->GetIAntiMatterPool() : nullptr;
    return pool && pool->UsesAntiMatter() ? pool : nullptr;
}

} // namespace Tarv
