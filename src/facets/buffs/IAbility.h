#pragma once
// One ability of an entity. Its instant action decides what it does; its
// level comes from a source (research, a star-base upgrade, or none).

#include "entity/model/DefinitionEnums.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/buffs/BuffEnums.h"

#include <span>

namespace Tarv {

class IAbility {
public:
    virtual ~IAbility() = default;

    // The type of its instant action (the first value of that action) and the
    // kind of target it takes.
    virtual BuffInstantActionType GetInstantActionType() const = 0;
    virtual InstantActionTargetKind GetInstantActionTargetKind() const = 0;
    virtual UseCostType GetUseCostType() const = 0;
    virtual LevelSourceType GetLevelSourceType() const = 0;
    // The subjects the level comes from under ResearchWithBase and
    // ResearchWithoutBase.
    virtual EntityDefName& GetBaseSourceResearchSubject() = 0;
    virtual EntityDefName& GetImproveSourceResearchSubject() = 0;
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
};

} // namespace Tarv
