/*
 * Turns key, cursor and pad events into Press, which plays the press sound and then calls the
 * target. Separately, one record shared by all buttons drives the hover sound: each frame has to
 * call BeginButtonHoverFrame, then NoteHoveredButton as needed, then EndButtonHoverFrame.
 */
#include "ui/Button.h"

#include "media/sound/SoundSystem.h"

namespace Tarv {

namespace {

// The pointers are only compared, never followed.
struct ButtonHover {
    const Window* hovered = nullptr;
    const Window* previous = nullptr;
};

ButtonHover& Hover()
{
    static ButtonHover hover;
    return hover;
}

} // namespace

Button::Button(const char16_t* windowName, ButtonCallback* pressTarget) : Window(windowName), target(pressTarget) {}

// Must run before the memory can be reused, since the hover record knows a button by its address
// alone.
Button::~Button()
{
    ForgetHoveredButton(*this);
}

bool Button::OnKey(const WindowKeyEvent& event)
{
    if (event.kind != kWindowKeyEnter || !IsFocused())
        return false;
    Press(kPressEnter);
    return true;
}

bool Button::OnCursorUp(const Point&, int32_t button)
{
    if (button == 0)
        Press(kPressPrimary);
    else if (button == 1)
        Press(kPressSecondary);
    return true;
}

bool Button::OnPadButton(const WindowPadEvent& event)
{
    if (event.button != 0 || !IsFocused())
        return false;
    Press(kPressPadButton);
    return true;
}

void Button::Press(int32_t pressKind)
{
    GetSoundSystem().PlayUISound(static_cast<int32_t>(UISoundEvent::BUTTONPRESS));
    if (target)
        target->OnButtonPressed(*this, pressKind);
}

void BeginButtonHoverFrame()
{
    Hover().hovered = nullptr;
}

void NoteHoveredButton(const Window& button)
{
    Hover().hovered = &button;
}

// If the hover over four frames is A, A, none, A, the sound plays in the first and the fourth,
// because an empty frame also becomes the previous one.
void EndButtonHoverFrame()
{
    ButtonHover& hover = Hover();
    if (hover.hovered && hover.hovered != hover.previous)
        GetSoundSystem().PlayUISound(static_cast<int32_t>(UISoundEvent::BUTTONHOVER));
    hover.previous = hover.hovered;
}

void ForgetHoveredButton(const Window& button)
{
    ButtonHover& hover = Hover();
    if (hover.hovered == &button)
        hover.hovered = nullptr;
    if (hover.previous == &button)
        hover.previous = nullptr;
}

} // namespace Tarv
