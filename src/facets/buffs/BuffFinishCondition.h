#pragma once
// One way a buff ends: after a time, after enough damage or fighters
// lost, when a spawner loses a buff, when research is no longer met, or on
// an event that needs no value. A file holds only the values its condition
// uses.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "facets/BuffLevelFloatTable.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/buffs/BuffEnums.h"

namespace Tarv {

class BuffFinishCondition final : public ArchivedRecord<BuffFinishCondition> {
public:
    FinishConditionType conditionType = FinishConditionType::Invalid;
    // Seconds.
    BuffLevelFloatTable time;
    BuffLevelFloatTable damageNeeded;
    BuffLevelFloatTable fightersKilled;
    // Which damage counts toward damageNeeded.
    DamageAffectType typeOfDamageNeeded = DamageAffectType::Invalid;
    EntityDefName buffTypeToQuery;
    ResearchPrerequisites researchPrerequisites;

private:
    friend ArchivedRecord<BuffFinishCondition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"finishConditionType", conditionType);
        switch (conditionType) {
        case FinishConditionType::TimeElapsed:
            fields(u"time", time);
            break;
        case FinishConditionType::DamageTaken:
            fields(u"damageNeeded", damageNeeded);
            fields(u"typeOfDamageNeeded", typeOfDamageNeeded);
            break;
        case FinishConditionType::FightersKilled:
            fields(u"fightersKilled", fightersKilled);
            break;
        case FinishConditionType::FirstSpawnerNoLongerHasBuff:
        case FinishConditionType::LastSpawnerNoLongerHasBuff:
            fields(u"buffTypeToQuery", buffTypeToQuery);
            break;
        case FinishConditionType::ResearchNotMet:
            fields(u"researchPrerequisites", researchPrerequisites);
            break;
        default:
            break;
        }
    }
};

} // namespace Tarv
