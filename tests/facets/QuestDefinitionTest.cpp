// The quest definition part alone: the keys it writes, at its defaults and
// filled, and a round trip through each encoding.

#include "player/quests/IQuestDefinition.h"

#include "facets/DefinitionRecordCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Case;
using TestKit::DefinitionRecord;
using TestKit::RecordCase;

// Builds the five lines that a nested price block puts into a record. Crystal is fixed at 0, so a
// case that fills crystal can't take its expected lines from here.
std::vector<std::string> PriceLines(const std::string& label, const std::string& credits, const std::string& metal)
{
    return {label + " {", "credits " + credits, "metal " + metal, "crystal 0", "}"};
}

// Each case pairs a fill step with the exact lines the record must yield, in the order it writes
// them. Moving a key in the definition means moving it in both lists. The empty fill of the first
// case pins the defaults.
std::vector<RecordCase> QuestCases()
{
    return {
        Case<IQuestDefinition>(
            "QuestDefaults", {},
            TestKit::Join({{"titleStringId ", "infoCardDescStringId ", "questType Invalid", "duration 0",
                            "happinessChangeForSuccess 0", "happinessChangeForFailure 0"},
                           PriceLines("reward", "0", "0"),
                           PriceLines("priceDemanded", "0", "0"),
                           {"valueToKill 0", "numReceiverConstraints 0", "numTargetConstraints 0", "weight 0"}})),
        Case<IQuestDefinition>(
            "Quest",
            [](IQuestDefinition& d) {
                d.titleStringId = FixedString<256>(u"IDS_TITLE");
                d.questType = QuestType::GiveResources;
                d.duration = 600.0f;
                // A quarter has an exact binary form, so it prints as -0.25 without rounding.
                d.happinessChangeForFailure = -0.25f;
                d.priceDemanded.metal = 300.0f;
                d.reward.credits = 50.0f;
                // A default constraint is added on purpose: it shows type Invalid, min 0 and max
                // 3.40282e+38, the largest float in six digits, so an unset maximum sets no upper
                // bound.
                d.receiverConstraints.PushBack({});
                IQuestDefinition::MinMax happiness;
                happiness.type = QuestConstraintType::TargetHappiness;
                happiness.min = 0.5f;
                happiness.max = 0.75f;
                // This one differs from its defaults in all three members, so the two constraint
                // blocks can't be mistaken for each other.
                d.targetConstraints.PushBack(happiness);
                d.weight = 2.0f;
            },
            TestKit::Join({{"titleStringId IDS_TITLE", "infoCardDescStringId ", "questType GiveResources",
                            "duration 600", "happinessChangeForSuccess 0", "happinessChangeForFailure -0.25"},
                           PriceLines("reward", "50", "0"),
                           PriceLines("priceDemanded", "0", "300"),
                           {"valueToKill 0", "numReceiverConstraints 1", "ReceiverConstraint {", "type Invalid",
                            "min 0", "max 3.40282e+38", "}", "numTargetConstraints 1", "TargetConstraint {",
                            "type TargetHappiness", "min 0.5", "max 0.75", "}", "weight 2"}})),
    };
}

INSTANTIATE_TEST_SUITE_P(QuestParts, DefinitionRecord, testing::ValuesIn(QuestCases()), TestKit::RecordCaseName);

} // namespace
} // namespace Tarv
