/*
 * Checks the target, recruits, then moves or holds the ship once ClearRoute agrees; no order to
 * capture is issued here.
 */
#include "entitytypes/missions/Mission_CaptureResources.h"

#include "facets/planets/features/CapturableExtractor.h"
#include "facets/planets/state/IPlanet.h"

namespace Tarv {

void Mission_CaptureResources::UpdateKind(float)
{
    // The null test has to come first, because HasCapturableExtractor takes the target by
    // reference.
    if (!target || !target->GetIPlanet() || !IsExploredByOwner(target) ||
        !HasCapturableExtractor(*target, playerOwnerIndex)) {
        Stop();
        return;
    }
    Recruit(FrigateRoleType::ResourceCapturer, false);
    Entity* member = FirstMember();
    if (!member || !ClearRoute(AttackObjective::kClearOrbitForCaptureResources))
        return;
    if (IsRouteSafe(member))
        MoveToTarget(*member);
    else
        HoldFirstMember(true, false);
}

} // namespace Tarv
