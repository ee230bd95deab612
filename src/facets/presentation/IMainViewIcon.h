#pragma once
// The main-view icon facet: what stands for an entity in the main view
// when its mesh is too small to draw (or it has none). The main view keeps
// one record per view (there is one) and the entity class answers whether
// its icon shows and what it adds; adding puts the icon, with the record's
// alpha, on the view's icon list (MainViewIcons.h).

#include "foundation/Timer.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/IntRect.h"

#include <cstdint>

namespace Tarv {

class Entity;

class IMainViewIcon {
public:
    static constexpr int32_t kViewCount = 1;

    // The main view's bookkeeping of one view.
    struct ViewRecord {
        int32_t viewFrame = -1;
        int32_t viewState = -1;
        IntRect screenRect;
        float iconAlpha = 0.0f;
        float fadeFrom = 0.0f;
        float fadeTo = 0.0f;
        RealTimer fadeTimer;
        float fadeStart = 0.0f;
        float fadeEnd = 0.0f;
        float fadeSeconds = 2.0f;
    };

    explicit IMainViewIcon(Entity& owner) : owner_(owner) {}
    virtual ~IMainViewIcon() = default;

    virtual bool IsVisibleInView(int32_t /*viewIndex*/) const { return false; }
    // The icon centred on the point at the scale, turned by the angle.
    virtual void AddIcon(int32_t viewIndex, Point centre, IntSize size, float scale, float angle);
    // Ships answer true.
    virtual bool IsShipIcon() const { return false; }

    // Null for a view that is not there.
    ViewRecord* GetViewRecord(int32_t viewIndex);

    FixedArray<ViewRecord, kViewCount> viewRecords;

private:
    Entity& owner_;
};

} // namespace Tarv
