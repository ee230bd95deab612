/*
 * Keeps an explore order running on each member of the roster and fills the roster itself when it
 * is empty. The mission's priority follows from the role of the frigate it finds, so it is set at
 * recruiting and not before.
 */
#include "entitytypes/missions/Mission_Explore.h"

#include "facets/movement/IHyperspace.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/OrderKind.h"
#include "facets/units/FrigateRoles.h"
#include "player/PlayerFacet.h"

namespace Tarv {

namespace {

struct ExploreMissionChoice {
    FrigateRoleType role;
    float priority;
};

// In the order they are tried.
constexpr ExploreMissionChoice kExploreMissionChoices[] = {
    {FrigateRoleType::Scout, 15.0f}, {FrigateRoleType::AntiFighter, 1.0f}, {FrigateRoleType::Light, 1.0f}};

} // namespace

void Mission_Explore::RecruitExplorer()
{
    const PlayerFacet* player = OwnerPlayer();
    if (!player)
        return;
    // The role is the outer loop: an available scout wins even when an anti-fighter stands earlier
    // in the owned list. Within a role the first match is taken, whatever its distance.
    for (const ExploreMissionChoice& choice : kExploreMissionChoices) {
        for (Entity* frigate : player->entities.ownedFrigates) {
            if (frigate && IsFrigateOfRoleType(frigate, choice.role) && CanEntityMove(*frigate) &&
                IsAvailableForMission(*frigate, *this)) {
                priority = choice.priority;
                AssignToMission(*frigate, *this);
                return;
            }
        }
    }
}

void Mission_Explore::UpdateKind(float)
{
    if (roster.IsEmpty())
        RecruitExplorer();
    for (Entity* member : roster) {
        IOrder* order = member ? member->GetIOrder() : nullptr;
        // A ship in hyperspace is left alone and gets its order on a later update.
        if (order && order->GetCurrentOrderKind() != OrderKind::kExplore && !IsInHyperspaceState(*member))
            order->IssueExploreOrder();
    }
}

void Mission_Explore::StopKind()
{
    // Orders are cleared before the roster is emptied, since the loop finds the ships through it.
    for (Entity* member : roster) {
        if (IOrder* order = member ? member->GetIOrder() : nullptr) {
            order->ClearOrderQueue(false);
            order->StopAndLeaveFormation();
        }
    }
    RemoveAllFromRoster();
}

} // namespace Tarv
