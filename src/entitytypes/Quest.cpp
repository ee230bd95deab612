/*
 * Builds a quest whose facet receives the entity and the quest record inside its QuestDef.
 */
#include "entitytypes/Quest.h"

#include "archive/CheckSumFields.h"
#include "entitytypes/definitions/QuestDef.h"

namespace Tarv {

Quest::Quest(EntityDef& definition)
    : Entity(definition), IQuest(static_cast<Entity&>(*this), static_cast<QuestDef&>(definition).questDefinition)
{
}

} // namespace Tarv
