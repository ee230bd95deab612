/*
 * Measures one candidate player against the ranges of a quest definition. IsValidQuestTarget first
 * rules out the two players already in the quest, then asks the validation's GetValue for one
 * number per constraint and stops at the first that falls outside. An empty constraint list
 * therefore accepts any other candidate.
 */
#include "player/quests/QuestTargetValidation.h"

#include "entity/model/EntityGalaxyCallback.h"
#include "facets/ResourceChangeContext.h"
#include "player/quests/IQuestDefinition.h"
#include "player/PlayerFacet.h"
#include "player/quests/QuestDiplomacyCallback.h"

namespace Tarv {

float QuestTargetValidationForPlayer::GetValue(QuestConstraintType type) const
{
    const PlayerFacet* candidate = GetPlayerFacet(players_.GetPlayerEntity(candidatePlayerIndex));
    const QuestDiplomacyCallback& diplomacy = GetQuestDiplomacy();
    switch (type) {
    case QuestConstraintType::TargetHappiness:
        return diplomacy.GetHappiness(senderPlayerIndex, candidatePlayerIndex);
    case QuestConstraintType::TargetDist:
        return diplomacy.GetDistanceMeasure(receiverPlayerIndex, candidatePlayerIndex);
    default:
        break;
    }
    // Happiness and distance need only player indices and are answered above; what follows reads
    // the player's facet, so a candidate without one measures -1.
    if (!candidate)
        return -1.0f;
    switch (type) {
    case QuestConstraintType::TargetCreditIncome:
        return candidate->economyRates.GetIncomeRate(kResourceCredits, true);
    case QuestConstraintType::TargetMetalIncome:
        return candidate->economyRates.GetIncomeRate(kResourceMetal, true);
    case QuestConstraintType::TargetCrystalIncome:
        return candidate->economyRates.GetIncomeRate(kResourceCrystal, true);
    case QuestConstraintType::TargetTacticalSlots:
        return static_cast<float>(candidate->entities.CountFinishedModulesOfCategory(PlanetUpgradeSlotType::Tactical));
    case QuestConstraintType::TargetCivilianSlots:
        return static_cast<float>(candidate->entities.CountFinishedModulesOfCategory(PlanetUpgradeSlotType::Civilian));
    case QuestConstraintType::TargetShipSlots:
        return candidate->economy.shipSlots.GetSupplySlotsUsedByShips(false);
    default:
        return -1.0f;
    }
}

bool IsValidQuestTarget(const QuestTargetValidation& validation, const IQuestDefinition& definition,
                        bool forReceiver)
{
    const int32_t candidate = validation.candidatePlayerIndex;
    if (candidate == validation.receiverPlayerIndex || candidate == validation.senderPlayerIndex)
        return false;
    const auto& constraints = forReceiver ? definition.receiverConstraints : definition.targetConstraints;
    for (const IQuestDefinition::MinMax& constraint : constraints) {
        const float value = validation.GetValue(constraint.type);
        // Both ends count as inside: with min 2 and max 5, the values 2 and 5 pass and 5.1 fails.
        // The negated form also rejects NaN, which fails both comparisons. An unmeasured value of
        // -1 fails as long as min is above -1, as the default of 0 is.
        if (!(value >= constraint.min && value <= constraint.max))
            return false;
    }
    return true;
}

} // namespace Tarv
