#include "entitytypes/Quest.h"

#include "entitytypes/definitions/QuestDef.h"
#include "files/OpenedFile.h"

namespace Tarv {

Quest::Quest(EntityDef& definition)
    : Entity(definition), IQuest(static_cast<Entity&>(*this), static_cast<QuestDef&>(definition).questDefinition)
{
}

void Quest::PrintSums(OpenedFile* file)
{
    FilePrintf(file, u"Quest Checksum: %d\n", ComputeSum());
}

} // namespace Tarv
