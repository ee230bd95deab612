/*
 * Answers a capital ship's values from its definition's level tables, reports its loss to the
 * local player and lists its saved state. The tables are read at the current experience level on
 * each call, so a new level needs no refresh here. On destruction the loss messages go out first
 * and the shared built-ship handling follows. One ArchiveState template serves both the saved
 * state and the checksum, so a change to it touches both.
 */
#include "entitytypes/CapitalShip.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/CapitalShipDef.h"
#include "files/StringSystem.h"
#include "facets/ModifierRule.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerLookup.h"
#include "facets/events/EntityMessages.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/MovementMath.h"
#include "facets/planets/state/OrbitBodyName.h"
#include "facets/constants/GameplayConstants.h"

namespace Tarv {

// The definition must be a CapitalShipDef: the casts are unchecked, and the bases take their own
// parts of it.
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
        // Not from the definition: capital ships of the same level are worth the same, whatever
        // their kind.
        return GetGameplayConstants().capitalShip.GetExperienceLevel(level).experienceGainedForDestroying;
    }
    // Reached only by a value without a case above.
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
    // Told while the ship is still at its orbit body.
    PostLossMessages();
    // Comes after the messages, which read the orbit body for the details text and as the focus of
    // the event.
    OnBuiltShipDestroyed(killer, StatType::NumCapitalShipsKilled);
}

void CapitalShip::PostLossMessages()
{
    // Without a local player there is nobody to tell.
    const PlayerQueries* local = GetLocalPlayerQueries(*this);
    if (!local)
        return;
    Entity* body = GetEntityOrbitBody(this);
    // The texts count levels from 1 and the ship from 0, so a ship at level 0 is reported as level
    // 1.
    const int32_t level = GetExperienceLevel() + 1;
    if (IsOwnedByLocalPlayer(this)) {
        const GameEvent::Text title = FormatGameMessage(u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPLOST", GetScuttleName());
        const GameEvent::Text details = FormatGameMessage(u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPLOSTDETAILS", level,
                                                          GetShipName(), GetOrbitBodyDisplayName(body));
        // The views are taken from the two local texts, which outlive this call.
        PostGameEvent(
            GameEvent::ConstructWithTwoStrings(details.View(), GameEventType::PlayerCapitalShipLost, title.View(), body));
        return;
    }
    const int32_t owner = OwnerIndexOf(*this);
    // The ship belongs to someone else here. Unless the local player may see the event, neither
    // the message nor the taunt goes out.
    if (!IsAllyEventVisible(*local, owner, *this))
        return;
    const GameEvent::Text text =
        FormatGameMessage(u"IDS_GAMEMESSAGE_ALLYCAPITALSHIPLOST", GetScuttleName(), level, GetShipName());
    PostGameEvent(GameEvent::ConstructWithFocusEntity(GameEventType::AllyCapitalShipLost, text.View(), body));
    // Sent in the name of the ship's owner; a loss of the local player's own has already returned
    // above.
    TrySendTauntForPlayerIndex(*this, owner, TauntType::AllyCapitalShipLost, GetScuttleName());
}

const IWeaponOwnerDefinition& CapitalShip::GetWeaponOwnerDefinition() const
{
    return Def().weaponOwnerDefinition;
}

float CapitalShip::GetCooldownMultiplier() const
{
    // The decrease goes in negated: 0.25 becomes -0.25, which the rule turns into 1 / 1.25 = 0.8,
    // not into 1 - 0.25 = 0.75.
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
    // The constructor made the same cast, so it asks no more of the definition than the
    // constructor did.
    return static_cast<CapitalShipDef&>(*definition);
}

// Keep the order of the calls: reading and writing both run through it, so a record is read back
// in the sequence it was written. A new part of the state has to be added here to be saved and
// summed.
template <class Fields>
void CapitalShip::ArchiveState(Fields& fields)
{
    fields.DumpTerms();
    fields(u"Basis", basis_);
    ArchiveAbilityContainer(fields);
    ArchiveAntiMatter(fields);
    ArchiveFacetState(fields, static_cast<IBombPlanet&>(*this));
    ArchiveBuffContainer(fields);
    ArchiveFacetState(fields, static_cast<ICapitalShip&>(*this));
    ArchiveMeshIndex(fields);
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    // Saved, but kept out of the checksum.
    ArchiveEmpireWindow(fields.Unsummed());
    ArchiveMemberships(fields);
    ArchiveFacetState(fields, static_cast<IHyperspace&>(*this));
    ArchiveFacetState(fields, static_cast<IMissionRosterMember&>(*this));
    ArchiveMoveQueue(fields);
    fields(u"Name", name);
    fields(u"OrbitVelocity", orbitVelocity);
    ArchiveOrders(fields);
    ArchiveFacetState(fields, static_cast<IParent&>(*this));
    ArchivePlayerIndex(fields);
    // Adds to the checksum only; the basis itself is saved at the top.
    SumSpatial(fields);
    fields(static_cast<IRigidBody&>(*this));
    ArchiveScuttle(fields);
    fields(GetPhysicsState());
    ArchiveCombatState(fields);
    ArchiveFacetState(fields, static_cast<ISquadOwner&>(*this));
    ArchiveExplosion(fields, u"CapitalShip");
}

// Neither argument matters: the squads are set again after any change, whoever owned the ship
// before.
void CapitalShip::OnPlayerIndexChanged(int32_t, bool)
{
    SetSquadsPlayerIndex();
}

TARV_SUMMED_STATE(CapitalShip)

} // namespace Tarv
