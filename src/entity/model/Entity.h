#pragma once
// Every game object is an Entity: a bundle of facets. Each facet is an
// interface the entity class inherits and implements, and the entity answers
// one query per facet with its own sub-object of that interface, or null
// when it has none. Callers ask for the facet they need and test the answer;
// they never cast an entity to a concrete class nor ask for its type to
// decide what it can do. A query is one virtual call returning a fixed
// address, cheap enough to ask freely inside simulation loops.
//
// An entity class answers the pairs of the interfaces it inherits with
// TARV_ENTITY_ANSWERS(Interface, Query) and leaves every other pair null.

#include "entity/model/EntityFacets.h"
#include "foundation/text/WideString.h"

#include <cstdint>

namespace Tarv {

class EntityDef;
class EntityGalaxyCallback;

class Entity {
public:
    static constexpr int32_t kDebugNameCapacity = 256;

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = 0;

#define TARV_ENTITY_QUERY(Interface, Query)                                                                            \
    virtual Interface* Query() { return nullptr; }                                                                     \
    virtual const Interface* Query() const { return nullptr; }
    TARV_ENTITY_FACETS(TARV_ENTITY_QUERY)
#undef TARV_ENTITY_QUERY

    // "name:id" into the caller's buffer of kDebugNameCapacity characters
    // (cut to fit); returns the buffer.
    char16_t* FormatDebugName(char16_t* buffer) const;
    // Whether the galaxy holding the entity is about to remove it.
    bool IsPendingRemoval() const;

    // Not owned: definitions belong to the entity system and outlive every
    // entity made from them.
    EntityDef* definition;
    // Set by the galaxy that adopts the entity; null and -1 until then.
    EntityGalaxyCallback* galaxy = nullptr;
    int32_t id = -1;

protected:
    explicit Entity(EntityDef& entityDefinition) : definition(&entityDefinition) {}
};

} // namespace Tarv

// Both queries of a pair, answered with the entity's own sub-object.
#define TARV_ENTITY_ANSWERS(Interface, Query)                                                                          \
    Interface* Query() override { return this; }                                                                       \
    const Interface* Query() const override { return this; }
