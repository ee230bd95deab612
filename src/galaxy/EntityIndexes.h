#pragma once
// Look-up tables the galaxy keeps beside its lists, so that finding an
// entity by id and testing whether one is queued for removal cost a binary
// search rather than a scan of every list. They are never walked by the
// simulation, so their order (by id, by address) decides nothing; every
// answer is the one the scan of the lists would give. Their storage stays
// once grown, so a warm tick allocates nothing.

#include "foundation/containers/DynamicVector.h"

#include <cstdint>

namespace Tarv {

class Entity;

// The listed entities by id. Ids are unique but in damaged saved state;
// while two listed entities share one, look-ups say so and the galaxy
// scans its lists instead.
class EntityIdIndex {
public:
    void Add(Entity* entity);
    void Remove(const Entity* entity);
    void Clear();
    // Null for an id nobody has. Sets `ambiguous` when several share it.
    Entity* Find(int32_t id, bool& ambiguous) const;

private:
    struct Entry {
        int32_t id = 0;
        Entity* entity = nullptr;
    };
    // The first entry whose id is not below id.
    int32_t LowerBound(int32_t id) const;

    DynamicVector<Entry> entries_;
    int32_t sharedIds_ = 0;
};

// A set of entities by address.
class EntitySet {
public:
    // False when already held.
    bool Insert(const Entity* entity);
    bool Erase(const Entity* entity);
    bool Contains(const Entity* entity) const;
    int32_t Count() const { return entries_.Count(); }

private:
    int32_t LowerBound(const Entity* entity) const;

    DynamicVector<const Entity*> entries_;
};

} // namespace Tarv
