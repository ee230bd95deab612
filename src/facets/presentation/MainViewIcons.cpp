/*
 * Holds one frame's icons for the main view until EndFrame empties them, and offers stateless
 * geometry for placing and turning an icon.
 */
#include "facets/presentation/MainViewIcons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tarv {

bool MainViewIconList::Add(const MainViewIcon& icon)
{
    if (icons_.Count() >= kCapacity)
        return false;
    icons_.PushBack(icon);
    return true;
}

void MainViewIconList::EndFrame()
{
    // The camera index, the frame stamp and resetFades outlive the frame.
    icons_.Clear();
    focusSystemIconAlpha = 1.0f;
    otherSystemIconAlpha = 1.0f;
    focusOrbitBody = nullptr;
}

MainViewIconList* GetMainViewIconList(int32_t viewIndex)
{
    static MainViewIconList mainView;
    return viewIndex == 0 ? &mainView : nullptr;
}

IntRect CentredRect(IntSize size, Point centre)
{
    // Halves are cut, so an odd width of 25 gives a rectangle 24 wide.
    const int32_t halfWidth = size.width / 2;
    const int32_t halfHeight = size.height / 2;
    return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
}

IntRect PushIconOffOrbitBody(const IntRect& rect, Point iconCentre, int32_t iconWidth, Point bodyPoint,
                             int32_t entityId)
{
    const bool inside = rect.left < bodyPoint.x && bodyPoint.x < rect.right && rect.top < bodyPoint.y &&
                        bodyPoint.y < rect.bottom;
    if (!inside)
        return rect;
    // The second remainder keeps negative ids within 0 to 19: -3 gives 17.
    const int32_t slot = (entityId % 20 + 20) % 20;
    // Slots lie 14 degrees apart from 40 to 306, so no icon is pushed straight up.
    const double degrees = static_cast<double>(slot) / 20.0 * 280.0 + 40.0;
    const double radians = degrees * std::numbers::pi / 180.0;
    const double dx = static_cast<double>(iconCentre.x) - bodyPoint.x;
    const double dy = static_cast<double>(iconCentre.y) - bodyPoint.y;
    // A 40-wide icon whose centre is 10 from the body moves 30.
    const double distance = std::max(0.0, iconWidth - std::sqrt(dx * dx + dy * dy));
    const int32_t moveX = static_cast<int32_t>(std::sin(radians) * distance);
    const int32_t moveY = static_cast<int32_t>(-std::cos(radians) * distance);
    return {rect.left + moveX, rect.top + moveY, rect.right + moveX, rect.bottom + moveY};
}

float IconAngle(const Vector3& cameraToEntity, const Vector3& firstAxis, const Vector3& secondAxis)
{
    const float length = Vector3Length(cameraToEntity);
    if (!(length > 0.0f))
        return 0.0f;
    const Vector3 direction = cameraToEntity * (1.0f / length);
    // Rounding can carry the product of two unit vectors just past 1, where acos has no answer.
    const float angle = std::acos(std::clamp(Dot(direction, firstAxis), -1.0f, 1.0f));
    return Dot(direction, secondAxis) > 0.0f ? -angle : angle;
}

} // namespace Tarv
