/*
 * Works out what a resource asteroid yields a player and ties an extractor module to it.
 * GetIncomeRate starts from the stored extraction rate and multiplies in factors that the helpers
 * above the class code look up from research, planet features and buffs; a missing planet facet or
 * modifier pair counts there as no bonus. AttachExtractor places a module at the point
 * FindExtractorPoint finds in the current mesh. The fields they share are saved through
 * ArchiveState.
 */
#include "facets/planets/IResourceAsteroid.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/BuffCombatQueries.h"
#include "facets/EntityReferences.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IResourceAsteroidDef.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IMesh.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/math/FloatMath.h"

namespace Tarv {

namespace {

// The owner's research and the planet's bonus that scale the resource.
struct ResourceModifiers {
    ResearchFloatModifier research;
    PlanetBonusFloatType bonus;
};

// Null means the resource has no such modifiers, which both factor functions accept. The pairs are
// static, so the returned pointer stays valid.
const ResourceModifiers* ModifiersOf(ResourceType resource)
{
    static constexpr ResourceModifiers kMetal{ResearchFloatModifier::ExtractionRateMetalAdjustment,
                                              PlanetBonusFloatType::MetalIncomePerc};
    static constexpr ResourceModifiers kCrystal{ResearchFloatModifier::ExtractionRateCrystalAdjustment,
                                                PlanetBonusFloatType::CrystalIncomePerc};
    switch (resource) {
    case ResourceType::Metal: return &kMetal;
    case ResourceType::Crystal: return &kCrystal;
    default: return nullptr;
    }
}

// Null for a null planet, for an entity without the planet facet and for a facet without features,
// so callers test only the result.
PlanetFeatures* FeaturesOf(Entity* planet)
{
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    return facet ? facet->GetFeatures() : nullptr;
}

// What the owner's research and resource focus at the planet make of its
// own extractor's yield.
float OwnExtractorFactor(const Entity& extractor, const ResourceModifiers* modifiers, Entity* planet)
{
    const PlanetFeatures* features = FeaturesOf(planet);
    // Counted for the extractor's owner, who need not own the planet.
    const float focus = features ? features->modules.GetResourceFocusCount(GetEntityPlayerIndex(&extractor)) : 0.0f;
    const float research = modifiers ? OwnerResearchFloat(extractor, modifiers->research) : 0.0f;
    const float perFocus = OwnerResearchFloat(extractor, ResearchFloatModifier::ExtractionRateFromResourceFocus);
    // The two research parts add up before the factor is formed instead of compounding: 0.1
    // research and 0.05 per focus with 2 focuses pass in 0.2.
    return ModifierFactor(research + perFocus * focus);
}

// The owner's planet's bonus for the resource.
float PlanetBonusFactor(Entity& planet, const ResourceModifiers* modifiers)
{
    const PlanetFeatures* features = FeaturesOf(&planet);
    return features && modifiers ? features->bonuses.GetFloatBonusModifier(modifiers->bonus) : 1.0f;
}

} // namespace

IResourceAsteroid::IResourceAsteroid(Entity& owner, const IResourceAsteroidDef& definition)
    : owner_(owner), definition_(definition)
{
    const int32_t meshCount = definition.meshNames.Count();
    // Without meshes nothing is drawn, so the index stays -1 and the simulation's stream does not
    // move.
    if (meshCount > 0)
        meshNameIndex = GetCore().SynchronisedRandom().RandomIndex(meshCount);
}

const Mesh::Point* IResourceAsteroid::FindExtractorPoint() const
{
    const IMesh* facet = owner_.GetIMesh();
    const Mesh* mesh = facet ? facet->GetMesh() : nullptr;
    if (!mesh)
        return nullptr;
    for (const Mesh::Point& point : mesh->data.points) {
        if (point.dataString.View() == kExtractorPointName)
            return &point;
    }
    return nullptr;
}

void IResourceAsteroid::AttachExtractor(Entity& module)
{
    // Stored before the early return below, so the module counts as the extractor even when it
    // cannot be placed.
    extractor = &module;
    const ISpatial* spatial = owner_.GetISpatial();
    ISpatialModification* place = module.GetISpatialModification();
    if (!spatial || !place)
        return;
    const GalaxyBasis& basis = spatial->GetBasis();
    const Mesh::Point* point = FindExtractorPoint();
    place->GetModifiableBasis() = point ? basis.Carry(point->position, point->orientation) : basis;
}

float IResourceAsteroid::GetIncomeRate(const Entity* player) const
{
    const ResourceModifiers* modifiers = ModifiersOf(definition_.resource);
    const IChild* child = owner_.GetIChild();
    Entity* planet = child ? child->GetPlanet() : nullptr;
    float rate = extractionRate * GetIncomeSpeedFactor(owner_);
    // Without an extractor the base rate still goes on to the allegiance steps below; it does not
    // become zero.
    if (extractor) {
        if (player && GetEntityPlayer(*extractor) == player)
            rate *= OwnExtractorFactor(*extractor, modifiers, planet);
        // Outside the owner test: buffs scale the rate whichever player asks.
        rate *= GetBuffModifierFactor(*extractor, BuffEntityModifierType::ResourceExtractionRate);
    }
    // Tested before the capture flag, so a player's own planet applies its bonus and allegiance
    // even to a capturable extractor. A rate of 2 with factor 1.1 and allegiance 0.5 gives 1.1.
    if (player && planet && planet->GetIPlanet() && GetEntityPlayer(*planet) == player)
        return rate * PlanetBonusFactor(*planet, modifiers) * planet->GetIPlanet()->allegiance;
    // A capturable extractor away from the player's own planets keeps its rate without any
    // allegiance scaling.
    if (extractor && HasBuffFlag(*extractor, BuffEntityBoolModifierType::CanBeCaptured))
        return rate;
    // An extractor held at a planet the player does not own yields at the
    // allegiance of the farthest distance.
    const PlanetData& planets = GetGameplayConstants().planet;
    return rate * planets.GetBaseAllegianceAtDistance(PlanetData::kAllegianceDistanceCount - 1);
}

template <class Fields>
void IResourceAsteroid::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"extractor", extractor);
    fields(u"extractionRate", extractionRate);
    fields(u"refineryRate", refineryRate);
    fields(u"maxRefineryCount", maxRefineryCount);
    fields(u"refineryCount", refineryCount);
    fields.NotSummed(u"meshNameIndex", meshNameIndex);
}

TARV_SUMMED_STATE(IResourceAsteroid)

} // namespace Tarv
