/*
 * Drains the input source, offers each pointer event to the window tree and each key to the focus
 * containers, and passes what nobody takes to the callback if one is set. The shared window cursor
 * holds the position and button states between events, so a press is routed at the position left
 * by the last move before it. Update asks about hovering once, after the events.
 */
#include "ui/WindowInputDispatcher.h"

#include "media/display/InputDevices.h"
#include "ui/Button.h"
#include "ui/FocusWindow.h"
#include "ui/WindowCursor.h"

namespace Tarv {

namespace {

struct KeyMeaning {
    Platform::InputKey key;
    int32_t kind;
};

constexpr KeyMeaning kKeyMeanings[] = {
    {Platform::InputKey::Backspace, kWindowKeyBackspace}, {Platform::InputKey::Enter, kWindowKeyEnter},
    {Platform::InputKey::Escape, kWindowKeyEscape},       {Platform::InputKey::Tab, kWindowKeyTab},
    {Platform::InputKey::Up, kWindowKeyUp},               {Platform::InputKey::Down, kWindowKeyDown},
    {Platform::InputKey::Left, kWindowKeyLeft},           {Platform::InputKey::Right, kWindowKeyRight},
    {Platform::InputKey::Delete, kWindowKeyDelete},       {Platform::InputKey::Home, kWindowKeyHome},
    {Platform::InputKey::End, kWindowKeyEnd},             {Platform::InputKey::Space, kWindowKeySpace},
    {Platform::InputKey::Cut, kWindowKeyCut},             {Platform::InputKey::Copy, kWindowKeyCopy},
    {Platform::InputKey::Paste, kWindowKeyPaste},
};

// -1 for a key no window acts on.
int32_t KindOf(Platform::InputKey key)
{
    for (const KeyMeaning& meaning : kKeyMeanings) {
        if (meaning.key == key)
            return meaning.kind;
    }
    // The caller tells the two cases apart by sign, so the kinds in the table must not be
    // negative.
    return -1;
}

} // namespace

void WindowInputDispatcher::Update(Platform::InputSource& source, Window& root)
{
    Platform::InputEvent event;
    while (source.PollEvent(event))
        HandleEvent(event, root);
    QueryCursor(root);
}

void WindowInputDispatcher::HandleEvent(const Platform::InputEvent& event, Window& root)
{
    WindowCursor& cursor = GetWindowCursor();
    switch (event.kind) {
    case Platform::InputEventKind::CursorMove:
        // A move only records the position. Several moves in one frame thus lead to a single
        // cursor query, at the last position.
        cursor.position = Point{event.x, event.y};
        break;
    case Platform::InputEventKind::ButtonDown:
        OnButton(event, root, true);
        break;
    case Platform::InputEventKind::ButtonUp:
        OnButton(event, root, false);
        break;
    case Platform::InputEventKind::Wheel:
        // Routing stands first in the condition, so the windows get the wheel even when no
        // callback is set.
        if (!root.RouteInput(kWindowInputScrollWheelMoved, u"ScrollWheelMoved", cursor.position, -1, event.wheel, 0,
                             nullptr) &&
            callback)
            callback->OnUnclaimedWheel(cursor.position, event.wheel);
        break;
    case Platform::InputEventKind::KeyDown:
        OnKey(event, root);
        break;
    case Platform::InputEventKind::KeyUp:
        if (event.key == Platform::InputKey::Modifier)
            SetModifierHeld(false);
        break;
    case Platform::InputEventKind::Character:
        DispatchKey(WindowKeyEvent{kWindowKeyCharacter, event.character, 1}, root);
        break;
    }
}

void WindowInputDispatcher::OnButton(const Platform::InputEvent& event, Window& root, bool down)
{
    WindowCursor& cursor = GetWindowCursor();
    // The state is stored before routing, so handlers already see the new one. A button outside
    // the array is not recorded but is still routed.
    if (event.button >= 0 && event.button < WindowCursor::kButtonCount)
        cursor.buttonsDown[event.button] = down;
    const WindowInputKind kind = down ? kWindowInputCursorDown : kWindowInputCursorUp;
    const bool consumed =
        root.RouteInput(kind, down ? u"CursorDown" : u"CursorUp", cursor.position, event.button, 0.0f, 0, nullptr);
    if (consumed || !callback)
        return;
    if (down)
        callback->OnUnclaimedCursorDown(cursor.position, event.button);
    else
        callback->OnUnclaimedCursorUp(cursor.position, event.button);
}

void WindowInputDispatcher::OnKey(const Platform::InputEvent& event, Window& root)
{
    if (event.key == Platform::InputKey::Modifier) {
        SetModifierHeld(true);
        return;
    }
    const int32_t kind = KindOf(event.key);
    // Keys without a meaning end here and do not reach OnUnclaimedKey either. A repeat count below
    // 1 is raised to 1, so handlers can rely on at least one press.
    if (kind >= 0)
        DispatchKey(WindowKeyEvent{kind, 0, event.repeatCount < 1 ? 1 : event.repeatCount}, root);
}

bool WindowInputDispatcher::QueryCursor(Window& root)
{
    const Point position = GetWindowCursor().position;
    root.RouteInput(kWindowInputPreCursorQuery, u"PreCursorQuery", std::nullopt, -1, 0.0f, 0, nullptr);
    // The hover frame must enclose the CursorQuery routing, during which buttons claim the hover.
    BeginButtonHoverFrame();
    const bool claimed = root.RouteInput(kWindowInputCursorQuery, u"CursorQuery", position, -1, 0.0f, 0, nullptr);
    EndButtonHoverFrame();
    if (!claimed && callback)
        callback->OnUnclaimedCursorQuery(position);
    return claimed;
}

void WindowInputDispatcher::CollectFocusContainers(Window& window)
{
    // A hidden window takes its whole subtree out of the search, while a disabled one only
    // withholds its own container here.
    if (!window.visible)
        return;
    // Children go from last to first, and before their parent: a root with children A and B gives
    // B, A, root.
    for (int32_t i = window.children.Count() - 1; i >= 0; --i)
        CollectFocusContainers(*window.children[i]);
    FocusWindow* container = window.focusWindow;
    // Only the owner adds a container, so one that several windows point to is listed once.
    if (container && container->ownerWindow == &window && window.IsEnabled())
        containers_.PushBack(container);
}

bool WindowInputDispatcher::DispatchKey(const WindowKeyEvent& event, Window& root)
{
    containers_.Clear();
    CollectFocusContainers(root);
    for (int32_t i = 0; i < containers_.Count(); ++i) {
        FocusWindow& container = *containers_[i];
        // A handler that took the key may have closed its owner: nothing of
        // it is asked afterwards.
        if (OfferKey(container, event))
            return true;
        // Reached only when the key was not taken. A container without a callback ends the search
        // just as a capturing one does, and the result is true although nobody used the key.
        if (!container.callback || container.callback->CapturesKeyboard())
            return true;
    }
    if (callback)
        callback->OnUnclaimedKey(event);
    return false;
}

bool WindowInputDispatcher::OfferKey(FocusWindow& container, const WindowKeyEvent& event)
{
    FocusWindowCallback* owner = container.callback;
    if (owner && owner->PreviewKey(event))
        return true;
    // Tab returns here either way, so neither the focused widget nor OnFocusKey sees it;
    // PreviewKey is the only place to intercept it.
    if (event.kind == kWindowKeyTab)
        return container.MoveFocus(!IsModifierHeld());
    if (Window* focused = container.GetFocusedWindow(); focused && focused->OnKey(event))
        return true;
    return owner && owner->OnFocusKey(event);
}

} // namespace Tarv
