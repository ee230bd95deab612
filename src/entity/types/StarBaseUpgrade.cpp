/*
 * Builds a star base upgrade from its definition, which must be a StarBaseUpgradeDef since the
 * cast is unchecked, and prints its checksum as an "SU=" line.
 */
#include "entity/types/StarBaseUpgrade.h"

#include "entity/types/definitions/StarBaseUpgradeDef.h"
#include "files/OpenedFile.h"

namespace Tarv {

StarBaseUpgrade::StarBaseUpgrade(EntityDef& definition)
    : Entity(definition), IStarBaseUpgrade(static_cast<Entity&>(*this),
                                           static_cast<StarBaseUpgradeDef&>(definition).upgradeDefinition)
{
}

void StarBaseUpgrade::PrintSums(OpenedFile* file)
{
    FilePrintf(file, u"SU=%d\n", GetCheckSum());
}

TARV_ARCHIVED_STATE(StarBaseUpgrade)

} // namespace Tarv
