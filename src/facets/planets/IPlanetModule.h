#pragma once
// The facet of planet modules: the planet the module stands at and, for an
// extractor, the resource asteroid it stands on (both null until it is
// placed), saved as references under "Planet" and "resourceAsteroid".

#include "entity/model/DefinitionEnums.h"
#include "facets/EntityReferences.h"
#include "facets/ResearchPrerequisite.h"

#include <span>

namespace Tarv {

class IPlanetModule {
public:
    virtual ~IPlanetModule() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
    virtual PlanetModuleRoleType GetPlanetModuleType() const = 0;
    // Built, alive and not switched off by its buffs, so that it works.
    virtual bool IsOperational() const = 0;
    // Whether its construction has finished (the build-over-time facet's
    // flag once that facet answers for modules).
    virtual bool IsConstructionFinished() const { return true; }
    // What an extractor mines (Invalid for other modules), and per second
    // for its owner while it works.
    virtual ResourceType GetResourceExtractionType() const { return ResourceType::Invalid; }
    virtual float GetExtractionRate() const { return 0.0f; }

    Entity* GetModulePlanet() const { return planet; }
    Entity* GetResourceAsteroid() const { return resourceAsteroid; }

    Entity* planet = nullptr;
    Entity* resourceAsteroid = nullptr;

    template <class Fields>
    void ArchivePlanetModule(Fields& fields)
    {
        ArchiveEntityReference(fields, u"Planet", planet);
        ArchiveEntityReference(fields, u"resourceAsteroid", resourceAsteroid);
    }
};

} // namespace Tarv
