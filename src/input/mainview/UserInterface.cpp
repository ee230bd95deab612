/*
 * Turns button presses, releases and the cursor's position into selections, camera moves and
 * orders. A press stores its point and may open the drag box; the release then ends as a drag
 * selection, a click or nothing, and clicks branch in ClickEntity on the button, the modifier and
 * the targeting mode. Update rebuilds the group under the box and then drops the cursor's pick, so
 * UpdateCursorQuery has to run again before a press or click can find an entity. The release of a
 * drag takes the group as the last Update left it.
 */
#include "input/mainview/UserInterface.h"

#include "entity/model/Entity.h"
#include "facets/orders/IFleet.h"
#include "facets/presentation/IEmpireWindow.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/IPipCloud.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/IUserInterface.h"
#include "facets/presentation/MainViewIcons.h"
#include "input/Selection.h"
#include "input/camera/CameraController.h"
#include "input/mainview/MainViewClassification.h"
#include "media/display/InputDevices.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace Tarv {

namespace {

constexpr int32_t kLeft = 0;
constexpr int32_t kRight = 1;
constexpr int32_t kMiddle = 2;
constexpr Point kReleased{-1, -1};

bool IsValidButton(int32_t button)
{
    return button >= kLeft && button <= kMiddle;
}

// All four edges count as inside: a rectangle from 10 to 20 holds both x = 10 and x = 20.
bool Contains(const IntRect& rect, Point point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// Rectangles that only share an edge intersect too: one ending at x = 10 meets one starting at x =
// 10.
bool Intersects(const IntRect& a, const IntRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

UserInterface::UserInterface(Selection& selection, const Galaxy& galaxy, UnitOrders& orders)
    : selection_(selection), galaxy_(galaxy), orders_(orders)
{
}

void UserInterface::SetMainView(const MainViewCamera* camera, const MainViewEntityLists* lists,
                                const MainViewIconList* icons)
{
    // The pointers are kept, so their objects must stay alive until the next call replaces them.
    // Null icons skip just the icon passes, while null lists stop the meshes and the icons alike.
    camera_ = camera;
    lists_ = lists;
    icons_ = icons;
}

bool UserInterface::IsButtonDown(int32_t button) const
{
    return IsValidButton(button) && buttonsDown_[button];
}

void UserInterface::OnCursorButtonDown(int32_t button)
{
    if (!IsValidButton(button))
        return;
    buttonsDown_[button] = true;
    pressedEntity = nullptr;
    if (button == kLeft) {
        // The box opens only over empty space, with the right button up and no order waiting for
        // its target; any other left press remembers the entity it landed on.
        if (!entityUnderCursor && !IsButtonDown(kRight) && targeting.mode == 0) {
            dragBoxOn = true;
            dragBoxDone = false;
        } else {
            pressedEntity = entityUnderCursor;
        }
    } else if (button == kRight && IsButtonDown(kLeft)) {
        // A right press during a left drag cancels the box, so the later left release selects
        // nothing by drag and can only count as a click.
        dragBoxOn = false;
    } else {
        pressedEntity = entityUnderCursor;
    }
    pressPoints[button] = cursor_;
}

void UserInterface::OnCursorButtonUp(int32_t button)
{
    if (!IsValidButton(button))
        return;
    // Cleared before the click is handled: a right click in space reaches UpdateTargetIndicator,
    // which returns its old result while the right button counts as down.
    buttonsDown_[button] = false;
    // The drag is tried before the click because the two overlap: a box of 4 x 4 pixels is already
    // active yet lies within the click slop, and it must select rather than click.
    if (!FinishDragSelection(button)) {
        const Point press = pressPoints[button];
        if (std::abs(cursor_.x - press.x) <= kClickSlop && std::abs(cursor_.y - press.y) <= kClickSlop)
            OnCursorClick(button);
    }
    if (button == kLeft) {
        dragBoxOn = false;
        dragBoxDone = false;
    }
    // Reset last, since both the drag rectangle and the slop test above read the press point.
    pressPoints[button] = kReleased;
}

bool UserInterface::FinishDragSelection(int32_t button)
{
    if (button != kLeft || !IsDragBoxActive())
        return false;
    dragBoxOn = false;
    dragBoxDone = true;
    // With the modifier held the drag moves the camera to the first entity of the group and leaves
    // the selection alone. It still returns true, so the release is not taken for a click as well.
    if (IsModifierHeld()) {
        if (Entity* first = groupSelection.GetFirst())
            FocusCameraOnEntity(0, first);
        return true;
    }
    // The old selection goes first, so a box that covers nothing selectable leaves nothing
    // selected.
    EmptySelection();
    for (Entity* entity : groupSelection.entities)
        selection_.Add(entity);
    return true;
}

void UserInterface::OnCursorClick(int32_t button)
{
    if (!dragBoxDone)
        ClickEntity(hoverKind, GetFocusedEntity(), -1, button);
    if (button == kMiddle)
        FocusCameraOnSelection();
}

void UserInterface::UpdateCursorQuery()
{
    UpdateEntityUnderCursor();
}

bool UserInterface::Update()
{
    UpdateDragSelection();
    entityUnderCursor = nullptr;
    pickedEntity = nullptr;
    return true;
}

void UserInterface::ClickEntity(int32_t kind, Entity* entity, int32_t index, int32_t button)
{
    if (button == kLeft) {
        // The modifier comes before targeting, so looking at an entity leaves a waiting order
        // armed.
        if (IsModifierHeld()) {
            FocusCameraOnEntity(0, entity);
        } else if (targeting.mode != 0) {
            if (entity)
                ApplyTargeting(entity, nullptr, targeting);
            else
                ApplyTargetingAtCursor();
            // One left click uses up the targeting mode, whether it hit an entity or space and
            // whether or not an order went out.
            SetTargetingMode(0);
        } else if (entity) {
            const EntityList list = GetClickedEntities(entity, kind, index);
            if (list.IsEmpty())
                ClickSelectEntity(entity);
            else
                SelectEntities(list, true);
        } else {
            EmptySelection();
        }
        return;
    }
    if (button != kRight)
        return;
    if (!entity) {
        if (kind != 2)
            OnRightClickEmptySpace();
        return;
    }
    const EntityList list = GetClickedEntities(entity, kind, index);
    TargetingInfo info;
    // An empty list stands for a plain entity, which is its own target. For a group, the action is
    // decided on its front entity and then applied to the list.
    if (list.IsEmpty()) {
        DetermineRightClickAction(entity, info);
        ApplyTargeting(entity, nullptr, info);
    } else {
        DetermineRightClickAction(list.Front(), info);
        ApplyTargetingToList(info, list);
    }
}

// Expands a pip cloud to its members and a fleet to its ships. An empty result means the entity is
// no group, or a group without members or leader, and callers then treat the entity itself as
// clicked.
EntityList UserInterface::GetClickedEntities(Entity* entity, int32_t kind, int32_t index) const
{
    EntityList list;
    if (!entity)
        return list;
    if (const IPipCloud* cloud = entity->GetIPipCloud()) {
        for (Entity* member : cloud->entities)
            list.PushBack(member);
        return list;
    }
    if (const IFleet* fleet = entity->GetIFleet(); fleet && fleet->GetLeader()) {
        // The leader goes first because callers judge the action by the front entity, and
        // ApplyTargetingToList sends every order but an attack to it alone. The loop skips the
        // leader so that it is not listed twice.
        list.PushBack(fleet->GetLeader());
        for (Entity* ship : fleet->Ships()) {
            if (ship != fleet->GetLeader())
                list.PushBack(ship);
        }
        return list;
    }
    (void)kind;
    (void)index;
    return list;
}

void UserInterface::ClickSelectEntity(Entity* entity)
{
    if (!entity || !entity->GetIUserInterface())
        return;
    // Clicking the entity that is already the whole selection moves the camera to it; within a
    // larger selection the same click narrows the selection to it.
    if (selection_.Contains(entity) && selection_.Entities().Count() == 1)
        FocusCameraOnEntity(0, entity);
    else
        selection_.SelectOnly(entity);
}

void UserInterface::SelectEntities(const EntityList& list, bool filtered)
{
    if (!Tarv::SelectEntities(selection_, list, filtered))
        FocusCameraOnSelection();
}

void UserInterface::FocusCameraOnEntity(int32_t view, Entity* entity)
{
    if (!entity || !CanFocusCameraOn(*entity))
        return;
    if (camera)
        camera->FocusCameraOnEntity(view, *entity);
    if (MainViewIconList* list = GetMainViewIconList(view))
        list->resetFades = true;
}

void UserInterface::FocusCameraOnSelection()
{
    Entity* entity = selection_.Primary();
    // Without a primary entity the first selected one stands in, and an empty selection moves
    // nothing.
    if (!entity && !selection_.IsEmpty())
        entity = selection_.Entities().Front();
    if (entity)
        FocusCameraOnEntity(0, entity);
}

bool UserInterface::IsDragBoxActive() const
{
    const IntRect rect = GetDragSelectionRect();
    // Both sides must exceed 2 pixels: from (10, 10) a cursor at (13, 13) gives 3 x 3 and is
    // active, while (12, 30) is only 2 wide and is not.
    return dragBoxOn && rect.right - rect.left > 2 && rect.bottom - rect.top > 2;
}

IntRect UserInterface::GetDragSelectionRect() const
{
    // Ordering the corners lets the drag run in any direction: a press at (50, 40) and a cursor at
    // (20, 60) give left 20, top 40, right 50, bottom 60.
    const Point press = pressPoints[kLeft];
    return {std::min(press.x, cursor_.x), std::min(press.y, cursor_.y), std::max(press.x, cursor_.x),
            std::max(press.y, cursor_.y)};
}

void UserInterface::ForgetEntity(Entity* entity)
{
    if (!entity)
        return;
    // An order whose caster or builder is gone can't be carried out, so the whole targeting record
    // is reset instead of only its pointer.
    if (targeting.caster == entity || targeting.builder == entity)
        SetTargetingMode(0);
    for (Entity** held : {&entityUnderCursor, &pressedEntity, &pickedEntity, &nearestEntityToCursor}) {
        if (*held == entity)
            *held = nullptr;
    }
    groupSelection.entities.EraseValue(entity);
    hotKeyGroups.ForgetEntity(entity);
}

void UserInterface::Read(Archive& archive)
{
    hotKeyGroups.Read(archive);
}

void UserInterface::Write(Archive& archive)
{
    hotKeyGroups.Write(archive);
}

void UserInterface::EmptySelection()
{
    selection_.SelectOnly(nullptr);
}

void UserInterface::UpdateDragSelection()
{
    // Rebuilt from nothing each time, so entities the box no longer covers drop out.
    groupSelection.entities.Clear();
    if (!IsDragBoxActive() || !lists_)
        return;
    const IntRect box = GetDragSelectionRect();
    const int32_t view = lists_->cameraIndex;
    for (Entity* entity : lists_->meshes) {
        const IUserInterface* facet = entity->GetIUserInterface();
        // Entities in the mesh list are relied on to have a render facet and a record for this
        // view. The frame comparison rejects a screen point left from an earlier frame.
        const RenderViewRecord* record = entity->GetIRender()->GetViewRecord(view);
        if (facet && facet->CanBeSelected() && record->projectionFrame == lists_->frameCounter && record->onScreen &&
            Contains(box, record->screenPoint))
            groupSelection.AddFiltered(entity, -1);
    }
    if (!icons_)
        return;
    for (int32_t i = 0; i < icons_->Count(); ++i) {
        Entity* entity = const_cast<Entity*>((*icons_)[i].entity);
        const IntRect& rect = (*icons_)[i].rect;
        const IUserInterface* facet = entity ? entity->GetIUserInterface() : nullptr;
        const bool covered = Intersects(rect, box) || (Contains(box, {rect.left, rect.top}) &&
                                                       Contains(box, {rect.right, rect.bottom}));
        // Fleet and pip cloud icons are passed over, so the group gathers single entities rather
        // than icons that stand for several.
        if (covered && facet && facet->CanBeSelected() && !entity->GetIFleet() && !entity->GetIPipCloud())
            groupSelection.AddFiltered(entity, -1);
    }
}

} // namespace Tarv
