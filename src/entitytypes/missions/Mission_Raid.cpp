/*
 * Leads a roster of ships, which it does not recruit itself, against a planet and back to
 * returnPlanet. Each update first lets StepState change the state or the target, then SteerMembers
 * sends absent ships to the current target and gives orders to those already there. Both the way
 * out and the way home use the same target field, so changing it is enough to redirect the ships.
 * An empty roster or a null target ends the mission.
 */
#include "entitytypes/missions/Mission_Raid.h"

#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayerOwned.h"
#include "facets/TradeCombatQueries.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/MissionPlannerCallback.h"
#include "facets/units/FrigateRoles.h"
#include "foundation/Core.h"
#include "media/sound/MusicSystem.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "facets/TauntType.h"

#include <algorithm>

namespace Tarv {

namespace {

int32_t RaidOwnerIndexOf(const Entity* entity)
{
    const IPlayerOwned* owned = entity ? entity->GetIPlayerOwned() : nullptr;
    return owned ? owned->GetPlayerIndex() : -1;
}

bool IsRaidCargoShip(const Entity* entity)
{
    return entity && IsCargoShip(*entity);
}

// The attacker's current target: its taunt, else its user's, else its own.
const Entity* RaidMemberTargetOf(const Entity& member)
{
    const IAttacker* attacker = member.GetIAttacker();
    if (!attacker)
        return nullptr;
    return attacker->tauntTarget ? attacker->tauntTarget
                                 : (attacker->userTarget ? attacker->userTarget : attacker->aiTarget);
}

} // namespace

void Mission_Raid::StartKind()
{
    state = kMoveToTarget;
    // The owner is remembered from the start, so that StepState can recognise other bodies of the
    // same player on the way.
    targetPlayerIndex = RaidOwnerIndexOf(target);
}

void Mission_Raid::StopKind()
{
    RemoveAllFromRoster();
    state = kNone;
}

void Mission_Raid::StepState()
{
    switch (state) {
    case kMoveToTarget:
        for (Entity* member : roster) {
            Entity* body = OrbitBodyOf(member);
            // The raid settles for a body of the same owner that a member happens to reach first:
            // aimed at one planet of player 3, it switches to another planet of player 3 on the
            // way. The test for -1 keeps unowned bodies from matching each other.
            if (body && body != target && RaidOwnerIndexOf(body) == targetPlayerIndex && targetPlayerIndex != -1) {
                target = body;
                break;
            }
        }
        break;
    case kAttack: {
        const PlayerOrbitBodyInfo* record = Knows(target);
        // A missing record counts as nothing left to attack. Should returnPlanet be null,
        // UpdateKind skips the steering and stops the mission on its next run.
        if (!record || record->attackableEnemyChildren.IsEmpty()) {
            state = kReturnToBase;
            target = returnPlanet;
        }
        break;
    }
    case kReturnToBase:
        // Emptying the roster is what ends the raid: the next update finds it empty and calls
        // Stop().
        if (std::all_of(roster.begin(), roster.end(), [this](const Entity* m) { return m && IsAtTargetBody(*m); }))
            RemoveAllFromRoster();
        break;
    default:
        break;
    }
}

void Mission_Raid::GroupMembersAtTarget()
{
    EntityList atTarget;
    for (Entity* member : roster) {
        if (member && IsAtTargetBody(*member))
            atTarget.PushBack(member);
    }
    // A lone ship needs no fleet, and ships that already share a leader are not grouped anew on
    // each update.
    if (atTarget.Count() >= 2 && !AllShareOneFleetLeader(atTarget))
        CreateFleet(atTarget);
}

void Mission_Raid::BeginAttack(const Entity& member)
{
    state = kAttack;
    // The local player hears of a raid on its planets.
    const int32_t targetOwner = RaidOwnerIndexOf(target);
    if (!galaxy || targetOwner == -1 || targetOwner != galaxy->GetLocalPlayerIndex())
        return;
    if (playerOwnerIndex != -1)
        GetMissionPlanner().TrySendTaunt(playerOwnerIndex, TauntType::PirateRaidStart, nullptr);
    GetMusicSystem().PickPlayerRaceTheme(RaidOwnerIndexOf(&member));
}

void Mission_Raid::SteerMembers()
{
    for (Entity* member : roster) {
        if (member && !IsAtTargetBody(*member))
            MoveToTarget(*member);
    }
    EntityList cargoShips;
    if (const PlayerOrbitBodyInfo* record = Knows(target)) {
        for (Entity* enemy : record->attackableEnemyChildren) {
            if (IsRaidCargoShip(enemy))
                cargoShips.PushBack(enemy);
        }
    }
    GroupMembersAtTarget();
    for (Entity* member : roster) {
        if (!member || !IsAtTargetBody(*member))
            continue;
        if (state != kAttack)
            BeginAttack(*member);
        IOrder* order = member->GetIOrder();
        if (!order)
            continue;
        // A raider already attacking a cargo ship keeps its target; without that test each update
        // would draw a new one.
        if (!cargoShips.IsEmpty() && IsFrigateOfRoleType(member, FrigateRoleType::Raider) && !IsRaidCargoShip(RaidMemberTargetOf(*member))) {
            const int32_t n = cargoShips.Count();
            const float r = GetCore().SynchronisedRandom().NextFloat();
            // Maps the draw to an index: with 3 ships, 0.7 gives 2.1 and so index 2. The limit of
            // n - 1 keeps a draw that rounds up to 3 inside the list.
            const int32_t index = std::min(n - 1, static_cast<int32_t>(r * static_cast<float>(n)));
            order->IssueAttackOrder(*cargoShips.ConstIteratorAt(index), IOrder::kReplaceAndLeaveFormation);
        }
        // The bombing ship is left alone once it has this target, so its order is not replaced on
        // each update. CanBombPlanet is asked before GetIBombPlanet() is dereferenced.
        if (IsSiegeFrigate(member) && CanBombPlanet(member, target, true, false) &&
            member->GetIBombPlanet()->target != target)
            order->IssueBombOrder(target, IOrder::kReplaceAndLeaveFormation);
    }
}

void Mission_Raid::UpdateKind(float)
{
    if (roster.IsEmpty() || !target) {
        Stop();
        return;
    }
    StepState();
    // Both are tested again because StepState may have released the roster or replaced the target.
    if (!roster.IsEmpty() && target)
        SteerMembers();
}

void Mission_Raid::DrawKindDebugText(DebugTextRender::StringList& lines) const
{
    DebugTextRender::Print(lines, u"     Raid State: %s", GetStateName());
}

} // namespace Tarv
