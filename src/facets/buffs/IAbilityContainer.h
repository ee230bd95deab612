#pragma once
// The facet of an entity that has abilities: up to five, one per slot,
// named by the owner's definition. The container makes the ability
// entities when its owner is set up and queues them for removal when it
// goes; the galaxy holds them.

#include "entity/model/ArchivableEntityPtrArray.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "facets/FacetState.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>
#include <span>

namespace Tarv {

class Entity;

class IAbilityContainer : public ArchivedFacetState<IAbilityContainer> {
public:
    static constexpr int32_t kSlotCount = 5;

    IAbilityContainer() = default;
    explicit IAbilityContainer(Entity& owner) : owner_(&owner) {}
    IAbilityContainer(const IAbilityContainer&) = delete;
    IAbilityContainer& operator=(const IAbilityContainer&) = delete;
    // Queues every ability for removal.
    virtual ~IAbilityContainer();

    // The ability definition names of the owner's definition, slot by slot;
    // an empty name is an empty slot.
    virtual std::span<EntityDefName, kSlotCount> GetAbilityDefNames() = 0;

    // Makes the ability of each named slot in the owner's galaxy; with the
    // flag an intrinsic ability starts at level 0.
    void CreateAbilities(bool intrinsicAtLevel0);
    // The slot of the first ability of the name; -1 for none.
    int32_t FindAbilityIndex(const EntityDefName& name) const;
    Entity* GetAbility(int32_t slot) const;
    // An ability leaving the galaxy leaves its slot.
    void ForgetAbility(const Entity* ability);

    // Drops what a saved state names that is no ability of this owner.
    void FinishLoad();

    ArchivableEntityPtrArray::Slots abilities;

private:
    friend ArchivedFacetState<IAbilityContainer>;
    // "abilities": five ids, -1 for an empty slot.
    template <class Fields>
    void ArchiveState(Fields& fields);

    Entity* owner_ = nullptr;
};

// Whether an ability the entity holds passes the test (given the ability
// facet); false for an entity without abilities.
template <class Test>
bool AnyHeldAbility(const Entity& entity, Test test)
{
    const IAbilityContainer* abilities = entity.GetIAbilityContainer();
    if (!abilities)
        return false;
    for (int32_t slot = 0; slot < IAbilityContainer::kSlotCount; ++slot) {
        const Entity* held = abilities->GetAbility(slot);
        if (const auto* ability = held ? held->GetIAbility() : nullptr; ability && test(*ability))
            return true;
    }
    return false;
}

} // namespace Tarv
