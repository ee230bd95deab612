/*
 * Keeps the rosters of missions and decides when a mission may take a ship from another.
 * CanReassignShip and CanReassignShipForRoles weigh the claims through Reassignment, and
 * AssignToMission then moves the ship. The link is held on both sides, in the mission's roster and
 * in the ship's mission_, so AddToRoster and RemoveFromRoster change both, and the Drop methods
 * cut entries where the two disagree. The rest names mission values for text and judges whether a
 * planet suits an attack objective.
 */
#include "facets/orders/IMission.h"

#include "archive/Archive.h"
#include "archive/EnumNameField.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityLife.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayerOwned.h"
#include "facets/PlayerQueries.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IMissionDefinition.h"
#include "facets/orders/MissionPlannerCallback.h"

#include <cmath>

namespace Tarv {

namespace {

// Indexed by value + 1, so the order must follow the enum's values: -1 gives Invalid and 0 gives
// AttackPlanet. A new value needs its name at the matching place.
constexpr const char16_t* kMissionTypeNames[] = {u"Invalid",       u"AttackPlanet", u"CaptureResources",
                                                 u"Colonize",      u"BuildStarBase", u"BuildMines",
                                                 u"Explore",       u"Raid"};
constexpr const char16_t* kFrigateRoleNames[] = {
    u"Invalid", u"Scout",   u"Light", u"Lrm",   u"AntiFighter",       u"AntiModule",       u"Carrier",
    u"Heavy",   u"Support", u"Colony", u"Siege", u"ModuleConstructor", u"Cargo",           u"Raider",
    u"StarBaseConstructor", u"AntiMine", u"ResourceCapturer", u"MineLayer"};
constexpr const char16_t* kAttackObjectiveNames[] = {u"Invalid",
                                               u"AttackPlanet",
                                               u"DefendPlanet",
                                               u"ClearOrbit",
                                               u"ClearOrbitForCaptureResources",
                                               u"ClearOrbitForColonize",
                                               u"AllyRequestAttackPlanet",
                                               u"AllyRequestDefendPlanet"};

// Names listed from -1.
template <size_t N>
const char16_t* MissionNameFrom(const char16_t* const (&names)[N], int32_t value)
{
    // With 8 names the values -1 to 6 are valid; others give null.
    return value < -1 || value + 1 >= static_cast<int32_t>(N) ? nullptr : names[value + 1];
}

// Called on joining and on leaving a roster alike, so a range set earlier is not brought back.
void SetMissionAutoAttackRange(Entity& ship)
{
    if (IAttacker* attacker = ship.GetIAttacker())
        attacker->autoAttackRange = AutoAttackRangeType::GravityWell;
}

int32_t MissionShipOwnerIndex(const Entity* entity)
{
    const IPlayerOwned* owned = entity ? entity->GetIPlayerOwned() : nullptr;
    return owned ? owned->GetPlayerIndex() : -1;
}

bool IsMissionTargetPirateOwned(const Entity* entity)
{
    const PlayerQueries* owner = entity ? GetOwnerQueries(*entity) : nullptr;
    return owner && owner->IsPirateRaider();
}

bool IsAllyRequestObjective(int32_t objective)
{
    return objective == AttackObjective::kAllyRequestAttackPlanet ||
           objective == AttackObjective::kAllyRequestDefendPlanet;
}

bool IsAttackPlanetMission(const IMission* mission)
{
    return mission && mission->Owner().GetIMissionAttackPlanet();
}

// An attack mission against the pirate raider (not an ally's request).
bool IsPirateAttackMission(const IMission* mission)
{
    return IsAttackPlanetMission(mission) && !IsAllyRequestObjective(GetAttackObjective(&mission->Owner())) &&
           IsMissionTargetPirateOwned(mission->target);
}

// The tests that let m take s from c (c may be null).
struct Reassignment {
    const Entity& s;
    const IMission& m;
    const IMission* c;

    bool PirateRelease() const
    {
        // A ship hunting the pirate raider is free for a mission whose target is not pirate-owned.
        return c && c != &m && IsPirateAttackMission(c) && !IsMissionTargetPirateOwned(m.target);
    }
    bool AlreadyNeededThere(const IMission* x) const
    {
        // Serves two opposite ends. Asked about the new mission, it lets a ship already at that
        // target join it; asked about the current one, in Blocked, it holds the ship there. Either
        // way both missions must be attacks and the ship's owner must know of hostile damage at
        // the body.
        if (!c || !x || !IsAttackPlanetMission(c) || !IsAttackPlanetMission(x) || !x->target)
            return false;
        Entity* body = GetKnownOrbitBody(s, s, true);
        // The target was tested for null above, so past this line body is not null either.
        if (body != x->target)
            return false;
        const IOrbitBody* orbitBody = body->GetIOrbitBody();
        return orbitBody && orbitBody->Knowledge().KnowsHostileDamage(MissionShipOwnerIndex(&s));
    }
    bool Precedence() const
    {
        if (!c || !MissionTakesPrecedence(m, *c))
            return false;
        // Precedence alone is enough while m still lacks ships. Once m is complete, the ship moves
        // only if its current roster is complete too and has marked it as not needed.
        return !m.IsRosterComplete() || (c->IsRosterComplete() && NotNeededInCurrent());
    }
    // Needs no precedence: a surplus ship may fill a gap even in a less important mission.
    bool Spare() const { return c && !m.IsRosterComplete() && c->IsRosterComplete() && NotNeededInCurrent(); }
    bool AllyConflict() const
    {
        const int32_t objective = GetAttackObjective(&m.Owner());
        const int32_t current = c ? GetAttackObjective(&c->Owner()) : AttackObjective::kNone;
        return IsAllyRequestObjective(objective) && IsAttackPlanetMission(c) &&
               (current == AttackObjective::kDefendPlanet || current == AttackObjective::kAllyRequestDefendPlanet);
    }
    bool NotNeededInCurrent() const
    {
        // AddToRoster clears this mark, so a ship that has just joined does not count as surplus.
        const IMissionRosterMember* member = s.GetIMissionRosterMember();
        return member && member->IsNotNeeded();
    }
    bool RoleRelease(FrigateRoleType role) const
    {
        const IMissionAttackPlanet* attack = CurrentOtherAttack();
        if (!attack || !s.GetIFrigate() || !HasFrigateRole(s, role))
            return false;
        if (role == FrigateRoleType::Scout)
            return !attack->NeedsScouts();
        if (role == FrigateRoleType::AntiModule)
            return !attack->NeedsAntiModuleShips();
        // Roles other than Scout and AntiModule end up here, so callers should pass only those two
        // or AntiMine.
        return !attack->NeedsAntiMineShips();
    }
    bool SiegeRelease() const
    {
        const IMissionAttackPlanet* attack = CurrentOtherAttack();
        return attack && IsSiegeFrigate(&s) && !attack->NeedsSiegeShips();
    }
    const IMissionAttackPlanet* CurrentOtherAttack() const
    {
        return c && c != &m ? c->Owner().GetIMissionAttackPlanet() : nullptr;
    }
    // Outweighs every ground for taking the ship. An attack on the pirate raider therefore gets
    // only ships without a mission, and an ally's request does not pull ships out of a defence.
    bool Blocked() const { return IsPirateAttackMission(&m) || AllyConflict() || AlreadyNeededThere(c); }
};

// The player's knowledge of the body lists a module of its own there.
bool OwnsMissionModuleAt(const Entity& planet, int32_t playerIndex)
{
    const IOrbitBody* body = planet.GetIOrbitBody();
    const EntityList* owned = body ? body->Knowledge().GetOwnedChildren(playerIndex) : nullptr;
    if (!owned)
        return false;
    for (const Entity* child : *owned) {
        if (child && child->GetIPlanetModule())
            return true;
    }
    return false;
}

const IMission* CurrentMissionOfShip(const Entity& ship)
{
    const IMissionRosterMember* member = ship.GetIMissionRosterMember();
    return member ? member->GetMissionFacet() : nullptr;
}

} // namespace

template <class Fields>
void IMission::ArchiveRoutine(Fields& fields)
{
    Routine::ArchiveRoutine(fields);
    fields(u"playerOwnerIndex", playerOwnerIndex);
    fields(u"sourcePlayerIndex", sourcePlayerIndex);
    fields(u"priority", priority);
    // Saved state is outside data: a priority that is no number would
    // leave the missions without an order.
    if constexpr (Fields::kReading) {
        // NaN compares false with any number, so MissionTakesPrecedence could not rank it. Writing
        // and summing skip this test and leave the field as it is.
        if (std::isnan(priority))
            priority = -1.0f;
    }
    ArchiveEntityReference(fields, u"target", target);
    ArchiveEntityReferences(fields, u"roster", roster);
}
// The template's body is in this source, so another kind of Fields needs its own line here to
// link.
template void IMission::ArchiveRoutine<FieldReader>(FieldReader&);
template void IMission::ArchiveRoutine<FieldWriter>(FieldWriter&);
template void IMission::ArchiveRoutine<SumFields>(SumFields&);

void IMission::AddToRoster(Entity& ship)
{
    // Does not take the ship off another roster; AssignToMission does that first. OnRosterChanged
    // comes last, when roster and link already agree.
    roster.PushBackUnique(&ship);
    if (IMissionRosterMember* member = ship.GetIMissionRosterMember()) {
        member->mission_ = &owner_;
        member->isNotNeededInCurrentRoster_ = false;
    }
    SetMissionAutoAttackRange(ship);
    OnRosterChanged();
}

void IMission::RemoveFromRoster(Entity& ship)
{
    // Clears the ship's link whichever mission it names, so pass only ships of this roster.
    // OnRosterChanged runs even if nothing was erased.
    roster.EraseValue(&ship);
    if (IMissionRosterMember* member = ship.GetIMissionRosterMember()) {
        member->mission_ = nullptr;
        member->isNotNeededInCurrentRoster_ = true;
    }
    SetMissionAutoAttackRange(ship);
    OnRosterChanged();
}

void IMission::RemoveAllFromRoster()
{
    // Null entries have no link to clear and are erased directly, or the loop would not end.
    while (!roster.IsEmpty()) {
        Entity* ship = roster.Front();
        if (ship)
            RemoveFromRoster(*ship);
        else
            roster.Erase(roster.ConstBegin());
    }
}

void IMission::DropMalformedRoster()
{
    EntityList kept;
    for (Entity* ship : roster) {
        // Keeps the first entry of each ship whose own link names this mission; nulls, repeats and
        // ships linked elsewhere go. OnRosterChanged is not called.
        const IMissionRosterMember* member = ship ? ship->GetIMissionRosterMember() : nullptr;
        if (member && member->GetMission() == &owner_ && !kept.Contains(ship))
            kept.PushBack(ship);
    }
    roster.Swap(kept);
    if (target && !target->galaxy)
        target = nullptr;
}

void IMission::OnEntityRemoved(const Entity& entity)
{
    if (roster.Contains(const_cast<Entity*>(&entity)))
        RemoveFromRoster(const_cast<Entity&>(entity));
    if (target == &entity)
        target = nullptr;
}

MissionType IMission::GetMissionType() const
{
    return definition_.missionType;
}

void IMission::DrawMissionDebugText(DebugTextRender::StringList& lines) const
{
    const char16_t* targetName = target ? u"non-IName" : u"None";
    DebugTextRender::Print(lines, u"Ships: %d Target: %s ID: %d Type: %s Src: %d Priority: %f", roster.Count(),
                           targetName, owner_.id, owner_.definition->name.View(), sourcePlayerIndex, priority);
    DrawKindDebugText(lines);
}

void IMission::DrawKindDebugText(DebugTextRender::StringList& lines) const
{
    DebugTextRender::Print(lines, u"     Roster Size: %d", roster.Count());
}

IMission* IMissionRosterMember::GetMissionFacet() const
{
    return GetMissionOf(mission_);
}

void IMissionRosterMember::DropLinkNotListed(const Entity& ship)
{
    // The ship's side of DropMalformedRoster: the link survives only if it leads to a mission that
    // lists the ship.
    const IMission* mission = GetMissionFacet();
    if (mission_ && (!mission || !mission->roster.Contains(const_cast<Entity*>(&ship))))
        mission_ = nullptr;
}

IMission* GetMissionOf(Entity* entity)
{
    return entity ? entity->GetIMission() : nullptr;
}

const IMission* GetMissionOf(const Entity* entity)
{
    return entity ? entity->GetIMission() : nullptr;
}

int32_t GetAttackObjective(const Entity* mission)
{
    const IMissionAttackPlanet* attack = mission ? mission->GetIMissionAttackPlanet() : nullptr;
    return attack ? attack->attackType : AttackObjective::kNone;
}

const char16_t* GetMissionTypeName(int32_t type)
{
    return MissionNameFrom(kMissionTypeNames, type);
}

const char16_t* GetFrigateRoleName(int32_t role)
{
    return MissionNameFrom(kFrigateRoleNames, role);
}

const char16_t* GetAttackObjectiveName(int32_t objective)
{
    const char16_t* name = MissionNameFrom(kAttackObjectiveNames, objective);
    // Unlike the other two name functions, gives Invalid instead of null for a value out of range.
    return name ? name : kAttackObjectiveNames[0];
}

void AssignToMission(Entity& ship, IMission& mission)
{
    if (const IMissionRosterMember* member = ship.GetIMissionRosterMember()) {
        // Must come before the add: RemoveFromRoster clears the link and sets the not-needed mark,
        // and would wipe out the new assignment.
        if (IMission* current = member->GetMissionFacet(); current && current != &mission)
            current->RemoveFromRoster(ship);
    }
    mission.AddToRoster(ship);
}

bool MissionTakesPrecedence(const IMission& m, const IMission& c)
{
    // A lower priority does not settle the matter: the later tests still run. With m at 2 and c at
    // 5, m goes first if c is done and m is not, or if the planner rates its target better.
    if (c.priority < m.priority)
        return true;
    if (m.IsDone())
        return false;
    if (c.IsDone())
        return true;
    const int32_t objective = GetAttackObjective(&m.Owner());
    // The facets are tested as well as the objectives, because two missions that are no attacks
    // would both give kNone and seem to match.
    if (!IsAttackPlanetMission(&m) || !IsAttackPlanetMission(&c) || objective != GetAttackObjective(&c.Owner()))
        return false;
    if (!m.target || !c.target || m.target == c.target || IsMissionTargetPirateOwned(m.target))
        return false;
    return GetMissionPlanner().RatesTargetBetter(m.playerOwnerIndex, objective, *m.target, *c.target);
}

bool CanReassignShip(const Entity& ship, const IMission& mission)
{
    if (!IsEntityAlive(ship))
        return false;
    const Reassignment test{ship, mission, CurrentMissionOfShip(ship)};
    // A living ship without a mission is free to any, even where Blocked would say no.
    if (!test.c)
        return true;
    const bool mayTake = test.PirateRelease() || test.AlreadyNeededThere(&mission) || test.Precedence() || test.Spare();
    return mayTake && !test.Blocked();
}

bool CanReassignShipForRoles(const Entity& ship, const IMission& mission, bool forSiege, bool forScouts,
                             bool forAntiModule, bool forAntiMine)
{
    if (!IsEntityAlive(ship))
        return false;
    const Reassignment test{ship, mission, CurrentMissionOfShip(ship)};
    if (!test.c)
        return true;
    // Each flag only opens one more ground for release; with all four false the answer equals
    // CanReassignShip. With forScouts set, a scout may go once its current attack mission no
    // longer needs scouts.
    const bool mayTake = test.PirateRelease() || (forSiege && test.SiegeRelease()) ||
                         (forScouts && test.RoleRelease(FrigateRoleType::Scout)) ||
                         (forAntiModule && test.RoleRelease(FrigateRoleType::AntiModule)) ||
                         (forAntiMine && test.RoleRelease(FrigateRoleType::AntiMine)) ||
                         test.AlreadyNeededThere(&mission) || test.Precedence() || test.Spare();
    return mayTake && !test.Blocked();
}

bool IsAvailableForMission(const Entity& ship, const IMission& mission)
{
    return IsEntityAlive(ship) && CanReassignShip(ship, mission);
}

bool IsValidMissionTargetPlanet(const Entity& planet, int32_t playerIndex, int32_t objective)
{
    using namespace AttackObjective;
    const IOrbitBody* body = planet.GetIOrbitBody();
    const Entity* playerEntity = planet.galaxy ? planet.galaxy->GetPlayerEntity(playerIndex) : nullptr;
    const PlayerQueries* player = GetPlayerQueries(playerEntity);
    if (!body || !player)
        return false;
    // Both can be false, for a planet that is neither; several cases below depend on that third
    // state.
    const bool hostile = player->IsHostileToEntity(&planet);
    const bool friendly = player->IsFriendlyToEntity(&planet);
    // Taken from the player's knowledge, so enemies the player does not know of do not count.
    const EntityList* attackable = body->Knowledge().GetAttackableEnemies(playerIndex);
    const bool enemies = attackable && !attackable->IsEmpty();
    const MissionPlannerCallback& planner = GetMissionPlanner();
    bool valid = false;
    switch (objective) {
    case kAttackPlanet:
        // Rules out only a friendly planet with no known enemies; one that is neither hostile nor
        // friendly passes.
        valid = hostile || !(friendly && !enemies);
        break;
    case kDefendPlanet:
        // A friendly planet needs known enemies. One that is not friendly passes without them if
        // the player has a module there.
        valid = !hostile && planet.GetIPlanet() && (friendly || OwnsMissionModuleAt(planet, playerIndex)) &&
                !(friendly && !enemies);
        break;
    case kClearOrbit:
        valid = enemies;
        break;
    case kClearOrbitForCaptureResources:
        valid = enemies && (hostile || planner.FindMission(playerIndex, MissionType::CaptureResources, &planet));
        break;
    case kClearOrbitForColonize:
        // A planned Colonize mission makes a planet that is not friendly valid even without known
        // enemies; a friendly one still needs them.
        valid = !hostile && (friendly || planner.FindMission(playerIndex, MissionType::Colonize, &planet)) &&
                !(friendly && !enemies);
        break;
    case kAllyRequestAttackPlanet:
        // The request is consulted only for a hostile planet; otherwise known enemies at a planet
        // that is not friendly are enough.
        valid = hostile ? planner.GetRequestedTarget(playerIndex) == &planet : !friendly && enemies;
        break;
    case kAllyRequestDefendPlanet:
        valid = !hostile && planner.GetRequestedTarget(playerIndex) == &planet;
        break;
    default:
        return false;
    }
    // Reachability is asked last, and only for a planet that has passed its objective's test.
    return valid && planner.IsReachable(playerIndex, planet);
}

} // namespace Tarv
