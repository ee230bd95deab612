#pragma once
// Windows never draw directly: during a paint pass they queue small records
// here, in fixed tables, in the order they paint, and Flush draws them all
// at once through the render layer (brushes, fonts and the 2D batcher).
// Flush draws the queue in order, except that a run of layered items with
// one group key (a widget made of several parts, such as scroll bars) is
// drawn layer by layer: every backdrop, then every thumb, and so on, which
// keeps the render layer's texture and blend switches few.
//
// The tables are fixed and reused every pass: a full table refuses its
// record (the operation answers -1), a full paint list drops the entry, and
// nothing is allocated during a frame. Layered items refer to records that
// are stored in their tables but not queued themselves.
//
// An observer, when installed, hears every item as it is drawn (the debug
// dumps and the tests' frame summaries); the log target gets the dump
// lines of the "Dump Window Rendering" entries.

#include "foundation/DebugTextRender.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "media/render/Font.h"
#include "media/render/Viewport.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Tarv {

class Brush;
class Texture;
class Window;
struct OpenedFile;

enum WindowPaintKind : int32_t {
    kPaintLayered = 0,
    kPaintBrush = 1,
    kPaintAdditiveBrush = 2,
    kPaintText = 3,
    kPaintRectangle = 4,
    kPaintRectangleBorder = 5,
    kPaintLine = 6,
    kPaintKindCount = 7,
};

// What a layer of a layered item is.
enum WindowLayerKind : int32_t {
    kLayerBrush = 0,
    kLayerAdditiveBrush = 1,
    kLayerText = 2,
    kLayerRectangle = 3,
};

// The brush drawing mode of plain window painting (exact size).
inline constexpr int32_t kWindowBrushDrawMode = 5;

struct WindowBrushItem {
    int32_t index = -1;
    Brush* brush = nullptr; // without one nothing is drawn
    IntRect area;
    // Drawn turned by rotation (radians) when flag is set; scale is kept
    // for the render layer, which draws at the area's size.
    float rotation = 0.0f;
    bool flag = false;
    float scale = 0.0f;
    Color colour;
    int32_t drawMode = 0;
    // Select the state image drawn.
    bool isEnabled = true;
    bool isFocused = false;
    bool isHot = false;
};

struct WindowTextItem {
    static constexpr int32_t kTextCapacity = 256;

    FixedString<kTextCapacity> text;
    IntRect area;
    Color colour;
    int32_t font = -1; // a font usage; -1 draws nothing
    TextFormat format;
};

struct WindowRectangleItem {
    IntRect area;
    Color colour;
    Texture* texture = nullptr;
};

struct WindowRectangleBorderItem {
    IntRect area;
    Color colour;
    int32_t width = -1;
};

struct WindowLineItem {
    static constexpr int32_t kMaxPoints = 100;

    int32_t pointCount = 0;
    FixedArray<Point, kMaxPoints> points{};
    Color colour;
};

struct WindowPaintLayer {
    int32_t kind = -1; // WindowLayerKind
    int32_t index = -1;
};

struct WindowLayeredItem {
    static constexpr int32_t kMaxLayers = 20;

    int32_t groupKey = -1;
    int32_t layerCount = 0;
    FixedArray<WindowPaintLayer, kMaxLayers> layers{};
};

// One item as Flush draws it.
struct PaintedItem {
    int32_t kind = kPaintBrush; // kPaintBrush .. kPaintLine
    int32_t layer = -1;         // the layer of a layered item, else -1
    int32_t groupKey = -1;      // the layered item's group key, else -1
    const Brush* brush = nullptr;
    int32_t brushState = -1; // the state image chosen
    std::u16string_view text;
    int32_t font = -1;
    TextFormat format; // of a text
    IntRect area;
    Color colour;
    int32_t width = 0; // of a border
};

class WindowPaintObserver {
public:
    // A flush begins; clip is the viewport it is drawn in, if it has one.
    virtual void OnFlush(const std::optional<Viewport>& /*clip*/) {}
    virtual void OnItemPainted(const PaintedItem& item) = 0;

protected:
    ~WindowPaintObserver() = default;
};

class WindowPainter {
public:
    static constexpr int32_t kPaintListCapacity = 4000;
    static constexpr int32_t kLayeredCapacity = 2000;
    static constexpr int32_t kBrushCapacity = 4000;
    static constexpr int32_t kAdditiveBrushCapacity = 10;
    static constexpr int32_t kTextCapacity = 200;
    static constexpr int32_t kRectangleCapacity = 1000;
    static constexpr int32_t kRectangleBorderCapacity = 200;
    static constexpr int32_t kLineCapacity = 20;
    // The paint list and the seven tables, in that order.
    static constexpr int32_t kCountCount = 8;

    // The primitive mode a drawing step needs.
    enum PrimitiveMode : int32_t { kModeNone = 0, kModeText = 1, kModeAlpha = 2, kModeAdditive = 3 };

    WindowPainter() = default;
    WindowPainter(const WindowPainter&) = delete;
    WindowPainter& operator=(const WindowPainter&) = delete;

    // Each answers the stored record's index, or -1 when its table is full.
    int32_t AddBrushItem(const WindowBrushItem& item);
    int32_t AddAdditiveBrushItem(const WindowBrushItem& item);
    int32_t QueueBrushItem(const WindowBrushItem& item);
    static WindowBrushItem InitBrushItem(const Color& colour, const IntRect& area, Brush* brush, int32_t drawMode);
    static WindowBrushItem InitBrushItemWithState(const Color& colour, const IntRect& area, bool isEnabled,
                                                  bool isFocused, bool isHot, Brush* brush, int32_t drawMode);
    static WindowBrushItem InitBrushItemTurned(const Color& colour, const IntRect& area, Brush* brush,
                                               int32_t drawMode, float rotation, bool flag, float scale);
    // Over the window's whole area in the window colour; nothing without a
    // brush.
    void PaintWindowBrush(const Window& window, Brush* brush);
    // The same over the area; -1 without a brush.
    int32_t PaintBrushInArea(const Window& window, Brush* brush, const IntRect& area);
    int32_t PaintBrush(Brush* brush, const IntRect& area, const Color& colour);

    // Keeps at most 255 characters of the text.
    static WindowTextItem InitTextItem(std::u16string_view text, const Color& colour, const IntRect& area,
                                       int32_t font, const TextFormat& format);
    // An empty text is refused.
    int32_t AddTextItem(const WindowTextItem& item);
    int32_t QueueTextItem(const WindowTextItem& item);
    // The format (first value, 2, 1, 0, variant).
    int32_t PaintText(std::u16string_view text, const IntRect& area, const Color& colour, int32_t font,
                      int32_t firstFormatValue, int32_t variant);
    int32_t PaintWindowText(const Window& window, std::u16string_view text, const IntRect& area, int32_t font,
                            int32_t firstFormatValue);
    int32_t PaintWindowTextVariant(const Window& window, std::u16string_view text, const IntRect& area,
                                   int32_t font, int32_t firstFormatValue);

    int32_t AddRectangleItem(const WindowRectangleItem& item);
    int32_t PaintRectangle(const Color& colour, const IntRect& area, Texture* texture = nullptr);
    int32_t PaintRectangleBorder(const Color& colour, const IntRect& area, int32_t width);
    // At most 100 points are kept.
    int32_t PaintLine(std::span<const Point> points, const Color& colour);
    // Takes at most 20 layers.
    int32_t PaintLayeredItem(int32_t groupKey, std::span<const WindowPaintLayer> layers);

    // Opens a pass: takes the cursor and its primary button, installs the
    // debug targets the switches ask for and the log target.
    void BeginPaintPass(OpenedFile* log);
    // Draws and empties everything queued.
    void Flush();
    // Closes a pass: the painting flag, the debug targets and the log
    // target are cleared.
    void EndPaintPass();

    // The viewport the next flushes are drawn in (a list's items), or none.
    void SetClipViewport(const std::optional<Viewport>& clip) { clip_ = clip; }
    // Null removes it; answers the previous one.
    WindowPaintObserver* SetObserver(WindowPaintObserver* observer);

    bool IsPainting() const { return isPainting_; }
    const Point& Cursor() const { return cursor_; }
    int32_t Count(int32_t which) const { return counts_[which]; }
    int32_t HighWaterMark(int32_t which) const { return highWaterMarks_[which]; }
    int32_t Mode() const { return mode_; }
    const WindowBrushItem& BrushItem(int32_t index) const { return brushes_[index]; }
    const WindowTextItem& TextItem(int32_t index) const { return texts_[index]; }

private:
    struct PaintEntry {
        int32_t kind = -1;
        int32_t index = -1;
    };

    enum CountIndex : int32_t {
        kCountPaintList = 0,
        kCountLayered,
        kCountBrushes,
        kCountAdditiveBrushes,
        kCountTexts,
        kCountRectangles,
        kCountRectangleBorders,
        kCountLines,
    };

    // Stores the record in its table; -1 when full.
    template <class Record, int32_t N>
    int32_t Store(FixedArray<Record, N>& table, CountIndex count, const Record& record);
    void Append(int32_t kind, int32_t index);
    void WriteCounts();
    void DrawLayeredRun(int32_t first, int32_t end);
    void DrawLayer(const WindowPaintLayer& layer, int32_t layerIndex, int32_t groupKey);
    void DrawEntry(int32_t kind, int32_t index, int32_t layer, int32_t groupKey);
    void DrawBrushItem(const WindowBrushItem& item, bool additive, int32_t layer, int32_t groupKey);
    void DrawTextItem(const WindowTextItem& item, int32_t layer, int32_t groupKey);
    void DrawRectangleItem(const WindowRectangleItem& item, int32_t layer, int32_t groupKey);
    void DrawRectangleBorderItem(const WindowRectangleBorderItem& item);
    void DrawLineItem(const WindowLineItem& item);
    int32_t BrushState(const WindowBrushItem& item) const;
    void WriteBrushTargets(const WindowBrushItem& item, int32_t state);
    void Notify(const PaintedItem& item);
    void EnterMode(int32_t mode);
    void LeaveMode();

    FixedArray<PaintEntry, kPaintListCapacity> paintList_{};
    FixedArray<WindowLayeredItem, kLayeredCapacity> layered_{};
    FixedArray<WindowBrushItem, kBrushCapacity> brushes_{};
    FixedArray<WindowBrushItem, kAdditiveBrushCapacity> additiveBrushes_{};
    FixedArray<WindowTextItem, kTextCapacity> texts_{};
    FixedArray<WindowRectangleItem, kRectangleCapacity> rectangles_{};
    FixedArray<WindowRectangleBorderItem, kRectangleBorderCapacity> borders_{};
    FixedArray<WindowLineItem, kLineCapacity> lines_{};
    FixedArray<int32_t, kCountCount> counts_{};
    FixedArray<int32_t, kCountCount> highWaterMarks_{};

    bool isPainting_ = false;
    Point cursor_{-1, -1};
    bool isPrimaryButtonDown_ = false;
    DebugTextRender::StringList* underCursorTarget_ = nullptr;
    DebugTextRender::StringList* renderedTarget_ = nullptr;
    OpenedFile* log_ = nullptr;
    int32_t mode_ = kModeNone;
    std::optional<Viewport> clip_;
    WindowPaintObserver* observer_ = nullptr;
};

WindowPainter& GetWindowPainter();

// One frame's window pass: opens it, paints the tree from the root at the
// cursor, flushes and closes it.
void PaintWindowTree(Window& root, OpenedFile* log = nullptr);

} // namespace Tarv
