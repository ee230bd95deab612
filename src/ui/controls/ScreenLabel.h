#pragma once
// A line of text of a screen, laid out from its owner's definition. The
// text and its colour are asked of a callback each frame (the owner's, or
// the label itself for a fixed text); a label whose callback answers no
// text draws nothing.

#include "archive/Archivable.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "ui/Window.h"

#include <cstdint>

namespace Tarv {

class ScreenLabel;

struct ScreenLabelInternals : Archivable {
    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    IntRect area;
    int32_t fontId = -1; // a font usage
};

class ScreenLabelCallback {
public:
    // Null draws nothing.
    virtual const char16_t* GetLabelText(ScreenLabel& label) = 0;
    // White with the label's alpha.
    virtual Color GetLabelTextColor(ScreenLabel& label);

protected:
    ~ScreenLabelCallback() = default;
};

class ScreenLabel : public Window, public Archivable {
public:
    ScreenLabel(const char16_t* windowName, ScreenLabelCallback* textCallback);

    void Read(Archive& archive) override { internals.Read(archive); }
    void Write(Archive&) override {}
    // The def layout of the effective look's area, while layoutFromDef.
    void Relayout() override;
    void Render(const Point& cursor) override;

    ScreenLabelInternals& Internals() { return sharedInternals ? *sharedInternals : internals; }

    ScreenLabelCallback* callback;
    bool layoutFromDef = true;
    ScreenLabelInternals internals;
    ScreenLabelInternals* sharedInternals = nullptr;
};

// A label of a fixed text: "text" after the look, looked up when drawn.
class FixedTextScreenLabel final : public ScreenLabel, public ScreenLabelCallback {
public:
    static constexpr int32_t kTextCapacity = 256;

    explicit FixedTextScreenLabel(const char16_t* windowName);

    void Read(Archive& archive) override;
    const char16_t* GetLabelText(ScreenLabel& label) override;

    FixedString<kTextCapacity> textId;
};

} // namespace Tarv
