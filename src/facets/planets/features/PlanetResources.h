#pragma once
// A planet's population and its resource asteroids. At galaxy set-up it
// places the metal and crystal asteroids around the planet (some with a
// neutral extractor players can capture) from one shared budget; in the
// game it grows the population, answers what a player's extractors here
// yield and works out the planet's tax.
//
// The asteroids belong to the galaxy; the list only names them, in the
// order they were spawned, and follows them out of the galaxy.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/planets/features/PlanetTaxIncomeInfo.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class PlanetBonuses;
class PlanetFeatureHost;
class PlanetResourceAsteroidSetupInfo;
class PlanetResourceSetupInfo;

class PlanetResources final : public Archivable {
public:
    // The placement's tries; the last candidate stands even when it
    // collides, so a crowded planet never loops.
    static constexpr int32_t kPlacementTries = 1001;

    PlanetResources(PlanetFeatureHost& host, const PlanetBonuses& bonuses) : host_(host), bonuses_(bonuses) {}
    PlanetResources(const PlanetResources&) = delete;
    PlanetResources& operator=(const PlanetResources&) = delete;

    // The starting population, then the four spawns sharing the budget:
    // metal, crystal, neutral metal, neutral crystal.
    void SetupResourceAsteroids(const PlanetResourceSetupInfo& setup);
    // The number spawned: min(minCount + trunc(u x (max - min + 1)),
    // maxCount, budget), none for 0 or below.
    int32_t SpawnResourceAsteroids(std::u16string_view definitionName, const PlanetResourceAsteroidSetupInfo& setup,
                                   float angleVariance, bool neutral, int32_t budget);

    int32_t CountFreeAsteroids(ResourceType resource) const;
    // The first asteroid of the resource without an extractor; null for
    // none.
    Entity* FindFreeAsteroid(ResourceType resource) const;
    // Per second: what the player's working extractors here yield of the
    // resource, plus the upgrade stages' bonus for it when the player owns
    // the planet.
    float GetResourceIncome(ResourceType resource, const Entity* player) const;

    // The population grows over dt (slower after a recent bombing) up to
    // the maximum with research; it is not clamped from below.
    void Update(float dt);
    // Every asteroid takes the planet's owner.
    void OnOwnerChanged();
    // A leaving asteroid leaves the list; an extractor that leaves is no
    // asteroid's any more.
    void OnEntityRemoved(Entity* entity);
    // Never below 0.
    void TakePopulationDamage(float amount);

    PlanetTaxIncomeInfo GetTaxIncomeInfo() const;
    // Credits per second: ((research x base + additive) x allegiance +
    // stage) x mod(income speed) x buff factor. Negative is upkeep.
    static float ComputeTaxIncome(const PlanetTaxIncomeInfo& info);

    // After a load: entries that are no resource asteroids, or listed
    // twice, are dropped.
    void FinishLoad();
    // The ids of the asteroids: the planet sums the population on its own.
    int32_t ComputeCheckSum() const;

    const EntityList& ResourceAsteroids() const { return resourceAsteroids_; }
    // "resourceAsteroids", then "population".
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    float population = 0.0f;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);

    void PlaceAsteroid(Entity& asteroid, float angleVariance);
    bool CollidesWithSibling(const Entity& asteroid, const GalaxyPosition& candidate) const;
    void AddNeutralExtractor(Entity& asteroid);

    PlanetFeatureHost& host_;
    const PlanetBonuses& bonuses_;
    EntityList resourceAsteroids_;
};

// Two asteroids of the radii are too close at the distance: closer than
// 2 x (1.5 r1 + 1.5 r2), equality clear.
bool AreResourceAsteroidsTooClose(float distance, float radius1, float radius2);
// The extractor a neutral asteroid of the resource carries; empty for a
// resource no extractor mines.
std::u16string_view NeutralExtractorName(ResourceType resource);

} // namespace Tarv
