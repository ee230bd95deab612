/*
 * Works out how far main-view icons fade. SetMainViewIconFocus turns the camera's distance to its
 * target into two factors kept in the icon list, one for the focused star system and one for the
 * others. GetMainViewIconAlpha then places each icon by orbit body and star and scales its alpha
 * by the factor that applies.
 */
#include "input/mainview/MainViewIconAlpha.h"

#include "entity/model/Entity.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/orders/IFleet.h"
#include "facets/presentation/IPipCloud.h"
#include "facets/presentation/MainViewIcons.h"

#include <algorithm>

namespace Tarv {

namespace {

// The share of its alpha an icon of the focused system keeps at the least.
constexpr float kFarthestFade = 0.2f;

struct IconPlace {
    const Entity* orbitBody = nullptr;
    const Entity* star = nullptr;
};

// A pip cloud is placed by its first entity and a fleet by its leader; an empty cloud or a fleet
// without a leader has no place.
IconPlace PlaceOf(const Entity& entity)
{
    const Entity* anchor = &entity;
    if (const IPipCloud* cloud = entity.GetIPipCloud()) {
        anchor = cloud->entities.IsEmpty() ? nullptr : cloud->entities.Front();
        const IChild* child = anchor ? anchor->GetIChild() : nullptr;
        return {anchor ? GetEntityOrbitBody(anchor) : nullptr, child ? child->GetStar() : nullptr};
    }
    if (const IFleet* fleet = entity.GetIFleet())
        anchor = fleet->GetLeader();
    if (!anchor)
        return {};
    const IChild* child = anchor->GetIChild();
    return {child ? child->GetOrbitBody() : nullptr, child ? child->GetStar() : nullptr};
}

} // namespace

const Entity* GetStarOfBody(const Entity* body)
{
    if (!body)
        return nullptr;
    if (body->GetIStar())
        return body;
    const IChild* child = body->GetIChild();
    return child ? child->GetStar() : nullptr;
}

void SetMainViewIconFocus(MainViewIconList& list, const MainViewIconFocus& focus)
{
    list.focusOrbitBody = focus.orbitBody;
    list.focusSystemIconAlpha = 1.0f;
    list.otherSystemIconAlpha = 1.0f;
    if (!focus.orbitBody)
        return;
    const float wellRadius = GetOrbitBodyMoveAreaRadius(*focus.orbitBody);
    // At half the well radius toWell is 0.5 and the factor 0.2 + 0.8 x 0.5 = 0.6. A body without a
    // well radius gives 1, which also avoids dividing by zero.
    const float toWell = wellRadius > 0.0f ? std::min(1.0f, focus.distanceToTarget / wellRadius) : 1.0f;
    list.focusSystemIconAlpha = kFarthestFade + (1.0f - kFarthestFade) * toWell;
    const VisibilityDistanceData& distances = GetGameplayConstants().visibilityDistance;
    const float span =
        distances.veryDistantIconFadeFarThresholdDistance - distances.veryDistantIconFadeNearThresholdDistance;
    // With thresholds 20000 and 60000 a distance of 30000 maps to 10000 / 40000 = 0.25. Thresholds
    // that are equal or reversed leave the other systems unfaded.
    const float mapped =
        span > 0.0f ? (focus.distanceToTarget - distances.veryDistantIconFadeNearThresholdDistance) / span : 1.0f;
    list.otherSystemIconAlpha = std::clamp(mapped, 0.0f, 1.0f);
}

float GetMainViewIconAlpha(const Entity& entity, const MainViewIconList& list, float alpha, float cameraDistance,
                           const Entity* focusedEntity, bool frontEnd)
{
    if (frontEnd || !list.focusOrbitBody)
        return alpha;
    const IconPlace place = PlaceOf(entity);
    const Entity* focusStar = GetStarOfBody(list.focusOrbitBody);
    // Icons at the focused body, stars and cannon shells keep their alpha, as does the entity
    // under the cursor if it is in the focused system.
    if (place.orbitBody == list.focusOrbitBody || entity.GetIStar() || entity.GetICannonShell() ||
        (&entity == focusedEntity && place.star == focusStar))
        return alpha;
    float t = 0.0f;
    const float near = GetGameplayConstants().visibilityDistance.veryDistantIconFadeNearThresholdDistance;
    // Stays 0 for an entity that orbits nothing or is its own orbit body, so only the system's
    // factor fades it.
    if (place.orbitBody && place.orbitBody != &entity && near > 0.0f)
        t = std::min(1.0f, cameraDistance / near);
    if (place.star && place.star != focusStar)
        return list.otherSystemIconAlpha * alpha;
    // Moves from the system's factor towards 0.2 as the icon's distance grows: a factor of 0.6 at
    // half the near threshold gives 0.6 - 0.4 x 0.5 = 0.4. Icons without a star end up here too.
    return (list.focusSystemIconAlpha + (kFarthestFade - list.focusSystemIconAlpha) * t) * alpha;
}

} // namespace Tarv
