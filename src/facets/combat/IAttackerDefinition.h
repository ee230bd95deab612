#pragma once
// The definition part of an entity that chooses attack targets: how far it
// looks for targets of its own accord and whether it starts doing so,
// whether it picks the first candidate rather than a random one, and a
// fighter-attack flag the definition carries for its readers.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"

namespace Tarv {

class IAttackerDefinition : public ArchivedRecord<IAttackerDefinition> {
public:
    virtual ~IAttackerDefinition() = default;

    AutoAttackRangeType defaultAutoAttackRange = AutoAttackRangeType::GravityWell;
    bool defaultAutoAttackOn = true;
    bool prefersToFocusFire = true;
    bool usesFighterAttack = false;

private:
    friend ArchivedRecord<IAttackerDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"defaultAutoAttackRange", defaultAutoAttackRange);
        fields(u"defaultAutoAttackOn", defaultAutoAttackOn);
        fields(u"prefersToFocusFire", prefersToFocusFire);
        fields(u"usesFighterAttack", usesFighterAttack);
    }
};

} // namespace Tarv
