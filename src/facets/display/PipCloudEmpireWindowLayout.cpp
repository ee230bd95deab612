/*
 * Lays the clouds of one container side by side in the empire window and draws them, in two passes
 * through LayOut. MeasureContainer goes first: it stores each cloud's rectangle in the cloud and
 * returns the width used. DrawContainer takes its positions from those rectangles, so it needs a
 * measuring since the clouds were last cleared. The rectangles also decide whether the cursor is
 * over a cloud.
 */
#include "facets/display/PipCloudEmpireWindowLayout.h"

#include "entity/model/Entity.h"
#include "facets/presentation/IPipCloud.h"
#include "facets/presentation/IPipCloudDef.h"
#include "facets/display/PipCloudContainer.h"
#include "facets/presentation/PipCloudEmpireWindowRenderDef.h"
#include "facets/display/PipCloudKind.h"
#include "facets/display/PipCloudView.h"

#include <algorithm>

namespace Tarv {

namespace {

// Neighbouring rectangles share an edge, one's right being the next one's left; the strict test
// gives a cursor on that edge to neither.
bool IsStrictlyInside(Point point, const IntRect& rect)
{
    return point.x > rect.left && point.x < rect.right && point.y > rect.top && point.y < rect.bottom;
}

bool AreAllSelected(const EntityList& members, const PipCloudView& view)
{
    // True for an empty list too; LayOut asks for a backdrop only when there are members.
    return std::all_of(members.begin(), members.end(), [&](const Entity* member) { return view.IsSelected(*member); });
}

} // namespace

int32_t PipCloudEmpireWindowLayout::MeasureContainer(const PipCloudContainer& container, Point origin)
{
    Point at{origin.x + render_.pipRootOffset.x, origin.y + render_.pipRootOffset.y};
    const int32_t left = at.x;
    for (int32_t kind = 0; kind < PipCloudContainer::kKindCount; ++kind)
        at.x += LayOut(container, kind, at, false);
    return at.x - left;
}

void PipCloudEmpireWindowLayout::DrawContainer(const PipCloudContainer& container)
{
    for (int32_t kind = 0; kind < PipCloudContainer::kKindCount; ++kind) {
        if (const IPipCloud* cloud = container.GetPipCloud(static_cast<PipCloudType>(kind)))
            LayOut(container, kind, {cloud->empireWindowRect.left, cloud->empireWindowRect.bottom}, true);
    }
}

int32_t PipCloudEmpireWindowLayout::CloudWidth(int32_t memberCount) const
{
    if (memberCount == 0)
        return 0;
    // Only filled columns count: the pips of a partly filled one lie past
    // the width the column before gives.
    const int32_t filledColumns = render_.maxVPips > 0 ? memberCount / render_.maxVPips : 0;
    // With 4 pips to a column, at least 2 columns, pips 10 wide, borders of 3 and a spacing of 5,
    // 12 members give 3 * 10 + 6 + 5 = 41, while 4 members fill one column but get room for two:
    // 31.
    return std::max(filledColumns, render_.minHPips) * render_.pipSize.width + 2 * render_.borderSize.x +
           render_.pipSpacing;
}

int32_t PipCloudEmpireWindowLayout::LayOut(const PipCloudContainer& container, int32_t kind, Point origin, bool draw)
{
    IPipCloud* cloud = container.GetPipCloud(static_cast<PipCloudType>(kind));
    if (!cloud)
        return 0;
    const EntityList& members = cloud->entities;
    if (draw) {
        if (!members.IsEmpty())
            DrawBackdrop(container, kind);
        origin.x += render_.borderSize.x;
        origin.y -= render_.borderSize.y;
        const IPipCloudDef* def = cloud->GetPipCloudDef();
        int32_t row = 0;
        int32_t column = 0;
        for (const Entity* member : members) {
            // Pips climb from the bottom border, y growing downwards. Counting the row first puts
            // the first pip one height above the border; with 4 to a column the fifth member
            // starts column 1 at row 1.
            ++row;
            if (def)
                view_.DrawPip(def->empireWindowPipIcon,
                              {origin.x + render_.pipSize.width * column, origin.y - row * render_.pipSize.height},
                              PipColour(*member));
            if (row == render_.maxVPips) {
                ++column;
                row = 0;
            }
        }
    }
    const int32_t width = CloudWidth(members.Count());
    if (!draw) {
        const int32_t height = render_.maxVPips * render_.pipSize.height + 2 * render_.borderSize.y;
        // The origin is the bottom left corner, and DrawContainer passes that same corner back in
        // from here.
        cloud->empireWindowRect = {origin.x, origin.y - height, origin.x + width, origin.y};
    }
    return width;
}

void PipCloudEmpireWindowLayout::DrawBackdrop(const PipCloudContainer& container, int32_t kind)
{
    // LayOut has already found this cloud, so the pointer is not null.
    const IPipCloud& cloud = *container.GetPipCloud(static_cast<PipCloudType>(kind));
    if (IsStrictlyInside(view_.GetCursorPosition(), cloud.empireWindowRect))
        view_.DrawBackdrop(render_.cloudBackdropCursorOver, cloud.empireWindowRect);
    else if (AreAllSelected(cloud.entities, view_))
        view_.DrawBackdrop(render_.cloudBackdropSelected, cloud.empireWindowRect);
}

Color PipCloudEmpireWindowLayout::PipColour(const Entity& member) const
{
    Color colour;
    // The first match wins: a hovered pip shows as hovered even when it is selected.
    if (view_.GetEntityUnderCursor() == &member)
        colour = view_.GetPipColor(PipColor::Hovered);
    else if (view_.IsSelected(member))
        colour = view_.GetPipColor(PipColor::Selected);
    else if (view_.IsHighlighted(member))
        colour = view_.GetPipColor(PipColor::Highlighted);
    else
        colour = view_.GetPlayerColor(GetPresentedOwnerIndex(member));
    colour.alpha *= windowAlpha_;
    return colour;
}

} // namespace Tarv
