#pragma once
// An instant action a buff repeats: first at its start, then once per
// interval, a given number of times or without end. In a file the count
// and interval come first and the action's own keys follow at the same
// level.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/BuffLevelFloatTable.h"
#include "facets/buffs/BuffInstantAction.h"

namespace Tarv {

class BuffPeriodicAction final : public ArchivedRecord<BuffPeriodicAction> {
public:
    ActionCountType actionCountType = ActionCountType::Invalid;
    BuffInstantAction instantAction;
    BuffLevelFloatTable actionCount;
    // Seconds.
    BuffLevelFloatTable actionIntervalTime;

private:
    friend ArchivedRecord<BuffPeriodicAction>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"actionCountType", actionCountType);
        // An unknown count type counts, as Finite does.
        if (actionCountType != ActionCountType::Infinite)
            fields(u"actionCount", actionCount);
        fields(u"actionIntervalTime", actionIntervalTime);
        fields(instantAction);
    }
};

} // namespace Tarv
