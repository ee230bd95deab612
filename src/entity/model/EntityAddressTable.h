#pragma once
// A table from entity addresses to values, by open addressing: finding,
// adding and taking out an entry cost a look-up, whatever the table holds.
// It is never walked, so the order of addresses decides nothing. Its
// storage stays once grown, so a warm tick allocates nothing.

#include "foundation/containers/DynamicVector.h"

#include <cstdint>
#include <cstring>

namespace Tarv {

class Entity;

template <class Value>
class EntityAddressTable {
public:
    // The value held for the entity; null for none.
    Value* Find(const Entity* entity)
    {
        const int32_t at = FindSlot(entity);
        return at >= 0 ? &slots_[at].value : nullptr;
    }
    const Value* Find(const Entity* entity) const
    {
        const int32_t at = FindSlot(entity);
        return at >= 0 ? &slots_[at].value : nullptr;
    }
    bool Contains(const Entity* entity) const { return FindSlot(entity) >= 0; }
    int32_t Count() const { return used_; }

    // Adds the entity with the value; false (and nothing changes) when it
    // is held or null.
    bool Insert(const Entity* entity, const Value& value)
    {
        if (!entity || Contains(entity))
            return false;
        GrowIfNeeded();
        Place(Slot{entity, value});
        ++used_;
        return true;
    }

    // False when the entity is not held.
    bool Erase(const Entity* entity)
    {
        int32_t hole = FindSlot(entity);
        if (hole < 0)
            return false;
        --used_;
        // Backward-shift deletion: the entries after the hole that may sit
        // in it move up, so every probe still ends at an empty slot.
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

    void Clear()
    {
        if (used_ == 0)
            return;
        for (int32_t i = 0; i < slots_.Count(); ++i)
            slots_[i] = Slot{};
        used_ = 0;
    }

private:
    struct Slot {
        const Entity* entity = nullptr;
        Value value{};
    };

    static uint32_t HashOf(const Entity* entity)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &entity, sizeof(entity));
        // Addresses are aligned and close together: mix every bit in.
        bits ^= bits >> 33;
        bits *= 0xff51afd7ed558ccdULL;
        bits ^= bits >> 33;
        return static_cast<uint32_t>(bits);
    }

    // The slot holding the entity; -1 for none.
    int32_t FindSlot(const Entity* entity) const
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

    void Place(const Slot& entry)
    {
        const uint32_t mask = static_cast<uint32_t>(slots_.Count()) - 1u;
        uint32_t at = HashOf(entry.entity) & mask;
        while (slots_[static_cast<int32_t>(at)].entity)
            at = (at + 1u) & mask;
        slots_[static_cast<int32_t>(at)] = entry;
    }

    // Doubles the table once it is half full.
    void GrowIfNeeded()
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

    DynamicVector<Slot> slots_;
    int32_t used_ = 0;
};

} // namespace Tarv
