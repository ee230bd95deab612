/*
 * Gives a planet its resource asteroids and population, and computes the income that both yield.
 * Setup spawns the asteroids, places them around the planet and puts ownerless extractors on the
 * neutral ones; afterwards the asteroid list answers searches for a free asteroid and the sums of
 * extraction income. Update grows the population between setup and damage, and the tax income is
 * worked out from it in two steps, first gathering the factors and then combining them. Owner
 * changes and entity removals must be reported here, because the list and each asteroid's
 * extractor link hold plain entity pointers. Count, distance and angle draws come from the
 * synchronised random stream, so their number and order matter.
 */
#include "facets/planets/features/PlanetResources.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/BuffCombatQueries.h"
#include "facets/DebugOverrideSwitches.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/IResourceAsteroidDef.h"
#include "facets/planets/PlanetResourceSetupInfo.h"
#include "facets/planets/features/PlanetBonuses.h"
#include "facets/planets/features/PlanetFeatureHost.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"

#include <algorithm>
#include <numbers>

namespace Tarv {

namespace {

constexpr std::u16string_view kMetalAsteroid = u"ResourceAsteroidMetal";
constexpr std::u16string_view kCrystalAsteroid = u"ResourceAsteroidCrystal";

const IResourceAsteroid* AsteroidFacet(const Entity* entity)
{
    return entity ? entity->GetIResourceAsteroid() : nullptr;
}

bool IsOfResource(const Entity* entity, ResourceType resource)
{
    const IResourceAsteroid* asteroid = AsteroidFacet(entity);
    return asteroid && asteroid->GetDefinition().resource == resource;
}

// An entity without the ownership facet is left as it is; index -1 stands for no owner.
void TakeOwner(Entity& entity, int32_t playerIndex)
{
    if (IPlayerOwned* owned = entity.GetIPlayerOwned())
        owned->SetPlayerIndex(playerIndex, false);
}

// The planet's forward axis turned about its up axis by the angle.
Vector3 TurnedForward(const Matrix3& orientation, float angle)
{
    // Row 1 is the up axis and row 2 the forward axis. The angle is in radians, and 0 gives the
    // forward axis itself.
    Matrix3 turn{};
    MakeAxisAngleMatrix(turn, orientation.Row(1), angle);
    return RotateVector3(NormalizedVector3(orientation.Row(2)), turn);
}

} // namespace

// The limit comes to three times the sum of the radii: for radii 10 and 20 it is 2 * (15 + 30) =
// 90. A distance of exactly 90 is still far enough.
bool AreResourceAsteroidsTooClose(float distance, float radius1, float radius2)
{
    return distance < 2.0f * (1.5f * radius1 + 1.5f * radius2);
}

std::u16string_view NeutralExtractorName(ResourceType resource)
{
    switch (resource) {
    case ResourceType::Metal:
        return u"PLANETMODULE_TECHORBITALMETALEXTRACTOR";
    case ResourceType::Crystal:
        return u"PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR";
    // The empty name tells AddNeutralExtractor that this resource has no extractor to build.
    default:
        return {};
    }
}

// The four groups share one budget and are served in order, so the neutral ones get what is left.
// With a budget of 5, 3 metal and 2 crystal asteroids leave 0 for both neutral groups. The list is
// only appended to, so a second call would add a second set.
void PlanetResources::SetupResourceAsteroids(const PlanetResourceSetupInfo& setup)
{
    population = host_.GetPopulationInfo().modifiedMaxPopulation *
                 GetGameplayConstants().planet.startingPopulationPercOfMax;
    const int32_t budget = setup.totalMaxResourceAsteroids;
    const float variance = setup.asteroidSpawnAngleVariance;
    int32_t spawned = SpawnResourceAsteroids(kMetalAsteroid, setup.metalResourceAsteroidSetup, variance, false, budget);
    spawned += SpawnResourceAsteroids(kCrystalAsteroid, setup.crystalResourceAsteroidSetup, variance, false,
                                      budget - spawned);
    spawned += SpawnResourceAsteroids(kMetalAsteroid, setup.neutralMetalResourceAsteroidSetup, variance, true,
                                      budget - spawned);
    SpawnResourceAsteroids(kCrystalAsteroid, setup.neutralCrystalResourceAsteroidSetup, variance, true,
                           budget - spawned);
}

int32_t PlanetResources::SpawnResourceAsteroids(std::u16string_view definitionName,
                                                const PlanetResourceAsteroidSetupInfo& setup, float angleVariance,
                                                bool neutral, int32_t budget)
{
    Entity& planet = host_.GetPlanetEntity();
    // The + 1 makes maxCount reachable: for 1 to 3 the span is 3, so a draw of 0.5 gives 1 + 1 = 2
    // and 0.9 gives 1 + 2 = 3. Doubles keep the subtraction from overflowing an int.
    const double span = static_cast<double>(setup.maxCount) - static_cast<double>(setup.minCount) + 1.0;
    // Drawn before the budget is looked at, so a group with no budget left still uses up one
    // number of the stream.
    const float draw = GetCore().SynchronisedRandom().NextFloat();
    int32_t count = setup.minCount + TruncateToInt(static_cast<double>(draw) * span);
    // The cap at maxCount also covers a draw that rounds up to the full span.
    count = std::min({count, setup.maxCount, budget});
    if (count <= 0 || !planet.galaxy)
        return 0;
    EntityDefName name(definitionName);
    for (int32_t i = 0; i < count; ++i) {
        Entity* asteroid = planet.galaxy->CreateEntity(name);
        // The caller subtracts the result from the budget, so a failed creation reports just the
        // asteroids made so far.
        if (!asteroid)
            return i;
        if (IResourceAsteroid* facet = asteroid->GetIResourceAsteroid()) {
            facet->extractionRate = setup.extractionRate;
            facet->refineryRate = setup.refineryRate;
            facet->maxRefineryCount = setup.maxRefineryCount;
        }
        if (IParent* parent = planet.GetIParent())
            parent->AddChild(asteroid);
        TakeOwner(*asteroid, host_.GetPlanetOwnerIndex());
        if (IResourceAsteroid* facet = asteroid->GetIResourceAsteroid())
            facet->ApplyMesh();
        resourceAsteroids_.PushBack(asteroid);
        // The asteroid is already a child of the planet here, which is why the collision test has
        // to leave it out.
        PlaceAsteroid(*asteroid, angleVariance);
        if (neutral)
            AddNeutralExtractor(*asteroid);
    }
    return count;
}

void PlanetResources::PlaceAsteroid(Entity& asteroid, float angleVariance)
{
    Entity& planet = host_.GetPlanetEntity();
    const ISpatial* planetSpatial = planet.GetISpatial();
    ISpatialModification* placed = asteroid.GetISpatialModification();
    const IResourceAsteroid* facet = asteroid.GetIResourceAsteroid();
    if (!planetSpatial || !placed || !facet)
        return;
    const IResourceAsteroidDef& definition = facet->GetDefinition();
    const IOrbitBody* body = planet.GetIOrbitBody();
    const float inner = planetSpatial->GetRadius() + definition.nearPlacementDistOffset;
    // Without an orbit body the ring shrinks to the inner distance, though the distance draw is
    // still taken.
    const float outer =
        body ? body->GetPlacementRadius(definition.nearPlacementDistOffset, definition.farPlacementDistOffset)
             : inner;
    const GalaxyBasis& planetBasis = planetSpatial->GetBasis();
    RandomStream& random = GetCore().SynchronisedRandom();
    GalaxyPosition candidate;
    for (int32_t attempt = 1;; ++attempt) {
        const float distance = inner + random.NextFloat() * (outer - inner);
        // The limit is itself random, so angles gather around the planet's forward axis instead of
        // spreading evenly. With a variance of 1, draws of 0.5 and 0.75 give a limit of 0.5 and an
        // angle of -0.5 + 0.75 = 0.25.
        const float limit = random.NextFloat() * angleVariance;
        const float angle = -limit + random.NextFloat() * 2.0f * limit;
        const Vector3 direction = TurnedForward(planetBasis.orientation, angle);
        candidate = planetBasis.position.Offset(direction * distance + host_.GetRandomAxisOffset(-1));
        candidate.Normalize();
        // The last try is kept even if it collides, so a crowded planet still gets its asteroid
        // and the loop ends.
        if (attempt >= kPlacementTries || !CollidesWithSibling(asteroid, candidate))
            break;
    }
    GalaxyBasis& basis = placed->GetModifiableBasis();
    basis.position = candidate;
    // The facing is a separate full-turn draw about the planet's up axis and does not depend on
    // where the asteroid stands.
    const float spin = random.NextFloat() * 2.0f * std::numbers::pi_v<float>;
    basis.orientation = MakeBasisFromForwardUp(TurnedForward(planetBasis.orientation, spin),
                                               planetBasis.orientation.Row(1));
    OrthonormalizeBasis(basis.orientation);
}

bool PlanetResources::CollidesWithSibling(const Entity& asteroid, const GalaxyPosition& candidate) const
{
    const IParent* parent = host_.GetPlanetEntity().GetIParent();
    if (!parent)
        return false;
    const float radius = EntityRadius(asteroid);
    for (const Entity* child : parent->Children()) {
        // Its own old position would otherwise count as a collision. Children that are not
        // asteroids do not block the place.
        if (child == &asteroid || !AsteroidFacet(child) || !child->GetISpatial())
            continue;
        const float distance = Vector3Length(candidate.GetOffsetTo(child->GetISpatial()->GetBasis().position));
        if (AreResourceAsteroidsTooClose(distance, radius, EntityRadius(*child)))
            return true;
    }
    return false;
}

void PlanetResources::AddNeutralExtractor(Entity& asteroid)
{
    const std::u16string_view name = NeutralExtractorName(asteroid.GetIResourceAsteroid()->GetDefinition().resource);
    if (name.empty())
        return;
    if (Entity* extractor = host_.CreateNeutralExtractor(asteroid, name))
        TakeOwner(*extractor, -1);
}

int32_t PlanetResources::CountFreeAsteroids(ResourceType resource) const
{
    int32_t count = 0;
    for (const Entity* asteroid : resourceAsteroids_) {
        // The facet is read again without a null test because IsOfResource has already proved it
        // is there.
        if (IsOfResource(asteroid, resource) && !AsteroidFacet(asteroid)->extractor)
            ++count;
    }
    return count;
}

// The first match in list order, not the nearest; null when each asteroid of the resource has an
// extractor or there is none.
Entity* PlanetResources::FindFreeAsteroid(ResourceType resource) const
{
    for (Entity* asteroid : resourceAsteroids_) {
        if (IsOfResource(asteroid, resource) && !AsteroidFacet(asteroid)->extractor)
            return asteroid;
    }
    return nullptr;
}

float PlanetResources::GetResourceIncome(ResourceType resource, const Entity* player) const
{
    if (!player)
        return 0.0f;
    float income = 0.0f;
    for (const Entity* asteroid : resourceAsteroids_) {
        const IResourceAsteroid* facet = AsteroidFacet(asteroid);
        const Entity* extractor = facet ? facet->extractor : nullptr;
        const IPlanetModule* module = extractor ? extractor->GetIPlanetModule() : nullptr;
        // The extractor's player counts, not the asteroid's, so a player can earn from an
        // extractor at a planet owned by someone else.
        if (module && module->GetResourceExtractionType() == resource && GetEntityPlayer(*extractor) == player)
            income += module->GetExtractionRate();
    }
    // The upgrade stages' bonus is the planet owner's: a player holding an
    // extractor at another's planet does not share it.
    if (GetEntityPlayer(host_.GetPlanetEntity()) == player)
        income += host_.GetUpgradeResourceBonus(static_cast<int32_t>(resource));
    return income;
}

void PlanetResources::Update(float dt)
{
    const PlanetPopulationInfo info = host_.GetPopulationInfo();
    float growth = info.modifiedGrowthRate;
    // Bombing scales the growth alone; the people already there are not reduced by it.
    if (host_.IsRecentlyBombedForPopulation())
        growth *= GetGameplayConstants().planet.populationGrowthPercWhenBombed;
    population += growth * dt;
    if (GetDebugOverrideSwitches().maxPlanetPopulation)
        population = info.modifiedMaxPopulation;
    // The maximum is read anew on each call, so when it drops the population is cut to it at once.
    population = std::min(population, info.modifiedMaxPopulation);
}

// Reads the owner from the host, which must already hold the new one. Extractors are not touched.
void PlanetResources::OnOwnerChanged()
{
    for (Entity* asteroid : resourceAsteroids_)
        TakeOwner(*asteroid, host_.GetPlanetOwnerIndex());
}

void PlanetResources::OnEntityRemoved(Entity* entity)
{
    if (!entity)
        return;
    // Erased before the loop below, so that the loop no longer visits the removed asteroid.
    if (entity->GetIResourceAsteroid())
        resourceAsteroids_.EraseValue(entity);
    for (Entity* asteroid : resourceAsteroids_) {
        IResourceAsteroid* facet = asteroid->GetIResourceAsteroid();
        if (facet && facet->extractor == entity)
            facet->extractor = nullptr;
    }
}

void PlanetResources::TakePopulationDamage(float amount)
{
    // Damage beyond the population is lost: 30 people hit for 50 leave 0.
    population = std::max(population - amount, 0.0f);
}

PlanetTaxIncomeInfo PlanetResources::GetTaxIncomeInfo() const
{
    Entity& planet = host_.GetPlanetEntity();
    PlanetTaxIncomeInfo info;
    info.planet = &planet;
    // Without an owner just the planet is filled in; the other fields keep their defaults.
    if (host_.GetPlanetOwnerIndex() == -1)
        return info;
    info.baseTax = population * GetGameplayConstants().planet.baseTaxRatePerPopulation;
    info.researchMultiplier =
        ModifierFactor(OwnerResearchFloat(planet, ResearchFloatModifier::PopulationTaxRateAdjustment));
    info.stageBonus = host_.GetUpgradeResourceBonus(static_cast<int32_t>(ResourceType::Credits));
    info.additiveBonus = bonuses_.GetFloatBonus(PlanetBonusFloatType::AdditiveTaxIncome);
    info.allegiance = host_.GetAllegiance();
    // Stolen shares add up: 0.25 leaves a factor of 0.75, while a sum of 1.4 gives 0 instead of a
    // negative income.
    info.buffFactor =
        std::max(0.0f, 1.0f - GetBuffModifierSum(planet, BuffEntityModifierType::PlanetProductionStolen));
    return info;
}

float PlanetResources::ComputeTaxIncome(const PlanetTaxIncomeInfo& info)
{
    const float speed = info.planet ? GetIncomeSpeedFactor(*info.planet) : 1.0f;
    const float populationPart = info.researchMultiplier * info.baseTax + info.additiveBonus;
    // Allegiance scales the population part but not the stage bonus. With base tax 10, research
    // 1.2, additive bonus 2, allegiance 0.5, stage bonus 3, speed 1 and buff factor 0.75, the
    // income is (14 * 0.5 + 3) * 0.75 = 7.5.
    return (populationPart * info.allegiance + info.stageBonus) * speed * info.buffFactor;
}

void PlanetResources::FinishLoad()
{
    // An asteroid listed twice would have its extractor's income counted twice.
    KeepEntitiesOnce(resourceAsteroids_, [](const Entity& entity) { return AsteroidFacet(&entity) != nullptr; });
}

template <class Fields>
void PlanetResources::ArchiveFields(Fields& fields)
{
    ArchiveEntityReferences(fields, u"resourceAsteroids", resourceAsteroids_);
    // The population is archived but kept out of the checksum.
    fields.NotSummed(u"population", population);
}

TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlanetResources)

} // namespace Tarv
