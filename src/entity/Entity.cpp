/*
 * Formats an entity's debug name from its definition's name and its id, as in name:12.
 */
#include "entity/Entity.h"

#include "entity/EntityDef.h"
#include "foundation/Format.h"

namespace Tarv {

Entity::~Entity() = default;

// The buffer must have room for kDebugNameCapacity characters.
char16_t* Entity::FormatDebugName(char16_t* buffer) const
{
    FormatText(TextBuffer{buffer, kDebugNameCapacity}, u"%s:%d", definition->name.View(), id);
    return buffer;
}

} // namespace Tarv
