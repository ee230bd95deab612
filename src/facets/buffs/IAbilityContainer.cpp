#include "facets/buffs/IAbilityContainer.h"

#include "archive/Archive.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entity/model/EntityUIDMap.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityDefinition.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kAbilitiesLabel = u"abilities";

// Reads with no load under way leave the slots empty.
class NoFixUps final : public EntityFixUpQueue {
public:
    void QueueFixUp(Entity** slot, int32_t) override { *slot = nullptr; }
};

} // namespace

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
        if (!ability) {
            if (created)
                owner_->galaxy->QueueEntityRemoval(created);
            continue;
        }
        ability->owner = owner_;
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

Entity* IAbilityContainer::GetAbility(int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? abilities[slot] : nullptr;
}

void IAbilityContainer::ReadState(Archive& archive)
{
    NoFixUps none;
    EntityUIDMap* map = GetEntityUIDMap();
    ArchivableEntityPtrArray slots(abilities, map ? static_cast<EntityFixUpQueue&>(*map) : none);
    archive.ReadObject(kAbilitiesLabel, slots);
}

void IAbilityContainer::WriteState(Archive& archive)
{
    ArchivableEntityPtrArray slots(static_cast<const ArchivableEntityPtrArray::Slots&>(abilities));
    archive.WriteObject(kAbilitiesLabel, slots);
}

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

int32_t IAbilityContainer::ComputeCheckSum() const
{
    int32_t sum = 0;
    for (const Entity* ability : abilities)
        sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(EntityIdOrZero(ability)));
    return sum;
}

} // namespace Tarv
