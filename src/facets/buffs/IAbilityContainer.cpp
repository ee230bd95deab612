/*
 * Holds an owner's abilities in a fixed row of slots and keeps two links in step: the slot points
 * to the ability entity, and the ability's facet names the owner. CreateAbilities sets both, the
 * destructor cuts both before queueing the removal, and FinishLoad drops slots whose ability does
 * not name this owner. Slots may be null, so the methods here test them before use.
 */
#include "facets/buffs/IAbilityContainer.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/EntityReferences.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityDefinition.h"

namespace Tarv {

IAbilityContainer::~IAbilityContainer()
{
    for (Entity*& ability : abilities) {
        if (!ability)
            continue;
        // The ability leaves after its owner; it no longer names it.
        if (IAbility* facet = ability->GetIAbility())
            facet->owner = nullptr;
        if (ability->galaxy)
            ability->galaxy->QueueEntityRemoval(ability);
        ability = nullptr;
    }
}

void IAbilityContainer::ForgetAbility(const Entity* ability)
{
    for (Entity*& slot : abilities) {
        if (slot == ability)
            slot = nullptr;
    }
}

void IAbilityContainer::CreateAbilities(bool intrinsicAtLevel0)
{
    if (!owner_ || !owner_->galaxy)
        return;
    const std::span<EntityDefName, kSlotCount> names = GetAbilityDefNames();
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (!names[slot].IsSet())
            continue;
        Entity* created = owner_->galaxy->CreateEntity(names[slot]);
        IAbility* ability = created ? created->GetIAbility() : nullptr;
        // An entity without the ability facet has no use in a slot, so it is queued for removal
        // instead of being left in the galaxy with nothing pointing to it.
        if (!ability) {
            if (created)
                owner_->galaxy->QueueEntityRemoval(created);
            continue;
        }
        ability->owner = owner_;
        // The level is raised by one, not set to 0, so the result depends on the level a new
        // ability starts with.
        if (intrinsicAtLevel0 && ability->GetLevelSourceType() == LevelSourceType::Intrinsic)
            ++ability->level;
        abilities[slot] = created;
    }
}

int32_t IAbilityContainer::FindAbilityIndex(const EntityDefName& name) const
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const Entity* ability = abilities[slot];
        if (ability && ability->definition->name.Equals(name))
            return slot;
    }
    return -1;
}

// A slot out of range gives null, so the -1 from FindAbilityIndex can be passed straight in.
Entity* IAbilityContainer::GetAbility(int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? abilities[slot] : nullptr;
}

template <class Fields>
void IAbilityContainer::ArchiveState(Fields& fields)
{
    ArchiveEntitySlots(fields, u"abilities", abilities);
}

TARV_SUMMED_STATE(IAbilityContainer)

void IAbilityContainer::FinishLoad()
{
    // An ability that names another owner (or none) would leave the galaxy
    // without its owner forgetting it: the slot lets it go now.
    for (Entity*& ability : abilities) {
        const IAbility* facet = ability ? ability->GetIAbility() : nullptr;
        if (ability && (!facet || facet->owner != owner_))
            ability = nullptr;
    }
}

} // namespace Tarv
