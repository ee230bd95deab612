/*
 * Builds a frigate from its definition and answers for its strength, price and weapons. The hull,
 * shield, armour, mitigation and experience values come from per-level tables in the definition,
 * looked up with level_, while the antimatter values, base price, roles and prerequisites do not
 * depend on it. level_ is the one member the class adds to its bases, so loading restores it early
 * and forces it into range. The functions at the end save, sum and print the state of the facets.
 */
#include "entity/types/Frigate.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityLists.h"
#include "entity/types/definitions/FrigateDef.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"

#include <algorithm>

namespace Tarv {

// The parameter is cast here rather than calling Def(), which reads the pointer held by the Entity
// base; that base does not exist until MovingShip has been built. The cast is unchecked, so the
// definition must be a FrigateDef.
Frigate::Frigate(EntityDef& definition)
    : MovingShip(definition,
                 {static_cast<FrigateDef&>(definition).rigidBodyDefinition,
                  static_cast<FrigateDef&>(definition).shipPhysicsDefinition,
                  static_cast<FrigateDef&>(definition).changeMeshDefinition,
                  static_cast<FrigateDef&>(definition).damageDefinition,
                  static_cast<FrigateDef&>(definition).attackerDefinition,
                  static_cast<FrigateDef&>(definition).shieldDefinition},
                 {static_cast<FrigateDef&>(definition).fleetMemberDefinition,
                  static_cast<FrigateDef&>(definition).formationMemberDefinition,
                  static_cast<FrigateDef&>(definition).frigateDefinition.slotCount}),
      AbilityHolder(static_cast<Entity&>(*this), static_cast<FrigateDef&>(definition).abilities)
{
}

float Frigate::GetBaseMaxAntiMatter() const
{
    return Def().maxAntiMatter;
}

float Frigate::GetBaseRestoreRate() const
{
    return Def().antiMatterRestoreRate;
}

float Frigate::GetBaseMaxHullPoints() const
{
    return Def().frigateDefinition.maxHullPoints.GetValueForLevel(level_);
}

float Frigate::GetBaseMaxShieldPoints() const
{
    return Def().frigateDefinition.maxShieldPoints.GetValueForLevel(level_);
}

float Frigate::GetBaseHullRestoreRate() const
{
    return Def().frigateDefinition.hullPointRestoreRate.GetValueForLevel(level_);
}

float Frigate::GetBaseShieldRestoreRate() const
{
    return Def().frigateDefinition.shieldPointRestoreRate.GetValueForLevel(level_);
}

float Frigate::GetBaseArmorPoints() const
{
    return Def().frigateDefinition.baseArmorPoints.GetValueForLevel(level_);
}

float Frigate::GetMaxShieldMitigation() const
{
    return Def().frigateDefinition.maxMitigation.GetValueForLevel(level_);
}

float Frigate::GetExperienceForDestroying() const
{
    return Def().frigateDefinition.experiencePointsForDestroying.GetValueForLevel(level_);
}

// The base price passed on is the same at each level, unlike the experience the kill is worth,
// which GetExperienceForDestroying looks up by level.
void Frigate::OnDestroyed(Entity* killer)
{
    OnShipDestroyed(killer, StatType::NumFrigatesKilled, Def().frigateDefinition.basePrice);
}

const IWeaponOwnerDefinition& Frigate::GetWeaponOwnerDefinition() const
{
    return Def().GetWeaponOwnerDefinition(level_);
}

FrigateDef& Frigate::Def() const
{
    return static_cast<FrigateDef&>(*definition);
}

std::span<ResearchPrerequisite> Frigate::GetResearchPrerequisites()
{
    return Def().frigateDefinition.prerequisites.Span();
}

// The span points into the definition's own storage, so it is valid only while the definition
// lives and its list is unchanged.
std::span<const FrigateRoleType> Frigate::GetRoleTypes() const
{
    const auto& roles = Def().frigateDefinition.roleTypes;
    return {roles.Data(), static_cast<size_t>(roles.Count())};
}

template <class Fields>
void Frigate::ArchiveState(Fields& fields)
{
    fields(u"Basis", basis_);
    fields(u"level", level_);
    // The check runs only on loading. A saved 5 is reported and becomes 2, a saved -1 is reported
    // and becomes 0, and 0 to 2 pass untouched.
    if constexpr (Fields::kReading) {
        // The level indexes the three weapon levels.
        if (level_ < 0 || level_ > kHighestLevel) {
            ReportError(u"Frigate: the saved weapon level %d is outside 0 to 2; the nearest is taken\n", level_);
            level_ = std::clamp(level_, 0, kHighestLevel);
        }
    }
    ArchiveAbilityContainer(fields);
    ArchiveAntiMatter(fields);
    ArchiveBuffContainer(fields);
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveMemberships(fields);
    ArchiveFacetState(fields, static_cast<IHyperspace&>(*this));
    ArchiveMoveQueue(fields);
    fields(u"OrbitVelocity", orbitVelocity);
    ArchiveOrders(fields);
    ArchiveFacetState(fields, static_cast<IParent&>(*this));
    ArchivePlayerIndex(fields);
    fields(static_cast<IRigidBody&>(*this));
    fields(GetPhysicsState());
    ArchiveMeshIndex(fields);
    ArchiveCombatState(fields);
}

int32_t Frigate::ComputeSum()
{
    return CheckSumTotal()
        .Add(basis_.ComputeCheckSum())
        .Add(AbilityHolderSum())
        .Add(EntityIdOrZero(GetParent()))
        .Add(FleetMemberSum())
        .Add(FormationMemberSum())
        .Add(SharedHyperspaceSum())
        .AddWords(orbitVelocity)
        .Add(IMove::ComputeCheckSum())
        .Add(IOrder::ComputeCheckSum())
        .Add(IRigidBody::ComputeCheckSum())
        .Add(GetPhysicsState().ComputeCheckSum())
        .Add(IParent::ComputeCheckSum())
        .Add(GetPlayerIndex())
        .Add(ISpatial::ComputeCheckSum())
        .Add(level_)
        .Add(CurrentMeshIndex())
        .Add(IAttacker::ComputeCheckSum())
        .Add(IDamage::ComputeCheckSum())
        .Add(IStats::ComputeCheckSum())
        .Value();
}

void Frigate::PrintSums(OpenedFile* file)
{
    // The arguments fill the 22 labels strictly by position, and the literal zeros hold places:
    // AC, AM, BO and BU, then MR, SC, SO and WO. Dropping one would shift the later values under
    // the wrong labels.
    FilePrintf(file,
               u"Ba=%d , AT=%d , AC=%d , AM=%d, BO=%d , BU=%d , DA=%d , IF=%d , FO=%d , HY=%d , MR=%d , MO=%d , OR=%d , "
               u"OD=%d , PL=%d , IR=%d , SC=%d, SPh=%d , SPa=%d , SO=%d, WO=%d CM=%d\n",
               basis_.ComputeCheckSum(), IAttacker::ComputeCheckSum(), 0, 0, 0, 0, IDamage::ComputeCheckSum(),
               FleetMemberSum(), FormationMemberSum(), SharedHyperspaceSum(), 0, IMove::ComputeCheckSum(),
               CheckSumTotal().AddWords(orbitVelocity).Value(), IOrder::ComputeCheckSum(), GetPlayerIndex(),
               IRigidBody::ComputeCheckSum(), 0, GetPhysicsState().ComputeCheckSum(), ISpatial::ComputeCheckSum(), 0, 0,
               CurrentMeshIndex());
    IDamage::PrintCheckSums(file);
    IMove::PrintCheckSums(file);
    GetPhysicsState().PrintCheckSums(file);
}

TARV_ARCHIVED_STATE(Frigate)

} // namespace Tarv
