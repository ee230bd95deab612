/*
 * Answers the widgets' questions about looks from one loaded definition, def, and turns their draw
 * requests into paint items. RegisterDefs hands def to the window definitions, and the Read
 * methods fill it. The brush getters and draw methods look their values up in def at each call, so
 * newly read values show at the next draw. Drawing here only queues items in the window painter,
 * so the order of the calls decides what lies on top. InitTextListMetrics differs, since it copies
 * numbers into the list.
 */
#include "ui/WindowImplForKX.h"

#include "archive/ArchiveFields.h"
#include "ui/InterfaceColors.h"
#include "ui/ScrollBar.h"
#include "ui/TextEntry.h"
#include "ui/TextList.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowDefs.h"
#include "ui/WindowPainter.h"

#include <array>

namespace Tarv {

namespace {

// Layered scroll bars of every kind draw together, layer by layer.
constexpr int32_t kScrollBarGroupKey = 2;
// The two list formats differ only in their second and fourth values; GetListItemTextFormat
// chooses between them by the item's wordWrap.
constexpr TextFormat kListItemFormat{0, 2, 1, 0, 0};
constexpr TextFormat kWrappedListItemFormat{0, 0, 1, 1, 0};
constexpr TextFormat kTextEntryFormat{0, 2, 0, 0, 0};

// The widget's enabled and focused states, for its brush items.
struct WidgetState {
    bool enabled;
    bool focused;
};

WidgetState StateOf(Window& widget)
{
    return WidgetState{widget.IsEnabled(), widget.IsFocused()};
}

// Stores the brush item without queueing it, so it is drawn only through the layered item that
// names its index. When the painter's brush table is full the index is -1, and the painter skips
// that layer. The hot flag stays false, which leaves the painter to decide hovering from each
// layer's own area: the cursor over one arrow does not light the other.
WindowPaintLayer BrushLayer(const Color& colour, const IntRect& area, WidgetState state, Brush* brush, int32_t mode)
{
    const WindowBrushItem item =
        WindowPainter::InitBrushItemWithState(colour, area, state.enabled, state.focused, false, brush, mode);
    return WindowPaintLayer{kLayerBrush, GetWindowPainter().AddBrushItem(item)};
}

// Queues at once, so the brush lies under whatever the caller queues next. A null brush needs no
// test here, because the painter draws nothing for it.
void QueueWidgetBrush(Window& widget, const IntRect& area, Brush* brush, int32_t mode)
{
    const WidgetState state = StateOf(widget);
    GetWindowPainter().QueueBrushItem(
        WindowPainter::InitBrushItemWithState(widget.WindowColor(), area, state.enabled, state.focused, false, brush,
                                              mode));
}

Brush::Margins MarginsOf(BrushRef& ref)
{
    const Brush* brush = ref.GetBrush();
    return brush ? brush->contentMargins : Brush::Margins{};
}

void OutlineScrollBarParts(ScrollBar& bar, const IntRect& thumb, const IntRect& beginArrow, const IntRect& endArrow)
{
    WindowPainter& painter = GetWindowPainter();
    painter.PaintRectangleBorder(Color::Named(NamedColor::DarkBlue), bar.area, 2);
    painter.PaintRectangleBorder(Color::Named(NamedColor::Yellow), thumb, 1);
    painter.PaintRectangleBorder(Color::Named(NamedColor::Green), beginArrow, 1);
    painter.PaintRectangleBorder(Color::Named(NamedColor::Red), endArrow, 1);
    FixedString<64> numbers;
    // Reads as minimum:position:maximum, for example 0:25:100.
    FormatText(numbers.Buffer(), u"%d:%d:%d", bar.minimum, bar.position, bar.maximum);
    painter.QueueTextItem(
        WindowPainter::InitTextItem(numbers.View(), Color::Named(NamedColor::White), bar.area, 0, {0, 0, 1, 0, 0}));
}

} // namespace

void ScreenButtonDef::Read(Archive& archive)
{
    // The strings are the field names used in the archive, so they must stay as the data spells
    // them, while the members can be renamed freely. The same holds for the other Read methods.
    FieldReader fields(archive);
    fields(u"offsetWhenPressed", offsetWhenPressed);
    fields(u"textColorWhenDisabled", textColorWhenDisabled);
}

void WindowImplForKX::TextEntryDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"caretWidth", caretWidth);
    fields(u"selectionAreaShrinkWidth", selectionAreaShrinkWidth);
    fields(u"backdropBrush", backdropBrush);
}

void WindowImplForKX::TextListDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"itemTextOffsetFromLeft", itemTextOffsetFromLeft);
    fields(u"contentMarginTop", contentMarginTop);
    fields(u"contentMarginBottom", contentMarginBottom);
    fields(u"contentMarginLeft", contentMarginLeft);
    fields(u"contentMarginRight", contentMarginRight);
    fields(u"scrollBarWidth", scrollBarWidth);
    fields(u"scrollWheelPositionMovement", scrollWheelPositionMovement);
    fields(u"backdropBrush", backdropBrush);
    fields(u"itemSelectedBackdropBrush", itemSelectedBackdropBrush);
}

void WindowImplForKX::ScrollBarDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"backdrop", backdrop);
    fields(u"thumb", thumb);
    fields(u"thumbDragging", thumbDragging);
    fields(u"thumbOverlay", thumbOverlay);
    fields(u"thumbOverlayDragging", thumbOverlayDragging);
    fields(u"beginArrow", beginArrow);
    fields(u"endArrow", endArrow);
}

void WindowImplForKX::ImplDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"textEntryDef", textEntryDef);
    fields(u"textListDef", textListDef);
    fields(u"screenButtonDef", screenButtonDef);
    // Both scroll bar definitions have the same type, so the field name alone decides which
    // orientation receives a set of brushes.
    fields(u"horizontalScrollBarDef", horizontalScrollBarDef);
    fields(u"verticalScrollBarDef", verticalScrollBarDef);
}

void WindowImplForKX::RegisterDefs(WindowDefs& defs)
{
    defs.Register(def, nullptr, kDefName);
}

void WindowImplForKX::UnregisterDefs(WindowDefs& defs)
{
    // The def object itself identifies what to remove, so it must be the one RegisterDefs passed.
    defs.Unregister(def);
}

WindowImplForKX::ScrollBarDef& WindowImplForKX::ScrollBarDefOf(int32_t orientation)
{
    // Anything but kScrollBarVertical counts as horizontal, so a lookup gives a definition for
    // every value.
    return orientation == kScrollBarVertical ? def.verticalScrollBarDef : def.horizontalScrollBarDef;
}

Brush* WindowImplForKX::GetScrollBarBackdropBrush(int32_t orientation)
{
    return ScrollBarDefOf(orientation).backdrop.GetBrush();
}

Brush* WindowImplForKX::GetScrollBarThumbBrush(int32_t orientation, bool dragging)
{
    ScrollBarDef& bar = ScrollBarDefOf(orientation);
    // There is no fallback between the two: with thumbDragging empty, a dragged thumb gets no
    // brush even if thumb has one.
    return (dragging ? bar.thumbDragging : bar.thumb).GetBrush();
}

Brush* WindowImplForKX::GetScrollBarThumbOverlayBrush(int32_t orientation, bool dragging)
{
    ScrollBarDef& bar = ScrollBarDefOf(orientation);
    return (dragging ? bar.thumbOverlayDragging : bar.thumbOverlay).GetBrush();
}

Brush* WindowImplForKX::GetScrollBarBeginArrowBrush(int32_t orientation)
{
    return ScrollBarDefOf(orientation).beginArrow.GetBrush();
}

Brush* WindowImplForKX::GetScrollBarEndArrowBrush(int32_t orientation)
{
    return ScrollBarDefOf(orientation).endArrow.GetBrush();
}

void WindowImplForKX::DrawScrollBar(ScrollBar& bar, bool dragging, const IntRect& thumb, const IntRect& beginArrow,
                                    const IntRect& endArrow)
{
    const int32_t orientation = bar.orientation;
    const bool vertical = orientation == kScrollBarVertical;
    const int32_t trackMode = vertical ? kBrushDrawFramedVertical : kBrushDrawFramedHorizontal;
    const Color colour = bar.WindowColor();
    // Taken once, so the five layers agree on enabled and focused.
    const WidgetState state = StateOf(bar);

    // The thumb reaches over its image's margins along the bar.
    Brush* thumbBrush = GetScrollBarThumbBrush(orientation, false);
    // The margins come from the resting thumb even during a drag, so the widened area does not
    // change size when the dragging brush takes over.
    const Brush::Margins margins = thumbBrush ? thumbBrush->contentMargins : Brush::Margins{};
    IntRect widened = thumb;
    // For a vertical bar with a thumb from 100 to 140 and margins of 6, the image runs from 94 to
    // 146. The sides across the bar stay as they are.
    if (vertical) {
        widened.top = WrappingSubtract(widened.top, margins.top);
        widened.bottom = WrappingAdd(widened.bottom, margins.bottom);
    } else {
        widened.left = WrappingSubtract(widened.left, margins.left);
        widened.right = WrappingAdd(widened.right, margins.right);
    }

    // Listed from back to front: the painter draws layer 0 first. The overlay uses the thumb's own
    // rectangle, not the widened one, so it stays within the part the margins surround. An empty
    // brush still takes its place, which keeps the layer numbers of all bars in step.
    const std::array<WindowPaintLayer, 5> layers{
        BrushLayer(colour, bar.area, state, GetScrollBarBackdropBrush(orientation), trackMode),
        BrushLayer(colour, widened, state, GetScrollBarThumbBrush(orientation, dragging), trackMode),
        BrushLayer(colour, thumb, state, GetScrollBarThumbOverlayBrush(orientation, dragging), kWindowBrushDrawMode),
        BrushLayer(colour, beginArrow, state, GetScrollBarBeginArrowBrush(orientation), kWindowBrushDrawMode),
        BrushLayer(colour, endArrow, state, GetScrollBarEndArrowBrush(orientation), kWindowBrushDrawMode),
    };
    GetWindowPainter().PaintLayeredItem(kScrollBarGroupKey, layers);
    // Queued after the bar, so the outlines lie over it. They are ordinary items and therefore
    // also end the run of layered bars that would have been drawn together.
    if (GetWindowDebugSwitches().showWindowAreas)
        OutlineScrollBarParts(bar, thumb, beginArrow, endArrow);
}

IntRect WindowImplForKX::GetTextEntryContentArea(const IntRect& area)
{
    const Brush* backdrop = def.textEntryDef.backdropBrush.GetBrush();
    // Without a backdrop brush the text may use the whole area.
    return backdrop ? backdrop->InsetByContentMargins(area) : area;
}

void WindowImplForKX::DrawTextEntry(TextEntry& entry)
{
    WindowPainter& painter = GetWindowPainter();
    // One layout serves the selection, texts and caret, so they line up. They are queued from back
    // to front: backdrop, selection, text, caret.
    const TextEntry::Layout layout = entry.ComputeLayout();
    if (entry.drawBackdrop)
        QueueWidgetBrush(entry, entry.area, def.textEntryDef.backdropBrush.GetBrush(), kBrushDrawFramed);

    const IntRect& selected = layout.rects[TextEntry::kSelection];
    // An empty selection has right equal to left and gets no mark; an entry without focus shows
    // none either.
    if (layout.isFocused && selected.right > selected.left) {
        const int32_t shrink = def.textEntryDef.selectionAreaShrinkWidth;
        // A positive shrink value moves both sides outward: with 2, a selection from 50 to 80 is
        // marked from 48 to 82.
        const IntRect marked{WrappingSubtract(selected.left, shrink), selected.top, WrappingAdd(selected.right, shrink),
                             selected.bottom};
        painter.PaintRectangle(FadedBy(GetInterfaceColor(kColorTextListSelectionBackdrop), entry.alpha), marked);
        painter.PaintRectangleBorder(FadedBy(GetInterfaceColor(kColorTextListSelectionBorder), entry.alpha), marked,
                                     1);
    }

    const Color textColour = FadedBy(entry.textColour, entry.alpha);
    // Parts with no text cost nothing, as the painter turns empty text away before storing it.
    for (int32_t part = 0; part < 4; ++part)
        painter.QueueTextItem(WindowPainter::InitTextItem(layout.texts[part].View(), textColour, layout.rects[part],
                                                          entry.font, kTextEntryFormat));

    if (layout.isFocused) {
        // The opacity fills all four components, so at 0.5 the caret's colour and alpha are both
        // halved. The entry's own alpha is not applied to it.
        const float o = layout.caretOpacity;
        painter.PaintRectangle(Color{o, o, o, o}, layout.caret);
    }
}

TextFormat WindowImplForKX::GetListItemTextFormat(const TextListItem& item)
{
    return item.wordWrap ? kWrappedListItemFormat : kListItemFormat;
}

void WindowImplForKX::DrawListItem(TextList& list, int32_t index, const IntRect& itemArea)
{
    // An index outside the list draws nothing, and the test must come before the item is read.
    if (index < 0 || index >= list.items.Count())
        return;
    const TextListItem& item = list.items[index];
    const bool selected = list.IsItemSelected(index);
    if (selected)
        QueueWidgetBrush(list, itemArea, def.textListDef.itemSelectedBackdropBrush.GetBrush(), kBrushDrawFramed);

    Color colour;
    if (selected) {
        // The highlight colour replaces the item's own colour and its fading, so a selected item
        // follows the list's alpha alone.
        colour = FadedBy(GetInterfaceColor(kColorHighlight), list.alpha);
    } else {
        colour = item.colour;
        const float a = item.fades ? item.Alpha() : colour.alpha;
        colour.alpha = a * (list.alpha * a);
    }
    IntRect textArea = itemArea;
    // Only the left edge moves, and only for the text: the selected backdrop keeps the full item
    // area.
    textArea.left = WrappingAdd(textArea.left, def.textListDef.itemTextOffsetFromLeft);
    GetWindowPainter().QueueTextItem(
        WindowPainter::InitTextItem(item.text.View(), colour, textArea, list.font, GetListItemTextFormat(item)));
}

void WindowImplForKX::DrawTextListBackdrop(Window& list, const IntRect& area)
{
    QueueWidgetBrush(list, area, def.textListDef.backdropBrush.GetBrush(), kBrushDrawFramed);
}

void WindowImplForKX::InitTextListMetrics(TextList& list)
{
    // These are copies, so a list keeps its old numbers after a reload until this is called for it
    // again. The wheel and line steps share one value.
    list.scrollBar.thickness = def.textListDef.scrollBarWidth;
    list.scrollBar.wheelStep = def.textListDef.scrollWheelPositionMovement;
    list.scrollBar.lineStep = def.textListDef.scrollWheelPositionMovement;
}

IntRect WindowImplForKX::ShrinkByTextListContentMargins(const IntRect& rect)
{
    // Uses the definition's own four numbers, not the backdrop brush's margins, which
    // GetTextListBackdropMargins returns. With all four at 4, the rectangle {0, 0, 100, 50}
    // becomes {4, 4, 96, 46}.
    const TextListDef& list = def.textListDef;
    return IntRect{WrappingAdd(rect.left, list.contentMarginLeft), WrappingAdd(rect.top, list.contentMarginTop),
                   WrappingSubtract(rect.right, list.contentMarginRight),
                   WrappingSubtract(rect.bottom, list.contentMarginBottom)};
}

Brush::Margins WindowImplForKX::GetTextListBackdropMargins()
{
    return MarginsOf(def.textListDef.backdropBrush);
}

WindowImpl& GetWindowImpl()
{
    static WindowImplForKX impl;
    return impl;
}

} // namespace Tarv
