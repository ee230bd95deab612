#include "entity/model/IndexedEntityList.h"

#include <cstring>

namespace Tarv {

uint32_t IndexedEntityList::HashOf(const Entity* entity)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &entity, sizeof(entity));
    // Addresses are aligned and close together: mix every bit in.
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    return static_cast<uint32_t>(bits);
}

int32_t IndexedEntityList::FindSlot(const Entity* entity) const
{
    const int32_t capacity = slots_.Count();
    if (capacity == 0 || !entity)
        return -1;
    const uint32_t mask = static_cast<uint32_t>(capacity) - 1u;
    for (uint32_t at = HashOf(entity) & mask;; at = (at + 1u) & mask) {
        const Slot& slot = slots_[static_cast<int32_t>(at)];
        if (slot.entity == entity)
            return static_cast<int32_t>(at);
        if (!slot.entity)
            return -1;
    }
}

void IndexedEntityList::Place(const Slot& entry)
{
    const uint32_t mask = static_cast<uint32_t>(slots_.Count()) - 1u;
    uint32_t at = HashOf(entry.entity) & mask;
    while (slots_[static_cast<int32_t>(at)].entity)
        at = (at + 1u) & mask;
    slots_[static_cast<int32_t>(at)] = entry;
}

void IndexedEntityList::GrowIfNeeded()
{
    if ((used_ + 1) * 2 <= slots_.Count())
        return;
    const int32_t capacity = slots_.Count() == 0 ? 16 : slots_.Count() * 2;
    DynamicVector<Slot> held;
    held.Swap(slots_);
    slots_.Reserve(capacity, false);
    for (int32_t i = 0; i < capacity; ++i)
        slots_.PushBack(Slot{});
    for (int32_t i = 0; i < held.Count(); ++i) {
        if (held[i].entity)
            Place(held[i]);
    }
}

bool IndexedEntityList::PushBack(Entity* entity)
{
    if (!entity || Contains(entity))
        return false;
    GrowIfNeeded();
    const auto it = list_.Insert(list_.ConstEnd(), entity);
    Place(Slot{entity, it.NodeLinks(), nextOrder_++});
    ++used_;
    return true;
}

bool IndexedEntityList::Erase(const Entity* entity)
{
    int32_t hole = FindSlot(entity);
    if (hole < 0)
        return false;
    list_.Erase(EntityList::ConstIterator(slots_[hole].node));
    --used_;
    // Backward-shift deletion: the entries after the hole that may sit in
    // it move up, so every probe still ends at an empty slot.
    const uint32_t mask = static_cast<uint32_t>(slots_.Count()) - 1u;
    auto next = static_cast<uint32_t>(hole);
    for (;;) {
        next = (next + 1u) & mask;
        Slot& slot = slots_[static_cast<int32_t>(next)];
        if (!slot.entity)
            break;
        const uint32_t home = HashOf(slot.entity) & mask;
        // Whether home lies cyclically in (hole, next]: then it stays.
        const uint32_t fromHole = (next - static_cast<uint32_t>(hole)) & mask;
        const uint32_t fromHome = (next - home) & mask;
        if (fromHome < fromHole)
            continue;
        slots_[hole] = slot;
        hole = static_cast<int32_t>(next);
    }
    slots_[hole] = Slot{};
    return true;
}

void IndexedEntityList::Clear()
{
    list_.Clear();
    for (int32_t i = 0; i < slots_.Count(); ++i)
        slots_[i] = Slot{};
    used_ = 0;
    nextOrder_ = 0;
}

int64_t IndexedEntityList::OrderOf(const Entity* entity) const
{
    const int32_t at = FindSlot(entity);
    return at >= 0 ? static_cast<int64_t>(slots_[at].order) : -1;
}

bool IndexedEntityList::IsBefore(const Entity* first, const Entity* second) const
{
    const int32_t a = FindSlot(first);
    const int32_t b = FindSlot(second);
    return a >= 0 && b >= 0 && slots_[a].order < slots_[b].order;
}

EntityList::Iterator IndexedEntityList::Find(const Entity* entity)
{
    const int32_t at = FindSlot(entity);
    return at >= 0 ? EntityList::Iterator(slots_[at].node) : list_.End();
}

} // namespace Tarv
