/*
 * Walks a freshly loaded galaxy in separate passes and mends state the simulation could not run
 * on. Two passes replace numbers that are not finite and tell the caller whether there were none;
 * the others check what an entity names and clear links that the other end does not confirm.
 * Mostly the link alone is cleared, but buffs, abilities and weapons that no owner holds are
 * queued for removal as well. The link passes compare entity pointers, so saved references must be
 * resolved before they run.
 */
#include "galaxy/GalaxyLoadRepairs.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeapon.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IMove.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IMission.h"
#include "facets/orders/IMissionKinds.h"
#include "facets/orders/IOrder.h"
#include "facets/production/IShipBuilder.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/spawned/ICannonShell.h"
#include "facets/spawned/IEntryVehicle.h"
#include "facets/units/IModuleConstructor.h"
#include "foundation/ErrorReport.h"
#include "galaxy/GalaxyWalks.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Tarv {

namespace {

void ReportNonFinite(const Entity& entity, std::u16string_view what, std::u16string_view instead)
{
    ReportError(u"Galaxy: the saved entity '%s' (id %d) has %s that is no finite number; %s\n",
                entity.definition->name.View(), entity.id, what, instead);
}

} // namespace

bool TakeFiniteBasesOnly(EntityGalaxyCallback& galaxy)
{
    // Captured by reference, so one bad entity turns the answer false while the walk goes on to
    // mend the rest.
    bool whole = true;
    ForEachGalaxyEntity(galaxy, [&whole](Entity& entity) {
        ISpatialModification* spatial = entity.GetISpatialModification();
        if (!spatial)
            return;
        GalaxyBasis& basis = spatial->GetModifiableBasis();
        // Only the offset within the sector is put back to zero; the rest of the position stays as
        // it was loaded.
        if (!IsFinite(basis.position.local)) {
            ReportNonFinite(entity, u"a position", u"it stands at its sector's origin");
            whole = false;
            basis.position.local = Vector3{};
        }
        for (int32_t row = 0; row < 3; ++row) {
            // The squared length is tested and not the components: 1e20 is finite, but its square,
            // 1e40, is beyond the range of a float.
            if (!std::isfinite(LengthSquared(basis.orientation.Row(row)))) {
                ReportNonFinite(entity, u"an orientation", u"it faces along the axes");
                whole = false;
                basis.orientation = IdentityMatrix3();
                // The whole matrix has just been replaced, so the remaining rows need no look and
                // the entity is reported once.
                break;
            }
        }
    });
    return whole;
}

bool TakeFiniteHullsOnly(EntityGalaxyCallback& galaxy)
{
    bool whole = true;
    ForEachGalaxyEntity(galaxy, [&whole](Entity& entity) {
        IDamage* damage = entity.GetIDamage();
        if (damage && !std::isfinite(damage->hullPoints)) {
            ReportNonFinite(entity, u"a hull", u"it is whole");
            whole = false;
            // The full hull is worked out from other state and may itself not be finite; 0 then at
            // least keeps the field a number.
            const float full = damage->GetMaxHullPoints();
            damage->hullPoints = std::isfinite(full) ? full : 0.0f;
        }
    });
    return whole;
}

void ForgetNamesNoLeavingReaches(EntityGalaxyCallback& galaxy)
{
    ForEachGalaxyEntity(galaxy, [](Entity& entity) {
        // Each facet is asked for on its own and not as an either-or, so an entity that has
        // several gets each of them mended.
        if (IMove* move = entity.GetIMove())
            move->DropMalformedSegments();
        if (IOrder* order = entity.GetIOrder())
            order->ForgetStrayNames();
        if (IAttacker* attacker = entity.GetIAttacker())
            attacker->ForgetUnattackableTargets();
        if (IBuff* buff = entity.GetIBuff())
            buff->ForgetStrayNames();
        if (IShipBuilder* builder = entity.GetIShipBuilder())
            builder->ForgetRallyPointsAtNoPlace();
        if (IAbility* ability = entity.GetIAbility())
            ability->ForgetTargetOutOfSpace();
        // Planets never leave: a target planet, or a raid's planet to
        // return to, of another kind would be followed after it had gone.
        if (IEntryVehicle* vehicle = entity.GetIEntryVehicle())
            vehicle->ForgetStrayTarget();
        if (ICannonShell* shell = entity.GetICannonShell())
            shell->ForgetStrayTarget();
        // A target that passes the filter is written back unchanged; one that does not becomes
        // null.
        if (IModuleConstructor* constructor = entity.GetIModuleConstructor())
            constructor->targetPlanet = PlanetInSpaceOrNull(constructor->targetPlanet);
        if (IBombPlanet* bomber = entity.GetIBombPlanet())
            bomber->target = PlanetInSpaceOrNull(bomber->target);
        if (IMissionRaid* raid = entity.GetIMissionRaid())
            raid->returnPlanet = PlanetInSpaceOrNull(raid->returnPlanet);
    });
}

void DropMissingGroupMembers(EntityGalaxyCallback& galaxy)
{
    ForEachGalaxyEntity(galaxy, [](Entity& entity) {
        // The ship's side of the link: it is cleared when what the ship names has no fleet facet,
        // or has one that does not list the ship.
        if (IFleetMember* member = entity.GetIFleetMember();
            member && member->GetFleet() &&
            (!member->GetFleetFacet() || !member->GetFleetFacet()->Ships().Contains(&entity)))
            member->fleet_ = nullptr;
        if (IFormationMember* member = entity.GetIFormationMember();
            member && member->GetFormation() &&
            (!member->GetFormationFacet() || !member->GetFormationFacet()->Ships().Contains(&entity)))
            member->formation_ = nullptr;
    });
    // The group's side covers the opposite case. If fleets A and B both list a ship that names A,
    // the ship keeps A above and B drops the ship here.
    for (Entity* fleet : galaxy.EntitiesOfType(EntityType::Fleet))
        fleet->GetIFleet()->DropMissingMembers();
    for (Entity* formation : galaxy.EntitiesOfType(EntityType::Formation))
        formation->GetIFormation()->DropMissingMembers();
}

void DropMalformedMissionLinks(EntityGalaxyCallback& galaxy)
{
    ForEachGalaxyEntity(galaxy, [](Entity& entity) {
        if (IMissionRosterMember* member = entity.GetIMissionRosterMember())
            member->DropLinkNotListed(entity);
    });
    // The walk above starts from the ships and cannot see a roster entry whose ship names another
    // mission or none; this one starts from the missions.
    ForEachGalaxyMission(galaxy, [](IMission& mission) { mission.DropMalformedRoster(); });
}

void ForgetExtractorsNoPlanetHears(EntityGalaxyCallback& galaxy)
{
    // The planets' lists are gathered once, so the loop below can look each asteroid up without
    // going through the planets again.
    EntityList listed;
    ForEachPlanetFeatures(galaxy, [&listed](const PlanetFeatures& features) {
        for (Entity* asteroid : features.resources.ResourceAsteroids())
            listed.PushBack(asteroid);
    });
    for (Entity* asteroid : galaxy.EntitiesOfType(EntityType::ResourceAsteroid)) {
        IResourceAsteroid* facet = asteroid->GetIResourceAsteroid();
        // The asteroid itself stays in the galaxy; only its link to the extractor goes.
        if (facet && !listed.Contains(asteroid))
            facet->extractor = nullptr;
    }
}

void DropOrphanedBuffsAndAbilities(EntityGalaxyCallback& galaxy)
{
    // A saved buff or ability whose owner does not hold it would name that
    // owner after it is gone.
    for (Entity* entity : galaxy.EntitiesOfType(EntityType::Buff)) {
        IBuff* buff = entity->GetIBuff();
        // A null owner, or one that has no buff container, gives no holder, and the buff then
        // counts as not held.
        const IBuffContainer* holder = buff->owner ? buff->owner->GetIBuffContainer() : nullptr;
        // A buff still among the new ones is held too; looking at Buffs() alone would drop it.
        if (holder && (holder->Buffs().Contains(entity) || holder->NewBuffs().Contains(entity)))
            continue;
        // Cleared before the removal is queued, so the buff names no owner while it waits to go.
        buff->owner = nullptr;
        galaxy.QueueEntityRemoval(entity);
    }
    for (Entity* entity : galaxy.EntitiesOfType(EntityType::Ability)) {
        IAbility* ability = entity->GetIAbility();
        const IAbilityContainer* container = ability->owner ? ability->owner->GetIAbilityContainer() : nullptr;
        bool held = false;
        // With no container the loop does not run and held stays false, so an ability without an
        // owner is dropped as well.
        for (int32_t slot = 0; container && slot < IAbilityContainer::kSlotCount; ++slot)
            held = held || container->GetAbility(slot) == entity;
        if (held)
            continue;
        ability->owner = nullptr;
        galaxy.QueueEntityRemoval(entity);
    }
}

void DropOrphanedWeapons(EntityGalaxyCallback& galaxy)
{
    // An owner takes only the weapons it holds along when it leaves; a
    // saved weapon it does not hold would name it after it is gone.
    for (Entity* entity : galaxy.EntitiesOfType(EntityType::Weapon)) {
        IWeapon* weapon = entity->GetIWeapon();
        const Entity* owner = weapon ? weapon->GetOwner() : nullptr;
        const IWeaponOwner* holder = owner ? owner->GetIWeaponOwner() : nullptr;
        // An entity without the weapon facet is passed over, while a weapon whose owner is null or
        // has no weapon owner facet goes on to be dropped.
        if (!weapon || (holder && std::ranges::find(holder->Weapons(), entity) != holder->Weapons().end()))
            continue;
        ReportError(u"Galaxy: the saved weapon (id %d) is held by no owner; it is dropped\n", entity->id);
        weapon->ForgetOwner();
        galaxy.QueueEntityRemoval(entity);
    }
}

} // namespace Tarv
