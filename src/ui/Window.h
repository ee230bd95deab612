#pragma once
// The base of every window, widget, screen, panel and card. Windows form
// one tree under the main window (MainWindow.h); the tree gives each window
// a screen rectangle its parent lays out, a visible flag and an enabled
// answer that both inherit down the tree, cursor and wheel input routed
// from the topmost window under the cursor downwards, and a paint walk that
// queues paint items with the window painter (WindowPainter.h) each frame.
//
// A parent does not own its children: windows hold their member windows by
// value. Children are painted first to last and offered input last to
// first, so the last child added is on top. A window that is destroyed
// while still in a tree leaves it (its parent's list and its focus
// container's), so no list ever keeps a pointer to a window that is gone.

#include "foundation/DebugTextRender.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarv {

class FocusWindow;
class Window;

// The kinds of routed input; the value also indexes Window::lastInputTimes.
enum WindowInputKind : int32_t {
    kWindowInputCursorUp = 0,
    kWindowInputCursorDown = 1,
    kWindowInputPreCursorQuery = 2,
    kWindowInputCursorQuery = 3,
    kWindowInputScrollWheelMoved = 4,
    kWindowInputReserved = 5,
    kWindowInputPad = 6,
    kWindowInputReservedInput = 7,
    kWindowInputKindCount = 8,
};

// Keys as the windows interpret them; 4, 5 and 13 mean nothing to a
// window (Tab moves the focus between widgets; the input dispatcher does
// that, WindowInputDispatcher.h).
enum WindowKeyKind : int32_t {
    kWindowKeyCharacter = 0,
    kWindowKeyBackspace = 1,
    kWindowKeyEnter = 2,
    kWindowKeyEscape = 3,
    kWindowKeyTab = 4,
    kWindowKeyUp = 6,
    kWindowKeyDown = 7,
    kWindowKeyLeft = 8,
    kWindowKeyRight = 9,
    kWindowKeyDelete = 10,
    kWindowKeyHome = 11,
    kWindowKeyEnd = 12,
    kWindowKeySpace = 14,
    kWindowKeyCut = 15,
    kWindowKeyCopy = 16,
    kWindowKeyPaste = 17,
};

struct WindowKeyEvent {
    int32_t kind = kWindowKeyCharacter;
    char16_t character = 0; // for kWindowKeyCharacter
    int32_t repeatCount = 1;
};

struct WindowPadEvent {
    int32_t source = 0; // 0 for direction input, non-zero for a button
    int32_t button = 0;
    bool released = false;
    int32_t dx = 0; // -1, 0 or 1
    int32_t dy = 0;
};

// Decides whether a window is enabled: a parent answers for its children,
// or any object installed as a window's enabledCallback.
class IsWindowEnabledCallback {
public:
    virtual bool IsWindowEnabled(Window& window) = 0;

protected:
    ~IsWindowEnabledCallback() = default;
};

// What a child tells its parent about itself, for owners that do not derive
// from their widgets.
class WindowChildEvents {
public:
    virtual ~WindowChildEvents() = default;
    virtual bool OnChildEvent(Window& /*child*/, int32_t /*value*/) { return false; }
    // The child asks its parent to carry out its default action (an item
    // chosen twice in quick succession).
    virtual void OnChildActivated(Window& /*child*/) {}
    // The child's selection changed and it has no callback of its own.
    virtual void OnChildSelectionChanged(Window& /*child*/) {}
};

class Window : public WindowChildEvents, public IsWindowEnabledCallback {
public:
    static constexpr int32_t kInitialChildCapacity = 10;

    // The name is not copied: it must outlive the window.
    explicit Window(const char16_t* name);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Every window answers true for its children; a window that enables or
    // disables them overrides this.
    bool IsWindowEnabled(Window& window) override;

    virtual void OnAreaChanged() {}
    // Recomputes this window's area from its parent's.
    virtual void Relayout() {}
    virtual bool OnCursorDown(const Point& cursor, int32_t button);
    virtual bool OnCursorUp(const Point& cursor, int32_t button);
    // After every routed cursor-up, so pressed or dragging widgets let go;
    // it may arrive several times for one release.
    virtual void OnAnyCursorUp(const Point& /*cursor*/, int32_t /*button*/) {}
    virtual void OnPreCursorQuery() {}
    // True claims the cursor (hover), so the game view does not treat it.
    virtual bool OnCursorQuery(const Point& /*cursor*/) { return false; }
    virtual bool OnScrollWheel(const Point& /*cursor*/, float /*amount*/) { return false; }
    virtual bool OnKey(const WindowKeyEvent& /*event*/) { return false; }
    virtual bool OnPadDirection(const WindowPadEvent& /*event*/) { return false; }
    virtual bool OnPadButton(const WindowPadEvent& /*event*/) { return false; }
    virtual bool OnReservedInput() { return false; }
    // Paints this window, before its children.
    virtual void Render(const Point& /*cursor*/) {}
    // Paints over the children, after them.
    virtual void RenderOverChildren(const Point& /*cursor*/) {}
    virtual void OnVisibilityChanged() {}
    // Focus-taking widgets join their focus container here.
    virtual void OnAddedToWindowTree() {}

    // Stores the area, tells this window, then lays out every child.
    void SetArea(const IntRect& newArea);
    // Appends the child, lays it out, then lets it and its descendants (in
    // pre-order) know they joined the tree. A child that has a parent
    // already is taken from it first.
    void AddChild(Window& child);
    // Nothing when it is not a child. The child leaves its focus container's
    // list but keeps its container.
    void RemoveChild(Window& child);
    void RemoveAllChildren();

    bool IsVisible() const;
    // The window's own answer: its callback's, else its parent's, else true.
    bool OwnEnabledAnswer();
    // The own answer, and every ancestor enabled.
    bool IsEnabled();
    void SetVisible(bool isVisible);
    // Sets this window's alpha and every descendant's.
    void SetAlpha(float newAlpha);
    bool IsFocused() const;
    // White with the window's alpha: the colour of every paint operation
    // that takes none.
    Color WindowColor() const;

    // The paint walk of one frame, between the painter's pass and flush.
    void Paint(const Point& cursor);
    // Offers input to the window under the cursor (every visible, enabled
    // window without one), topmost first; true when one consumed it. Label
    // and extra are passed down unchanged.
    bool RouteInput(WindowInputKind kind, std::u16string_view label, const std::optional<Point>& cursor,
                    int32_t button, float wheel, int32_t extra, const WindowPadEvent* pad);
    void BroadcastAnyCursorUp(const Point& cursor, int32_t button);
    // Joins the focus container of the nearest ancestor that owns one.
    void JoinFocusWindow();
    // One line per window of the visible tree below this one.
    void DumpTree(DebugTextRender::StringList& lines, int32_t depth);

    const char16_t* name;
    IntRect area;
    bool visible = true;
    float alpha = 1.0f;
    IsWindowEnabledCallback* enabledCallback = nullptr;
    DynamicVector<Window*> children;
    Window* parent = nullptr;
    FocusWindow* focusWindow = nullptr;
    // A plain window swallows clicks inside its area; the main window does
    // not, so clicks on empty screen reach the game view.
    bool consumesCursorClicks = true;
    bool tabStop = false;
    // Scroll bars and text lists react to pad directions only with this.
    bool padNavigation = false;
    // Real time in seconds of the last input of each kind this window
    // consumed; -1 for none. Only the tree dump reads it.
    FixedArray<float, kWindowInputKindCount> lastInputTimes;

private:
    bool IsActiveFor(WindowInputKind kind);
    bool CallOwnOperation(WindowInputKind kind, const std::optional<Point>& cursor, int32_t button, float wheel,
                          const WindowPadEvent* pad);
    void NotifyAddedToTree();
    void DetachChildAt(int32_t index);
};

} // namespace Tarv
