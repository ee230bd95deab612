#pragma once
// A labelled text entry of a screen: a label at the left, the entry beside
// it, both laid out from the owner's definition. The fonts of label and
// entry are shared by the owner's entries (ScreenTextEntryDef); the label's
// width is the entry's own.

#include "foundation/text/FixedString.h"
#include "ui/TextEntry.h"
#include "ui/controls/ScreenWindow.h"

#include <cstdint>

namespace Tarv {

struct ScreenTextEntryDef : Archivable {
    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    int32_t labelFontId = -1;     // a font usage
    int32_t textEntryFontId = -1; // a font usage
};

class ScreenTextEntry : public ScreenWindow {
public:
    static constexpr int32_t kTextCapacity = 256;

    // The shared looks must outlive the entry; the callback hears the
    // entry's typing.
    ScreenTextEntry(const char16_t* windowName, ScreenTextEntryDef& sharedDef, TextEntryCallback* entryCallback,
                    int32_t maxLength);
    ~ScreenTextEntry() override;

    void Read(Archive& archive) override;
    // The entry takes the area right of the label.
    void OnAreaChanged() override;
    void Render(const Point& cursor) override;
    // Gives the entry the focus of its focus container.
    void Focus();

    ScreenTextEntryDef& def;
    int32_t labelWidth = 0;
    FixedString<kTextCapacity> labelTextId;
    TextEntry textEntry;
};

} // namespace Tarv
