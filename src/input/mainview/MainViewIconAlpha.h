#pragma once
// How opaque a main-view icon is drawn: icons away from the star system in
// focus fade with the camera's distance to its target, and icons of other
// star systems fade out altogether as the camera comes near.

#include <cstdint>

namespace Tarv {

class Entity;
class MainViewIconList;

// The camera's target as the icons fade by it.
struct MainViewIconFocus {
    // The orbit body nearest the camera's target position; null for none.
    Entity* orbitBody = nullptr;
    // The camera controller's distance to its target.
    float distanceToTarget = 0.0f;
};

// The frame's two factors: the focus system's 0.2 + 0.8 x min(1,
// distance / its gravity-well radius), the other systems' the distance
// mapped from the near fade threshold (0) to the far one (1), clamped.
void SetMainViewIconFocus(MainViewIconList& list, const MainViewIconFocus& focus);

// The star of an orbit body or other child; a star is its own. Null for
// none.
const Entity* GetStarOfBody(const Entity* body);

// The alpha an icon of the entity is drawn with; the focused entity is the
// one under the cursor, and while a front-end screen is up every icon
// keeps its alpha.
float GetMainViewIconAlpha(const Entity& entity, const MainViewIconList& list, float alpha, float cameraDistance,
                           const Entity* focusedEntity, bool frontEnd);

} // namespace Tarv
