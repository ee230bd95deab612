/*
 * Keeps the links of the window tree and walks them for layout, enabling, painting, input and the
 * debug dump. AddChild sets the parent link before it lays out and notifies the child, because
 * joining a focus container searches upwards through that link; removals go through DetachChildAt,
 * which clears it. RouteInput tests area and activity on the way down, then calls a window's own
 * operation only when none of its children consumed the event. The time of consumption goes into
 * lastInputTimes, which DumpTree turns into fading colours.
 */
#include "ui/Window.h"

#include "foundation/Timer.h"
#include "ui/FocusWindow.h"
#include "ui/WindowCursor.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowPainter.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr int32_t kFocusBorderWidth = 4;
constexpr int32_t kDumpIndent = 2;

// The colour a window flashes in when it consumed an input of the kind.
struct InputFlash {
    WindowInputKind kind;
    NamedColor colour;
};
constexpr InputFlash kInputFlashes[] = {{kWindowInputCursorUp, NamedColor::Red},
                                        {kWindowInputReserved, NamedColor::Blue},
                                        {kWindowInputPad, NamedColor::YellowGreen}};

} // namespace

Window::Window(const char16_t* windowName) : name(windowName)
{
    children.Reserve(kInitialChildCapacity);
    for (float& time : lastInputTimes)
        time = -1.0f;
}

Window::~Window()
{
    // Members of a derived class are destroyed before this runs, so child windows held there have
    // already left the list. Children that are still in it get their parent pointer cleared here,
    // before it could dangle.
    RemoveAllChildren();
    if (parent)
        parent->RemoveChild(*this);
    if (focusWindow && focusWindow->ownerWindow != this)
        focusWindow->RemoveFocusable(*this);
}

bool Window::IsWindowEnabled(Window&)
{
    return true;
}

bool Window::OnCursorDown(const Point&, int32_t)
{
    return consumesCursorClicks;
}

bool Window::OnCursorUp(const Point&, int32_t)
{
    return consumesCursorClicks;
}

void Window::SetArea(const IntRect& newArea)
{
    area = newArea;
    // The children come last, so they see the stored area and whatever OnAreaChanged derived from
    // it.
    OnAreaChanged();
    for (int32_t i = 0; i < children.Count(); ++i)
        children[i]->Relayout();
}

void Window::AddChild(Window& child)
{
    if (&child == this)
        return;
    // Adding a child this window already has takes it out and appends it again, which puts it on
    // top: with A, B, C, adding A gives B, C, A.
    if (child.parent)
        child.parent->RemoveChild(child);
    children.PushBack(&child);
    child.parent = this;
    child.Relayout();
    child.NotifyAddedToTree();
}

void Window::NotifyAddedToTree()
{
    OnAddedToWindowTree();
    // Descendants are told as well, since a subtree can be built before it is attached: a widget
    // that found no focus container then can join one now.
    for (int32_t i = 0; i < children.Count(); ++i)
        children[i]->NotifyAddedToTree();
}

void Window::RemoveChild(Window& child)
{
    const int32_t index = children.IndexOf(&child);
    if (index >= 0)
        DetachChildAt(index);
}

void Window::RemoveAllChildren()
{
    while (!children.IsEmpty())
        DetachChildAt(0);
}

void Window::DetachChildAt(int32_t index)
{
    Window* child = children[index];
    children.RemoveAt(index);
    child->parent = nullptr;
    // A container's owner is not in its list, because JoinFocusWindow starts its search at the
    // parent, so only other windows need to be taken out.
    if (child->focusWindow && child->focusWindow->ownerWindow != child)
        child->focusWindow->RemoveFocusable(*child);
}

bool Window::IsVisible() const
{
    return visible && (!parent || parent->IsVisible());
}

bool Window::OwnEnabledAnswer()
{
    if (enabledCallback)
        return enabledCallback->IsWindowEnabled(*this);
    if (parent)
        return parent->IsWindowEnabled(*this);
    return true;
}

bool Window::IsEnabled()
{
    // Asked before the ancestors, so the callback runs even when a disabled ancestor settles the
    // result.
    const bool own = OwnEnabledAnswer();
    if (parent && !parent->IsEnabled())
        return false;
    return own;
}

void Window::SetVisible(bool isVisible)
{
    visible = isVisible;
    // Called even when the value stays the same, and for this window only: descendants get no call
    // when an ancestor is hidden or shown.
    OnVisibilityChanged();
}

void Window::SetAlpha(float newAlpha)
{
    alpha = newAlpha;
    for (int32_t i = 0; i < children.Count(); ++i)
        children[i]->SetAlpha(newAlpha);
}

bool Window::IsFocused() const
{
    return focusWindow && focusWindow->GetFocusedWindow() == this;
}

Color Window::WindowColor() const
{
    Color colour;
    colour.SetToNamedColorWithAlpha(NamedColor::White, alpha);
    return colour;
}

void Window::Paint(const Point& cursor)
{
    if (visible) {
        Render(cursor);
        for (int32_t i = 0; i < children.Count(); ++i)
            children[i]->Paint(cursor);
        RenderOverChildren(cursor);
    }
    if (GetWindowDebugSwitches().showWindowAreas && IsFocused())
        GetWindowPainter().PaintRectangleBorder(Color::Named(NamedColor::White), area, kFocusBorderWidth);
}

bool Window::IsActiveFor(WindowInputKind kind)
{
    if (!visible)
        return false;
    // The own answer is enough, as RouteInput reaches a child only after its parent passed this
    // test. A cursor query skips the answer, so disabled windows can still react to hovering.
    return kind == kWindowInputCursorQuery || OwnEnabledAnswer();
}

bool Window::CallOwnOperation(WindowInputKind kind, const std::optional<Point>& cursor, int32_t button, float wheel,
                              const WindowPadEvent* pad)
{
    const Point at = cursor.value_or(Point{});
    switch (kind) {
    case kWindowInputCursorUp:
        return OnCursorUp(at, button);
    case kWindowInputCursorDown:
        return OnCursorDown(at, button);
    case kWindowInputCursorQuery:
        return OnCursorQuery(at);
    case kWindowInputScrollWheelMoved:
        return OnScrollWheel(at, wheel);
    case kWindowInputPad: {
        const WindowPadEvent event = pad ? *pad : WindowPadEvent{};
        // A button press is offered to OnPadButton first and to OnPadDirection only when refused;
        // button releases and direction input go straight to OnPadDirection.
        if (event.source != 0 && !event.released && OnPadButton(event))
            return true;
        return OnPadDirection(event);
    }
    case kWindowInputReservedInput:
        return OnReservedInput();
    default:
        return false;
    }
}

bool Window::RouteInput(WindowInputKind kind, std::u16string_view label, const std::optional<Point>& cursor,
                        int32_t button, float wheel, int32_t extra, const WindowPadEvent* pad)
{
    // Tested before the children, so the part of a child that sticks out of its parent's area gets
    // no cursor input.
    if (cursor && !RectContains(area, *cursor))
        return false;
    if (!IsActiveFor(kind))
        return false;
    bool consumed = false;
    for (int32_t i = children.Count() - 1; i >= 0 && !consumed; --i) {
        // A child's handler may remove windows while it runs, so the index is checked against the
        // current count.
        if (i < children.Count())
            consumed = children[i]->RouteInput(kind, label, cursor, button, wheel, extra, pad);
    }
    if (!consumed) {
        // Returns false, so no child ends the walk and each active window it reaches hears the
        // query, children before parents.
        if (kind == kWindowInputPreCursorQuery) {
            OnPreCursorQuery();
            return false;
        }
        consumed = CallOwnOperation(kind, cursor, button, wheel, pad);
        if (consumed && kind >= 0 && kind < kWindowInputKindCount)
            lastInputTimes[kind] = RealTimer::Now();
    }
    // Runs whether or not the release was consumed, and also reaches visible windows away from the
    // cursor. Each routed level repeats it for its subtree: a grandchild under the cursor hears it
    // from its own call, its parent's and the root's, three times.
    if (kind == kWindowInputCursorUp && visible)
        BroadcastAnyCursorUp(cursor.value_or(Point{}), button);
    return consumed;
}

void Window::BroadcastAnyCursorUp(const Point& cursor, int32_t button)
{
    OnAnyCursorUp(cursor, button);
    for (int32_t i = 0; i < children.Count(); ++i) {
        if (children[i]->visible)
            children[i]->BroadcastAnyCursorUp(cursor, button);
    }
}

void Window::JoinFocusWindow()
{
    // A window that has a container already is left alone, so repeated tree notifications do not
    // list it twice.
    if (focusWindow || !parent)
        return;
    for (Window* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        FocusWindow* container = ancestor->focusWindow;
        if (container && container->ownerWindow == ancestor) {
            container->focusables.PushBack(this);
            focusWindow = container;
            return;
        }
    }
}

void Window::DumpTree(DebugTextRender::StringList& lines, int32_t depth)
{
    const Point cursor = GetWindowCursor().position;
    Color colour = Color::Named(NamedColor::White);
    if (RectContainsStrictly(area, cursor))
        colour = Color::Named(NamedColor::YellowGreen);
    else if (IsFocused())
        colour = Color::Named(NamedColor::HotPink);
    const float now = RealTimer::Now();
    for (const InputFlash& flash : kInputFlashes) {
        const float time = lastInputTimes[flash.kind];
        // Goes from the flash colour back to the colour so far within one second: 0.25 seconds
        // after the input, the mix is a quarter of the way back.
        if (time > 0.0f)
            colour = Color::Lerp(Color::Named(flash.colour), colour, std::clamp(now - time, 0.0f, 1.0f));
    }
    const Color black = Color::Named(NamedColor::Black);
    DebugTextRender::AddString(lines, colour, black, u"%*s[%s][%s]:%s (A=%.2f)", depth * kDumpIndent, u"",
                               OwnEnabledAnswer() ? u"E" : u".", IsFocused() ? u"F" : u".", name, alpha);
    int32_t hidden = 0;
    for (int32_t i = 0; i < children.Count(); ++i) {
        if (children[i]->visible)
            children[i]->DumpTree(lines, depth + 1);
        else
            ++hidden;
    }
    // Lines up with the children's lines: at depth 1 the indent is 1 * 2 + 2 = 4, the same as for
    // a child at depth 2.
    if (hidden > 0)
        DebugTextRender::AddString(lines, Color::Named(NamedColor::White), black, u"%*sHidden Children x%d",
                                   depth * kDumpIndent + kDumpIndent, u"", hidden);
}

} // namespace Tarv
