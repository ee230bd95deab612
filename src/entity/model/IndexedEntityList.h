#pragma once
// An entity list that finds its entries by address: taking an entity out,
// or asking whether it is held, costs a look-up rather than a walk of the
// list, so that removing n entities costs O(n). The list keeps the order
// the entities joined in; the look-up beside it is never walked, so the
// order of addresses decides nothing. An entity is held at most once. The
// look-up's storage stays once grown, so a warm tick allocates nothing.

#include "entity/model/EntityAddressTable.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

class IndexedEntityList {
public:
    IndexedEntityList() = default;
    IndexedEntityList(const IndexedEntityList&) = delete;
    IndexedEntityList& operator=(const IndexedEntityList&) = delete;

    // Appends the entity; false (and nothing changes) when it is held.
    bool PushBack(Entity* entity);
    // Takes the entity out; false when it is not held.
    bool Erase(const Entity* entity);
    bool Contains(const Entity* entity) const { return entries_.Contains(entity); }
    void Clear();
    // Room in the look-up for that many entities without allocating again;
    // the list's nodes come from its kind's pool.
    void Reserve(int32_t entities) { entries_.Reserve(entities); }
    // Whether a held entity joined before another held one (stands before
    // it in the list).
    bool IsBefore(const Entity* first, const Entity* second) const;
    // How many entities joined before the held one since the list was
    // last cleared (its index while nothing has left); -1 for one not held.
    int64_t OrderOf(const Entity* entity) const;
    // The held entity's place in the list; the end for one not held.
    EntityList::Iterator Find(const Entity* entity);

    EntityList::Iterator Begin() { return list_.Begin(); }
    EntityList::Iterator End() { return list_.End(); }
    EntityList::Iterator IteratorAt(int32_t index) { return list_.IteratorAt(index); }

    const EntityList& List() const { return list_; }
    operator const EntityList&() const { return list_; }
    int32_t Count() const { return list_.Count(); }
    bool IsEmpty() const { return list_.IsEmpty(); }
    EntityList::ConstIterator begin() const { return list_.begin(); }
    EntityList::ConstIterator end() const { return list_.end(); }

private:
    struct Entry {
        ListLinks* node = nullptr;
        // Ascending in the order the entities joined.
        uint64_t order = 0;
    };

    EntityList list_;
    EntityAddressTable<Entry> entries_;
    uint64_t nextOrder_ = 0;
};

} // namespace Tarv
