#pragma once
// The push button of the screens: a Button laid out from its owner's
// definition that paints itself as one layered item of an underlay, an
// icon, a text and an overlay (buttons of every screen draw together, layer
// by layer). Icon and text come from the subclass; the look (font, offsets,
// underlay and overlay) from its own definition record, or from one its
// owner shares among several buttons. While the primary cursor button is
// held over an enabled button its icon and text move by the common look's
// pressed offset; a disabled one draws its text in the common disabled
// colour.
//
// A press goes to the owner's callback with the press kind (Button.h). A
// button claims the cursor's hover, which the cursor step sounds.

#include "archive/Archivable.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "ui/Button.h"

#include <cstdint>

namespace Tarv {

class Brush;
class ScreenButton;

// A button's look in its definition. Owners that lay their buttons out
// themselves share records without an area.
struct ScreenButtonInternals : Archivable {
    explicit ScreenButtonInternals(bool withArea = true) : hasArea(withArea) {}

    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    bool hasArea;
    IntRect area;
    int32_t fontId = -1; // a font usage
    int32_t iconOffsetFromLeft = 0;
    // The text starts here and the icon ends here; 0 gives the icon the
    // whole width.
    int32_t textOffsetFromLeft = 0;
    BrushRef underlay;
    BrushRef overlay;
};

class ScreenButtonCallback {
public:
    virtual void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) = 0;

protected:
    ~ScreenButtonCallback() = default;
};

class ScreenButton : public Button, public ButtonCallback, public Archivable {
public:
    // Buttons of every screen are drawn as one run.
    static constexpr int32_t kGroupKey = 58;

    ScreenButton(const char16_t* windowName, ScreenButtonCallback* pressCallback);

    // Null draws no text, or no icon.
    virtual const char16_t* GetText() = 0;
    virtual Brush* GetIcon() = 0;
    virtual Color GetTextColor();
    virtual Color GetIconColor();

    // The press, forwarded unchanged to the callback.
    void OnButtonPressed(Button& button, int32_t pressKind) override;
    void Read(Archive& archive) override { internals.Read(archive); }
    void Write(Archive&) override {}
    // The def layout of the effective look's area, while layoutFromDef.
    void Relayout() override;
    bool OnCursorQuery(const Point& cursor) override;
    void Render(const Point& cursor) override;

    // The shared look when one is set, else the own.
    ScreenButtonInternals& Internals() { return sharedInternals ? *sharedInternals : internals; }

    ScreenButtonCallback* callback;
    ScreenButtonInternals internals;
    ScreenButtonInternals* sharedInternals = nullptr;
    bool layoutFromDef = true;
};

// A button whose icon and text are fixed in its definition: "icon" and
// "text" after the look.
class FixedIconAndTextScreenButton : public ScreenButton {
public:
    static constexpr int32_t kTextCapacity = 256;

    using ScreenButton::ScreenButton;

    void Read(Archive& archive) override;
    const char16_t* GetText() override;
    Brush* GetIcon() override { return icon.GetBrush(); }

    BrushRef icon;
    FixedString<kTextCapacity> textId;
};

} // namespace Tarv
