#pragma once
// Whether a candidate player suits a quest: as its receiver or as its
// target, each constraint of the definition's list measures one value of
// the candidate, which must lie in the constraint's range. The sender and
// the receiver are never candidates.

#include "entity/model/DefinitionEnums.h"

#include <cstdint>

namespace Tarv {

class EntityGalaxyCallback;
class IQuestDefinition;

class QuestTargetValidation {
public:
    QuestTargetValidation(int32_t sender, int32_t receiver, int32_t candidate)
        : senderPlayerIndex(sender), receiverPlayerIndex(receiver), candidatePlayerIndex(candidate)
    {
    }
    virtual ~QuestTargetValidation() = default;

    // The candidate's value of a constraint type; -1 for a type it does not
    // measure.
    virtual float GetValue(QuestConstraintType type) const = 0;

    int32_t senderPlayerIndex;
    int32_t receiverPlayerIndex;
    int32_t candidatePlayerIndex;
};

// Measures the candidate in the galaxy's players: happiness and distance as
// the computer players' diplomacy knows them, income rates after the lost
// share, the finished modules of each slot kind, the slots its ships use.
class QuestTargetValidationForPlayer final : public QuestTargetValidation {
public:
    QuestTargetValidationForPlayer(int32_t sender, int32_t receiver, int32_t candidate,
                                   const EntityGalaxyCallback& players)
        : QuestTargetValidation(sender, receiver, candidate), players_(players)
    {
    }

    float GetValue(QuestConstraintType type) const override;

private:
    const EntityGalaxyCallback& players_;
};

// The receiver's constraints when forReceiver, else the target's.
bool IsValidQuestTarget(const QuestTargetValidation& validation, const IQuestDefinition& definition,
                        bool forReceiver);

} // namespace Tarv
