#pragma once
// The static description of a buff: how it stacks and is reapplied, and
// its five lists: instant actions (done once, on a trigger), periodic
// actions, over-time actions, float and bool modifiers of its holder, and
// the conditions that end it.
//
// A running buff keeps its bookkeeping for at most kMaxInstantActions
// instant and kMaxPeriodicActions periodic actions. A definition with more
// is read and kept whole and the surplus is reported; a running buff goes
// no further than its room.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/buffs/BuffEntityModifier.h"
#include "facets/buffs/BuffEnums.h"
#include "facets/buffs/BuffFinishCondition.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/BuffOverTimeAction.h"
#include "facets/buffs/BuffPeriodicAction.h"
#include "foundation/containers/DynamicVector.h"

#include <cstdint>

namespace Tarv {

class IBuffDef : public ArchivedRecord<IBuffDef> {
public:
    static constexpr int32_t kMaxInstantActions = 5;
    static constexpr int32_t kMaxPeriodicActions = 2;

    virtual ~IBuffDef() = default;

    OnReapplyDuplicateType onReapplyDuplicateType = OnReapplyDuplicateType::Invalid;
    BuffStackingLimitType stackingLimitType = BuffStackingLimitType::Invalid;
    int32_t stackingLimit = -1;
    // Stored only with a stacking limit above 0.
    bool allowFirstSpawnerToStack = false;
    BuffExclusivityForAIType exclusivityForAIType = BuffExclusivityForAIType::Invalid;
    bool isInterruptable = false;
    bool isChannelling = false;
    DynamicVector<BuffInstantAction> instantActions;
    DynamicVector<BuffPeriodicAction> periodicActions;
    DynamicVector<BuffOverTimeAction> overTimeActions;
    DynamicVector<BuffEntityModifier> entityModifiers;
    DynamicVector<BuffEntityBoolModifierType> entityBoolModifiers;
    DynamicVector<BuffFinishCondition> finishConditions;

private:
    friend ArchivedRecord<IBuffDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"onReapplyDuplicateType", onReapplyDuplicateType);
        fields(u"buffStackingLimitType", stackingLimitType);
        fields(u"stackingLimit", stackingLimit);
        if (stackingLimit > 0)
            fields(u"allowFirstSpawnerToStack", allowFirstSpawnerToStack);
        fields(u"buffExclusivityForAIType", exclusivityForAIType);
        fields(u"isInterruptable", isInterruptable);
        fields(u"isChannelling", isChannelling);
        fields(u"numInstantActions", u"instantAction", instantActions);
        fields(u"numPeriodicActions", u"periodicAction", periodicActions);
        fields(u"numOverTimeActions", u"overTimeAction", overTimeActions);
        fields(u"numEntityModifiers", u"entityModifier", entityModifiers);
        fields(u"numEntityBoolModifiers", u"entityBoolModifier", entityBoolModifiers);
        fields(u"numFinishConditions", u"finishCondition", finishConditions);
        if constexpr (Fields::kReading)
            ReportActionsBeyondRoom();
    }

    void ReportActionsBeyondRoom() const;
};
// Read and Write are made in IBuffDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IBuffDef)

} // namespace Tarv
