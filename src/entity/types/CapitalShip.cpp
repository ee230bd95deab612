/*
 * Ties the behaviour a capital ship shares with other ships to the figures of its own definition.
 * The constructor hands the definition's parts to the bases; the Get methods then look figures up
 * on each call, so a change of level shows at the next call with nothing to refresh. ArchiveState
 * passes the ship's state through an archive, while ComputeSum and PrintSums reduce state to
 * numbers that can be compared.
 */
#include "entity/types/CapitalShip.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityLists.h"
#include "entity/types/definitions/CapitalShipDef.h"
#include "files/OpenedFile.h"
#include "facets/constants/GameplayConstants.h"
#include "foundation/CheckSum.h"

namespace Tarv {

// The definition must really be a CapitalShipDef, as the casts are unchecked. MovingShip's
// arguments are evaluated before that base exists, so they cast the parameter instead of calling
// Def(). The ability and hangar bases receive a ship still under construction: virtual calls made
// from their constructors would not reach CapitalShip's overrides.
CapitalShip::CapitalShip(EntityDef& definition)
    : MovingShip(definition,
                 {static_cast<CapitalShipDef&>(definition).rigidBodyDefinition,
                  static_cast<CapitalShipDef&>(definition).shipPhysicsDefinition,
                  static_cast<CapitalShipDef&>(definition).changeMeshDefinition,
                  static_cast<CapitalShipDef&>(definition).damageDefinition,
                  static_cast<CapitalShipDef&>(definition).attackerDefinition},
                 {static_cast<CapitalShipDef&>(definition).fleetMemberDefinition,
                  static_cast<CapitalShipDef&>(definition).formationMemberDefinition,
                  static_cast<CapitalShipDef&>(definition).capitalShipDefinition.slotCount}),
      AbilityHolder(static_cast<Entity&>(*this), static_cast<CapitalShipDef&>(definition).abilities),
      CapitalShipHangar(static_cast<Entity&>(*this), static_cast<CapitalShipDef&>(definition))
{
}

float CapitalShip::GetBaseMaxAntiMatter() const
{
    // The two antimatter figures take their level from GetExperienceLevel(); the hull, shield,
    // armor and mitigation figures below use level_ directly.
    return Def().capitalShipDefinition.maxAntiMatter.GetValueForLevel(GetExperienceLevel());
}

float CapitalShip::GetBaseRestoreRate() const
{
    return Def().capitalShipDefinition.antiMatterRestoreRate.GetValueForLevel(GetExperienceLevel());
}

float CapitalShip::GetBaseMaxHullPoints() const
{
    return Def().capitalShipDefinition.maxHullPoints.GetValueForLevel(level_);
}

float CapitalShip::GetBaseMaxShieldPoints() const
{
    return Def().capitalShipDefinition.maxShieldPoints.GetValueForLevel(level_);
}

float CapitalShip::GetBaseHullRestoreRate() const
{
    return Def().capitalShipDefinition.hullPointRestoreRate.GetValueForLevel(level_);
}

float CapitalShip::GetBaseShieldRestoreRate() const
{
    return Def().capitalShipDefinition.shieldPointRestoreRate.GetValueForLevel(level_);
}

float CapitalShip::GetBaseArmorPoints() const
{
    return Def().capitalShipDefinition.armorPointsFromExperience.GetValueForLevel(level_);
}

float CapitalShip::GetMaxShieldMitigation() const
{
    return Def().capitalShipDefinition.maxMitigation.GetValueForLevel(level_);
}

float CapitalShip::GetExperienceForDestroying() const
{
    // Read from the gameplay constants, not the definition, so capital ships of different
    // definitions give the same experience at the same level.
    return GetGameplayConstants().capitalShip.GetExperienceLevel(level_).experienceGainedForDestroying;
}

void CapitalShip::OnDestroyed(Entity* killer)
{
    OnShipDestroyed(killer, StatType::NumCapitalShipsKilled, Def().capitalShipDefinition.basePrice);
}

const IWeaponOwnerDefinition& CapitalShip::GetWeaponOwnerDefinition() const
{
    return Def().weaponOwnerDefinition;
}

CapitalShipDef& CapitalShip::Def() const
{
    return static_cast<CapitalShipDef&>(*definition);
}

std::span<ResearchPrerequisite> CapitalShip::GetResearchPrerequisites()
{
    // A view into the definition, not a copy: a write through it reaches every ship made from that
    // definition.
    return Def().capitalShipDefinition.prerequisites.Span();
}

CapitalShipRoleType CapitalShip::GetRoleType() const
{
    return Def().capitalShipDefinition.roleType;
}

template <class Fields>
void CapitalShip::ArchiveState(Fields& fields)
{
    // The order of these calls is the order of the saved state, so adding, moving or removing one
    // changes the layout that reading and writing must agree on.
    fields(u"Basis", basis_);
    ArchiveAbilityContainer(fields);
    ArchiveAntiMatter(fields);
    ArchiveBuffContainer(fields);
    ArchiveMeshIndex(fields);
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
    ArchiveCombatState(fields);
    ArchiveFacetState(fields, static_cast<ISquadOwner&>(*this));
    fields(u"experience", experience_);
}

int32_t CapitalShip::ComputeSum()
{
    // The parent goes in by id, since its address would differ between two processes running the
    // same game.
    return CheckSumTotal()
        .Add(basis_.ComputeCheckSum())
        .Add(AbilityHolderSum())
        .Add(CurrentMeshIndex())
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
        .Add(IAttacker::ComputeCheckSum())
        .Add(IDamage::ComputeCheckSum())
        .Add(IStats::ComputeCheckSum())
        .AddFloat(experience_)
        .Add(ISquadOwner::ComputeCheckSum())
        .Value();
}

void CapitalShip::PrintSums(OpenedFile* file)
{
    // Labels and arguments pair up by position, so a new figure needs both, at the same place.
    // Labels given a literal 0 (AC, AM, BO, BU, CA, MR, NA, SC, WO) tell nothing about the ship.
    FilePrintf(file,
               u"Ba=%d , AC=%d, AM=%d , AT=%d , BO=%d , BU=%d , CA=%d , DA=%d , IF=%d , F=%d , HY=%d , MR=%d , MO=%d , "
               u"NA=%d , OR=%d , OD=%d , PL=%d , IR=%d , SPh=%d , SPa=%d, SC=%d , SU=%d , WO=%d\n",
               basis_.ComputeCheckSum(), 0, 0, IAttacker::ComputeCheckSum(), 0, 0, 0, IDamage::ComputeCheckSum(),
               FleetMemberSum(), FormationMemberSum(), SharedHyperspaceSum(), 0, IMove::ComputeCheckSum(), 0,
               CheckSumTotal().AddWords(orbitVelocity).Value(), IOrder::ComputeCheckSum(), GetPlayerIndex(),
               IRigidBody::ComputeCheckSum(), GetPhysicsState().ComputeCheckSum(), ISpatial::ComputeCheckSum(), 0,
               ISquadOwner::ComputeCheckSum(), 0);
    IDamage::PrintCheckSums(file);
    IMove::PrintCheckSums(file);
    GetPhysicsState().PrintCheckSums(file);
}

void CapitalShip::OnPlayerIndexChanged(int32_t, bool)
{
    // Both arguments are ignored: the squads are updated on every call, whatever the old index
    // was.
    SetSquadsPlayerIndex();
}

// Stands below ArchiveState because that template's body is defined only in this source.
TARV_ARCHIVED_STATE(CapitalShip)

} // namespace Tarv
