/*
 * Turns pip clouds into main-view icons and into overlay rings coloured by membership. For a ring,
 * the members are counted into groups, the groups become segments sorted by share, and the number
 * of ring slots to colour comes separately from the member count against the definition's most. A
 * walk over those slots then moves from one colour to the next as each share is used up. Nothing
 * is kept between calls; all output goes through the view or the icon callback.
 */
#include "facets/display/PipCloudOverlay.h"

#include "entity/model/Entity.h"
#include "facets/PerNormalPlayerArray.h"
#include "facets/presentation/IPipCloud.h"
#include "facets/presentation/IPipCloudDef.h"
#include "facets/display/PipCloudBrushInfo.h"
#include "facets/display/PipCloudContainer.h"
#include "facets/display/PipCloudKind.h"
#include "facets/display/PipCloudView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tarv {

namespace {

struct Segment {
    Color colour;
    float share = 0.0f;
};

struct Segments {
    std::array<Segment, kNormalPlayerCount + 2> items;
    int32_t count = 0;
};

// Selected members, unowned ones, then each normal player's, by share of
// the members, largest first; groups without members make no segment.
Segments ColourSegments(const EntityList& members, const PipCloudView& view,
                                                           float alpha)
{
    // Slot 0 counts selected members, slot 1 unowned ones, and player p sits at p + 2, so player 3
    // is slot 5.
    std::array<int32_t, kNormalPlayerCount + 2> counts{};
    for (const Entity* member : members) {
        const int32_t owner = GetPresentedOwnerIndex(*member);
        // Selection is tested first, so a selected member counts once, under selected and not
        // under its owner.
        if (view.IsSelected(*member))
            ++counts[0];
        else if (owner < 0 || owner >= kNormalPlayerCount)
            ++counts[1];
        else
            ++counts[static_cast<size_t>(owner) + 2];
    }
    Segments segments;
    for (int32_t group = 0; group < static_cast<int32_t>(counts.size()); ++group) {
        const int32_t count = counts[static_cast<size_t>(group)];
        if (count == 0)
            continue;
        Segment segment;
        segment.colour = group == 0   ? view.GetPipColor(PipColor::Selected)
                         : group == 1 ? view.GetPipColor(PipColor::Unowned)
                                      : view.GetPlayerColor(group - 2);
        segment.colour.alpha *= alpha;
        // A group that gets here has a member, so the list is not empty and the divisor is not
        // zero.
        segment.share = static_cast<float>(count) / static_cast<float>(members.Count());
        segments.items[static_cast<size_t>(segments.count++)] = segment;
    }
    // Only the filled entries are sorted. Being stable, the sort leaves equal shares in group
    // order: selected, unowned, then players by index.
    std::stable_sort(segments.items.begin(), segments.items.begin() + segments.count,
                     [](const Segment& a, const Segment& b) { return a.share > b.share; });
    return segments;
}

// The segments drawn: none without a most, else the share of the ring the
// members fill, at least one, never more than the ring has.
int32_t DrawnSegmentCount(int32_t memberCount, int32_t maxCount, int32_t ringCount)
{
    if (maxCount < 1 || ringCount < 1)
        return 0;
    const float share = std::min(static_cast<float>(memberCount) / static_cast<float>(maxCount), 1.0f);
    const auto drawn = static_cast<int32_t>(std::floor(static_cast<float>(ringCount) * share));
    // With 7 members of at most 20 on a ring of 10, 0.35 of the ring is 3.5, floored to 3. With 1
    // member the floor is 0, and the clamp lifts it to 1.
    return std::clamp(drawn, 1, ringCount);
}

} // namespace

void AddPipCloudMainViewIcons(const PipCloudContainer& container, const IntRect& ownerIconRect, float scale,
                              PipCloudIconCallback& icons)
{
    for (int32_t kind = static_cast<int32_t>(PipCloudType::Modules); kind < PipCloudContainer::kKindCount; ++kind) {
        Entity* cloudEntity = container.GetCloud(static_cast<PipCloudType>(kind));
        IPipCloud* cloud = cloudEntity ? cloudEntity->GetIPipCloud() : nullptr;
        const IPipCloudDef* def = cloud ? cloud->GetPipCloudDef() : nullptr;
        if (!def || cloud->entities.IsEmpty())
            continue;
        const IntRect& offset = def->mainViewIconAreaOffsetFromCenter;
        // Each edge moves by its own offset, so the icon can change size too: edges 100 and 140
        // with offsets 30 and 10 give 130 and 150, half the width.
        const IntRect rect{ownerIconRect.left + offset.left, ownerIconRect.top + offset.top,
                           ownerIconRect.right + offset.right, ownerIconRect.bottom + offset.bottom};
        icons.AddMainViewIcon(*cloudEntity, rect, scale);
    }
}

void AddPipCloudOverlay(Entity& cloudEntity, Point iconOrigin, float scale, PipCloudView& view,
                        PipCloudBrushInfo* ring)
{
    IPipCloud* cloud = cloudEntity.GetIPipCloud();
    const IPipCloudDef* def = cloud ? cloud->GetPipCloudDef() : nullptr;
    if (!def)
        return;
    const int32_t overlayKind = static_cast<int32_t>(def->pipCloudType) + kPipCloudOverlayKindBase;
    Color backdrop = view.GetPipColor(PipColor::Backdrop);
    // The scale doubles as opacity: at 0.5 the backdrop and the segments below have half their
    // alpha.
    backdrop.alpha *= scale;
    // Added before the ring is looked up, so a cloud without a ring still gets its backdrop.
    view.AddOverlayBackdrop(overlayKind,
                            view.GetFocusedEntity() == &cloudEntity ? def->mainViewOverlayUnderCursor
                                                                    : def->mainViewOverlay,
                            backdrop);

    if (!ring)
        ring = GetPipCloudBrushInfo(static_cast<int32_t>(def->pipCloudType));
    if (!ring)
        return;
    const int32_t ringCount = ring->brushes.Count();
    const int32_t drawn = DrawnSegmentCount(cloud->entities.Count(), def->mainViewIconMaxEntityCount, ringCount);
    const auto segments = ColourSegments(cloud->entities, view, scale);
    int32_t current = 0;
    float filled = 0.0f;
    for (int32_t i = 0; i < drawn && segments.count > 0; ++i) {
        // A lone slot skips the share walk and takes the first segment's colour, which is the
        // largest group's.
        if (drawn > 1) {
            filled += 1.0f / static_cast<float>(drawn);
            if (segments.items[static_cast<size_t>(current)].share < filled) {
                // With 4 slots and two halves, filled reaches 0.25, then 0.5, and the third slot's
                // 0.75 passes the share, so slots three and four take the second colour. The min
                // keeps the index on the last segment.
                current = std::min(current + 1, segments.count - 1);
                filled = 0.0f;
            }
        }
        const Point offset = i < ring->segmentOffsets.Count() ? ring->segmentOffsets[i] : Point();
        view.AddOverlaySegment(overlayKind, ring->GetBrush(i), {iconOrigin.x + offset.x, iconOrigin.y + offset.y},
                               segments.items[static_cast<size_t>(current)].colour);
    }
    for (int32_t i = drawn; i < ringCount; ++i)
        view.AddOverlaySegment(overlayKind, nullptr, iconOrigin, Color());
}

} // namespace Tarv
