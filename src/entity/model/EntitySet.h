#pragma once
// A set of entities by address, in a vector kept sorted: membership costs a
// binary search and no allocation once its storage has grown. Never walked
// for the simulation, so the order of addresses decides nothing.

#include "foundation/containers/DynamicVector.h"

#include <cstdint>

namespace Tarv {

class Entity;

class EntitySet {
public:
    // False when already held.
    bool Insert(const Entity* entity);
    bool Erase(const Entity* entity);
    bool Contains(const Entity* entity) const;
    int32_t Count() const { return entries_.Count(); }
    void Clear() { entries_.Clear(); }

private:
    int32_t LowerBound(const Entity* entity) const;

    DynamicVector<const Entity*> entries_;
};

} // namespace Tarv
