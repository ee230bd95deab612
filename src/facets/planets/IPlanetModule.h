#pragma once
// The facet of planet modules.

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "facets/ResearchPrerequisite.h"

#include <span>

namespace Tarv {

class Entity;
class IPlanetModuleDefinition;

class IPlanetModule {
public:
    virtual ~IPlanetModule() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
    virtual PlanetModuleRoleType GetPlanetModuleType() const = 0;
    // Whether its construction has finished, so that it works.
    virtual bool IsOperational() const = 0;
    // What an extractor mines (Invalid for other modules), and per second
    // for its owner while it works.
    virtual ResourceType GetResourceExtractionType() const { return ResourceType::Invalid; }
    virtual float GetExtractionRate() const { return 0.0f; }

    // --- Where it stands (the module classes keep and save these) ---
    // The module part of its definition; null where there is none.
    virtual const IPlanetModuleDefinition* GetModuleDefinition() const { return nullptr; }
    // The planet it was created at, and an extractor's asteroid; null
    // until then.
    virtual Entity* GetModulePlanet() const { return nullptr; }
    virtual void SetModulePlanet(Entity* /*planet*/) {}
    virtual Entity* GetModuleResourceAsteroid() const { return nullptr; }
    virtual void SetModuleResourceAsteroid(Entity* /*asteroid*/) {}
};

// A space mine, or a module laying mines: damage, movement and the
// statistics treat the two alike.
inline bool IsSpaceMineEntity(const Entity& entity)
{
    if (entity.GetISpaceMine())
        return true;
    const IPlanetModule* module = entity.GetIPlanetModule();
    return module && module->GetPlanetModuleType() == PlanetModuleRoleType::SPACEMINE;
}

} // namespace Tarv
