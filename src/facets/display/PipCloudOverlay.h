#pragma once
// A pip cloud in the main view: an icon beside its planet's or star's icon
// and, over it, a backdrop and a ring of segments coloured by who the
// members are (selected, unowned, each player), the largest share first.
// The ring fills in proportion to the members against the definition's
// most, so every cloud of a kind adds the same number of overlay entries.

#include "foundation/math/IntRect.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PipCloudBrushInfo;
class PipCloudContainer;
class PipCloudView;

// The overlay kinds of the clouds: the cloud's kind plus this.
constexpr int32_t kPipCloudOverlayKindBase = 59;

// The icons of the container's clouds of modules and ships with members:
// the owner's icon rectangle moved by each cloud's offset from the centre.
class PipCloudIconCallback {
public:
    virtual void AddMainViewIcon(Entity& cloud, const IntRect& rect, float scale) = 0;

protected:
    ~PipCloudIconCallback() = default;
};
void AddPipCloudMainViewIcons(const PipCloudContainer& container, const IntRect& ownerIconRect, float scale,
                              PipCloudIconCallback& icons);

// The cloud's backdrop and segments, with the ring of its kind's info
// (GetPipCloudBrushInfo when none is given).
void AddPipCloudOverlay(Entity& cloud, Point iconOrigin, float scale, PipCloudView& view,
                        PipCloudBrushInfo* ring = nullptr);

} // namespace Tarv
