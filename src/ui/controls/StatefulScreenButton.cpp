/*
 * Keeps a state inside a button and picks the icon and text from it whenever they are asked for. A
 * press comes back to the button as its own callback, changes the state and then tells the owner's
 * callback.
 */
#include "ui/controls/StatefulScreenButton.h"

#include "archive/ArchiveFields.h"
#include "ui/controls/ScreenWindow.h"

namespace Tarv {

void StatefulScreenButtonStateDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"icon", icon);
    fields(u"text", textId);
}

const char16_t* StateText(StatefulScreenButtonStateDef* state)
{
    return state ? LookUpText(state->textId.View()) : nullptr;
}

Brush* StateIcon(StatefulScreenButtonStateDef* state)
{
    return state ? state->icon.GetBrush() : nullptr;
}

int32_t StepState(int32_t state, int32_t steps, int32_t count)
{
    if (count <= 0)
        return 0;
    // The remainder keeps the sign of the sum, so stepping back from 0 with a count of 3 gives -1,
    // then 2. The 64-bit sum keeps a state near the int32_t limits from overflowing.
    const int64_t next = (int64_t{state} + steps) % count;
    return static_cast<int32_t>(next < 0 ? next + count : next);
}

StatefulBoolScreenButton::StatefulBoolScreenButton(const char16_t* windowName,
                                                   StatefulScreenButtonCallback* onChange)
    : ScreenButton(windowName, nullptr), changeCallback(onChange)
{
    callback = this;
    // The definition has not been read yet and state is false, so the listener can set a starting
    // state here but finds no icon or text.
    if (changeCallback)
        changeCallback->OnStatefulButtonChanged(*this);
}

void StatefulBoolScreenButton::Read(Archive& archive)
{
    ScreenButton::Read(archive);
    FieldReader fields(archive);
    fields(u"true", trueState);
    fields(u"false", falseState);
}

void StatefulBoolScreenButton::Write(Archive& archive)
{
    FieldWriter fields(archive);
    fields(u"true", trueState);
    fields(u"false", falseState);
}

void StatefulBoolScreenButton::OnScreenButtonPressed(ScreenButton&, int32_t)
{
    // Changed before the call, so the listener reads the new state from the button.
    state = !state;
    if (changeCallback)
        changeCallback->OnStatefulButtonChanged(*this);
}

} // namespace Tarv
