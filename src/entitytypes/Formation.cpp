/*
 * Hands the formation facet its entity and the formation part of the definition, which must be a
 * FormationDef: the cast is unchecked.
 */
#include "entitytypes/Formation.h"

#include "archive/ArchiveFields.h"
#include "entitytypes/definitions/FormationDef.h"

namespace Tarv {

Formation::Formation(EntityDef& definition)
    : Entity(definition),
      IFormation(static_cast<Entity&>(*this), static_cast<FormationDef&>(definition).formationDefinition)
{
}

TARV_ARCHIVED_STATE(Formation)

} // namespace Tarv
