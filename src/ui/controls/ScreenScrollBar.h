#pragma once
// A labelled slider of a screen: a label at the left, a horizontal scroll
// bar beside it, both laid out from the owner's definition. The label's
// font and width are shared by the owner's sliders (ScreenScrollBarDef).
// Every change of the bar's position reaches the callback, when one is set.

#include "ui/ScrollBar.h"
#include "ui/controls/ScreenWindow.h"

#include <cstdint>

namespace Tarv {

class ScreenScrollBar;

// The looks an owner's sliders share; written as read, the font by name.
struct ScreenScrollBarDef : Archivable {
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    int32_t labelFontId = -1; // a font usage
    int32_t labelWidth = 0;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);
};

class ScreenScrollBarCallback {
public:
    virtual void OnScreenScrollBarChanged(ScreenScrollBar& bar) = 0;

protected:
    ~ScreenScrollBarCallback() = default;
};

class ScreenScrollBar : public ScreenWindow, public ScrollBarCallback {
public:
    // The shared looks must outlive the slider.
    ScreenScrollBar(const char16_t* windowName, ScreenScrollBarDef& sharedDef);
    ~ScreenScrollBar() override;

    // "area" and "text", written as read.
    void Read(Archive& archive) override { own.Read(archive); }
    void Write(Archive& archive) override { own.Write(archive); }
    // The bar takes the area right of the label.
    void OnAreaChanged() override;
    void Render(const Point& cursor) override;
    void OnScrollBarChanged(ScrollBar& bar) override;

    // The range, and the position brought into it; the callback hears of
    // it and a drag in progress ends.
    void SetRange(int32_t maximum, int32_t minimum, int32_t position);

    ScreenScrollBarDef& def;
    ScrollBar scrollBar;
    ScreenScrollBarCallback* callback = nullptr;
};

} // namespace Tarv
