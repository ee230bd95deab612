#pragma once
// A research subject: a line of research levels that unlocks an entity
// and changes what entities of its player can do.

#include "facets/ResearchEnums.h"
#include "facets/ResearchPrerequisite.h"

#include <cstdint>
#include <span>

namespace Tarv {

class Entity;

class IResearchSubject {
public:
    virtual ~IResearchSubject() = default;

    virtual ResearchField GetResearchField() const = 0;
    virtual int32_t GetMaxResearchLevels() const = 0;
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
    // The prototype of the entity the subject unlocks; empty until the
    // entity system links it.
    virtual Entity* GetUnlockedEntity() const = 0;
    virtual void SetUnlockedEntity(Entity* entity) = 0;
};

} // namespace Tarv
