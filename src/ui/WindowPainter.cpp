/*
 * Collects paint requests in fixed tables and draws them later in one go. The Add methods only
 * store a record, for use as a layer, while the Queue and Paint methods also append it to the
 * paint list, whose order is the drawing order. Flush walks that list, switches the 2D batcher
 * between modes as the kinds change, reports drawn items to the observer and empties the counts.
 * Indices are therefore good only until the next flush. PaintWindowTree shows the required order:
 * begin the pass, let the windows queue, flush, end.
 */
#include "ui/WindowPainter.h"

#include "files/OpenedFile.h"
#include "media/brushes/Brush.h"
#include "media/render/FontSystem.h"
#include "media/render/Prim2D.h"
#include "ui/Window.h"
#include "ui/WindowCursor.h"
#include "ui/WindowDebugSwitches.h"

#include <algorithm>

namespace Tarv {

namespace {

// The 2D batcher's effects: alpha-blended and additive.
constexpr int32_t kAlphaEffect = 1;
constexpr int32_t kAdditiveEffect = 3;
// The debug lists keep at most this many lines until the overlay empties
// them, so a switch left on without an overlay costs nothing more.
constexpr int32_t kMaxDebugLines = 1000;

// WriteCounts pairs these with the counts by position, so their order must follow CountIndex.
constexpr std::u16string_view kCountLabels[WindowPainter::kCountCount] = {
    u"PaintItems      : %d\n", u"LayeredItems    : %d\n", u"Brushes         : %d\n", u"BrushesAdditive : %d\n",
    u"FontText        : %d\n", u"Rectangle       : %d\n", u"RectangleBorder : %d\n", u"Line            : %d\n",
};

} // namespace

// Puts the record in the next free place and returns its index. A full table returns -1 and leaves
// both table and count alone, so extra items are dropped and earlier ones survive.
template <class Record, int32_t N>
int32_t WindowPainter::Store(FixedArray<Record, N>& table, CountIndex count, const Record& record)
{
    const int32_t index = counts_[count];
    if (index >= N)
        return -1;
    table[index] = record;
    counts_[count] = index + 1;
    return index;
}

// Ignores the -1 of a failed Store, so callers can pass an index on untested. With the paint list
// full, the record stays in its table but is not drawn, though the caller still receives its
// index.
void WindowPainter::Append(int32_t kind, int32_t index)
{
    const int32_t position = counts_[kCountPaintList];
    if (index < 0 || position >= kPaintListCapacity)
        return;
    paintList_[position] = PaintEntry{kind, index};
    counts_[kCountPaintList] = position + 1;
}

int32_t WindowPainter::AddBrushItem(const WindowBrushItem& item)
{
    return Store(brushes_, kCountBrushes, item);
}

int32_t WindowPainter::AddAdditiveBrushItem(const WindowBrushItem& item)
{
    return Store(additiveBrushes_, kCountAdditiveBrushes, item);
}

int32_t WindowPainter::QueueBrushItem(const WindowBrushItem& item)
{
    const int32_t index = AddBrushItem(item);
    Append(kPaintBrush, index);
    return index;
}

WindowBrushItem WindowPainter::InitBrushItem(const Color& colour, const IntRect& area, Brush* brush,
                                             int32_t drawMode)
{
    return InitBrushItemWithState(colour, area, true, false, false, brush, drawMode);
}

// Builds the item without storing it. Rotation, flag and scale keep their defaults;
// InitBrushItemTurned sets them on top of this.
WindowBrushItem WindowPainter::InitBrushItemWithState(const Color& colour, const IntRect& area, bool isEnabled,
                                                      bool isFocused, bool isHot, Brush* brush, int32_t drawMode)
{
    WindowBrushItem item;
    item.brush = brush;
    item.area = area;
    item.colour = colour;
    item.drawMode = drawMode;
    item.isEnabled = isEnabled;
    item.isFocused = isFocused;
    item.isHot = isHot;
    return item;
}

WindowBrushItem WindowPainter::InitBrushItemTurned(const Color& colour, const IntRect& area, Brush* brush,
                                                   int32_t drawMode, float rotation, bool flag, float scale)
{
    WindowBrushItem item = InitBrushItem(colour, area, brush, drawMode);
    // The rotation reaches the brush only when flag is true; otherwise DrawBrushItem passes none.
    item.rotation = rotation;
    item.flag = flag;
    item.scale = scale;
    return item;
}

void WindowPainter::PaintWindowBrush(const Window& window, Brush* brush)
{
    PaintBrushInArea(window, brush, window.area);
}

int32_t WindowPainter::PaintBrushInArea(const Window& window, Brush* brush, const IntRect& area)
{
    // A null brush is turned away here and takes no room. PaintBrush has no such test: there it
    // fills a place and is skipped when drawn.
    return brush ? PaintBrush(brush, area, window.WindowColor()) : -1;
}

int32_t WindowPainter::PaintBrush(Brush* brush, const IntRect& area, const Color& colour)
{
    return QueueBrushItem(InitBrushItem(colour, area, brush, kWindowBrushDrawMode));
}

WindowTextItem WindowPainter::InitTextItem(std::u16string_view text, const Color& colour, const IntRect& area,
                                           int32_t font, const TextFormat& format)
{
    WindowTextItem item;
    item.text = text;
    item.area = area;
    item.colour = colour;
    item.font = font;
    item.format = format;
    return item;
}

int32_t WindowPainter::AddTextItem(const WindowTextItem& item)
{
    // Empty text is refused like a full table, with -1, so it uses neither a text record nor a
    // paint entry.
    if (item.text.IsEmpty())
        return -1;
    return Store(texts_, kCountTexts, item);
}

int32_t WindowPainter::QueueTextItem(const WindowTextItem& item)
{
    const int32_t index = AddTextItem(item);
    Append(kPaintText, index);
    return index;
}

int32_t WindowPainter::PaintText(std::u16string_view text, const IntRect& area, const Color& colour, int32_t font,
                                 int32_t firstFormatValue, int32_t variant)
{
    // Callers choose only the first and last format values; the three between are the same for all
    // text painted this way.
    const TextFormat format{firstFormatValue, 2, 1, 0, variant};
    return QueueTextItem(InitTextItem(text, colour, area, font, format));
}

int32_t WindowPainter::PaintWindowText(const Window& window, std::u16string_view text, const IntRect& area,
                                       int32_t font, int32_t firstFormatValue)
{
    return PaintText(text, area, window.WindowColor(), font, firstFormatValue, 0);
}

int32_t WindowPainter::PaintWindowTextVariant(const Window& window, std::u16string_view text, const IntRect& area,
                                              int32_t font, int32_t firstFormatValue)
{
    return PaintText(text, area, window.WindowColor(), font, firstFormatValue, 1);
}

int32_t WindowPainter::AddRectangleItem(const WindowRectangleItem& item)
{
    return Store(rectangles_, kCountRectangles, item);
}

int32_t WindowPainter::PaintRectangle(const Color& colour, const IntRect& area, Texture* texture)
{
    // Without a texture the rectangle is a plain fill.
    const int32_t index = AddRectangleItem(WindowRectangleItem{area, colour, texture});
    Append(kPaintRectangle, index);
    return index;
}

int32_t WindowPainter::PaintRectangleBorder(const Color& colour, const IntRect& area, int32_t width)
{
    const int32_t index = Store(borders_, kCountRectangleBorders, WindowRectangleBorderItem{area, colour, width});
    Append(kPaintRectangleBorder, index);
    return index;
}

int32_t WindowPainter::PaintLine(std::span<const Point> points, const Color& colour)
{
    WindowLineItem item;
    // Points beyond kMaxPoints are cut off at the end, since the record holds a fixed array.
    item.pointCount = static_cast<int32_t>(std::min<size_t>(points.size(), WindowLineItem::kMaxPoints));
    std::copy_n(points.begin(), item.pointCount, item.points.begin());
    item.colour = colour;
    const int32_t index = Store(lines_, kCountLines, item);
    Append(kPaintLine, index);
    return index;
}

// The layers name records already stored with the Add methods since the last flush. Layers beyond
// kMaxLayers are left out. Items with the same groupKey that follow each other directly in the
// paint list are drawn together.
int32_t WindowPainter::PaintLayeredItem(int32_t groupKey, std::span<const WindowPaintLayer> layers)
{
    WindowLayeredItem item;
    item.groupKey = groupKey;
    item.layerCount = static_cast<int32_t>(std::min<size_t>(layers.size(), WindowLayeredItem::kMaxLayers));
    std::copy_n(layers.begin(), item.layerCount, item.layers.begin());
    const int32_t index = Store(layered_, kCountLayered, item);
    Append(kPaintLayered, index);
    return index;
}

void WindowPainter::BeginPaintPass(OpenedFile* log)
{
    isPainting_ = true;
    const WindowCursor& cursor = GetWindowCursor();
    // The cursor and button are copied once, so every brush in the pass is judged against the same
    // position even if the cursor changes meanwhile.
    cursor_ = cursor.position;
    isPrimaryButtonDown_ = cursor.IsButtonDown(0);
    WindowDebugSwitches& switches = GetWindowDebugSwitches();
    // A null target means the switch is off. As the switches are read only here, a change during
    // the pass takes effect in the next one.
    underCursorTarget_ = switches.showBrushesUnderCursor ? &switches.brushesUnderCursor : nullptr;
    renderedTarget_ = switches.showBrushesRendered ? &switches.brushesRendered : nullptr;
    log_ = log;
}

void WindowPainter::EndPaintPass()
{
    isPainting_ = false;
    underCursorTarget_ = nullptr;
    renderedTarget_ = nullptr;
    // The log belongs to the caller and may be gone after the pass, so no pointer to it is kept.
    log_ = nullptr;
}

// Returns the previous observer so that a temporary one can put it back afterwards. Null turns the
// reports off, and the painter does not take ownership.
WindowPaintObserver* WindowPainter::SetObserver(WindowPaintObserver* observer)
{
    WindowPaintObserver* previous = observer_;
    observer_ = observer;
    return previous;
}

void WindowPainter::WriteCounts()
{
    FilePrintf(log_, u"\n");
    FilePrintf(log_, u"WindowPainter -> Flush\n");
    for (int32_t i = 0; i < kCountCount; ++i)
        FilePrintf(log_, kCountLabels[i], counts_[i]);
    FilePrintf(log_, u"\n");
}

void WindowPainter::Flush()
{
    if (log_)
        WriteCounts();
    // Told before the first item is drawn, so an observer can set itself up for the reports that
    // follow.
    if (observer_)
        observer_->OnFlush(clip_);
    const int32_t count = counts_[kCountPaintList];
    for (int32_t i = 0; i < count;) {
        const PaintEntry entry = paintList_[i];
        if (entry.index == -1) {
            ++i;
            continue;
        }
        if (entry.kind != kPaintLayered) {
            // The two -1 values tell the observer that the item is no part of a layered one.
            DrawEntry(entry.kind, entry.index, -1, -1);
            ++i;
            continue;
        }
        const int32_t key = layered_[entry.index].groupKey;
        int32_t end = i + 1;
        // Gathers the layered items that follow directly with the same key. Two with key 2, a
        // text, then another with key 2 make a run of two, the text, and a run of one, so the text
        // keeps its place in the order. The index test must come before layered_ is read with it.
        while (end < count && paintList_[end].kind == kPaintLayered && paintList_[end].index >= 0 &&
               layered_[paintList_[end].index].groupKey == key)
            ++end;
        DrawLayeredRun(i, end);
        i = end;
    }
    for (int32_t i = 0; i < count; ++i)
        paintList_[i] = PaintEntry{};
    // The counts are cleared only after drawing, because DrawLayer checks its indices against
    // them. The records stay in the tables, to be overwritten by later ones. Flushes with 40, 70
    // and 55 brushes leave a high-water mark of 70.
    for (int32_t i = 0; i < kCountCount; ++i) {
        highWaterMarks_[i] = std::max(highWaterMarks_[i], counts_[i]);
        counts_[i] = 0;
    }
    // Closes the open batch, so the next flush starts without a mode.
    LeaveMode();
}

// Goes layer by layer across the whole run, not item by item: for two scroll bars it draws both
// backdrops, then both thumbs, and so on. No backdrop can thus cover a thumb of the same run.
void WindowPainter::DrawLayeredRun(int32_t first, int32_t end)
{
    const WindowLayeredItem& lead = layered_[paintList_[first].index];
    // The first item decides how many layers are drawn. A later one with fewer is passed over once
    // its layers run out; one with more shows only as many as the first has.
    for (int32_t layer = 0; layer < lead.layerCount; ++layer) {
        for (int32_t i = first; i < end; ++i) {
            const WindowLayeredItem& item = layered_[paintList_[i].index];
            if (item.layerCount > layer && item.layers[layer].index != -1)
                DrawLayer(item.layers[layer], layer, item.groupKey);
        }
    }
}

void WindowPainter::DrawLayer(const WindowPaintLayer& layer, int32_t layerIndex, int32_t groupKey)
{
    // Only stored records are drawn, whatever index a caller put in.
    switch (layer.kind) {
    case kLayerBrush:
        if (layer.index >= 0 && layer.index < counts_[kCountBrushes])
            DrawBrushItem(brushes_[layer.index], false, layerIndex, groupKey);
        break;
    case kLayerAdditiveBrush:
        if (layer.index >= 0 && layer.index < counts_[kCountAdditiveBrushes])
            DrawBrushItem(additiveBrushes_[layer.index], true, layerIndex, groupKey);
        break;
    case kLayerText:
        if (layer.index >= 0 && layer.index < counts_[kCountTexts])
            DrawTextItem(texts_[layer.index], layerIndex, groupKey);
        break;
    case kLayerRectangle:
        if (layer.index >= 0 && layer.index < counts_[kCountRectangles])
            DrawRectangleItem(rectangles_[layer.index], layerIndex, groupKey);
        break;
    default:
        break;
    }
}

// Needs no range check, unlike DrawLayer: the index comes from the paint list, where the painter
// itself put it after storing the record.
void WindowPainter::DrawEntry(int32_t kind, int32_t index, int32_t layer, int32_t groupKey)
{
    switch (kind) {
    case kPaintBrush:
        DrawBrushItem(brushes_[index], false, layer, groupKey);
        break;
    case kPaintAdditiveBrush:
        DrawBrushItem(additiveBrushes_[index], true, layer, groupKey);
        break;
    case kPaintText:
        DrawTextItem(texts_[index], layer, groupKey);
        break;
    case kPaintRectangle:
        DrawRectangleItem(rectangles_[index], layer, groupKey);
        break;
    case kPaintRectangleBorder:
        DrawRectangleBorderItem(borders_[index]);
        break;
    case kPaintLine:
        DrawLineItem(lines_[index]);
        break;
    default:
        break;
    }
}

int32_t WindowPainter::BrushState(const WindowBrushItem& item) const
{
    // The tests go by rank. A disabled item stays disabled under the cursor, and the cursor
    // outranks focus: a focused item under it shows as cursor-over, or as pressed while the
    // primary button is down.
    if (!item.isEnabled)
        return kBrushStateDisabled;
    // A hot item is treated as if the cursor were over it, wherever the cursor is.
    if (item.isHot || RectContainsStrictly(item.area, cursor_))
        return isPrimaryButtonDown_ ? kBrushStatePressed : kBrushStateCursorOver;
    return item.isFocused ? kBrushStateFocused : kBrushStateNormal;
}

void WindowPainter::WriteBrushTargets(const WindowBrushItem& item, int32_t state)
{
    // Needs a brush, which DrawBrushItem has checked before calling.
    const Brush& brush = *item.brush;
    const IntRect& box = brush.states[state].pixelBox;
    const IntSize areaSize = RectSize(item.area);
    const IntSize boxSize = RectSize(box);
    auto write = [&](DebugTextRender::StringList* target) {
        if (target && target->Count() < kMaxDebugLines)
            DebugTextRender::Print(*target, u"%s(%s) Area[%d,%d,%d,%d] Tex[%d,%d,%d,%d]", brush.name,
                                   BrushStateName(state), item.area.left, item.area.top, areaSize.width,
                                   areaSize.height, box.left, box.top, boxSize.width, boxSize.height);
    };
    // Goes by area alone, so a disabled brush or one covered by later items is listed as well.
    if (RectContainsStrictly(item.area, cursor_))
        write(underCursorTarget_);
    write(renderedTarget_);
    if (log_)
        FilePrintf(log_, u"Brush:%s (%s)\n", brush.name, brush.states[state].fileName);
}

void WindowPainter::DrawBrushItem(const WindowBrushItem& item, bool additive, int32_t layer, int32_t groupKey)
{
    // The mode is entered before the brush is tested, so an item without a brush still switches
    // the batch but is neither drawn, logged nor reported.
    EnterMode(additive ? kModeAdditive : kModeAlpha);
    if (!item.brush)
        return;
    // Worked out once, so the picture drawn, the debug lines and the observer's report all show
    // the same state.
    const int32_t state = BrushState(item);
    item.brush->Draw(state, item.area, item.drawMode, 0, item.colour,
                     item.flag ? std::optional<float>(item.rotation) : std::nullopt);
    WriteBrushTargets(item, state);
    PaintedItem painted;
    painted.kind = additive ? kPaintAdditiveBrush : kPaintBrush;
    painted.layer = layer;
    painted.groupKey = groupKey;
    painted.brush = item.brush;
    painted.brushState = state;
    painted.area = item.area;
    painted.colour = item.colour;
    Notify(painted);
}

void WindowPainter::DrawTextItem(const WindowTextItem& item, int32_t layer, int32_t groupKey)
{
    EnterMode(kModeText);
    // Font -1 skips the item entirely. A font the system cannot supply only skips the drawing: the
    // text is still logged and reported.
    if (item.font == -1)
        return;
    if (Font* font = GetFontSystem().GetFont(item.font))
        font->DrawWrappedText(nullptr, item.text.View(), item.area, item.colour, item.format);
    if (log_)
        FilePrintf(log_, u"FontText:%s\n", item.text);
    PaintedItem painted;
    painted.kind = kPaintText;
    painted.layer = layer;
    painted.groupKey = groupKey;
    painted.text = item.text.View();
    painted.font = item.font;
    painted.format = item.format;
    painted.area = item.area;
    painted.colour = item.colour;
    Notify(painted);
}

void WindowPainter::DrawRectangleItem(const WindowRectangleItem& item, int32_t layer, int32_t groupKey)
{
    EnterMode(kModeAlpha);
    Prim2D& prim2D = GetPrim2D();
    // The batch may still hold the texture of an earlier item, so it is set whenever it differs,
    // also back to null for a plain rectangle.
    if (item.texture != prim2D.CurrentTexture())
        prim2D.SetTexture(item.texture);
    prim2D.FillRect(item.colour, item.area);
    if (log_)
        FilePrintf(log_, u"Rectangle\n");
    PaintedItem painted;
    painted.kind = kPaintRectangle;
    painted.layer = layer;
    painted.groupKey = groupKey;
    painted.area = item.area;
    painted.colour = item.colour;
    Notify(painted);
}

void WindowPainter::DrawRectangleBorderItem(const WindowRectangleBorderItem& item)
{
    EnterMode(kModeAlpha);
    Prim2D& prim2D = GetPrim2D();
    // An outline has no texture of its own, so one left by an earlier item is taken off first.
    if (prim2D.CurrentTexture())
        prim2D.SetTexture(nullptr);
    prim2D.DrawRectOutline(item.colour, item.area, item.width);
    if (log_)
        FilePrintf(log_, u"RectangleBorder\n");
    PaintedItem painted;
    painted.kind = kPaintRectangleBorder;
    painted.area = item.area;
    painted.colour = item.colour;
    painted.width = item.width;
    Notify(painted);
}

void WindowPainter::DrawLineItem(const WindowLineItem& item)
{
    EnterMode(kModeAlpha);
    Prim2D& prim2D = GetPrim2D();
    prim2D.Stop();
    prim2D.Start(kAlphaEffect, nullptr);
    if (log_)
        FilePrintf(log_, u"Line\n");
    PaintedItem painted;
    painted.kind = kPaintLine;
    painted.colour = item.colour;
    Notify(painted);
}

void WindowPainter::Notify(const PaintedItem& item)
{
    if (observer_)
        observer_->OnItemPainted(item);
}

// Does nothing while the mode stays the same, so neighbouring items of one kind share a batch.
// Otherwise the old batch is stopped before the next starts. Text mode starts none, so the batcher
// is stopped while a font draws.
void WindowPainter::EnterMode(int32_t mode)
{
    if (mode_ == mode)
        return;
    LeaveMode();
    mode_ = mode;
    if (mode == kModeAlpha)
        GetPrim2D().Start(kAlphaEffect, nullptr);
    else if (mode == kModeAdditive)
        GetPrim2D().Start(kAdditiveEffect, nullptr);
}

void WindowPainter::LeaveMode()
{
    // Only the alpha and additive modes have started the batcher, so only they stop it. Calling
    // this with no mode set is harmless.
    if (mode_ == kModeAlpha || mode_ == kModeAdditive)
        GetPrim2D().Stop();
    mode_ = kModeNone;
}

WindowPainter& GetWindowPainter()
{
    static WindowPainter painter;
    return painter;
}

void PaintWindowTree(Window& root, OpenedFile* log)
{
    // Beginning comes first because it takes the cursor position for the pass. Flushing must come
    // before ending, which drops the log and the debug targets that drawing writes to.
    WindowPainter& painter = GetWindowPainter();
    painter.BeginPaintPass(log);
    root.Paint(painter.Cursor());
    painter.Flush();
    painter.EndPaintPass();
}

} // namespace Tarv
