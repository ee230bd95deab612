#pragma once
// The definition part of a ship that can belong to a fleet: whether a new
// ship joins a fleet on its own where it arrives.

#include "archive/ArchiveFields.h"

namespace Tarv {

class IFleetMemberDefinition : public ArchivedRecord<IFleetMemberDefinition> {
public:
    virtual ~IFleetMemberDefinition() = default;

    bool autoJoinFleetDefault = true;

private:
    friend ArchivedRecord<IFleetMemberDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"autoJoinFleetDefault", autoJoinFleetDefault);
    }
};

} // namespace Tarv
