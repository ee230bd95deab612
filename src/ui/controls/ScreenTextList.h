#pragma once
// A text list of a screen, laid out from its owner's definition, with the
// gap between its items read there too. Its items are in the list font,
// or in the chat font.

#include "archive/Archivable.h"
#include "ui/TextList.h"

#include <cstdint>

namespace Tarv {

class ScreenTextList : public TextList, public Archivable {
public:
    // Items in the list font.
    explicit ScreenTextList(const char16_t* windowName);
    ScreenTextList(const char16_t* windowName, int32_t listFont);

    // "area", then "itemGap" into the gap between items.
    void Read(Archive& archive) override;
    void Write(Archive&) override {}
    void Relayout() override;

    IntRect defArea;
    bool useDefArea = true;
};

} // namespace Tarv
