#pragma once
// The quest's definition: its one part, the quest definition.

#include "entity/model/EntityDef.h"
#include "player/quests/IQuestDefinition.h"

namespace Tarv {

class QuestDef final : public DefinedBy<QuestDef> {
public:
    IQuestDefinition questDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(questDefinition);
    }
};

} // namespace Tarv
