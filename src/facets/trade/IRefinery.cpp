/*
 * Computes what a refinery earns per second and keeps its extractor list fit for that sum. Income
 * runs from each listed extractor to the asteroid that names it, then to that asteroid's share for
 * one refinery, and is scaled at the end by the controller's ship share. Spawning and the ships'
 * own state are left to the controller. After a load, FinishLoad must run before income is asked
 * for, because the sum dereferences every entry.
 */
#include "facets/trade/IRefinery.h"

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/IResourceAsteroidDef.h"
#include "facets/trade/ITradePort.h"
#include "foundation/CheckSum.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr std::u16string_view kExtractorsLabel = u"resourceExtractors";

// The asteroid the extractor is built on; null for none.
const IResourceAsteroid* AsteroidOf(const Entity& extractor)
{
    if (!extractor.galaxy)
        return nullptr;
    // The link is stored on the asteroid, so finding it means scanning the galaxy's asteroids,
    // once per extractor in each income call.
    for (Entity* entity : extractor.galaxy->EntitiesOfType(EntityType::ResourceAsteroid)) {
        const IResourceAsteroid* asteroid = entity->GetIResourceAsteroid();
        if (asteroid && asteroid->extractor == &extractor)
            return asteroid;
    }
    return nullptr;
}

float RefinedShare(const IResourceAsteroid& asteroid)
{
    // Returning here also keeps the division below from a zero count.
    if (asteroid.refineryCount <= 0)
        return 0.0f;
    // With rate 0.6, maximum 2 and 3 refineries, each gets 0.6 x 2/3 = 0.4, so together they never
    // exceed 2 x 0.6 = 1.2.
    return asteroid.refineryRate *
           std::min(1.0f, static_cast<float>(asteroid.maxRefineryCount) / static_cast<float>(asteroid.refineryCount));
}

} // namespace

template <class Fields>
void IRefinery::ArchiveState(Fields& fields)
{
    ArchiveSelfArchivedPart(fields, u"controller", controller_, [this] { return controller_.ComputeCheckSum(); });
    if constexpr (Fields::kReading)
        resourceExtractors.Clear();
    ArchiveEntityReferences(fields, kExtractorsLabel, resourceExtractors);
}

TARV_SUMMED_STATE(IRefinery)

void IRefinery::FinishLoad()
{
    controller_.FinishLoad();
    EntityList kept;
    for (Entity* extractor : resourceExtractors) {
        // A duplicate would be counted twice in the income.
        if (extractor && extractor->GetIPlanetModule() && !kept.Contains(extractor))
            kept.PushBack(extractor);
    }
    resourceExtractors.Clear();
    for (Entity* extractor : kept)
        resourceExtractors.PushBack(extractor);
}

void IRefinery::TrySpawnCargoShip(CargoShipSpawner& spawner)
{
    if (controller_.IsSpawnDue())
        controller_.SpawnCargoShip(spawner);
}

float IRefinery::GetRefineryIncome(ResourceType resource) const
{
    float refined = 0.0f;
    for (Entity* extractor : resourceExtractors) {
        const IResourceAsteroid* asteroid = AsteroidOf(*extractor);
        if (asteroid && asteroid->GetDefinition().resource == resource)
            refined += RefinedShare(*asteroid);
    }
    float income = controller_.GetShipShare() * refined;
    // Without an owning player the research factor is skipped, not zeroed.
    if (GetEntityPlayer(owner_))
        income *= ModifierFactor(OwnerResearchFloat(owner_, ResearchFloatModifier::CargoShipCapacityAdjustment));
    return income * GetIncomeSpeedFactor(owner_);
}

} // namespace Tarv
