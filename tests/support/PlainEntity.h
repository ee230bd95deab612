#pragma once
// An entity that answers no facet, made with a given id: the element of
// tests of lists, cursors and references.

#include "entity/model/Entity.h"

#include <cstdint>

namespace Tarv::TestKit {

class PlainEntity final : public Entity {
public:
    PlainEntity(EntityDef& definition, int32_t entityId) : Entity(definition) { id = entityId; }
};

} // namespace Tarv::TestKit
