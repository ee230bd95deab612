/*
 * Queues an entity's icon on a view's icon list and steps the fade that the view's record keeps
 * for it. QueueIcon takes the size of the icon's kind from a table shared by all entities and
 * passes it to AddIcon, which notes the frame, rectangle and flags in the record and copies the
 * record's alpha into the list entry. The sizes have to be set before icons are queued, or the
 * rectangle has no extent.
 */
#include "facets/presentation/IMainViewIcon.h"

#include "entity/model/Entity.h"
#include "facets/movement/IChild.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/MainViewIcons.h"

#include <algorithm>

namespace Tarv {

namespace {

FixedArray<IntSize, kMainViewIconKindCount>& IconSizes()
{
    static FixedArray<IntSize, kMainViewIconKindCount> sizes;
    return sizes;
}

} // namespace

void IMainViewIcon::ViewRecord::StepFade(float nowSeconds)
{
    // A negative stamp counts as no time gone, so the first step only starts the clock. At the
    // default rate of 2, a step 0.1 s after the last moves the fade by 0.2.
    const float elapsed = fadeStepSeconds < 0.0f ? 0.0f : std::max(0.0f, nowSeconds - fadeStepSeconds);
    fadeStepSeconds = nowSeconds;
    const float step = elapsed * fadeRate;
    fade = std::clamp(shown ? fade + step : fade - step, 0.0f, 1.0f);
}

void IMainViewIcon::ViewRecord::RestartFade(float nowSeconds)
{
    // A fade not yet started keeps its negative stamp, which its first step relies on.
    if (fadeStepSeconds >= 0.0f)
        fadeStepSeconds = nowSeconds;
}

IMainViewIcon::ViewRecord* IMainViewIcon::GetIconViewRecord(int32_t viewIndex)
{
    return viewIndex >= 0 && viewIndex < kViewCount ? &viewRecords[viewIndex] : nullptr;
}

void IMainViewIcon::QueueIcon(int32_t viewIndex, Point screenPoint, float /*depth*/)
{
    AddIcon(viewIndex, screenPoint, GetMainViewIconSize(GetIconKind()), 1.0f, 0.0f);
}

void IMainViewIcon::AddIcon(int32_t viewIndex, Point centre, IntSize size, float scale, float angle, int32_t flags)
{
    ViewRecord* record = GetIconViewRecord(viewIndex);
    MainViewIconList* list = GetMainViewIconList(viewIndex);
    // With a full list the icon is dropped before the record is touched, so the record keeps the
    // values of the last successful queueing.
    if (!record || !list || list->Count() >= MainViewIconList::kCapacity)
        return;
    const IntRect rect = CentredRect(size, centre);
    record->viewFrame = list->frameStamp;
    record->screenRect = rect;
    record->flags = flags;
    list->Add({&owner_, rect, scale, angle, record->iconAlpha, flags, IsDrawnLast()});
}

bool IMainViewIcon::IsShownInViewCommon(int32_t viewIndex, bool enabled) const
{
    if (!enabled)
        return false;
    if (IMesh* mesh = owner_.GetIMesh())
        return !mesh->IsMeshVisibleInView(viewIndex);
    const IChild* child = owner_.GetIChild();
    return child && child->GetOrbitBody();
}

IntSize GetMainViewIconSize(MainViewIconKind kind)
{
    const int32_t index = static_cast<int32_t>(kind);
    return index >= 0 && index < kMainViewIconKindCount ? IconSizes()[index] : IntSize{};
}

void SetMainViewIconSize(MainViewIconKind kind, IntSize size)
{
    const int32_t index = static_cast<int32_t>(kind);
    if (index >= 0 && index < kMainViewIconKindCount)
        IconSizes()[index] = size;
}

} // namespace Tarv
