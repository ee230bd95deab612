#include "entity/model/Entity.h"

#include "entity/model/EntityDef.h"
#include "foundation/text/Format.h"

namespace Tarv {

Entity::~Entity() = default;

char16_t* Entity::FormatDebugName(char16_t* buffer) const
{
    FormatText(TextBuffer{buffer, kDebugNameCapacity}, u"%s:%d", definition->name.View(), id);
    return buffer;
}

} // namespace Tarv
