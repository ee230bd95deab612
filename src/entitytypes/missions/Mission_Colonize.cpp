/*
 * Validates the target, then takes one colony ship through recruiting, route clearing, travel and
 * the ability order, leaving UpdateKind at the first step that is not yet met. Each update starts
 * again from the top, so a planet that can no longer be colonised or a route turned unsafe takes
 * effect on the next update, even for a ship already at the planet.
 */
#include "entitytypes/missions/Mission_Colonize.h"

#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/OrderSegment.h"
#include "facets/planets/state/IPlanet.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

namespace Tarv {

namespace {

// The allies' strength at the planet outmatches the player's own there.
constexpr float kColonizeOutmatchThreshold = 1.25f;

bool ColonizeOrderUsesAbility(const IOrder& order, int32_t ability)
{
    const OrderSegment* current = order.GetCurrentSegment();
    // The kind alone is not enough, as the ship may be using a different ability on a target. An
    // order without a current segment counts as not using it.
    return current && current->kind == OrderKind::kUseTargetAbility && current->abilityIndex == ability;
}

} // namespace

bool IsValidColonizeTarget(const Entity* target, const PlayerFacet* player)
{
    const IPlanet* planet = target ? const_cast<Entity*>(target)->GetIPlanet() : nullptr;
    const IOrbitBody* body = target ? target->GetIOrbitBody() : nullptr;
    const int32_t playerIndex = player ? player->index : -1;
    const PlayerOrbitBodyInfo* record = body ? body->Knowledge().GetPlayerInfo(playerIndex) : nullptr;
    if (!planet || !record || !record->isExplored ||
        planet->GetCanColonizeStatus(playerIndex, false) != ColonizeStatus::CanColonize)
        return false;
    if (!player->IsPlayerAIControlActive())
        return true;
    const FleetInfo& allied = record->lastDetectedFleetInfoOfAlliedEntities;
    // Allies that deal no damage cannot block the target; their strength is compared only when
    // HasAnyDps() is true.
    return !(allied.HasAnyDps() &&
             FleetInfo::IsOutmatchedBy(record->lastDetectedFleetInfoOfOwnedEntities, allied, kColonizeOutmatchThreshold));
}

bool Mission_Colonize::IsTargetValid() const
{
    return IsValidColonizeTarget(target, OwnerPlayer());
}

void Mission_Colonize::UpdateKind(float)
{
    if (!IsTargetValid()) {
        Stop();
        return;
    }
    Recruit(FrigateRoleType::Colony, true);
    Entity* member = FirstMember();
    if (!member || !ClearRoute(AttackObjective::kClearOrbitForColonize))
        return;
    IOrder* order = member->GetIOrder();
    if (!order)
        return;
    if (!IsRouteSafe(member)) {
        HoldFirstMember(true, true);
        return;
    }
    // The ability's own approach stays within a gravity well: the ship
    // travels to the planet's first.
    if (!IsAtTargetBody(*member)) {
        MoveToTarget(*member);
        return;
    }
    const int32_t ability = FindMissionAbility(*member, MissionType::Colonize);
    // The new order replaces whatever the ship is doing, so it is issued only when the colonise
    // ability is not already under way; otherwise each update would restart it.
    if (!ColonizeOrderUsesAbility(*order, ability))
        order->IssueUseTargetAbilityOrder(Vector3(), ability, target, true, IOrder::kReplaceAndLeaveFormation);
}

} // namespace Tarv
