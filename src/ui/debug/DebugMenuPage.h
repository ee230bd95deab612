#pragma once
// The paged debug menu's base: a menu with a shown flag and a current page,
// pages listing entries and remembering the page they were first opened
// from, the abstract entry and the entry that toggles a bool. The game's
// debug menu builds its tree from these.
//
// Drawn as debug text over the screen: the page's title, one line per
// entry labelled with its key letter ("[a] ..."), then "[<]" and the
// parent's text. Typing a key letter while the menu is shown activates
// that entry (opening a page is its activation); '-' before a letter makes
// that activation the reverse one (entries that step a value step it
// back); '<' opens the parent page.

#include "foundation/containers/DynamicVector.h"
#include "foundation/math/Color.h"
#include "foundation/text/FixedString.h"
#include "platform/InputSource.h"

#include <cstdint>

namespace Tarv {

using DebugMenuText = FixedString<256>;

class DebugMenu2;

class DebugMenuItem2 {
public:
    explicit DebugMenuItem2(const char16_t* fixedText = nullptr) : fixedText(fixedText) {}
    virtual ~DebugMenuItem2() = default;
    DebugMenuItem2(const DebugMenuItem2&) = delete;
    DebugMenuItem2& operator=(const DebugMenuItem2&) = delete;

    // White.
    virtual Color GetTextColor() const;
    // Forward is the ordinary activation, false the reverse one.
    virtual void Activate(bool forward) = 0;
    // Once a frame while the entry is on the current page.
    virtual void Update() {}
    // Asked only when the entry has no fixed text.
    virtual DebugMenuText GetText() const { return {}; }

    DebugMenuText GetDisplayText() const;

    const char16_t* fixedText;
};

class DebugMenuPage : public DebugMenuItem2 {
public:
    // The label is the page's text and its title.
    DebugMenuPage(DebugMenu2& menu, const char16_t* label, bool rememberParent = true)
        : DebugMenuItem2(label), menu(menu), fixedTitle(label), rememberParent(rememberParent)
    {
    }

    // Opens the page; the first page it is opened from becomes its parent.
    void Activate(bool forward) override;
    // Asked only when the page has no fixed title.
    virtual DebugMenuText GetTitle() const { return {}; }
    DebugMenuText GetDisplayTitle() const;

    DebugMenu2& menu;
    const char16_t* fixedTitle;
    bool rememberParent;
    DebugMenuPage* parent = nullptr;
    // Not owned: they belong to whoever built the page.
    DynamicVector<DebugMenuItem2*, 1> items;
};

class DebugMenu2 {
public:
    // Where the page is drawn.
    static constexpr int32_t kTextLeft = 5;
    static constexpr int32_t kTextTop = 5;

    DebugMenu2() = default;
    virtual ~DebugMenu2() = default;
    DebugMenu2(const DebugMenu2&) = delete;
    DebugMenu2& operator=(const DebugMenu2&) = delete;

    // Once a frame: draws the current page while shown, and in every case
    // updates the current page's entries.
    void UpdateAndDraw();

    // A typed character while shown: a key letter activates its entry, '-'
    // makes the next activation the reverse one, '<' opens the parent.
    // True when the menu took the character (every character while shown).
    bool OnCharacter(char16_t character);
    // Character events go to OnCharacter; the menu takes nothing else.
    bool HandleInput(const Platform::InputEvent& event);

    bool shown = false;
    DebugMenuPage* currentPage = nullptr;

private:
    bool reverseNext_ = false;
};

// An entry toggling a bool: "<label padded to 30> true" in green, or
// "... false" in light grey. The value is its own, or a switch elsewhere
// that the entry is bound to (a system's record read in place).
class BoolDebugMenuItem : public DebugMenuItem2 {
public:
    static constexpr int32_t kLabelWidth = 30;

    explicit BoolDebugMenuItem(const char16_t* label) : label(label) {}

    Color GetTextColor() const override;
    // Inverts the value whatever the direction.
    void Activate(bool forward) override;
    DebugMenuText GetText() const override;

    // From now on the value is that switch.
    void Bind(bool& target) { value_ = &target; }
    bool Value() const { return *value_; }
    void SetValue(bool value) { *value_ = value; }

    const char16_t* label;

private:
    bool own_ = false;
    bool* value_ = &own_;
};

// The text "%-*s %s" of a labelled value, as the settings and lag entries
// show theirs.
DebugMenuText LabelledValueText(const char16_t* label, bool value);
// The named colour at alpha 1.
Color OpaqueNamedColor(NamedColor name);

} // namespace Tarv
