#pragma once
// What the definition-driven controls of the screens share: the def
// layout (a control's area is its definition rectangle measured from its
// parent's top-left corner), the string lookup of their visible texts, and
// ScreenWindow, the plain base of controls that read only an area.
//
// Visible texts are string identifiers looked up when drawn. An identifier
// the table lacks is reported once and draws the table's fallback text; an
// empty identifier names no text at all, so a control left without one in
// its definition shows nothing rather than the fallback.

#include "archive/ArchiveFields.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "ui/Window.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

// The definition rectangle measured from the parent's top-left corner;
// nothing for a window without a parent.
void ApplyDefLayout(Window& window, const IntRect& defArea);
// The rectangle moved by the window's top-left corner.
IntRect RelativeTo(const Window& window, const IntRect& rect);
// The text of the identifier, or null for an empty identifier.
const char16_t* LookUpText(std::u16string_view id);
// The label left of a control's value: the text of the identifier over
// the label's width of the control's area, and the debug outlines of the
// control and the label.
void PaintControlLabel(Window& control, std::u16string_view textId, int32_t font, int32_t labelWidth);

// A control's own rectangle and text identifier: "area", then "text",
// written as read.
struct AreaAndText final : ArchivedRecord<AreaAndText> {
    static constexpr int32_t kTextCapacity = 256;

    IntRect area;
    FixedString<kTextCapacity> textId;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"area", area);
        fields(u"text", textId);
    }
};
// Read and Write are made in ScreenWindow.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(AreaAndText)

class ScreenWindow : public Window, public Archivable {
public:
    explicit ScreenWindow(const char16_t* windowName) : Window(windowName) {}

    // "area" alone; controls with a text read "text" after it.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    // The def layout while useDefArea is set.
    void Relayout() override;

    AreaAndText own;
    bool useDefArea = true;
};

} // namespace Tarv
