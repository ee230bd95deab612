#include "entitytypes/CapitalShip.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/CapitalShipDef.h"
#include "files/OpenedFile.h"
#include "files/StringSystem.h"
#include "facets/ModifierRule.h"
#include "facets/constants/GameplayConstants.h"
#include "foundation/CheckSum.h"

namespace Tarv {

CapitalShip::CapitalShip(EntityDef& definition)
    : BuiltShip(static_cast<CapitalShipDef&>(definition),
                static_cast<CapitalShipDef&>(definition).capitalShipDefinition),
      ICapitalShip(static_cast<Entity&>(*this), static_cast<CapitalShipDef&>(definition).capitalShipDefinition),
      CapitalShipHangar(static_cast<Entity&>(*this), static_cast<CapitalShipDef&>(definition))
{
}

float CapitalShip::GetBaseRepelRate() const
{
    return Def().capitalShipDefinition.cultureProtectRate.GetValueForLevel(GetExperienceLevel());
}

float CapitalShip::LevelValue(ShipLevelValue value) const
{
    const ICapitalShipDefinition& tables = Def().capitalShipDefinition;
    const int32_t level = GetExperienceLevel();
    switch (value) {
    case ShipLevelValue::MaxHullPoints: return tables.maxHullPoints.GetValueForLevel(level);
    case ShipLevelValue::MaxShieldPoints: return tables.maxShieldPoints.GetValueForLevel(level);
    case ShipLevelValue::HullRestoreRate: return tables.hullPointRestoreRate.GetValueForLevel(level);
    case ShipLevelValue::ShieldRestoreRate: return tables.shieldPointRestoreRate.GetValueForLevel(level);
    case ShipLevelValue::ArmorPoints: return tables.armorPointsFromExperience.GetValueForLevel(level);
    case ShipLevelValue::MaxMitigation: return tables.maxMitigation.GetValueForLevel(level);
    case ShipLevelValue::ExperienceForDestroying:
        return GetGameplayConstants().capitalShip.GetExperienceLevel(level).experienceGainedForDestroying;
    }
    return 0.0f;
}

float CapitalShip::GetBaseMaxAntiMatter() const
{
    return Def().capitalShipDefinition.maxAntiMatter.GetValueForLevel(GetExperienceLevel());
}

float CapitalShip::GetBaseRestoreRate() const
{
    return Def().capitalShipDefinition.antiMatterRestoreRate.GetValueForLevel(GetExperienceLevel());
}

void CapitalShip::OnDestroyed(Entity* killer)
{
    OnBuiltShipDestroyed(killer, StatType::NumCapitalShipsKilled);
}

const IWeaponOwnerDefinition& CapitalShip::GetWeaponOwnerDefinition() const
{
    return Def().weaponOwnerDefinition;
}

float CapitalShip::GetCooldownMultiplier() const
{
    return ModifierToMultiplier(-Def().weaponCooldownDecreasePerc.GetValueForLevel(GetExperienceLevel()));
}

float CapitalShip::GetDamageMultiplier() const
{
    return ModifierToMultiplier(Def().weaponDamageIncreasePerc.GetValueForLevel(GetExperienceLevel()));
}

std::u16string_view CapitalShip::GetShipName() const
{
    return View(GetStringSystem().GetString(Def().capitalShipDefinition.nameStringID.View()));
}

std::u16string_view CapitalShip::GetScuttleName() const
{
    return name.IsEmpty() ? GetShipName() : GetName();
}

CapitalShipDef& CapitalShip::Def() const
{
    return static_cast<CapitalShipDef&>(*definition);
}

template <class Fields>
void CapitalShip::ArchiveState(Fields& fields)
{
    fields(u"Basis", basis_);
    ArchiveAbilityContainer(fields);
    ArchiveAntiMatter(fields);
    ArchiveFacetState(fields, static_cast<IBombPlanet&>(*this));
    ArchiveBuffContainer(fields);
    ArchiveFacetState(fields, static_cast<ICapitalShip&>(*this));
    ArchiveMeshIndex(fields);
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveEmpireWindow(fields);
    ArchiveMemberships(fields);
    ArchiveFacetState(fields, static_cast<IHyperspace&>(*this));
    ArchiveFacetState(fields, static_cast<IMissionRosterMember&>(*this));
    ArchiveMoveQueue(fields);
    fields(u"Name", name);
    fields(u"OrbitVelocity", orbitVelocity);
    ArchiveOrders(fields);
    ArchiveFacetState(fields, static_cast<IParent&>(*this));
    ArchivePlayerIndex(fields);
    fields(static_cast<IRigidBody&>(*this));
    ArchiveScuttle(fields);
    fields(GetPhysicsState());
    ArchiveCombatState(fields);
    ArchiveFacetState(fields, static_cast<ISquadOwner&>(*this));
    ArchiveExplosion(fields, u"CapitalShip");
}

int32_t CapitalShip::ComputeSum()
{
    return CheckSumTotal()
        .Add(basis_.ComputeCheckSum())
        .Add(AbilityHolderSum())
        .Add(IBombPlanet::ComputeCheckSum())
        .Add(ICapitalShip::ComputeCheckSum())
        .Add(CurrentMeshIndex())
        .Add(EntityIdOrZero(GetParent()))
        .Add(FleetMemberSum())
        .Add(FormationMemberSum())
        .Add(SharedHyperspaceSum())
        .Add(IMissionRosterMember::ComputeCheckSum())
        .AddWords(orbitVelocity)
        .Add(IMove::ComputeCheckSum())
        .Add(ComputeStringCheckSum(name.text))
        .Add(IOrder::ComputeCheckSum())
        .Add(IRigidBody::ComputeCheckSum())
        .Add(GetPhysicsState().ComputeCheckSum())
        .Add(IScuttle::ComputeCheckSum())
        .Add(IParent::ComputeCheckSum())
        .Add(GetPlayerIndex())
        .Add(ISpatial::ComputeCheckSum())
        .Add(IAttacker::ComputeCheckSum())
        .Add(IDamage::ComputeCheckSum())
        .Add(IStats::ComputeCheckSum())
        .Add(ISquadOwner::ComputeCheckSum())
        .Add(ExplosionSum())
        .Value();
}

void CapitalShip::PrintSums(OpenedFile* file)
{
    FilePrintf(file,
               u"Ba=%d , AC=%d, AM=%d , AT=%d , BO=%d , BU=%d , CA=%d , DA=%d , IF=%d , F=%d , HY=%d , MR=%d , MO=%d , "
               u"NA=%d , OR=%d , OD=%d , PL=%d , IR=%d , SPh=%d , SPa=%d, SC=%d , SU=%d , WO=%d\n",
               basis_.ComputeCheckSum(), IAbilityContainer::ComputeCheckSum(), FloatCheckSum(GetAntiMatter()),
               IAttacker::ComputeCheckSum(), IBombPlanet::ComputeCheckSum(), IBuffContainer::ComputeCheckSum(), ICapitalShip::ComputeCheckSum(),
               IDamage::ComputeCheckSum(), FleetMemberSum(), FormationMemberSum(), SharedHyperspaceSum(),
               IMissionRosterMember::ComputeCheckSum(), IMove::ComputeCheckSum(), ComputeStringCheckSum(name.text),
               CheckSumTotal().AddWords(orbitVelocity).Value(), IOrder::ComputeCheckSum(),
               GetPlayerIndex(), IRigidBody::ComputeCheckSum(), GetPhysicsState().ComputeCheckSum(),
               ISpatial::ComputeCheckSum(), IScuttle::ComputeCheckSum(), ISquadOwner::ComputeCheckSum(), 0);
    IDamage::PrintCheckSums(file);
    IMove::PrintCheckSums(file);
    GetPhysicsState().PrintCheckSums(file);
    ICapitalShip::PrintCheckSums(file);
}

void CapitalShip::OnPlayerIndexChanged(int32_t, bool)
{
    SetSquadsPlayerIndex();
}

TARV_ARCHIVED_STATE(CapitalShip)

} // namespace Tarv
