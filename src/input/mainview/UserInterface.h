#pragma once
// The in-game interface state between the pointer and the game: where the
// buttons went down, the drag box, the entity under the cursor and how it
// was found, the targeting mode of an order waiting for its target, the ten
// hot-key groups, and the cursor image that shows what a click would do.
//
// Presses, releases and cursor moves that no window took come here; a
// left click selects or carries out the targeting mode, a right click
// gives the clicked entity's right-click action (attack, ability, move,
// rally point), a drag larger than 2 x 2 pixels selects what it covers.
// Orders go out through the unit orders as commands; the interface itself
// never changes the simulation. Entities are held by plain pointers:
// ForgetEntity drops one that leaves the galaxy.
//
// The saved game keeps the hot-key groups as the section "userInterface".

#include "archive/Archivable.h"
#include "entity/model/EntityDefName.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/IntRect.h"
#include "foundation/space/GalaxyPosition.h"
#include "input/GroupSelection.h"
#include "input/HotKeyGroups.h"
#include "input/camera/CursorPlanes.h"

#include <cstdint>

namespace Tarv {

class Entity;
class Galaxy;
class MainViewCamera;
class Selection;
class UnitOrders;
struct MainViewEntityLists;
class MainViewIconList;

// Targeting modes: 0 none, 1 attack, 2 move, 3 ability, 4 module
// placement, 5 rally point, 6 ping, 7 ask allies to attack, 8 to defend.
struct TargetingInfo {
    int32_t mode = 0;
    Entity* caster = nullptr;
    Entity* builder = nullptr;
    int32_t abilityIndex = -1;
    EntityDefName moduleDef;
};

// What a targeting order would aim at this frame: the entity that would
// carry it out, the target, and, inside an orbit body's gravity well, the
// point of the body's plane under the cursor.
struct TargetIndicator : TargetPoint {
    Entity* actor = nullptr;
    // Mode 3 with an ability whose target need not be in range.
    bool abilityWithoutRange = false;
};

// The cursor images of the cursor's table.
enum class CursorImage : int32_t {
    Normal = 1,
    Attack = 2,
    Move = 3,
    UseAbility = 4,
    ModulePlacement = 5,
    RightClickAttack = 6,
    RightClickMove = 7,
    Focus = 8,
    SetRallyPoint = 9,
    Ping = 10,
    AllyPingAttack = 11,
    AllyPingDefend = 12,
    InvalidAction = 13,
};

// What the interface asks of the camera system above it.
class UserInterfaceCameraCallback {
public:
    virtual ~UserInterfaceCameraCallback() = default;
    virtual void FocusCameraOnEntity(int32_t /*view*/, Entity& /*entity*/) {}
};

class UserInterface final : public Archivable {
public:
    static constexpr float kNoDistance = 3.4028235e38f;
    // A release within this many pixels of its press on each axis clicks.
    static constexpr int32_t kClickSlop = 5;

    UserInterface(Selection& selection, const Galaxy& galaxy, UnitOrders& orders);
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    // The camera and the lists of view 0; picking and the drag box find
    // nothing without them.
    void SetMainView(const MainViewCamera* camera, const MainViewEntityLists* lists, const MainViewIconList* icons);

    // --- Pointer input (0 left, 1 right, 2 middle) ---
    void SetCursorPosition(Point point) { cursor_ = point; }
    Point CursorPosition() const { return cursor_; }
    bool IsButtonDown(int32_t button) const;
    void OnCursorButtonDown(int32_t button);
    // The release as the game's handler takes it: a completed drag box,
    // else a click when the cursor stayed within 5 pixels.
    void OnCursorButtonUp(int32_t button);
    bool FinishDragSelection(int32_t button);
    void OnCursorClick(int32_t button);
    // Picks the entity under the cursor (no window claims it).
    void UpdateCursorQuery();
    // Each frame: the drag box's working list, then the cursor's pick is
    // forgotten until the next query.
    bool Update();

    // --- Selection and focus ---
    void ClickEntity(int32_t kind, Entity* entity, int32_t index, int32_t button);
    EntityList GetClickedEntities(Entity* entity, int32_t kind, int32_t index) const;
    void ClickSelectEntity(Entity* entity);
    void SelectEntities(const EntityList& list, bool filtered);
    // The entity under the cursor.
    Entity* GetFocusedEntity() const { return entityUnderCursor; }
    void FocusCameraOnEntity(int32_t view, Entity* entity);
    void FocusCameraOnSelection();
    bool IsDragBoxActive() const;
    IntRect GetDragSelectionRect() const;
    void ForgetEntity(Entity* entity);

    // --- Targeting ---
    void SetTargetingMode(int32_t mode);
    void SetAbilityTargetingMode(Entity* caster, int32_t abilityIndex);
    void SetModulePlacementTargetingMode(const EntityDefName& moduleDef, Entity* builder);
    // With a result only tests: the result tells whether the order would
    // be taken, and nothing is sent.
    void ApplyTargeting(Entity* target, bool* result, const TargetingInfo& info);
    void ApplyTargetingToList(const TargetingInfo& info, const EntityList& list);
    void DetermineRightClickAction(Entity* entity, TargetingInfo& info) const;
    bool CanSetRallyPoint() const;
    // A click where no entity is: the order goes to the point of the
    // plane of the orbit body under the cursor.
    void ApplyTargetingAtCursor();
    void ApplyTargetingAtPosition(const TargetingInfo& info, const TargetIndicator& indicator);
    // A right click in space: a move there, else a rally point there.
    void OnRightClickEmptySpace();
    // Recomputed each call, except while the right button is held, which
    // keeps the last one.
    TargetIndicator UpdateTargetIndicator(int32_t mode, Entity* entity);
    TargetIndicator GetTargetIndicator() { return UpdateTargetIndicator(targeting.mode, GetTargetUnderCursor()); }

    // --- Gravity wells ---
    bool IsCameraInsideOrbitWell(const Entity& entity) const;
    // Modes 0, 6, 7 and 8 aim into a well only while the tactical grid is
    // asked for (its input held, the modifier, or its setting); every mode
    // only from inside the well of an explored orbit body.
    bool IsOrbitWellTargetable(int32_t mode, const Entity& entity) const;
    bool ShouldShowOrbitWell(const Entity& entity, int32_t mode) const;
    // The targeting plane's height above the body; no body keeps one.
    float GetOrbitWellTargetHeight(int32_t mode, const Entity& entity) const;
    // Inside: a solid body's own radius; outside: its gravity well. While
    // placing a module: the ring the module may stand in, 100 inside each edge.
    void GetPlacementRange(const Entity& entity, float& inner, float& outer) const;
    // The image for this frame.
    CursorImage UpdateCursorImage();

    // --- Picking ---
    void UpdateEntityUnderCursor();
    // The orbit body the cursor's orders go to: the one nearest the eye.
    Entity* GetTargetUnderCursor() const;
    // The nearer of the nearest star and its nearest child; null without
    // stars.
    Entity* FindNearestOrbitBody(const GalaxyPosition& position) const;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // -1 none, 0 by its mesh, 1 by its icon.
    int32_t hoverKind = -1;
    Entity* entityUnderCursor = nullptr;
    Entity* pressedEntity = nullptr;
    Entity* pickedEntity = nullptr;
    Entity* nearestEntityToCursor = nullptr;
    float nearestDistance = kNoDistance;
    GroupSelection groupSelection;
    HotKeyGroups hotKeyGroups;
    bool dragBoxOn = false;
    bool dragBoxDone = false;
    FixedArray<Point, 3> pressPoints;
    TargetingInfo targeting;
    CursorImage cursorImage = CursorImage::Normal;
    // Not owned; null: the camera is not told.
    UserInterfaceCameraCallback* camera = nullptr;

private:
    void EmptySelection();
    void UpdateDragSelection();
    void PickMeshes(Entity*& out, float& best, bool screenMode);
    void PickIcons(Entity*& out, float& best, bool screenMode);
    bool SetHoverCandidate(Entity* entity, Entity*& out, int32_t kind);

    Selection& selection_;
    const Galaxy& galaxy_;
    UnitOrders& orders_;
    const MainViewCamera* camera_ = nullptr;
    const MainViewEntityLists* lists_ = nullptr;
    const MainViewIconList* icons_ = nullptr;
    Point cursor_;
    FixedArray<bool, 3> buttonsDown_;
    TargetIndicator lastIndicator_;
};

} // namespace Tarv
