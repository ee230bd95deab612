#pragma once
// The static description of an ability: the instant action it performs
// when used (its "range" table is the ability's range), then where its
// level comes from, when the computer casts it by itself, what it costs,
// the research it needs and its texts.
//
// A file holds the values its choices call for: the level source decides
// which research subjects, experience table or star-base property follow
// it; the AI use time and target condition their thresholds; the use cost
// its price, cooldown and acknowledgement. An ability has at most three
// levels, whatever maxNumLevels says.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "facets/BuffLevelFloatTable.h"
#include "facets/Price.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/buffs/AbilityEnums.h"
#include "facets/buffs/BuffInstantAction.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

class IAbilityDefinition : public ArchivedRecord<IAbilityDefinition, BuffInstantAction> {
public:
    bool needsToFaceTarget = false;
    bool canCollideWithTarget = true;
    bool moveThruTarget = false;
    bool isUltimateAbility = false;
    int32_t maxNumLevels = 0;
    LevelSourceType levelSourceType = LevelSourceType::Invalid;
    EntityDefName baseSourceResearchSubject;
    EntityDefName improveSourceResearchSubject;
    BuffLevelFloatTable minExperienceLevelRequired;
    StarBaseUpgradePropertyType sourcePropertyType = StarBaseUpgradePropertyType::Invalid;
    AIUseTime aiUseTime = AIUseTime::Invalid;
    BuffLevelFloatTable totalHullDamageThreshold;
    AIUseTargetCondition aiUseTargetCondition = AIUseTargetCondition::Invalid;
    bool isAutoCastAvailable = false;
    bool isAutoCastOnByDefault = false;
    bool pickRandomPlanetToExploreForAutoCastTarget = false;
    bool ignoreNonCombatShipsForAutoCastTarget = true;
    // A fraction of the hull, 0 to 1.
    float damageTakenThreshold = 0.0f;
    // Galaxy units.
    float thresholdDistance = 0.0f;
    BuffLevelFloatTable targetCountThreshold;
    BuffLevelFloatTable targetHullDamageThreshold;
    BuffLevelFloatTable targetShieldDamageThreshold;
    UseCostType useCostType = UseCostType::Invalid;
    BuffLevelFloatTable antiMatterCost;
    Price resourceCost;
    // Seconds.
    BuffLevelFloatTable cooldownTime;
    OrderAcknowledgementType orderAcknowledgementType = OrderAcknowledgementType::Invalid;
    ResearchPrerequisites researchPrerequisites;
    FixedString<256> nameStringID;
    FixedString<256> descStringID;

private:
    friend ArchivedRecord<IAbilityDefinition, BuffInstantAction>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        BuffInstantAction::ArchiveFields(fields);
        fields(u"needsToFaceTarget", needsToFaceTarget);
        fields(u"canCollideWithTarget", canCollideWithTarget);
        fields(u"moveThruTarget", moveThruTarget);
        fields(u"isUltimateAbility", isUltimateAbility);
        fields(u"maxNumLevels", maxNumLevels);
        ArchiveLevelSourceFields(fields);
        ArchiveAutoCastFields(fields);
        ArchiveUseCostFields(fields);
        fields(u"researchPrerequisites", researchPrerequisites);
        fields(u"nameStringID", nameStringID);
        fields(u"descStringID", descStringID);
    }

    template <class Fields>
    void ArchiveLevelSourceFields(Fields& fields)
    {
        fields(u"levelSourceType", levelSourceType);
        switch (levelSourceType) {
        case LevelSourceType::ResearchWithBase:
            fields(u"baseSourceResearchSubject", baseSourceResearchSubject);
            fields(u"improveSourceResearchSubject", improveSourceResearchSubject);
            break;
        case LevelSourceType::ResearchWithoutBase:
            fields(u"improveSourceResearchSubject", improveSourceResearchSubject);
            break;
        case LevelSourceType::Intrinsic:
            fields(u"minExperienceLevelRequired", minExperienceLevelRequired);
            break;
        case LevelSourceType::StarBaseUpgradeLevel:
            fields(u"sourcePropertyType", sourcePropertyType);
            break;
        default:
            break;
        }
    }

    template <class Fields>
    void ArchiveAutoCastFields(Fields& fields)
    {
        fields(u"aiUseTime", aiUseTime);
        if (aiUseTime == AIUseTime::OnlyWhenMovingThresholdDistance)
            fields(u"thresholdDistance", thresholdDistance);
        else if (aiUseTime == AIUseTime::OnlyWhenManyTargetsHaveHullDamage)
            fields(u"onlyAutoCastWhenTotalHullDamageExceedsAmount", totalHullDamageThreshold);
        else if (aiUseTime == AIUseTime::OnlyWhenManyTargetsInRange)
            fields(u"onlyAutoCastWhenTargetCountExceedsAmount", targetCountThreshold);

        fields(u"aiUseTargetCondition", aiUseTargetCondition);
        if (aiUseTargetCondition == AIUseTargetCondition::HullDamageExceedsAmount)
            fields(u"onlyAutoCastWhenTargetHullDamageExceedsAmount", targetHullDamageThreshold);
        else if (aiUseTargetCondition == AIUseTargetCondition::ShieldDamageExceedsAmount)
            fields(u"onlyAutoCastWhenTargetShieldDamageExceedsAmount", targetShieldDamageThreshold);

        fields(u"isAutoCastAvailable", isAutoCastAvailable);
        fields(u"isAutoCastOnByDefault", isAutoCastOnByDefault);
        fields(u"pickRandomPlanetToExploreForAutoCastTarget", pickRandomPlanetToExploreForAutoCastTarget);
        fields(u"ignoreNonCombatShipsForAutoCastTarget", ignoreNonCombatShipsForAutoCastTarget);
        fields(u"onlyAutoCastWhenDamageTakenExceedsPerc", damageTakenThreshold);
    }

    // A passive ability costs nothing and has no cooldown.
    template <class Fields>
    void ArchiveUseCostFields(Fields& fields)
    {
        fields(u"useCostType", useCostType);
        if (useCostType == UseCostType::AntiMatter)
            fields(u"antiMatterCost", antiMatterCost);
        else if (useCostType == UseCostType::Resources)
            fields(u"resourceCost", resourceCost);
        if (useCostType == UseCostType::AntiMatter || useCostType == UseCostType::None ||
            useCostType == UseCostType::Resources) {
            fields(u"cooldownTime", cooldownTime);
            fields(u"orderAcknowledgementType", orderAcknowledgementType);
        }
    }
};
// Read and Write are made in IAbilityDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IAbilityDefinition, BuffInstantAction)

} // namespace Tarv
