/*
 * Keeps fleet membership as a two-way link, the fleet's ship list on one side and each member's
 * fleet_ on the other, and changes both together. Adding a ship, setting up a fleet and changing
 * its leader end in UpdateFleet, which rebuilds the formation and the followers' return points.
 * The free functions answer questions about a ship's fleet and build on these methods to join,
 * leave and create fleets. Leader choice prefers the orbit body where the most ships are, then
 * defers to the formation's own ordering.
 */
#include "facets/orders/IFleet.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayerOwned.h"
#include "facets/PlayerQueries.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IFleetDefinition.h"
#include "facets/orders/IFleetMemberDefinition.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/FrigateRoles.h"
#include "facets/units/IFrigate.h"

#include <algorithm>

namespace Tarv {

namespace {

IFleetMember* FleetMemberOf(Entity* entity)
{
    return entity ? entity->GetIFleetMember() : nullptr;
}

// Capital ships share 1; frigates the roles their definitions share.
int32_t AffinityOf(const Entity& ship, const Entity& member)
{
    if (ship.GetICapitalShip() && member.GetICapitalShip())
        return 1;
    const IFrigate* a = ship.GetIFrigate();
    const IFrigate* b = member.GetIFrigate();
    if (!a || !b)
        return 0;
    // Counts the roles of a that b also has, leaving Invalid out: Light and Raider against Raider
    // and Heavy gives 1.
    int32_t shared = 0;
    for (FrigateRoleType role : a->GetRoleTypes()) {
        const auto roles = b->GetRoleTypes();
        if (role != FrigateRoleType::Invalid && std::find(roles.begin(), roles.end(), role) != roles.end())
            ++shared;
    }
    return shared;
}

} // namespace

IFleet::IFleet(Entity& owner, const IFleetDefinition& definition)
    : cohesionRange(definition.defaultCohesionRange), owner_(owner)
{
}

// The ship must already be out of any other fleet, because fleet_ is overwritten without touching
// that fleet's list. The leader is not chosen here; while there is none, UpdateFleet does nothing.
void IFleet::AddMember(Entity* ship)
{
    IFleetMember* member = FleetMemberOf(ship);
    if (!member)
        return;
    if (!ships_.Contains(ship))
        ships_.PushBack(ship);
    member->fleet_ = &owner_;
    OnMemberJoined(ship);
    UpdateFleet();
}

void IFleet::RemoveMember(Entity* ship, bool removeWhenEmpty)
{
    if (!ships_.Contains(ship))
        return;
    // The ship leaves the list before a new leader is chosen, so it cannot be chosen again.
    ships_.RemoveValue(ship);
    if (IFleetMember* member = FleetMemberOf(ship))
        member->fleet_ = nullptr;
    OnMemberLeft(ship);
    if (IOrder* order = ship->GetIOrder())
        order->RememberPreAutoActionPosition();
    // The new leader takes over the automatic-attack range once the
    // attackers are built.
    if (!ships_.IsEmpty() && ship == leader_)
        SetLeader(ChooseFleetLeader(ships_));
    if (ships_.IsEmpty()) {
        leader_ = nullptr;
        // The pending test keeps the fleet entity from being queued for removal twice.
        if (removeWhenEmpty && owner_.galaxy && !owner_.galaxy->IsEntityPendingRemoval(&owner_))
            owner_.galaxy->QueueEntityRemoval(&owner_);
    }
}

void IFleet::RemoveAllMembers(bool removeWhenEmpty)
{
    // Each call takes the front ship out, which ends the loop. When the leader goes before the
    // others, RemoveMember picks a successor and rebuilds the formation for those left.
    while (!ships_.IsEmpty())
        RemoveMember(ships_.Front(), removeWhenEmpty);
}

// The list passed must not be the Ships() of this or another fleet: RemoveAllMembers empties this
// one before the loop reads the list, and RemoveMember shrinks the other during it.
void IFleet::SetUp(Entity* leader, const EntityList& ships)
{
    if (ships.IsEmpty()) {
        RemoveAllMembers(true);
        return;
    }
    // The icon is settled before anyone leaves, while the leader still points to its previous
    // fleet. A leader coming from another fleet it led brings that icon along; otherwise its
    // player's next index is taken.
    IFleet* previous = leader && IsFleetLeaderEntity(*leader) ? GetMemberFleet(*leader) : nullptr;
    if (previous && previous != this) {
        iconIndex = previous->iconIndex;
    } else if (PlayerQueries* player = leader ? GetOwnerQueries(*leader) : nullptr) {
        iconIndex = player->TakeNextFleetIconIndex();
    }
    // Passing false keeps the fleet entity from being queued for removal, since it is about to be
    // refilled.
    RemoveAllMembers(false);
    for (Entity* ship : ships) {
        IFleetMember* member = FleetMemberOf(ship);
        if (!member)
            continue;
        if (IFleet* other = member->GetFleetFacet(); other && other != this)
            other->RemoveMember(ship, true);
        if (!ships_.Contains(ship))
            ships_.PushBack(ship);
        member->fleet_ = &owner_;
        OnMemberJoined(ship);
    }
    // Set only after the old members are gone, because removing the last of them clears leader_.
    // The single UpdateFleet below then covers all the ships at once.
    leader_ = leader;
    if (IPlayerOwned* owned = owner_.GetIPlayerOwned(); owned && leader)
        owned->SetPlayerIndex(OwnerIndexOf(*leader), false);
    UpdateFleet();
}

// The ship should be one of the members: DropMissingMembers replaces a leader that is not in the
// list. The fleet entity takes over the leader's owner.
void IFleet::SetLeader(Entity* ship)
{
    leader_ = ship;
    if (IPlayerOwned* owned = owner_.GetIPlayerOwned(); owned && ship)
        owned->SetPlayerIndex(OwnerIndexOf(*ship), false);
    UpdateFleet();
}

void IFleet::UpdateFleet()
{
    if (!leader_)
        return;
    // A formation the leader already has is reused. This comes before the loop because the
    // followers' slot offsets are read there.
    if (IFormation* formation = GetMemberFormation(*leader_))
        formation->SetUp(leader_, ships_);
    else
        CreateFormation(ships_, leader_);
    for (Entity* ship : ships_) {
        if (ship == leader_)
            continue;
        const IFormationMember* slot = ship->GetIFormationMember();
        if (IOrder* order = ship->GetIOrder())
            order->SetPreAutoActionPosition(
                leader_, GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, slot ? slot->offset : Vector3{}));
        if (IMove* move = ship->GetIMove())
            move->ClearFollow();
    }
}

void IFleet::DropMissingMembers()
{
    // A ship stays only if its own fleet_ points back here, so null entries and ships that now
    // belong to another fleet are erased. Erase returns the next position, hence no increment on
    // that branch.
    for (auto it = ships_.Begin(); it != ships_.End();) {
        IFleetMember* member = FleetMemberOf(*it);
        if (member && member->GetFleet() == &owner_)
            ++it;
        else
            it = ships_.Erase(it);
    }
    // Assigned directly, without SetLeader, so neither the owner nor the formation is updated
    // here. An emptied list gives a null leader.
    if (leader_ && !ships_.Contains(leader_))
        leader_ = ChooseFleetLeader(ships_);
}

// --- Members ------------------------------------------------------------------

IFleetMember::IFleetMember(Entity& owner, const IFleetMemberDefinition& definition)
    : isAutoJoinFleetEnabled(definition.autoJoinFleetDefault), owner_(owner)
{
}

IFleet* IFleetMember::GetFleetFacet() const
{
    return fleet_ ? fleet_->GetIFleet() : nullptr;
}

Entity* IFleetMember::GetFleetLeader() const
{
    const IFleet* fleet = GetFleetFacet();
    return fleet ? fleet->GetLeader() : nullptr;
}

bool IFleetMember::IsFleetLeader() const
{
    return GetFleetLeader() == &owner_;
}

IFleet* GetMemberFleet(const Entity& entity)
{
    const IFleetMember* member = entity.GetIFleetMember();
    return member ? member->GetFleetFacet() : nullptr;
}

bool IsFleetLeaderEntity(const Entity& entity)
{
    const IFleetMember* member = entity.GetIFleetMember();
    return member && member->IsFleetLeader();
}

// A member of a fleet that has no leader also counts as a follower.
bool IsFleetFollower(const Entity& entity)
{
    const IFleetMember* member = entity.GetIFleetMember();
    return member && member->GetFleet() && !member->IsFleetLeader();
}

bool CanAutoJoinFleet(const Entity& entity)
{
    // Module construction and cargo runs keep a ship out once they are
    // built.
    const IFleetMember* member = entity.GetIFleetMember();
    if (!member || !member->isAutoJoinFleetEnabled || member->GetFleet())
        return false;
    if (IsFrigateOfRoleType(&entity, FrigateRoleType::StarBaseConstructor))
        return false;
    // A ship without owner queries passes here; AutoJoinFleet separately refuses an owner index of
    // -1.
    const PlayerQueries* player = GetOwnerQueries(entity);
    return !player || !player->IsPlayerAIControlActive();
}

bool AllShareOneFleetLeader(const EntityList& ships)
{
    if (ships.Count() < 2)
        return true;
    const IFleetMember* first = FleetMemberOf(ships.Front());
    const Entity* leader = first ? first->GetFleetLeader() : nullptr;
    for (Entity* ship : ships) {
        const IFleetMember* member = FleetMemberOf(ship);
        // The fleet test is needed because two ships outside any fleet would otherwise match on a
        // null leader. Lists of fewer than two ships never get here and count as sharing.
        if (!member || !member->GetFleet() || member->GetFleetLeader() != leader)
            return false;
    }
    return true;
}

// The leaders may differ as long as each is in the list: if A follows B and C leads its own fleet,
// then A, B and C pass, but A and C alone fail.
bool AllFleetLeadersIncluded(const EntityList& ships)
{
    if (ships.Count() < 2)
        return true;
    for (Entity* ship : ships) {
        const IFleetMember* member = FleetMemberOf(ship);
        if (!member || !member->GetFleet() || !ships.Contains(member->GetFleetLeader()))
            return false;
    }
    return true;
}

// A ship stays in its fleet if the leader is commanded too, or if a target is given and the leader
// is at the target's orbit body. A commanded leader is in the list itself, so it never leaves its
// own fleet here.
void LeaveFleetsNotLedByCommanded(const EntityList& ships, const Entity* target)
{
    const Entity* targetBody = target ? GetEntityOrbitBody(target) : nullptr;
    for (Entity* ship : ships) {
        IFleetMember* member = FleetMemberOf(ship);
        IFleet* fleet = member ? member->GetFleetFacet() : nullptr;
        if (!fleet)
            continue;
        Entity* leader = fleet->GetLeader();
        if (ships.Contains(leader))
            continue;
        if (target && leader && GetEntityOrbitBody(leader) == targetBody)
            continue;
        fleet->RemoveMember(ship, true);
    }
}

void AutoJoinFleet(Entity& ship)
{
    const Entity* body = GetEntityOrbitBody(&ship);
    const int32_t player = OwnerIndexOf(ship);
    if (!CanAutoJoinFleet(ship) || !body || !body->GetIOrbitBody() || player == -1)
        return;
    const EntityList* owned = body->GetIOrbitBody()->Knowledge().GetOwnedChildren(player);
    if (!owned)
        return;
    IFleet* best = nullptr;
    // Starting at -1 lets a fleet with no affinity be taken when nothing better is found.
    int32_t bestAffinity = -1;
    int32_t bestSize = 0;
    for (Entity* candidate : *owned) {
        if (!candidate || candidate == &ship || !IsFleetLeaderEntity(*candidate))
            continue;
        // Not null here: a ship counts as a leader only through the fleet facet that names it.
        IFleet* fleet = GetMemberFleet(*candidate);
        int32_t affinity = 0;
        for (Entity* member : fleet->Ships())
            affinity += member ? AffinityOf(ship, *member) : 0;
        const int32_t size = fleet->Ships().Count();
        // Size decides only between fleets of zero affinity; equal higher scores keep the first
        // met. Fleets of affinity and size (0, 3), (0, 5), (2, 1), (2, 8) are taken in turn up to
        // the third, and the fourth is passed over.
        if (affinity > bestAffinity || (bestAffinity == 0 && affinity == 0 && size > bestSize)) {
            best = fleet;
            bestAffinity = affinity;
            bestSize = size;
        }
    }
    if (!best)
        return;
    // The interface's selection groups take the ship in once input is
    // built.
    const IFormationMember* lead = best->GetLeader() ? best->GetLeader()->GetIFormationMember() : nullptr;
    // Copied before AddMember, so the flag is already in place when UpdateFleet sets up the
    // formation.
    if (IFormationMember* own = ship.GetIFormationMember(); own && lead)
        own->moveWithFormation = lead->moveWithFormation;
    best->AddMember(&ship);
}

Entity* ChooseFleetLeader(const EntityList& ships)
{
    if (ships.IsEmpty())
        return nullptr;
    // The body the most ships are at or jumping to; the first met on a tie.
    EntityList bodies;
    Entity* commonest = nullptr;
    int32_t most = 0;
    for (Entity* ship : ships) {
        Entity* body = ship ? GetKnownOrbitBody(*ship, *ship, true) : nullptr;
        // A body already in the list has been counted, so each one is tallied once. Ships at A, B,
        // B, A, C give A 2, B 2 and C 1, and A wins as the first met.
        if (!body || !bodies.PushBackUnique(body))
            continue;
        int32_t count = 0;
        for (Entity* other : ships)
            count += other && GetKnownOrbitBody(*other, *other, true) == body ? 1 : 0;
        if (count > most) {
            most = count;
            commonest = body;
        }
    }
    EntityList there;
    // If no ship has a known body, commonest is still null and this gathers every non-null ship,
    // so they all compete.
    for (Entity* ship : ships) {
        if (ship && GetKnownOrbitBody(*ship, *ship, true) == commonest)
            there.PushBack(ship);
    }
    return ChooseFormationLeader(there.IsEmpty() ? ships : there);
}

Entity* CreateFleet(const EntityList& ships)
{
    return CreateFleet(ships, nullptr);
}

Entity* CreateFleet(const EntityList& ships, Entity* leader)
{
    if (!leader)
        leader = ChooseFleetLeader(ships);
    // An empty list yields no leader and so no fleet. The galaxy comes from the leader, which is
    // why one must be known before the entity is created.
    if (!leader || !leader->galaxy)
        return nullptr;
    EntityDefName name(u"Fleet");
    Entity* fleet = leader->galaxy->CreateEntity(name);
    IFleet* facet = fleet ? fleet->GetIFleet() : nullptr;
    if (!facet)
        return nullptr;
    // SetUp also takes the ships out of the fleets they were in.
    facet->SetUp(leader, ships);
    return fleet;
}

void CreateFleetsForGroups(EntityList& out, const EntityList& orbitBodies, const EntityList& ships)
{
    // Each group gets a fleet and a leader of its own; a group for which CreateFleet returns null
    // adds nothing to out.
    VisitShipGroupsByOrbitBody(orbitBodies, ships, [&out](const EntityList& group) {
        if (Entity* fleet = CreateFleet(group))
            out.PushBackUnique(fleet);
    });
}

} // namespace Tarv
