/*
 * Keeps a tab order as a list of widgets plus one index, where a negative index means no focus.
 * Widgets that are hidden or disabled stay in the list and are skipped when the focus moves.
 */
#include "ui/FocusWindow.h"

namespace Tarv {

FocusWindow::FocusWindow(Window& owner, FocusWindowCallback* ownerCallback)
    : callback(ownerCallback), ownerWindow(&owner)
{
    owner.focusWindow = this;
}

// Only pointers that still lead here are cleared, so a widget that has since joined another
// container keeps it.
FocusWindow::~FocusWindow()
{
    for (Window* window : focusables) {
        if (window->focusWindow == this)
            window->focusWindow = nullptr;
    }
    if (ownerWindow->focusWindow == this)
        ownerWindow->focusWindow = nullptr;
}

bool FocusWindow::CanHoldFocus(Window& window)
{
    return window.IsEnabled() && window.IsVisible();
}

Window* FocusWindow::GetFocusedWindow() const
{
    const int32_t count = focusables.Count();
    if (count == 0 || focusIndex < 0)
        return nullptr;
    Window* candidate = focusables[focusIndex % count];
    return CanHoldFocus(*candidate) ? candidate : nullptr;
}

void FocusWindow::RemoveFocusable(Window& window)
{
    focusables.Remove(&window);
}

void FocusWindow::TakeFocus(Window& window)
{
    focusIndex = -1;
    focusIndex = focusables.IndexOf(&window);
}

bool FocusWindow::MoveFocus(bool forwards)
{
    const int32_t count = focusables.Count();
    if (count == 0)
        return false;
    // With no focus, the start lies just outside the list, so the first step lands on the first or
    // last widget.
    int32_t index = focusIndex < 0 ? (forwards ? -1 : count) : focusIndex % count;
    for (int32_t step = 0; step < count; ++step) {
        // Adding count keeps the remainder from being negative: going back from 0 of 3 gives (-1 +
        // 3) % 3 = 2.
        index = ((forwards ? index + 1 : index - 1) % count + count) % count;
        if (CanHoldFocus(*focusables[index])) {
            focusIndex = index;
            return true;
        }
    }
    return false;
}

} // namespace Tarv
