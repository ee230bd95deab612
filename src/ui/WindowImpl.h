#pragma once
// The engine's own widgets (scroll bar, text entry, text list, and the
// default look of the screen button) do not carry their looks: they ask the
// window implementation for brushes, metrics and drawing, so every widget's
// look lives in one data file and changes when that file is reloaded. The
// program has one implementation (WindowImplForKX.h), reached through
// GetWindowImpl().

#include "foundation/math/IntRect.h"
#include "media/brushes/Brush.h"
#include "media/render/Font.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class ScrollBar;
class TextEntry;
class TextList;
class Window;
class WindowDefs;
struct ScreenButtonDef;
struct TextListItem;

// How the widgets pass a scroll bar's direction.
enum ScrollBarOrientation : int32_t { kScrollBarHorizontal = 0, kScrollBarVertical = 1 };

class WindowImpl {
public:
    virtual ~WindowImpl() = default;

    // Registers the common definition without a window, which reads it.
    virtual void RegisterDefs(WindowDefs& defs) = 0;
    virtual void UnregisterDefs(WindowDefs& defs) = 0;
    virtual ScreenButtonDef& GetScreenButtonDef() = 0;
    // Three operations that exist and do nothing.
    virtual void ReservedOperationA(int32_t value) = 0;
    virtual void ReservedOperationB(int32_t value) = 0;
    virtual void ReservedOperationC(int32_t value) = 0;
    virtual Brush* GetScrollBarBackdropBrush(int32_t orientation) = 0;
    virtual Brush* GetScrollBarThumbBrush(int32_t orientation, bool dragging) = 0;
    virtual Brush* GetScrollBarThumbOverlayBrush(int32_t orientation, bool dragging) = 0;
    // Queues the scroll bar as one layered item of five layers.
    virtual void DrawScrollBar(ScrollBar& bar, bool dragging, const IntRect& thumb, const IntRect& beginArrow,
                               const IntRect& endArrow) = 0;
    // The area shrunk by the content margins of the text entry's backdrop.
    virtual IntRect GetTextEntryContentArea(const IntRect& area) = 0;
    // The caret's fade per second.
    virtual float GetCaretBlinkRate() = 0;
    virtual int32_t GetCaretWidth() = 0;
    virtual void DrawTextEntry(TextEntry& entry) = 0;
    // Shown once per character of a password entry.
    virtual std::u16string_view GetPasswordCharacter() = 0;
    virtual TextFormat GetListItemTextFormat(const TextListItem& item) = 0;
    virtual void DrawListItem(TextList& list, int32_t index, const IntRect& itemArea) = 0;
    virtual void DrawTextListBackdrop(Window& list, const IntRect& area) = 0;
    // The list's scroll bar thickness and its wheel and line steps.
    virtual void InitTextListMetrics(TextList& list) = 0;
    virtual IntRect ShrinkByTextListContentMargins(const IntRect& rect) = 0;
    virtual Brush::Margins GetTextListBackdropMargins() = 0;
    virtual int32_t GetItemTextOffsetFromLeft() = 0;
};

// The program's one implementation, made on first use.
WindowImpl& GetWindowImpl();

} // namespace Tarv
