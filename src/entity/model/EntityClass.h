#pragma once
// How the classes of one entity type are made: its definition class and its
// entity class. The entity system and the entity pools make every
// definition and entity through a table of these, one row per type; the
// game's table is in EntityClasses.cpp, the one place that names the
// classes. Tests hand the factories a table of small fake classes instead.
//
// A row without a definition class makes no definitions; one without an
// entity class makes no entities. Types whose classes are not built give
// such rows, as do the two module types that have no classes at all.

#include "entity/model/EntityType.h"

#include <array>
#include <cstdint>
#include <new>

namespace Tarv {

class Entity;
class EntityDef;

struct EntityClass {
    EntityDef* (*createDefinition)() = nullptr;
    // On the heap.
    Entity* (*createEntity)(EntityDef& definition) = nullptr;
    // In storage of entitySize bytes aligned to entityAlignment.
    Entity* (*constructEntity)(void* storage, EntityDef& definition) = nullptr;
    int32_t entitySize = 0;
    int32_t entityAlignment = 1;
};

using EntityClassTable = std::array<EntityClass, kEntityTypeCount>;

// The game's table.
const EntityClassTable& GetEntityClassTable();

template <class Definition>
EntityDef* NewDefinition()
{
    return new Definition;
}
template <class Concrete>
Entity* NewEntity(EntityDef& definition)
{
    return new Concrete(definition);
}
template <class Concrete>
Entity* ConstructEntity(void* storage, EntityDef& definition)
{
    return new (storage) Concrete(definition);
}

// A row for a type whose entity class is not built yet.
template <class Definition>
constexpr EntityClass DefinitionOnly()
{
    return EntityClass{&NewDefinition<Definition>, nullptr, nullptr, 0, 1};
}

template <class Definition, class Concrete>
constexpr EntityClass ClassesOf()
{
    return EntityClass{&NewDefinition<Definition>, &NewEntity<Concrete>, &ConstructEntity<Concrete>,
                       static_cast<int32_t>(sizeof(Concrete)), static_cast<int32_t>(alignof(Concrete))};
}

} // namespace Tarv
