#pragma once
// The main view's icon list and the shared geometry of the icons entities
// add to it: a rectangle centred on a point, an icon pushed off its orbit
// body's point so that the two stay apart, and the icon's turn towards the
// camera. The list holds at most 1999 icons a frame; one more is ignored,
// and its entity's record is not stamped.

#include "foundation/containers/FixedVector.h"
#include "foundation/math/IntRect.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

class Entity;

struct MainViewIcon {
    const Entity* entity = nullptr;
    IntRect rect;
    float scale = 1.0f;
    float angle = 0.0f;
    float alpha = 1.0f;
    int32_t flags = 0;
    bool drawLast = false;
};

class MainViewIconList {
public:
    static constexpr int32_t kCapacity = 1999;

    // The view the list belongs to and its frame stamp, which queued icons
    // carry into their entities' records.
    int32_t cameraIndex = 0;
    int32_t frameStamp = 0;
    // The next collection restarts the fade of every icon not shown.
    bool resetFades = false;
    float focusSystemIconAlpha = 1.0f;
    float otherSystemIconAlpha = 1.0f;
    // The orbit body nearest the camera's target; null for none.
    Entity* focusOrbitBody = nullptr;

    // The end of a frame: no icons, both factors 1, no focus body.
    void EndFrame();

    // False (and nothing added) once the list is full.
    bool Add(const MainViewIcon& icon);
    void Clear() { icons_.Clear(); }
    int32_t Count() const { return icons_.Count(); }
    const MainViewIcon& operator[](int32_t index) const { return icons_[index]; }

private:
    FixedVector<MainViewIcon, kCapacity> icons_;
};

// The list of the one main view (index 0); null for any other index.
MainViewIconList* GetMainViewIconList(int32_t viewIndex);

// (x - w/2, y - h/2, x + w/2, y + h/2), integer halves.
IntRect CentredRect(IntSize size, Point centre);

// When the orbit body's screen point lies strictly inside the icon's
// rectangle, the rectangle moves away from it by what the icon's width
// exceeds their distance, in a direction set by the icon entity's id:
// (id mod 20) / 20 x 280 + 40 degrees turned from screen-up towards +x.
// Each component is cut to a whole pixel. Otherwise it stays.
IntRect PushIconOffOrbitBody(const IntRect& rect, Point iconCentre, int32_t iconWidth, Point bodyPoint,
                             int32_t entityId);

// The signed angle in radians between the direction from the camera to the
// entity and the camera's first axis, negative on the side of its second
// axis; 0 for no direction.
float IconAngle(const Vector3& cameraToEntity, const Vector3& firstAxis, const Vector3& secondAxis);

} // namespace Tarv
