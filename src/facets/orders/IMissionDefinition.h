#pragma once
// The definition part of a mission: the whole of every mission definition.
// It names the kind of mission; each mission entity type has its own
// definition class around it.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"

namespace Tarv {

class IMissionDefinition : public ArchivedRecord<IMissionDefinition> {
public:
    virtual ~IMissionDefinition() = default;

    MissionType missionType = MissionType::Invalid;

private:
    friend ArchivedRecord<IMissionDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"missionType", missionType);
    }
};

} // namespace Tarv
