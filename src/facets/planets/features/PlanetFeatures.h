#pragma once
// The parts of a planet that this folder builds, held together so the
// planet owns one member: its ruin countdowns, resources and population,
// bonuses and artifact. The planet saves each at its own place in its
// state, and sums each from its list.

#include "facets/planets/features/PlanetArtifacts.h"
#include "facets/planets/features/PlanetBonuses.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/features/PlanetResources.h"
#include "facets/planets/features/PlanetRuin.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PlanetFeatureHost;

class PlanetFeatures {
public:
    explicit PlanetFeatures(PlanetFeatureHost& host)
        : ruin(host), bonuses(host), resources(host, bonuses), artifacts(host), modules(host, resources, bonuses)
    {
    }
    PlanetFeatures(const PlanetFeatures&) = delete;
    PlanetFeatures& operator=(const PlanetFeatures&) = delete;

    // The step of an owned, living planet: the population, then the ruin
    // countdowns.
    void Update(float dt);
    void OnOwnerChanged(int32_t oldOwner, int32_t newOwner);
    void OnEntityRemoved(Entity* entity);
    void FinishLoad();

    PlanetRuin ruin;
    PlanetBonuses bonuses;
    PlanetResources resources;
    PlanetArtifacts artifacts;
    PlanetModules modules;
};

} // namespace Tarv
