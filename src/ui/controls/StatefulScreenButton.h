#pragma once
// Screen buttons that show one of a fixed set of states, each with its own
// icon and text, and move to another state when pressed. The button holds
// the state; its owner reads and writes it directly (writing tells no one)
// and hears of every change made by a press.
//
// StatefulBoolScreenButton shows a bool: any press inverts it. The enum
// button cycles through the values of a named enumeration (one state per
// value, each read under the value's name): the secondary cursor button
// steps back, every other press forward, wrapping at both ends. A state
// written from outside the enumeration's range shows no icon and no text,
// and the next press brings it back into the range.

#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "ui/controls/ScreenButton.h"

#include <cstdint>

namespace Tarv {

struct StatefulScreenButtonStateDef : Archivable {
    static constexpr int32_t kTextCapacity = 256;

    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    BrushRef icon;
    FixedString<kTextCapacity> textId;
};

class StatefulScreenButtonCallback {
public:
    virtual void OnStatefulButtonChanged(ScreenButton& button) = 0;

protected:
    ~StatefulScreenButtonCallback() = default;
};

// The text and icon of a state, none for a missing state.
const char16_t* StateText(StatefulScreenButtonStateDef* state);
Brush* StateIcon(StatefulScreenButtonStateDef* state);
// The state n steps from the current one, wrapped into 0 .. count - 1.
int32_t StepState(int32_t state, int32_t steps, int32_t count);

class StatefulBoolScreenButton : public ScreenButton, public ScreenButtonCallback {
public:
    // A callback is told once, at once, of the new button.
    StatefulBoolScreenButton(const char16_t* windowName, StatefulScreenButtonCallback* onChange);

    // The look, then "true" and "false" as nested blocks.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    const char16_t* GetText() override { return StateText(&Current()); }
    Brush* GetIcon() override { return StateIcon(&Current()); }
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;

    StatefulScreenButtonStateDef& Current() { return state ? trueState : falseState; }

    StatefulScreenButtonCallback* changeCallback;
    StatefulScreenButtonStateDef trueState;
    StatefulScreenButtonStateDef falseState;
    bool state = false;
};

template <NamedEnum E>
class StatefulEnumScreenButton : public ScreenButton, public ScreenButtonCallback {
public:
    static constexpr int32_t kStateCount = EnumCount<E>();

    // A callback is told once, at once, of the new button.
    StatefulEnumScreenButton(const char16_t* windowName, StatefulScreenButtonCallback* onChange)
        : ScreenButton(windowName, nullptr), changeCallback(onChange)
    {
        callback = this;
        if (changeCallback)
            changeCallback->OnStatefulButtonChanged(*this);
    }

    // The look, then one nested block per value, under the value's name.
    void Read(Archive& archive) override
    {
        ScreenButton::Read(archive);
        FieldReader fields(archive);
        for (int32_t v = 0; v < kStateCount; ++v)
            fields(EnumName(static_cast<E>(v)), stateDefs[v]);
    }
    void Write(Archive& archive) override
    {
        FieldWriter fields(archive);
        for (int32_t v = 0; v < kStateCount; ++v)
            fields(EnumName(static_cast<E>(v)), stateDefs[v]);
    }
    const char16_t* GetText() override { return StateText(Current()); }
    Brush* GetIcon() override { return StateIcon(Current()); }
    void OnScreenButtonPressed(ScreenButton&, int32_t pressKind) override
    {
        state = StepState(state, pressKind == kPressSecondary ? -1 : 1, kStateCount);
        if (changeCallback)
            changeCallback->OnStatefulButtonChanged(*this);
    }

    // Null while the state lies outside the enumeration.
    StatefulScreenButtonStateDef* Current()
    {
        return state >= 0 && state < kStateCount ? &stateDefs[state] : nullptr;
    }

    StatefulScreenButtonCallback* changeCallback;
    FixedArray<StatefulScreenButtonStateDef, kStateCount> stateDefs;
    // A value of E.
    int32_t state = 0;
};

} // namespace Tarv
