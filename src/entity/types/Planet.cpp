#include "entity/types/Planet.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityLists.h"
#include "entity/types/definitions/PlanetDef.h"
#include "facets/BuffCombatQueries.h"
#include "facets/PlayerQueries.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "media/mesh/Mesh.h"

namespace Tarv {

namespace {

constexpr MeshLoadOptions kPlanetMeshOptions{true, false, 24, 24, 24};

const IPlanetDefinition::MeshInfo* MeshInfoAt(const IPlanetDefinition& definition, int32_t index)
{
    return index >= 0 && index < definition.meshInfos.Count() ? &definition.meshInfos[index] : nullptr;
}

} // namespace

Planet::Planet(EntityDef& definition)
    : Entity(definition), HoldsPlayerOrbitBodyInfo(static_cast<Entity&>(*this)), IChild(static_cast<Entity&>(*this)), ICollidable(static_cast<Entity&>(*this)),
      IOrbitBody(static_cast<Entity&>(*this), static_cast<PlanetDef&>(definition).orbitBodyDefinition, playersKnowledge_),
      IParent(static_cast<Entity&>(*this)), OwnedByPlayer(static_cast<Entity&>(*this))
{
    // Every planet made draws once, whatever its mesh infos.
    meshNameIndex_ = GetCore().SynchronisedRandom().RandomIndex(PlanetDefinition().meshInfos.Count());
}

Planet::~Planet() = default;

const IPlanetDefinition& Planet::PlanetDefinition() const
{
    return static_cast<const PlanetDef&>(*definition).planetDefinition;
}

void Planet::ApplyMesh()
{
    const IPlanetDefinition::MeshInfo* info = MeshInfoAt(PlanetDefinition(), meshNameIndex_);
    if (!info || info->meshName.View().empty()) {
        // The null-mesh effect stands for the planet once effects attach
        // to entities.
        mesh_.Release();
        return;
    }
    mesh_.Acquire(kPlanetMeshOptions, info->meshName.View());
}

float Planet::GetMeshRadius() const
{
    if (mesh_.Get())
        return mesh_.Radius();
    const IPlanetDefinition::MeshInfo* info = MeshInfoAt(PlanetDefinition(), meshNameIndex_);
    return info ? info->nullMeshRadius : 0.0f;
}

std::span<EntityDefName> Planet::GetPlanetBonusDefNames(int32_t list)
{
    IPlanetDefinition& planet = static_cast<PlanetDef&>(*definition).planetDefinition;
    auto& names = list == 0 ? planet.requiredPlanetBonuses : planet.possibleRandomPlanetBonuses;
    return {names.Data(), static_cast<size_t>(names.Count())};
}

int32_t Planet::GetArtifactLevelCount() const
{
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

template <class Fields>
void Planet::ArchiveState(Fields& fields)
{
    fields(u"Basis", basis_);
    fields(u"MeshNameIndex", meshNameIndex_);
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveFacetState(fields, static_cast<IOrbitBody&>(*this));
    ArchiveFacetState(fields, static_cast<IParent&>(*this));
    ArchivePlayerIndex(fields);
    fields(u"ruin", features_.ruin);
    fields(u"resources", features_.resources);
    fields(u"bonuses", features_.bonuses);
    fields(u"artifacts", features_.artifacts);
    if constexpr (Fields::kReading)
        ApplyMesh();
}

int32_t Planet::ComputeSum()
{
    return CheckSumTotal()
        .Add(basis_.ComputeCheckSum())
        .Add(EntityIdOrZero(GetParent()))
        .Add(IOrbitBody::ComputeCheckSum())
        .Add(IParent::ComputeCheckSum())
        .Add(GetPlayerIndex())
        .Add(ISpatial::ComputeCheckSum())
        .Add(features_.ComputeCheckSum())
        .Value();
}

void Planet::PrintSums(OpenedFile* file)
{
    FilePrintf(file, u"Planet ID-%d, C-%d, B-%d, AC-%d, BC-%d, Ch-%d, Na-%d, Ob=%d, Pa-%d, Pl=%d, Po=%d, Sp=%d, Sb=%d\n",
               id, ComputeSum(), basis_.ComputeCheckSum(), 0, 0, EntityIdOrZero(GetParent()), 0,
               IOrbitBody::ComputeCheckSum(), IParent::ComputeCheckSum(), 0, GetPlayerIndex(),
               ISpatial::ComputeCheckSum(), 0);
}

// --- Features ----------------------------------------------------------------

void Planet::OnPlayerIndexChanged(int32_t oldPlayerIndex, bool /*flag*/)
{
    features_.OnOwnerChanged(oldPlayerIndex, GetPlayerIndex());
}

const PlanetUpgradePathStageDef* Planet::CurrentStage(PlanetUpgradePathType type) const
{
    auto& upgrades = const_cast<PlanetUpgradeDef&>(PlanetDefinition().planetUpgradeDef);
    const PlanetUpgradePathDef* path = upgrades.FindPath(type);
    return path && path->stages.Count() > 0 ? &path->stages[0] : nullptr;
}

PlanetPopulationInfo Planet::GetPopulationInfo() const
{
    PlanetPopulationInfo info;
    const PlanetUpgradePathStageDef* stage = CurrentStage(PlanetUpgradePathType::Population);
    if (!stage)
        return info;
    const bool owned = GetPlayerIndex() != -1;
    const PlanetBonuses& bonuses = features_.bonuses;
    info.maxPopulation = stage->maxPopulation;
    // The research population cap joins with the upgrade paths.
    const float capped = stage->maxPopulation + bonuses.GetFloatBonus(PlanetBonusFloatType::AdditivePopulation);
    const float buffScale = std::max(0.0f, 1.0f + GetBuffModifierSum(*this, BuffEntityModifierType::PlanetMaxPopulation));
    info.modifiedMaxPopulation = std::max(0.0f, capped * buffScale);
    info.growthRate = stage->populationGrowthRate;
    info.modifiedGrowthRate =
        stage->populationGrowthRate * GetBuffModifierFactor(*this, BuffEntityModifierType::PlanetPopulationGrowthRate);
    if (owned)
        info.modifiedGrowthRate *=
            ModifierFactor(OwnerResearchFloat(*this, ResearchFloatModifier::PopulationGrowthRateAdjustment)) *
            bonuses.GetFloatBonusModifier(PlanetBonusFloatType::PopulationGrowthPerc);
    return info;
}

float Planet::GetUpgradeResourceBonus(int32_t resource) const
{
    const PlanetUpgradePathStageDef* population = CurrentStage(PlanetUpgradePathType::Population);
    const PlanetUpgradePathStageDef* home = CurrentStage(PlanetUpgradePathType::Home);
    float bonus = home ? home->GetResourceBonus(resource) : 0.0f;
    if (resource == 0 && population)
        bonus += population->GetResourceBonus(0);
    return bonus;
}

int32_t Planet::GetArtifactLevelStage() const
{
    return CurrentStage(PlanetUpgradePathType::ArtifactLevel) ? 0 : -1;
}

int32_t Planet::GetHighestArtifactLevelStage(int32_t playerIndex) const
{
    return playerIndex != -1 && playerIndex == GetPlayerIndex() ? GetArtifactLevelStage() : -1;
}

float Planet::GetAllegiance() const
{
    // Until allegiance moves, an owned planet is wholly loyal.
    return GetPlayerIndex() != -1 ? 1.0f : 0.0f;
}

Vector3 Planet::GetRandomAxisOffset(int32_t moduleType)
{
    constexpr int32_t kSpaceMine = 18;
    const float scale = moduleType == kSpaceMine ? 0.5f : 1.0f;
    const float length = -666.6666f * scale + GetCore().SynchronisedRandom().NextFloat() * 2000.0f * scale;
    return basis_.orientation.Row(1) * length;
}

Entity* Planet::CreateNeutralExtractor(Entity& /*asteroid*/, std::u16string_view /*moduleName*/)
{
    // Planets build no modules yet.
    return nullptr;
}

void Planet::BecomeRuined(int32_t /*ruinType*/)
{
    // The ruined look comes with the planet's own state.
}

TARV_ARCHIVED_STATE(Planet)

} // namespace Tarv
