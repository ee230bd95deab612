#pragma once
// The empire window's block of pips for a container: a measure pass that
// gives each cloud its rectangle, one column of at most maxVPips pips after
// another, and a draw pass that draws each cloud from that rectangle.
// Only filled columns count towards a cloud's width.

#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PipCloudContainer;
class PipCloudEmpireWindowRenderDef;
class PipCloudView;

class PipCloudEmpireWindowLayout {
public:
    PipCloudEmpireWindowLayout(PipCloudEmpireWindowRenderDef& render, PipCloudView& view, float windowAlpha)
        : render_(render), view_(view), windowAlpha_(windowAlpha)
    {
    }

    // Lays the four clouds out from the origin plus the root offset, each
    // where the one before ended; returns the total width.
    int32_t MeasureContainer(const PipCloudContainer& container, Point origin);
    // Draws each cloud from its measured rectangle.
    void DrawContainer(const PipCloudContainer& container);

    // The width of a cloud with that many members.
    int32_t CloudWidth(int32_t memberCount) const;

private:
    int32_t LayOut(const PipCloudContainer& container, int32_t kind, Point origin, bool draw);
    void DrawBackdrop(const PipCloudContainer& container, int32_t kind);
    Color PipColour(const Entity& member) const;

    PipCloudEmpireWindowRenderDef& render_;
    PipCloudView& view_;
    float windowAlpha_;
};

} // namespace Tarv
