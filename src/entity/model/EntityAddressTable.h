#pragma once
// A table from entity addresses to values, by open addressing: finding,
// adding and taking out an entry cost a look-up, whatever the table holds.
// It is never walked, so the order of addresses decides nothing. Its
// storage stays once grown, so a warm tick allocates nothing. Room reserved
// for a number of entries is address space only: the table still starts
// small and grows inside it, each page written first as the table reaches
// it, so a reservation for the largest galaxy costs a small one nothing but
// the one allocation.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Tarv {

class Entity;

template <class Value>
class EntityAddressTable {
public:
    EntityAddressTable() = default;
    EntityAddressTable(const EntityAddressTable& other) { *this = other; }
    EntityAddressTable(EntityAddressTable&& other) noexcept { Swap(other); }
    ~EntityAddressTable() { ::operator delete(storage_); }
    EntityAddressTable& operator=(const EntityAddressTable& other)
    {
        if (this == &other)
            return *this;
        EntityAddressTable copy;
        copy.TakeSlotsOf(other, other.capacity_ + other.capacity_ / 4);
        Swap(copy);
        return *this;
    }
    EntityAddressTable& operator=(EntityAddressTable&& other) noexcept
    {
        EntityAddressTable moved(std::move(other));
        Swap(moved);
        return *this;
    }

    // Room for the entries without allocating again: the slots of the
    // largest table they need, and a quarter more, where the live entries
    // wait while the table doubles in place.
    void Reserve(int32_t entries)
    {
        int32_t largest = kFirstCapacity;
        while (largest < entries * 2)
            largest *= 2;
        const int32_t room = largest + largest / 4;
        if (room <= storageSlots_)
            return;
        EntityAddressTable reserved;
        reserved.TakeSlotsOf(*this, room);
        Swap(reserved);
    }
    // The entries the table holds before it allocates again.
    int32_t ReservedEntries() const
    {
        int32_t largest = capacity_;
        for (;;) {
            const int32_t next = largest == 0 ? kFirstCapacity : largest * 2;
            // A table of largest slots doubles with largest / 2 entries.
            if (next + largest / 2 > storageSlots_)
                return largest / 2;
            largest = next;
        }
    }

    // The value held for the entity; null for none.
    Value* Find(const Entity* entity)
    {
        const int32_t at = FindSlot(entity);
        return at >= 0 ? &storage_[at].value : nullptr;
    }
    const Value* Find(const Entity* entity) const
    {
        const int32_t at = FindSlot(entity);
        return at >= 0 ? &storage_[at].value : nullptr;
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
        const uint32_t mask = static_cast<uint32_t>(capacity_) - 1u;
        auto next = static_cast<uint32_t>(hole);
        for (;;) {
            next = (next + 1u) & mask;
            Slot& slot = storage_[next];
            if (!slot.entity)
                break;
            const uint32_t home = HashOf(slot.entity) & mask;
            // Whether home lies cyclically in (hole, next]: then it stays.
            const uint32_t fromHole = (next - static_cast<uint32_t>(hole)) & mask;
            const uint32_t fromHome = (next - home) & mask;
            if (fromHome < fromHole)
                continue;
            storage_[hole] = slot;
            hole = static_cast<int32_t>(next);
        }
        storage_[hole] = Slot{};
        return true;
    }

    void Clear()
    {
        if (used_ == 0)
            return;
        EmptySlots(0, capacity_);
        used_ = 0;
    }

private:
    struct Slot {
        const Entity* entity = nullptr;
        Value value{};
    };
    static_assert(std::is_trivially_copyable_v<Slot> && std::is_trivially_destructible_v<Slot>);
    static constexpr int32_t kFirstCapacity = 16;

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
        if (capacity_ == 0 || !entity)
            return -1;
        const uint32_t mask = static_cast<uint32_t>(capacity_) - 1u;
        for (uint32_t at = HashOf(entity) & mask;; at = (at + 1u) & mask) {
            const Slot& slot = storage_[at];
            if (slot.entity == entity)
                return static_cast<int32_t>(at);
            if (!slot.entity)
                return -1;
        }
    }

    void Place(const Slot& entry)
    {
        const uint32_t mask = static_cast<uint32_t>(capacity_) - 1u;
        uint32_t at = HashOf(entry.entity) & mask;
        while (storage_[at].entity)
            at = (at + 1u) & mask;
        storage_[at] = entry;
    }

    // Doubles the table once it is half full: in place while the room
    // holds the doubled table and, past it, the live entries; else in new
    // storage of just the doubled table.
    void GrowIfNeeded()
    {
        if ((used_ + 1) * 2 <= capacity_)
            return;
        const int32_t capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
        if (capacity + used_ > storageSlots_) {
            EntityAddressTable grown;
            grown.Adopt(capacity);
            grown.capacity_ = capacity;
            grown.EmptySlots(0, capacity);
            for (int32_t i = 0; i < capacity_; ++i) {
                if (storage_[i].entity)
                    grown.Place(storage_[i]);
            }
            grown.used_ = used_;
            Swap(grown);
            return;
        }
        Slot* waiting = storage_ + capacity;
        int32_t count = 0;
        for (int32_t i = 0; i < capacity_; ++i) {
            if (storage_[i].entity)
                new (&waiting[count++]) Slot(storage_[i]);
        }
        capacity_ = capacity;
        EmptySlots(0, capacity);
        for (int32_t i = 0; i < count; ++i)
            Place(waiting[i]);
    }

    void EmptySlots(int32_t from, int32_t to)
    {
        for (int32_t i = from; i < to; ++i)
            new (&storage_[i]) Slot{};
    }
    // Fresh storage of the slots, none in use; the table must have none.
    void Adopt(int32_t slots)
    {
        storage_ = slots > 0 ? static_cast<Slot*>(::operator new(sizeof(Slot) * static_cast<size_t>(slots))) : nullptr;
        storageSlots_ = slots > 0 ? slots : 0;
    }
    // Storage of the slots holding the other's table as it is: the same
    // mask, so every entry stays at its slot.
    void TakeSlotsOf(const EntityAddressTable& other, int32_t slots)
    {
        Adopt(slots);
        if (other.capacity_ > 0)
            std::memcpy(static_cast<void*>(storage_), other.storage_, sizeof(Slot) * static_cast<size_t>(other.capacity_));
        capacity_ = other.capacity_;
        used_ = other.used_;
    }
    void Swap(EntityAddressTable& other) noexcept
    {
        std::swap(storage_, other.storage_);
        std::swap(storageSlots_, other.storageSlots_);
        std::swap(capacity_, other.capacity_);
        std::swap(used_, other.used_);
    }

    // The table's slots are the first capacity_ of the storage; past them
    // nothing is read.
    Slot* storage_ = nullptr;
    int32_t storageSlots_ = 0;
    int32_t capacity_ = 0;
    int32_t used_ = 0;
};

} // namespace Tarv
