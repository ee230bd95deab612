#include "input/CapabilityKinds.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/BuffCombatQueries.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/TradeCombatQueries.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IFleet.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IStarBase.h"
#include "facets/squads/ISquadOwner.h"
#include "facets/units/IFrigateDefinition.h"
#include "facets/units/IModuleConstructor.h"
#include "input/GroupSelection.h"
#include "input/Selection.h"

#include <algorithm>

namespace Tarv {

namespace {

// The victory status of a player out of the game.
constexpr int32_t kVictoryStatusOut = 2;

// A squad counts as mobile without a look at its physics. Anything else needs a physics facet
// whose definition has a linear or strafe acceleration above 0, so a star base with both at 0 is
// immobile and fails the move kinds.
bool IsEntityMobile(const Entity& entity)
{
    if (entity.GetISquad())
        return true;
    const IShipPhysics* physics = entity.GetIShipPhysics();
    if (!physics)
        return false;
    const IShipPhysicsDefinition& definition = physics->GetShipPhysicsDefinition();
    return definition.maxAccelerationLinear > 0.0f || definition.maxAccelerationStrafe > 0.0f;
}

// Invalid when the entity is no module or the module has no definition, so callers can compare the
// role without a null test of their own.
PlanetModuleRoleType ModuleRole(const Entity& entity)
{
    const IPlanetModule* module = entity.GetIPlanetModule();
    const IPlanetModuleDefinition* definition = module ? module->GetModuleDefinition() : nullptr;
    return definition ? definition->planetModuleRoleType : PlanetModuleRoleType::Invalid;
}

// A star base's frigate build rate once its queued upgrade stages are
// done.
bool StarBaseBuildsFrigates(const Entity& starBase)
{
    const IStarBase* base = starBase.GetIStarBase();
    return base && base->GetUpgradePropertyTotal(true, StarBaseUpgradePropertyType::FrigateBuildRate) > 0.0f;
}

bool IsCargoOrActiveConstructor(const Entity& entity)
{
    return IsCargoShip(entity) || IsModuleConstructorShip(entity);
}

bool CanMoveToAttack(const Entity& entity)
{
    const IAttacker* attacker = entity.GetIAttacker();
    return CanEntityAttack(&entity) && attacker && attacker->canMoveToAttack && !IsCargoOrActiveConstructor(entity) &&
           !IsCargoOrConstructorShip(&entity);
}

// Null as soon as one link is absent: no member facet, no fleet or no leader.
Entity* FleetLeaderOf(const Entity& entity)
{
    const IFleetMember* member = entity.GetIFleetMember();
    const IFleet* fleet = member ? member->GetFleetFacet() : nullptr;
    return fleet ? fleet->GetLeader() : nullptr;
}

// The kind's test without any look at ownership. The control flag matters here for abilities and
// attack alone, where it shuts out cargo and constructor ships. kCapabilityNever has no case, so
// it ends in the default and fails for every entity.
bool PassesKindTest(const Entity& entity, int32_t kind, bool requireControl, const Entity* reachedThrough)
{
    // A planet reached through a star base does not offer all it could build: capital ships are
    // refused, and frigates and the rally point need the star base to have a frigate build rate
    // above 0. Reached any other way, being a ship builder is enough.
    const bool throughStarBase = reachedThrough && reachedThrough->GetIStarBase();
    switch (kind) {
    case kCapabilityAny:
        return true;
    case kCapabilityCapitalShip:
        return entity.GetICapitalShip();
    case kCapabilityFrigate:
        return entity.GetIFrigate();
    case kCapabilityPlanet:
    case kCapabilityBuildModules:
        return entity.GetIPlanet();
    case kCapabilityResourceAsteroid:
        return entity.GetIResourceAsteroid();
    case kCapabilityStarBase:
        return entity.GetIStarBase();
    case kCapabilityAbilities:
        return entity.GetIAbilityContainer() && !(requireControl && IsCargoOrConstructorShip(&entity));
    case kCapabilityAttack:
        return CanEntityAttack(&entity) && !(requireControl && IsCargoOrConstructorShip(&entity));
    case kCapabilityBuildCapitalShips:
        return entity.GetIShipBuilder() && !throughStarBase;
    case kCapabilityBuildFrigates:
    case kCapabilityRallyPoint:
        return entity.GetIShipBuilder() && (!throughStarBase || StarBaseBuildsFrigates(*reachedThrough));
    case kCapabilityFormation:
        return entity.GetIFormationMember();
    case kCapabilityFleet:
        return entity.GetIFleetMember() && !IsCargoOrActiveConstructor(entity) && !IsCargoOrConstructorShip(&entity);
    case kCapabilityMove:
        return IsMovableUnit(entity);
    case kCapabilityScuttle:
        return entity.GetIScuttle() && !HasBuffFlag(entity, BuffEntityBoolModifierType::CannotBeScuttled);
    case kCapabilityRename:
        return entity.GetIName();
    case kCapabilityHoldSquads:
        return HasSquadHangar(&entity);
    case kCapabilitySquad:
        return entity.GetISquad();
    case kCapabilityMoveOrCannon:
        // The cannon module passes on its role alone, since it is not among the units
        // IsMovableUnit accepts.
        return IsMovableUnit(entity) || ModuleRole(entity) == PlanetModuleRoleType::CANNON;
    case kCapabilityMoveToAttack:
        return CanMoveToAttack(entity);
    case kCapabilityRetreat:
        return IsMovableUnit(entity) && !IsCargoOrActiveConstructor(entity);
    case kCapabilityFleetLeader:
        return entity.GetIFleetMember() && FleetLeaderOf(entity) == &entity;
    default:
        return false;
    }
}

// Support ships follow their fleet's combat leader instead of attacking.
bool IsNonCombatFleetFollower(const Selection& selection, const Entity& entity)
{
    // The leader must be selected too. With a carrier and its combat leader both selected, the
    // carrier is refused the attack kind; with the carrier selected alone it keeps it. A leader
    // never counts as its own follower, because it would need to have and lack a combat role at
    // once.
    const Entity* leader = FleetLeaderOf(entity);
    return leader && selection.Contains(leader) && HasCombatRole(*leader) && !HasCombatRole(entity);
}

} // namespace

// A player without queries counts as still in the game.
bool IsOutOfGame(const IPlayer& player)
{
    const PlayerQueries* queries = player.GetQueries();
    return queries && queries->GetVictoryStatus() == kVictoryStatusOut;
}

bool IsMovableUnit(const Entity& entity)
{
    const bool unit = entity.GetICapitalShip() || entity.GetIFrigate() || entity.GetISquad() || entity.GetIStarBase();
    return unit && !IsCargoOrConstructorShip(&entity) && IsEntityMobile(entity);
}

bool HasCombatRole(const Entity& entity)
{
    if (!entity.GetIFrigate())
        return true;
    const IFrigateDefinition* definition = entity.definition->GetIFrigateDefinition();
    // Without this return a frigate with no roles would count as support, since any_of over an
    // empty list is false.
    if (!definition || definition->roleTypes.IsEmpty())
        return true;
    constexpr FrigateRoleType kSupportRoles[] = {FrigateRoleType::AntiFighter, FrigateRoleType::Carrier,
                                                 FrigateRoleType::Support,     FrigateRoleType::Colony,
                                                 FrigateRoleType::Siege,       FrigateRoleType::Cargo,
                                                 FrigateRoleType::StarBaseConstructor};
    // One role outside the support list is enough. Carrier with Support gives false; Carrier with
    // any unlisted role gives true.
    return std::any_of(definition->roleTypes.begin(), definition->roleTypes.end(), [&](FrigateRoleType role) {
        return std::find(std::begin(kSupportRoles), std::end(kSupportRoles), role) == std::end(kSupportRoles);
    });
}

// The checks run from the player to the entity, and the first that fails refuses the command. Only
// the last one depends on the selection, so the same ship can be commandable to attack in one
// selection and not in another.
bool IsEntityCommandableForKind(const Selection& selection, const Entity& entity, int32_t kind)
{
    const IPlayer* local = GetLocalPlayerOf(entity);
    if (!local || IsOutOfGame(*local))
        return false;
    // The exemption lets the local player's star base build frigates at a body somebody else owns.
    // Ownership is then settled by GetCapabilityRelatedEntity, which accepts only a star base of
    // the local player, so loosening either side affects the other.
    const bool ownerExempt = (entity.GetIShipBuilder() && (kind == kCapabilityBuildCapitalShips ||
                                                           kind == kCapabilityBuildFrigates ||
                                                           kind == kCapabilityRallyPoint)) ||
                             (entity.GetIOrbitBody() && kind == kCapabilityAbilities);
    if (!ownerExempt && GetEntityPlayerIndex(&entity) != local->GetPlayerIndex())
        return false;
    // While under construction an entity answers only to the star base, scuttle and squad-holding
    // kinds; even kCapabilityAny is refused.
    const IBuildOverTime* build = entity.GetIBuildOverTime();
    if (build && !build->IsConstructionFinished() && kind != kCapabilityStarBase && kind != kCapabilityScuttle &&
        kind != kCapabilityHoldSquads)
        return false;
    // Applies to every kind, so a fighter or a ship docking by itself is never commandable, not
    // even for scuttling.
    if (entity.GetIFighter() || GetFrontOrderKind(entity) == OrderKind::kAutoDock)
        return false;
    return kind != kCapabilityAttack || !IsNonCombatFleetFollower(selection, entity);
}

bool EntityHasCapabilityKind(const Selection& selection, const Entity* entity, int32_t kind, bool requireControl,
                             const Entity* reachedThrough)
{
    // Null and kinds outside 0 to 23 are answered with false, so callers may pass an unresolved
    // entity on.
    if (!entity || kind < 0 || kind >= kCapabilityKindCount)
        return false;
    if (!PassesKindTest(*entity, kind, requireControl, reachedThrough))
        return false;
    return !requireControl || IsEntityCommandableForKind(selection, *entity, kind);
}

// The first matching branch decides: a module never goes on to the constructor or star base rules.
// The result is only a proposal, which the caller still has to put through
// EntityHasCapabilityKind.
Entity* GetCapabilityRelatedEntity(const Entity& entity, int32_t kind)
{
    if (const IPlanetModule* module = entity.GetIPlanetModule()) {
        const PlanetModuleRoleType role = ModuleRole(entity);
        const bool capital = role == PlanetModuleRoleType::CAPITALSHIPFACTORY;
        const bool frigate = role == PlanetModuleRoleType::FRIGATEFACTORY;
        const bool builds = (kind == kCapabilityBuildCapitalShips && capital) ||
                            (kind == kCapabilityBuildFrigates && frigate) ||
                            (kind == kCapabilityRallyPoint && (capital || frigate));
        Entity* planet = module->GetModulePlanet();
        const bool working = entity.GetIShipBuilderFactory() && module->IsOperational();
        // The factory must be operational and have the same owner as its planet. A working frigate
        // factory yields its planet for the frigate and rally kinds and null for capital ships.
        return builds && planet && working && GetEntityPlayerIndex(planet) == GetEntityPlayerIndex(&entity) ? planet
                                                                                                          : nullptr;
    }
    // The target planet may be null. The building kind has no owner exemption, so with control
    // required the planet must also be the local player's.
    if (const IModuleConstructor* constructor = entity.GetIModuleConstructor();
        constructor && constructor->IsModuleConstructor())
        return kind == kCapabilityBuildModules ? constructor->targetPlanet : nullptr;
    if (entity.GetIStarBase()) {
        const bool builds = kind == kCapabilityBuildFrigates || kind == kCapabilityRallyPoint;
        const IChild* child = entity.GetIChild();
        return builds && IsOwnedByLocalPlayer(entity) && child ? child->GetOrbitBody() : nullptr;
    }
    return nullptr;
}

Entity* ResolveEntityForCapabilityKind(const Selection& selection, Entity* entity, int32_t kind)
{
    if (!entity)
        return nullptr;
    if (EntityHasCapabilityKind(selection, entity, kind, true, nullptr))
        return entity;
    Entity* related = GetCapabilityRelatedEntity(*entity, kind);
    return related && EntityHasCapabilityKind(selection, related, kind, true, entity) ? related : nullptr;
}

} // namespace Tarv
