#pragma once
// A set of entities by address: membership, adding and taking out cost a
// look-up and no allocation once its storage has grown. Never walked, so
// the order of addresses decides nothing.

#include "entity/model/EntityAddressTable.h"

#include <cstdint>

namespace Tarv {

class Entity;

class EntitySet {
public:
    // False when already held.
    bool Insert(const Entity* entity) { return table_.Insert(entity, Present{}); }
    bool Erase(const Entity* entity) { return table_.Erase(entity); }
    bool Contains(const Entity* entity) const { return table_.Contains(entity); }
    int32_t Count() const { return table_.Count(); }
    void Clear() { table_.Clear(); }
    // Room for that many entities without allocating again.
    void Reserve(int32_t entities) { table_.Reserve(entities); }

private:
    struct Present {};

    EntityAddressTable<Present> table_;
};

} // namespace Tarv
