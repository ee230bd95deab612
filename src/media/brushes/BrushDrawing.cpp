/*
 * Turns a brush state, an area and a mode into textured rectangles. Draw looks the mode up in a
 * table and sets up a PieceEmitter with the state's quads, colour and mirroring; the framed, tiled
 * or exact path then supplies screen rectangles, which reach the sink one at a time. Positions are
 * worked out in 64 bits and narrowed only on emission, so sums near the 32-bit limits do not
 * overflow on the way. The quads must already have been made by ComputeTextureCoordinates.
 */
#include "media/brushes/Brush.h"

#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "media/render/FileTexture.h"
#include "media/render/Prim2D.h"

#include <algorithm>
#include <iterator>

namespace Tarv {

namespace {

enum class DrawKind { None, Framed, Exact, Tiled };

struct DrawModeInfo {
    DrawKind kind = DrawKind::None;
    bool stretchHorizontally = false;
    bool stretchVertically = false;
    bool sizeChecked = false;
    // BrushDrawFlags bits, joined to the caller's flags with OR: a mirror asked for by both is
    // applied once, not undone.
    uint32_t mirror = 0;
};

// Indexed by BrushDrawMode, so the rows must keep that enum's order. Row 3, for example, is the
// frame that stretches vertically and mirrors horizontally.
constexpr DrawModeInfo kDrawModes[] = {
    {DrawKind::Framed, true, true, false, 0},
    {DrawKind::Framed, true, false, false, 0},
    {DrawKind::Framed, false, true, false, 0},
    {DrawKind::Framed, false, true, false, kBrushMirrorHorizontal},
    {DrawKind::Framed, false, true, false, kBrushMirrorVertical},
    {DrawKind::Exact, false, false, false, 0},
    {DrawKind::Tiled, false, false, false, 0},
    {DrawKind::Exact, false, false, true, 0},
    {DrawKind::Exact, false, false, false, kBrushMirrorHorizontal},
    {DrawKind::Exact, false, false, false, kBrushMirrorVertical},
};

DrawModeInfo ModeInfo(int32_t mode)
{
    // An unknown mode gets the default entry, whose kind None makes Draw return before anything is
    // emitted.
    if (mode < 0 || mode >= static_cast<int32_t>(std::size(kDrawModes)))
        return {};
    return kDrawModes[mode];
}

// Emits the pieces of one draw: the state's quads mirrored as asked.
class PieceEmitter {
public:
    PieceEmitter(BrushPieceSink& sink, const Brush::StateInfo& info, const BrushPiece& base, uint32_t mirror)
        : sink_(sink), info_(info), base_(base), mirror_(mirror)
    {
    }

    void Emit(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t quad)
    {
        // The base carries what all pieces of a draw share: texture, colour and rotation. Only the
        // rectangle and the quad change.
        BrushPiece piece = base_;
        piece.screen = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                        static_cast<int32_t>(bottom)};
        piece.uv = info_.uv[quad];
        // Mirroring flips the image inside each piece; the pieces themselves do not change places.
        if (mirror_ & kBrushMirrorHorizontal)
            piece.uv = MirrorHorizontally(piece.uv);
        if (mirror_ & kBrushMirrorVertical)
            piece.uv = MirrorVertically(piece.uv);
        sink_.DrawPiece(piece);
    }

private:
    // The sink, state and base are held by reference and must outlive the emitter, as they do
    // within one Draw call.
    BrushPieceSink& sink_;
    const Brush::StateInfo& info_;
    const BrushPiece& base_;
    uint32_t mirror_;
};

// One axis of a framed draw: the image's own length centred on the area,
// or the area's length, never shorter than the two margins and a pixel.
void FrameSpan(int64_t areaStart, int64_t areaEnd, int64_t boxLength, int64_t leading, int64_t trailing,
               bool stretch, int64_t& start, int64_t& end)
{
    // The extra pixel keeps the middle from vanishing. An area of 100..110 with margins 8 and 8
    // needs 17 pixels, so the span becomes 100..117 and runs past the area.
    if (stretch) {
        start = areaStart;
        end = start + std::max(areaEnd - areaStart, leading + trailing + 1);
        return;
    }
    // An area of 0..100 and an image 30 long give centre 50 and span 35..65. An image longer than
    // the area sticks out on both sides.
    const int64_t centre = areaStart + (areaEnd - areaStart) / 2;
    start = centre - boxLength / 2;
    end = start + boxLength;
}

void DrawFramed(PieceEmitter& emitter, const Brush::Margins& m, const IntRect& box, const IntRect& area,
                const DrawModeInfo& mode, int32_t backBufferHeight)
{
    const int64_t l = m.left;
    const int64_t r = m.right;
    const int64_t t = m.top;
    const int64_t b = m.bottom;
    int64_t x0, x1, y0, y1;
    // One side is widened before the subtraction, so a box with extreme coordinates cannot
    // overflow it.
    FrameSpan(area.left, area.right, int64_t{box.right} - box.left, l, r, mode.stretchHorizontally, x0, x1);
    FrameSpan(area.top, area.bottom, int64_t{box.bottom} - box.top, t, b, mode.stretchVertically, y0, y1);
    // The middle row ends on the screen, however tall the frame.
    const int64_t middleBottom = std::min<int64_t>(y1 - b, backBufferHeight);
    // Each margin that is not positive drops its row or column. With all four at zero only the
    // centre piece is left, filling the frame down to the back buffer's height.
    if (l > 0) {
        if (t > 0)
            emitter.Emit(x0, y0, x0 + l, y0 + t, kBrushQuadTopLeft);
        if (b > 0)
            emitter.Emit(x0, y1 - b, x0 + l, y1, kBrushQuadBottomLeft);
        emitter.Emit(x0, y0 + t, x0 + l, middleBottom, kBrushQuadLeft);
    }
    if (r > 0) {
        if (t > 0)
            emitter.Emit(x1 - r, y0, x1, y0 + t, kBrushQuadTopRight);
        if (b > 0)
            emitter.Emit(x1 - r, y1 - b, x1, y1, kBrushQuadBottomRight);
        emitter.Emit(x1 - r, y0 + t, x1, middleBottom, kBrushQuadRight);
    }
    if (t > 0)
        emitter.Emit(x0 + l, y0, x1 - r, y0 + t, kBrushQuadTop);
    // The bottom row is not capped like the middle one: with y1 = 1200, a margin of 10 and a back
    // buffer of 1080, the middle stops at 1080 and this row covers 1190..1200.
    if (b > 0)
        emitter.Emit(x0 + l, y1 - b, x1 - r, y1, kBrushQuadBottom);
    emitter.Emit(x0 + l, y0 + t, x1 - r, middleBottom, kBrushQuadCentre);
}

void DrawTiled(PieceEmitter& emitter, const IntRect& box, const IntRect& area)
{
    const int64_t width = int64_t{box.right} - box.left;
    const int64_t height = int64_t{box.bottom} - box.top;
    // A step of zero would loop forever. The default pixel box, -1 on all sides, has no size and
    // ends here too.
    if (width <= 0 || height <= 0)
        return;
    // Tiles are emitted whole, not clipped: a width of 40 over 0..100 places them at 0, 40 and 80,
    // the last reaching 120.
    for (int64_t y = area.top; y < area.bottom; y += height) {
        for (int64_t x = area.left; x < area.right; x += width)
            emitter.Emit(x, y, x + width, y + height, kBrushQuadWhole);
    }
}

// Only reports. Draw emits the piece afterwards either way, scaled to the area.
void CheckExactSize(const Brush& brush, int32_t state, const IntRect& box, const IntRect& area)
{
    const IntSize boxSize = RectSize(box);
    const IntSize areaSize = RectSize(area);
    if (boxSize == areaSize)
        return;
    ReportError(u"Encountered a DrawArea that doesn't exactly match the Brush's Size...\n\nBrush: %s\nBrushState: "
                u"%s\nBrushSize: %d x %d\nDrawArea: %d x %d",
                brush.name, BrushStateName(state), boxSize.width, boxSize.height, areaSize.width, areaSize.height);
}

// The 2D renderer as a brush's sink.
class Prim2DPieceSink final : public BrushPieceSink {
public:
    void DrawPiece(const BrushPiece& piece) override
    {
        Prim2D& prim2D = GetPrim2D();
        // The pieces of one draw share a texture, so the comparison spares binding it again for
        // each.
        if (prim2D.CurrentTexture() != piece.texture)
            prim2D.SetTexture(piece.texture);
        if (piece.rotation)
            prim2D.DrawRotatedRect(piece.screen, 0.0f, piece.colour, piece.uv, *piece.rotation);
        else
            prim2D.DrawTexturedRect(piece.colour, piece.uv, piece.screen, 0.0f);
    }
    int32_t BackBufferHeight() const override { return GetCore().height; }
};

} // namespace

void Brush::Draw(int32_t state, const IntRect& area, int32_t mode, uint32_t flags, const Color& colour,
                 std::optional<float> rotation) const
{
    Prim2DPieceSink sink;
    Draw(sink, state, area, mode, flags, colour, rotation);
}

void Brush::Draw(BrushPieceSink& sink, int32_t state, const IntRect& area, int32_t mode, uint32_t flags,
                 const Color& colour, std::optional<float> rotation) const
{
    const DrawModeInfo info = ModeInfo(mode);
    // Tested before states is indexed, and before the sink is asked for anything.
    if (info.kind == DrawKind::None || state < 0 || state >= kBrushStateCount)
        return;
    const StateInfo& image = states[state];
    const BrushPiece base{image.texture, IntRect{}, TextureQuad{}, colour, rotation};
    PieceEmitter emitter(sink, image, base, flags | info.mirror);
    switch (info.kind) {
    case DrawKind::Framed:
        DrawFramed(emitter, stretchMargins, image.pixelBox, area, info, sink.BackBufferHeight());
        break;
    case DrawKind::Exact:
        if (info.sizeChecked)
            CheckExactSize(*this, state, image.pixelBox, area);
        emitter.Emit(area.left, area.top, area.right, area.bottom, kBrushQuadWhole);
        break;
    case DrawKind::Tiled:
        DrawTiled(emitter, image.pixelBox, area);
        break;
    case DrawKind::None:
        break;
    }
}

} // namespace Tarv
