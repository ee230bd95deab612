/*
 * Gives a player-built ship the values of its definition at one weapon level. InitializeAtLevel
 * fixes that level, then binds the weapons and sets up the owner; from then on LevelValue and
 * GetWeaponOwnerDefinition look up the definition's tables with it. One ArchiveState template
 * serves both the saved state and the checksum, so the order of its calls is the order of the
 * record.
 */
#include "entitytypes/Frigate.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "files/StringSystem.h"
#include "foundation/ErrorReport.h"

#include <algorithm>

namespace Tarv {

// The definition must be a FrigateDef, as the casts are unchecked here and in Def().
Frigate::Frigate(EntityDef& definition)
    : BuiltShip(static_cast<FrigateDef&>(definition), static_cast<FrigateDef&>(definition).frigateDefinition),
      IModuleConstructor(static_cast<Entity&>(*this)),
      ICargoShip(*this, static_cast<FrigateDef&>(definition).cargoShipDefinition)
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

void Frigate::InitializeAtLevel(int32_t playerIndex, int32_t level)
{
    // The level is set first because LevelValue and GetWeaponOwnerDefinition read it, and the two
    // calls below must find the new one in place. A level of 5 becomes 2, and -1 becomes 0.
    level_ = std::clamp(level, 0, kHighestLevel);
    BindWeaponStates();
    SetUpForPlayer(playerIndex);
}

float Frigate::LevelValue(ShipLevelValue value) const
{
    const IFrigateDefinition& tables = Def().frigateDefinition;
    switch (value) {
    case ShipLevelValue::MaxHullPoints: return tables.maxHullPoints.GetValueForLevel(level_);
    case ShipLevelValue::MaxShieldPoints: return tables.maxShieldPoints.GetValueForLevel(level_);
    case ShipLevelValue::HullRestoreRate: return tables.hullPointRestoreRate.GetValueForLevel(level_);
    case ShipLevelValue::ShieldRestoreRate: return tables.shieldPointRestoreRate.GetValueForLevel(level_);
    case ShipLevelValue::ArmorPoints: return tables.baseArmorPoints.GetValueForLevel(level_);
    case ShipLevelValue::MaxMitigation: return tables.maxMitigation.GetValueForLevel(level_);
    case ShipLevelValue::ExperienceForDestroying: return tables.experiencePointsForDestroying.GetValueForLevel(level_);
    }
    // Reached only by a value that is none of the cases above.
    return 0.0f;
}

void Frigate::OnDestroyed(Entity* killer)
{
    OnBuiltShipDestroyed(killer, StatType::NumFrigatesKilled);
    AwardCargoToKiller(killer, *this);
}

std::u16string_view Frigate::GetScuttleName() const
{
    return View(GetStringSystem().GetString(Def().frigateDefinition.nameStringID.View()));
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

std::span<const FrigateRoleType> Frigate::GetRoleTypes() const
{
    const auto& roles = Def().frigateDefinition.roleTypes;
    // The span looks into the definition's own array, so it copies nothing and must not outlive
    // the definition.
    return {roles.Data(), static_cast<size_t>(roles.Count())};
}

bool Frigate::IsModuleConstructor() const
{
    const std::span<const FrigateRoleType> roles = GetRoleTypes();
    // A frigate may have several roles, so the whole list is searched; an empty list gives false.
    return std::find(roles.begin(), roles.end(), FrigateRoleType::ModuleConstructor) != roles.end();
}

template <class Fields>
void Frigate::ArchiveState(Fields& fields)
{
    fields.DumpTerms();
    fields(u"Basis", basis_);
    fields(u"level", level_);
    // Only a load can bring in a level from outside, so the check is compiled for reading alone.
    if constexpr (Fields::kReading) {
        // The level indexes the three weapon levels.
        if (level_ < 0 || level_ > kHighestLevel) {
            // The report comes before the clamp so that it shows the level as saved: a saved 7 is
            // reported as 7 and becomes 2. The later fields are then read with a level that fits
            // the tables.
            ReportError(u"Frigate: the saved weapon level %d is outside 0 to 2; the nearest is taken\n", level_);
            level_ = std::clamp(level_, 0, kHighestLevel);
        }
    }
    ArchiveAbilityContainer(fields);
    ArchiveAntiMatter(fields);
    ArchiveFacetState(fields, static_cast<IBombPlanet&>(*this));
    ArchiveBuffContainer(fields);
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    // The empire window's state is archived but stays out of the checksum.
    ArchiveEmpireWindow(fields.Unsummed());
    ArchiveMemberships(fields);
    ArchiveFacetState(fields, static_cast<IHyperspace&>(*this));
    ArchiveFacetState(fields, static_cast<IMissionRosterMember&>(*this));
    ArchiveMoveQueue(fields);
    fields(u"OrbitVelocity", orbitVelocity);
    ArchiveOrders(fields);
    ArchiveFacetState(fields, static_cast<IParent&>(*this));
    ArchivePlayerIndex(fields);
    SumSpatial(fields);
    fields(static_cast<IRigidBody&>(*this));
    ArchiveScuttle(fields);
    fields(GetPhysicsState());
    ArchiveFacetState(fields, static_cast<IModuleConstructor&>(*this));
    ArchiveMeshIndex(fields);
    ArchiveCombatState(fields);
    ArchiveFacetState(fields, static_cast<ICargoShip&>(*this));
    ArchiveExplosion(fields, u"Frigate");
}

TARV_SUMMED_STATE(Frigate)

} // namespace Tarv
