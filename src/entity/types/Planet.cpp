/*
 * Builds a planet, picks its look and carries its state. The constructor draws one entry of the
 * definition's mesh list; that index then decides the mesh, the fallback radius and the type name,
 * and it is saved so that loading brings back the same choice. Upgrades and natural features live
 * in upgrade_ and features_, which are told of changes of owner and add their own terms to the
 * checksum. Several queries answer with null, zero, -1 or an empty view when there is nothing to
 * report, so callers must expect these.
 */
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

// Guards the uses of meshNameIndex_, which may come from a saved state. With three entries, 0 to 2
// give an entry and -1 or 3 give null; with an empty list, every index gives null.
const IPlanetDefinition::MeshInfo* MeshInfoAt(const IPlanetDefinition& definition, int32_t index)
{
    return index >= 0 && index < definition.meshInfos.Count() ? &definition.meshInfos[index] : nullptr;
}

} // namespace

// The members can call PlanetDefinition() because the Entity base, which holds the definition
// pointer, is complete by then.
Planet::Planet(EntityDef& definition)
    : Entity(definition), HoldsPlayerOrbitBodyInfo(static_cast<Entity&>(*this)), IChild(static_cast<Entity&>(*this)), ICollidable(static_cast<Entity&>(*this)),
      IOrbitBody(static_cast<Entity&>(*this), static_cast<PlanetDef&>(definition).orbitBodyDefinition, playersKnowledge_),
      IParent(static_cast<Entity&>(*this)), OwnedByPlayer(static_cast<Entity&>(*this)),
      upgradeLinks_(static_cast<Entity&>(*this), PlanetDefinition().planetTypeForResearch, features_),
      upgrade_(static_cast<Entity&>(*this), upgradeLinks_, PlanetDefinition().planetUpgradeDef)
{
    // Every planet made draws once, whatever its mesh infos.
    meshNameIndex_ = GetCore().SynchronisedRandom().RandomIndex(PlanetDefinition().meshInfos.Count());
}

Planet::~Planet() = default;

const IPlanetDefinition& Planet::PlanetDefinition() const
{
    return static_cast<const PlanetDef&>(*definition).planetDefinition;
}

// Changing meshNameIndex_ does not touch mesh_ by itself, so this must run after the index
// changes.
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
    // Only 0 selects the required bonuses; 1, -1 or any other value selects the random candidates.
    auto& names = list == 0 ? planet.requiredPlanetBonuses : planet.possibleRandomPlanetBonuses;
    return {names.Data(), static_cast<size_t>(names.Count())};
}

int32_t Planet::GetArtifactLevelCount() const
{
    // The const_cast serves the FindPath call alone: the path found is only read, and a missing
    // path counts as zero levels.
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

// Relies on the player index having been changed already, since the new owner is read from
// GetPlayerIndex() and only the old one arrives as an argument.
void Planet::OnPlayerIndexChanged(int32_t oldPlayerIndex, bool /*flag*/)
{
    upgrade_.OnOwnerChanged(oldPlayerIndex);
    features_.OnOwnerChanged(oldPlayerIndex, GetPlayerIndex());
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
    fields(u"planetUpgrade", upgrade_);
    fields(u"ruin", features_.ruin);
    fields(u"resources", features_.resources);
    fields(u"bonuses", features_.bonuses);
    fields(u"artifacts", features_.artifacts);
    // By now the saved index has replaced the constructor's draw, so the mesh is fetched to match
    // it.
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
        .Add(upgrade_.ComputeCheckSum())
        .Add(features_.ComputeCheckSum())
        .Value();
}

void Planet::PrintSums(OpenedFile* file)
{
    // The values fill the labels by position. Pl is given 0 and Po the player index, so a planet
    // owned by player 3 prints Pl=0, Po=3.
    FilePrintf(file, u"Planet ID-%d, C-%d, B-%d, AC-%d, BC-%d, Ch-%d, Na-%d, Ob=%d, Pa-%d, Pl=%d, Po=%d, Sp=%d, Sb=%d\n",
               id, ComputeSum(), basis_.ComputeCheckSum(), 0, 0, EntityIdOrZero(GetParent()), 0,
               IOrbitBody::ComputeCheckSum(), IParent::ComputeCheckSum(), 0, GetPlayerIndex(),
               ISpatial::ComputeCheckSum(), 0);
}

// --- Features ----------------------------------------------------------------

PlanetPopulationInfo Planet::GetPopulationInfo() const
{
    return upgrade_.GetPath(PlanetUpgradePathType::Population).GetPopulationInfo();
}

float Planet::GetUpgradeResourceBonus(int32_t resource) const
{
    return upgrade_.GetResourceBonus(resource);
}

int32_t Planet::GetArtifactLevelStage() const
{
    const PlanetUpgradePath& path = upgrade_.GetPath(PlanetUpgradePathType::ArtifactLevel);
    // The -1 keeps a planet without artifact stages apart from one still at stage 0.
    return path.GetStageCount() > 0 ? path.currentStage : -1;
}

int32_t Planet::GetHighestArtifactLevelStage(int32_t playerIndex) const
{
    const PlanetUpgradePath& path = upgrade_.GetPath(PlanetUpgradePathType::ArtifactLevel);
    return playerIndex != -1 && path.GetStageCount() > 0 ? path.GetHighestLevelReached(playerIndex) : -1;
}

float Planet::GetAllegiance() const
{
    // Until allegiance moves, an owned planet is wholly loyal.
    return GetPlayerIndex() != -1 ? 1.0f : 0.0f;
}

// The result is an offset along one row of the planet's orientation, without the planet's position
// added. A draw of 0.5 gives a length of about 333.33, or 166.67 for a space mine. Each call
// advances the synchronised random stream, so an extra or missing call changes the draws that
// follow.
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
