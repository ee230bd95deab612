#pragma once
// The window implementation of the program. Its looks are the "Common"
// window definition: the text entry's backdrop and caret, the text list's
// margins, scroll bar width, wheel step and backdrops, the default screen
// button look, and the seven brushes of each scroll bar orientation. A
// missing "Common" file leaves every number 0 and every brush empty, so
// nothing is drawn for those parts and margins count as 0.

#include "media/brushes/BrushRef.h"
#include "foundation/math/Color.h"
#include "ui/WindowDef.h"
#include "ui/WindowImpl.h"

#include <cstdint>

namespace Tarv {

// The default look of a screen button: how far its face moves while
// pressed, and its text colour while disabled.
struct ScreenButtonDef final : WindowDef {
    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    IntSize offsetWhenPressed;
    Color textColorWhenDisabled;
};

class WindowImplForKX final : public WindowImpl {
public:
    struct TextEntryDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}

        int32_t caretWidth = 0;
        int32_t selectionAreaShrinkWidth = 0;
        BrushRef backdropBrush;
    };

    struct TextListDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}

        int32_t itemTextOffsetFromLeft = 0;
        int32_t contentMarginTop = 0;
        int32_t contentMarginBottom = 0;
        int32_t contentMarginLeft = 0;
        int32_t contentMarginRight = 0;
        int32_t scrollBarWidth = 0;
        int32_t scrollWheelPositionMovement = 0;
        BrushRef backdropBrush;
        BrushRef itemSelectedBackdropBrush;
    };

    struct ScrollBarDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}

        BrushRef backdrop;
        BrushRef thumb;
        BrushRef thumbDragging;
        BrushRef thumbOverlay;
        BrushRef thumbOverlayDragging;
        BrushRef beginArrow;
        BrushRef endArrow;
    };

    struct ImplDef final : WindowDef {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}

        TextEntryDef textEntryDef;
        TextListDef textListDef;
        ScreenButtonDef screenButtonDef;
        ScrollBarDef horizontalScrollBarDef;
        ScrollBarDef verticalScrollBarDef;
    };

    static constexpr std::u16string_view kDefName = u"Common";

    void RegisterDefs(WindowDefs& defs) override;
    void UnregisterDefs(WindowDefs& defs) override;
    ScreenButtonDef& GetScreenButtonDef() override { return def.screenButtonDef; }
    void ReservedOperationA(int32_t) override {}
    void ReservedOperationB(int32_t) override {}
    void ReservedOperationC(int32_t) override {}
    Brush* GetScrollBarBackdropBrush(int32_t orientation) override;
    Brush* GetScrollBarThumbBrush(int32_t orientation, bool dragging) override;
    Brush* GetScrollBarThumbOverlayBrush(int32_t orientation, bool dragging) override;
    void DrawScrollBar(ScrollBar& bar, bool dragging, const IntRect& thumb, const IntRect& beginArrow,
                       const IntRect& endArrow) override;
    IntRect GetTextEntryContentArea(const IntRect& area) override;
    float GetCaretBlinkRate() override { return 1.0f; }
    int32_t GetCaretWidth() override { return def.textEntryDef.caretWidth; }
    void DrawTextEntry(TextEntry& entry) override;
    std::u16string_view GetPasswordCharacter() override { return u"*"; }
    TextFormat GetListItemTextFormat(const TextListItem& item) override;
    void DrawListItem(TextList& list, int32_t index, const IntRect& itemArea) override;
    void DrawTextListBackdrop(Window& list, const IntRect& area) override;
    void InitTextListMetrics(TextList& list) override;
    IntRect ShrinkByTextListContentMargins(const IntRect& rect) override;
    Brush::Margins GetTextListBackdropMargins() override;
    int32_t GetItemTextOffsetFromLeft() override { return def.textListDef.itemTextOffsetFromLeft; }
    Brush* GetScrollBarBeginArrowBrush(int32_t orientation);
    Brush* GetScrollBarEndArrowBrush(int32_t orientation);

    ImplDef def;

private:
    ScrollBarDef& ScrollBarDefOf(int32_t orientation);
};

} // namespace Tarv
