#pragma once
// The fighter's own definition part: its texts, the statistic it counts
// under, and how far from its squad's first fighter it flies in formation.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/text/FixedString.h"

namespace Tarv {

class IFighterDefinition : public ArchivedRecord<IFighterDefinition> {
public:
    virtual ~IFighterDefinition() = default;

    FixedString<256> nameStringID;
    FixedString<256> counterDescriptionStringID;
    StatCountType statCountType = StatCountType::Invalid;
    float formationOffsetDistance = 0.0f;

private:
    friend ArchivedRecord<IFighterDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"nameStringID", nameStringID);
        fields(u"counterDescriptionStringID", counterDescriptionStringID);
        fields(u"statCountType", statCountType);
        fields(u"formationOffsetDistance", formationOffsetDistance);
    }
};

} // namespace Tarv
