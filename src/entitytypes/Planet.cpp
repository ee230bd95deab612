/*
 * Builds a planet from its definition and carries questions between its facets and its parts:
 * features_ holds the resources, bonuses, artifacts, modules and ruin, and upgrade_ the upgrade
 * paths. The constructor draws the index of one mesh info, which then chooses the mesh, the icons,
 * the type name and the radius used without a mesh. The mesh itself comes later, through
 * ApplyMesh, so the code that measures the planet also works without one. ArchiveState serves the
 * saved state and the checksum alike, and a load ends by applying the mesh again.
 */
#include "entitytypes/Planet.h"
#include "archive/CheckSumFields.h"
#include "facets/constants/GameplayConstants.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/PlanetDef.h"
#include "facets/planets/culture/OrbitBodyCulture.h"
#include "facets/ModifierRule.h"
#include "facets/presentation/InterfaceColors.h"
#include "facets/production/IShipBuilderFactory.h"
#include "facets/production/IStarBase.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/Ray.h"
#include "media/mesh/Mesh.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr MeshLoadOptions kPlanetMeshOptions{true, false, 24, 24, 24};

// Null stands for an index outside the list, such as the initial -1 or whatever index meets an
// empty list, so callers test the pointer and not the index. Being a template, it gives a const
// mesh info for a const definition and a modifiable one otherwise.
template <class Definition>
auto* MeshInfoAt(Definition& definition, int32_t index)
{
    return index >= 0 && index < definition.meshInfos.Count() ? &definition.meshInfos[index] : nullptr;
}

// The pointer to member picks which icon of the mesh info is wanted, so the three icon getters
// share one bounds check.
Brush* MeshInfoIcon(IPlanetDefinition& definition, int32_t index, BrushRef IPlanetDefinition::MeshInfo::*icon)
{
    IPlanetDefinition::MeshInfo* info = MeshInfoAt(definition, index);
    return info ? (info->*icon).GetBrush() : nullptr;
}

} // namespace

Planet::Planet(EntityDef& definition)
    : Entity(definition), HoldsPlayerOrbitBodyInfo(static_cast<Entity&>(*this)),
      IAbilityContainer(static_cast<Entity&>(*this)), IBuffContainer(static_cast<Entity&>(*this)),
      IChild(static_cast<Entity&>(*this)), ICollidable(static_cast<Entity&>(*this)),
      IOrbitBody(static_cast<Entity&>(*this), static_cast<PlanetDef&>(definition).orbitBodyDefinition, playersKnowledge_),
      IParent(static_cast<Entity&>(*this)),
      IPlanet(static_cast<Entity&>(*this), static_cast<PlanetDef&>(definition).planetDefinition,
              static_cast<PlanetPartsCallback&>(*this)),
      OwnedByPlayer(static_cast<Entity&>(*this)), IScuttle(static_cast<Entity&>(*this)),
      IShield(static_cast<PlanetDef&>(definition).shieldDefinition), IShipBuilder(static_cast<Entity&>(*this)),
      IRender(static_cast<Entity&>(*this), &static_cast<PlanetDef&>(definition).renderDefinition, 50),
      OrbitBodyPresentation(static_cast<Entity&>(*this), nullptr, nullptr), IMovingSound(static_cast<Entity&>(*this)),
      upgradeLinks_(static_cast<Entity&>(*this), PlanetDefinition().planetTypeForResearch, features_),
      upgrade_(static_cast<Entity&>(*this), upgradeLinks_, PlanetDefinition().planetUpgradeDef)
{
    // The block wraps pipClouds_, a member of this planet, so the pointer stays good for as long
    // as the planet lives.
    IOrbitBody::pipCloudBlock = &pipCloudBlock_;
    // Every planet made draws once, whatever its mesh infos.
    meshNameIndex_ = GetCore().SynchronisedRandom().RandomIndex(PlanetDefinition().meshInfos.Count());
}

Brush* Planet::GetHUDIcon()
{
    return MeshInfoIcon(Def().planetDefinition, meshNameIndex_, &IPlanetDefinition::MeshInfo::hudIcon);
}

Brush* Planet::GetSmallHUDIcon()
{
    return MeshInfoIcon(Def().planetDefinition, meshNameIndex_, &IPlanetDefinition::MeshInfo::smallHudIcon);
}

Brush* Planet::GetInfoCardIcon()
{
    return MeshInfoIcon(Def().planetDefinition, meshNameIndex_, &IPlanetDefinition::MeshInfo::infoCardIcon);
}

Color Planet::GetIconColor(float alphaFactor) const
{
    return WithAlphaScaled(GetInterfaceColors().planet, alphaFactor);
}

Sound3D* Planet::GetMovingSound()
{
    if (!galaxy || !galaxy->IsEntityVisibleToLocalPlayer(*this))
        return nullptr;
    // An owned planet with a traffic count of 1 is silent and with 2 is heard; a place that cannot
    // be colonised is heard even at 0.
    const bool lively = GetPlayerIndex() >= 0 && GetTrafficCount() > 1;
    if (!lively && IsColonizable())
        return nullptr;
    return ResolveLoopingSound(ambience_, Def().planetDefinition.ambienceSoundID);
}

Planet::~Planet()
{
    // The sound system must not keep playing a sound that is gone.
    StopMovingSounds();
    ReleaseMesh();
}

// The cast is unchecked: a planet must be made from a PlanetDef.
PlanetDef& Planet::Def() const
{
    return static_cast<PlanetDef&>(*definition);
}

const IPlanetDefinition& Planet::PlanetDefinition() const
{
    return Def().planetDefinition;
}

void Planet::ReleaseMesh()
{
    // The flair effects let go of their points here once effects attach to
    // entities.
    IBuffContainer::ReleaseMeshPoints();
    // The mesh goes last, after the buffs have let go of the points that AttachMeshPoints took
    // from its data.
    mesh_.Release();
}

void Planet::ApplyMeshNamed(std::u16string_view name)
{
    // The old mesh and its points go before the new ones come, so no buff stays attached to the
    // former mesh. If no mesh is held afterwards, the buffs stay detached and GetMeshRadius falls
    // back on the mesh info.
    ReleaseMesh();
    mesh_.Acquire(kPlanetMeshOptions, name);
    if (const Mesh* mesh = mesh_.Get())
        IBuffContainer::AttachMeshPoints(Def().buffMeshPoints, mesh->data);
}

void Planet::ApplyMesh()
{
    const IPlanetDefinition::MeshInfo* info = MeshInfoAt(PlanetDefinition(), meshNameIndex_);
    if (!info || info->meshName.View().empty()) {
        // The null-mesh effect stands for the planet once effects attach
        // to entities.
        ReleaseMesh();
        return;
    }
    ApplyMeshNamed(info->meshName.View());
}

float Planet::GetScuttleDuration() const
{
    return GetGameplayConstants().planet.scuttleTime;
}

void Planet::BecomeRuinedAfterNuke()
{
    // Only the mesh changes: meshNameIndex_ is kept, so the icons and the type name stay those of
    // the mesh info.
    ApplyMeshNamed(u"RuinedPlanetAfterNuke");
}

float Planet::GetSurfaceDistanceAlong(const Vector3& localDirection) const
{
    const float radius = GetMeshRadius();
    const Mesh* mesh = mesh_.Get();
    if (!mesh)
        return radius;
    // A ray from twice the radius outside, back toward the centre.
    const Ray ray{localDirection * (2.0f * radius), localDirection * -1.0f};
    // The direction must have length 1 for the distances to hold. With a radius of 100 the ray
    // starts 200 from the centre; a hit after 90 lies 110 from it, and 110 is returned. Without a
    // mesh or a hit, the plain radius of 100 stands in.
    float distance = 0.0f;
    if (!mesh->IntersectRay(ray, &distance, nullptr))
        return radius;
    return Vector3Length(ray.origin + ray.direction * distance);
}

std::span<EntityDefName, IAbilityContainer::kSlotCount> Planet::GetAbilityDefNames()
{
    return Def().abilities.Span();
}

// --- The other parts ---------------------------------------------------------------

void Planet::AddPopulation(float amount)
{
    // The sum is capped at the maximum: 95 plus 10 under a maximum of 100 stores 100. A population
    // already above the maximum, as after that has fallen, is brought down to it by the same step.
    float& population = features_.resources.population;
    population = std::min(population + amount, GetMaxPopulation());
}

void Planet::CollectModuleFactories(FactoryList& factories, bool frigates, bool includeUnfinished)
{
    const PlanetModuleRoleType role =
        frigates ? PlanetModuleRoleType::FRIGATEFACTORY : PlanetModuleRoleType::CAPITALSHIPFACTORY;
    EntityList found;
    CollectModulesOfType(features_.modules.ModulesOwnedByPlanet(), found, role, !includeUnfinished);
    // A module of the role that builds nothing (a data slip) is no factory.
    for (Entity* module : found) {
        if (module->GetIShipBuilderFactory())
            factories.PushBack(module);
    }
}

float Planet::GetBuildTimeMultiplier() const
{
    // The penalty slows the rate, and time is the inverse of rate: a rate multiplier of 0.5 makes
    // building take 2 times as long.
    return 1.0f / ModifierToMultiplier(cultureInfo.cachedEnemyCultureBuildRatePenalty);
}

void Planet::OnShipSpawned(Entity& ship)
{
    features_.modules.AddModuleConstructor(&ship);
}

Entity* Planet::SpawnShipForPlayer(EntityDefName& name, int32_t playerIndex)
{
    return SpawnShip(playerIndex, name, nullptr, false);
}

void Planet::SetupResourceAsteroids()
{
    features_.resources.SetupResourceAsteroids(PlanetDefinition().planetResourceSetupInfo);
}

float Planet::GetInfrastructureMaxHealth() const
{
    return upgrade_.GetPath(PlanetUpgradePathType::Infrastructure).GetCurrentStageDef().maxHealth;
}

float Planet::GetAdditivePlanetHealth() const
{
    return features_.bonuses.GetFloatBonus(PlanetBonusFloatType::AdditivePlanetHealth);
}

float Planet::GetAverageConnectionCulture(int32_t playerIndex) const
{
    // The namespace must be written out, as the bare name would find this member function and not
    // the free function meant; the same holds for the next method.
    return Tarv::GetAverageConnectionCulture(*this, playerIndex);
}

bool Planet::LeadsCultureOnAnyLane(int32_t playerIndex) const
{
    return Tarv::LeadsCultureOnAnyLane(*this, playerIndex);
}

bool Planet::HasStarBaseFlag(int32_t playerIndex, StarBaseUpgradeBoolPropertyType flag) const
{
    // The list holds bases of different owners, so each is checked for its player; one base with
    // the flag is enough.
    for (const Entity* base : List(kStarBases)) {
        const IStarBase* starBase = base->GetIStarBase();
        if (starBase && GetEntityPlayerIndex(base) == playerIndex && starBase->HasUpgradeFlag(flag))
            return true;
    }
    return false;
}

float Planet::GetStarBaseMaxAllegianceBonus(int32_t playerIndex) const
{
    // Unlike the flag above, bonuses add up over the player's bases: 5 and 10 give 15, and no base
    // gives 0.
    float bonus = 0.0f;
    for (const Entity* base : List(kStarBases)) {
        const IStarBase* starBase = base->GetIStarBase();
        if (starBase && GetEntityPlayerIndex(base) == playerIndex)
            bonus += starBase->GetUpgradePropertyTotal(false, StarBaseUpgradePropertyType::MaxAllegianceBonus);
    }
    return bonus;
}

Archivable& Planet::GetPartRecord(Part part)
{
    switch (part) {
    case Part::Ruin: return features_.ruin;
    case Part::Resources: return features_.resources;
    case Part::Bonuses: return features_.bonuses;
    case Part::Artifacts: return features_.artifacts;
    case Part::Upgrade: return upgrade_;
    case Part::Modules: return features_.modules;
    }
    // A part not named above is left to the base class.
    return PlanetPartsCallback::GetPartRecord(part);
}

int32_t Planet::ComputePartsCheckSum() const
{
    // The sum covers the same six parts that GetPartRecord hands out, so a part added there needs
    // its place here too.
    return CheckSumTotal()
        .Add(features_.resources.ComputeCheckSum())
        .Add(features_.bonuses.ComputeCheckSum())
        .Add(features_.artifacts.ComputeCheckSum())
        .Add(features_.modules.ComputeCheckSum())
        .Add(features_.ruin.ComputeCheckSum())
        .Add(upgrade_.ComputeCheckSum())
        .Value();
}

PlanetPopulationInfo Planet::GetPopulationInfo() const
{
    return upgrade_.GetPath(PlanetUpgradePathType::Population).GetPopulationInfo();
}

int32_t Planet::GetArtifactLevelStage() const
{
    const PlanetUpgradePath& path = upgrade_.GetPath(PlanetUpgradePathType::ArtifactLevel);
    // A path without stages gives -1, which keeps 0 free for the first stage.
    return path.GetStageCount() > 0 ? path.currentStage : -1;
}

int32_t Planet::GetHighestArtifactLevelStage(int32_t playerIndex) const
{
    const PlanetUpgradePath& path = upgrade_.GetPath(PlanetUpgradePathType::ArtifactLevel);
    // The tests come first so that the path is never asked about player -1, nor when it has no
    // stages.
    return playerIndex != -1 && path.GetStageCount() > 0 ? path.GetHighestLevelReached(playerIndex) : -1;
}

Entity* Planet::CreateNeutralExtractor(Entity& asteroid, std::u16string_view moduleName)
{
    // An asteroid without a spatial facet gets its extractor at a default position.
    const ISpatial* place = asteroid.GetISpatial();
    EntityDefName name(moduleName);
    return features_.modules.CreateModule(place ? place->GetBasis().position : GalaxyPosition(), &asteroid, name,
                                          true, true, true, false);
}

void Planet::ApplyBuffToPlanet(std::u16string_view buffName, Entity* spawnerPlayer)
{
    EntityDefName name(buffName);
    IBuffContainer::ApplyBuff(name, spawnerPlayer, spawnerPlayer, spawnerPlayer, nullptr, 0, 0.0f, 0.0f);
}

void Planet::OnPlayerIndexChanged(int32_t oldPlayerIndex, bool byCulture)
{
    // The planet facet deals with the change of owner first, and the requests are checked against
    // the result. A reason of 0 covers every change not made by culture.
    IPlanet::OnOwnerChanged(oldPlayerIndex, byCulture ? kReasonCulture : 0);
    ValidateRequestsAfterOwnerChange();
}

float Planet::GetMeshRadius() const
{
    // The mesh held now decides, so a ruined planet takes the radius of its ruined mesh. Without a
    // mesh the mesh info answers, and without that the radius is 0.
    if (mesh_.Get())
        return mesh_.Radius();
    const IPlanetDefinition::MeshInfo* info = MeshInfoAt(PlanetDefinition(), meshNameIndex_);
    return info ? info->nullMeshRadius : 0.0f;
}

int32_t Planet::GetMeshKind() const
{
    return PlanetDefinition().isAsteroid ? kMeshKindAsteroid : kMeshKindPlanet;
}

bool Planet::IsMeshVisibleInView(int32_t view)
{
    const VisibilityDistanceData& distances = GetGameplayConstants().visibilityDistance;
    const float multiplier =
        PlanetDefinition().isAsteroid ? distances.asteroidRadiusMultiplier : distances.planetRadiusMultiplier;
    const RenderViewRecord* record = GetViewRecord(view);
    // With no record, or a negative distance frame, there is no camera distance to judge by, and
    // the planet is not drawn.
    if (!record || record->distanceFrame < 0)
        return false;
    // The radius is scaled before the test: a radius of 100 with a multiplier of 30 passes on
    // 3000.
    return TestMeshVisibility(view, record->cameraDistance, GetRenderRadius() * multiplier) &&
           IsExploredByLocalPlayer();
}

std::span<EntityDefName> Planet::GetPlanetBonusDefNames(int32_t list)
{
    IPlanetDefinition& planet = static_cast<PlanetDef&>(*definition).planetDefinition;
    // List 0 is the required bonuses; any other number gives the possible random ones.
    auto& names = list == 0 ? planet.requiredPlanetBonuses : planet.possibleRandomPlanetBonuses;
    return {names.Data(), static_cast<size_t>(names.Count())};
}

int32_t Planet::GetArtifactLevelCount() const
{
    // The cast serves only to call FindPath; the path found is read through a const pointer. The
    // count comes from the definition, not from the planet's own upgrade state, and is 0 without
    // such a path.
    auto& upgrades = const_cast<PlanetUpgradeDef&>(PlanetDefinition().planetUpgradeDef);
    const PlanetUpgradePathDef* path = upgrades.FindPath(PlanetUpgradePathType::ArtifactLevel);
    return path ? path->stages.Count() : 0;
}

bool Planet::IsColonizable() const
{
    return PlanetDefinition().isColonizable;
}

std::u16string_view Planet::GetTypeNameStringID() const
{
    const IPlanetDefinition::MeshInfo* info = MeshInfoAt(PlanetDefinition(), meshNameIndex_);
    return info ? info->typeNameStringID.View() : std::u16string_view();
}

// The order of these calls is the order of the saved record, so moving, adding or dropping one
// changes what older saves are read as.
template <class Fields>
void Planet::ArchiveState(Fields& fields)
{
    fields.DumpTerms();
    fields(u"Basis", basis_);
    // The saved index replaces the one the constructor drew, and must be read before ApplyMesh
    // uses it below. It is archived but not summed.
    fields.NotSummed(u"MeshNameIndex", meshNameIndex_);
    ArchiveFacetState(fields, static_cast<IAbilityContainer&>(*this));
    ArchiveFacetState(fields, static_cast<IBuffContainer&>(*this));
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveOrbitBodyPresentation(fields.Unsummed());
    fields(u"Name", name);
    ArchiveFacetState(fields, static_cast<IOrbitBody&>(*this));
    ArchiveFacetState(fields, static_cast<IParent&>(*this));
    ArchivePlayerIndex(fields);
    ArchiveFacetState(fields, static_cast<IPlanet&>(*this));
    ArchiveFacetState(fields, static_cast<IShipBuilder&>(*this));
    // A countdown under way lasts through a save; it is not summed.
    ArchiveFacetState(fields.Unsummed(), static_cast<IScuttle&>(*this));
    SumSpatial(fields);
    // Only the index is saved, not the mesh. Applying it waits until the end so that the buffs
    // read above are there to be attached to its points.
    if constexpr (Fields::kReading)
        ApplyMesh();
}

TARV_SUMMED_STATE(Planet)

} // namespace Tarv
