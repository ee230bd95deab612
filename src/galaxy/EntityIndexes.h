#pragma once
// The look-up table the galaxy keeps beside its lists, so that finding an
// entity by id costs a binary search rather than a scan of every list. It is
// never walked by the simulation, and every answer is the one the scan of
// the lists would give. Its storage stays once grown, so a warm tick
// allocates nothing. A removal only marks its entry, and the marked entries
// are swept out together once they outnumber the rest, so removing n
// entities costs O(n log n) rather than a shift of the table each.

#include "foundation/containers/DynamicVector.h"

#include <cstdint>

namespace Tarv {

class Entity;

// The listed entities by id; ids are unique in a galaxy.
class EntityIdIndex {
public:
    void Add(Entity* entity);
    void Remove(const Entity* entity);
    void Clear()
    {
        entries_.Clear();
        removed_ = 0;
    }
    // Room for that many entries without allocating again.
    void Reserve(int32_t entities) { entries_.ReserveAtLeast(entities); }
    // Null for an id nobody has.
    Entity* Find(int32_t id) const;

private:
    struct Entry {
        int32_t id = 0;
        Entity* entity = nullptr;
    };
    // The first entry whose id is not below id.
    int32_t LowerBound(int32_t id) const;
    // The first entry of the id still naming an entity; -1 for none.
    int32_t FindLive(int32_t id) const;
    void SweepRemoved();

    // A removed entry keeps its id and names no entity.
    DynamicVector<Entry> entries_;
    int32_t removed_ = 0;
};

} // namespace Tarv
