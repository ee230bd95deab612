#pragma once
// The quest definition: the one part of a quest definition. A computer
// player demands it of another player: its kind, texts, time, the
// happiness it moves and the reward it pays, what it demands, and the
// constraints that pick the receiver and the target, each a range a
// measured value of the candidate must lie in.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/Price.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <limits>

namespace Tarv {

class IQuestDefinition : public ArchivedRecord<IQuestDefinition> {
public:
    static constexpr int32_t kMaxConstraints = 8;

    // A range of one measured value, both ends included; no upper bound
    // by default.
    class MinMax final : public ArchivedRecord<MinMax> {
    public:
        QuestConstraintType type = QuestConstraintType::Invalid;
        float min = 0.0f;
        float max = std::numeric_limits<float>::max();

    private:
        friend ArchivedRecord<MinMax>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"type", type);
            fields(u"min", min);
            fields(u"max", max);
        }
    };

    virtual ~IQuestDefinition() = default;

    FixedString<256> titleStringId;
    FixedString<256> infoCardDescStringId;
    QuestType questType = QuestType::Invalid;
    // Seconds.
    float duration = 0.0f;
    float happinessChangeForSuccess = 0.0f;
    float happinessChangeForFailure = 0.0f;
    Price reward;
    Price priceDemanded;
    float valueToKill = 0.0f;
    FixedVector<MinMax, kMaxConstraints> receiverConstraints;
    FixedVector<MinMax, kMaxConstraints> targetConstraints;
    float weight = 0.0f;

private:
    friend ArchivedRecord<IQuestDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"titleStringId", titleStringId);
        fields(u"infoCardDescStringId", infoCardDescStringId);
        fields(u"questType", questType);
        fields(u"duration", duration);
        fields(u"happinessChangeForSuccess", happinessChangeForSuccess);
        fields(u"happinessChangeForFailure", happinessChangeForFailure);
        fields(u"reward", reward);
        fields(u"priceDemanded", priceDemanded);
        fields(u"valueToKill", valueToKill);
        fields(u"numReceiverConstraints", u"ReceiverConstraint", receiverConstraints);
        fields(u"numTargetConstraints", u"TargetConstraint", targetConstraints);
        fields(u"weight", weight);
    }
};
// Read and Write are made in IQuestDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IQuestDefinition::MinMax)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IQuestDefinition)

} // namespace Tarv
