/*
 * Checks how a brush turns a state, an area and a draw mode into textured pieces. Most tests draw
 * into a recording sink and compare the screen boxes, texture quads, colour and rotation of the
 * pieces; the last one goes through the 2D renderer and reads the device's draw records instead.
 * The quads are stored in the brush's states and derived from pixel boxes, stretch margins and the
 * texture's size. A test that changes the margins or drops the texture therefore has to call
 * ComputeTextureCoordinates again before it looks at the quads.
 */
#include "foundation/math/FloatMath.h"
#include "media/brushes/Brush.h"
#include "media/render/FileTexture.h"
#include "media/render/Prim2D.h"
#include "media/render/TextureSystem.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace Tarv {

// GoogleTest picks this overload by the argument's type when a comparison fails, also for boxes
// inside a vector, so that the message shows four sides instead of raw bytes.
void PrintTo(const IntRect& r, std::ostream* out)
{
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// Keeps the pieces in the order they were drawn. The tests depend on that order: they pair piece i
// with quad i of a list, and take the last of nine framed pieces as the centre.
class RecordingSink final : public BrushPieceSink {
public:
    // The default height lies far below every area used in these tests, so the cut at the back
    // buffer's bottom shows only in the case that passes a smaller height.
    explicit RecordingSink(int32_t backBufferHeight = 10000) : backBufferHeight_(backBufferHeight) {}
    void DrawPiece(const BrushPiece& piece) override { pieces.push_back(piece); }
    int32_t BackBufferHeight() const override { return backBufferHeight_; }

    // Reduces the pieces to their boxes, so that one comparison covers count, order and position
    // of a whole draw.
    std::vector<IntRect> Screens() const
    {
        std::vector<IntRect> screens;
        for (const BrushPiece& piece : pieces)
            screens.push_back(piece.screen);
        return screens;
    }

    std::vector<BrushPiece> pieces;

private:
    int32_t backBufferHeight_;
};

// A brush whose five states show 32 x 32 images, one row each, of a
// 64 x 160 texture, with stretch margins left 4, right 6, top 8, bottom 2.
class FramedBrush : public testing::Test {
protected:
    FramedBrush()
    {
        bench.root.AddFile("Textures/Frame.tga", "image");
        bench.device.images[u"Frame.tga"] = Platform::TextureDescription{64, 160, 1, 2};
        brush.name = u"Frame";
        brush.stretchMargins = Margins(4, 6, 8, 2);
        // State i takes the row that starts at 32 * i; state 3, for example, gets the box (0, 96,
        // 32, 128).
        for (int32_t i = 0; i < kBrushStateCount; ++i) {
            brush.states[i].SetTexture(u"Frame.tga");
            brush.states[i].pixelBox = {0, 32 * i, 32, 32 * i + 32};
        }
        // All five states name the same file, so state 0's pointer stands for every state when the
        // pieces are checked.
        texture = brush.states[0].texture;
        brush.ComputeTextureCoordinates();
    }
    // Runs after every test, so each one also checks that the brush gives back all the texture
    // references it took. The count has to be read after the release.
    ~FramedBrush() override
    {
        brush.ReleaseTextures();
        EXPECT_EQ(GetTextureSystem().FileTextureCount(), 0);
    }

    // The arguments run left, right, top, bottom, unlike the left, top, right, bottom of an
    // IntRect.
    static Brush::Margins Margins(int32_t left, int32_t right, int32_t top, int32_t bottom)
    {
        Brush::Margins margins;
        margins.left = left;
        margins.right = right;
        margins.top = top;
        margins.bottom = bottom;
        return margins;
    }

    // Every piece carries the state's texture, the colour, and the quad of
    // its position.
    void ExpectQuads(const RecordingSink& sink, int32_t state, const std::vector<int32_t>& quads) const
    {
        // A failed ASSERT leaves only this helper, not the test that called it. It keeps the loop
        // from reading past the recorded pieces.
        ASSERT_EQ(sink.pieces.size(), quads.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(sink.pieces[i].texture, texture);
            EXPECT_EQ(sink.pieces[i].uv, brush.states[state].uv[quads[i]]) << i;
            EXPECT_TRUE(sink.pieces[i].colour == colour);
        }
    }

    // Declared before the brush, so it is built first and destroyed last; the destructor's body
    // still has both when it releases the textures.
    TestKit::RenderBench bench;
    Brush brush;
    // Borrowed from state 0, whose reference keeps it alive until the destructor releases the
    // textures.
    FileTexture* texture = nullptr;
    // Four different channel values, so that a swapped pair of channels would fail the comparison.
    const Color colour{0.5f, 0.25f, 1.0f, 0.75f};
};

TEST_F(FramedBrush, TheTenQuadsCutThePixelBoxByTheStretchMargins)
{
    // The margins cut x at 10, 14, 36 and 42 (10 + 4 and 42 - 6) and y at 20, 28, 50 and 52 (20 +
    // 8 and 52 - 2).
    const FixedArray<IntRect, kBrushQuadCount> pieces = CutPixelBox({10, 20, 42, 52}, Margins(4, 6, 8, 2));
    // Listed by quad index: left column from top to bottom, right column likewise, top edge,
    // bottom edge, centre, and the uncut box last.
    const IntRect expected[kBrushQuadCount] = {
        {10, 20, 14, 28}, {10, 28, 14, 50}, {10, 50, 14, 52}, {36, 20, 42, 28}, {36, 28, 42, 50},
        {36, 50, 42, 52}, {14, 20, 36, 28}, {14, 50, 36, 52}, {14, 28, 36, 50}, {10, 20, 42, 52},
    };
    for (int32_t i = 0; i < kBrushQuadCount; ++i)
        EXPECT_EQ(pieces[i], expected[i]) << i;

    // Quads divide by the texture's size: state 1's top-left corner.
    const TextureQuad& topLeft = brush.states[1].uv[kBrushQuadTopLeft];
    // Corners run clockwise from the top left. State 1's box starts at y 32 and this quad is 4
    // wide and 8 high, so u goes from 0 to 4 / 64 and v from 32 / 160 to 40 / 160.
    EXPECT_EQ(topLeft.corners[0], (TexturePoint{0.0f, 32.0f / 160.0f}));
    EXPECT_EQ(topLeft.corners[1], (TexturePoint{4.0f / 64.0f, 32.0f / 160.0f}));
    EXPECT_EQ(topLeft.corners[2], (TexturePoint{4.0f / 64.0f, 40.0f / 160.0f}));
    EXPECT_EQ(topLeft.corners[3], (TexturePoint{0.0f, 40.0f / 160.0f}));

    // Without an image size the quads span the whole texture.
    texture->DropDeviceTexture();
    brush.ComputeTextureCoordinates();
    EXPECT_EQ(brush.states[1].uv[kBrushQuadCentre], TextureQuad{});
}

TEST_F(FramedBrush, FramedDrawingStretchesEdgesAndCentre)
{
    RecordingSink sink;
    brush.Draw(sink, kBrushStatePressed, {100, 200, 200, 260}, kBrushDrawFramed, 0, colour);
    // The corners keep the size of their margins, the edges stretch along one axis, and the centre
    // gets the remaining 90 x 50. The draw order is not the index order: in each column both
    // corners come before the edge between them.
    const std::vector<IntRect> expected = {
        {100, 200, 104, 208}, {100, 258, 104, 260}, {100, 208, 104, 258}, // left column
        {194, 200, 200, 208}, {194, 258, 200, 260}, {194, 208, 200, 258}, // right column
        {104, 200, 194, 208}, {104, 258, 194, 260},                       // top and bottom edges
        {104, 208, 194, 258},                                             // centre
    };
    EXPECT_EQ(sink.Screens(), expected);
    ExpectQuads(sink, kBrushStatePressed,
                {kBrushQuadTopLeft, kBrushQuadBottomLeft, kBrushQuadLeft, kBrushQuadTopRight, kBrushQuadBottomRight,
                 kBrushQuadRight, kBrushQuadTop, kBrushQuadBottom, kBrushQuadCentre});
}

// Axes that do not stretch keep the image's size, centred on the area; a
// stretched axis is never shorter than its margins and one pixel; the
// middle row ends at the back buffer's bottom.
TEST_F(FramedBrush, FramedModesSizeTheBox)
{
    struct Case {
        int32_t mode;
        IntRect area;
        int32_t backBufferHeight;
        // The centre alone is compared, because its sides are the inner cuts that the margins make
        // in the whole box.
        IntRect centre;
    };
    // Horizontal: the height stays 32, centred in 60 it runs from 214 to 246, and margins 8 and 2
    // leave 222 to 244. Vertical: the width 32 centred in 100 runs from 134 to 166, leaving 138 to
    // 160. The 5 x 5 area grows to 11 x 11 (4 + 6 + 1 and 8 + 2 + 1), which leaves one pixel. In
    // the last case the centre would end at 258 but stops at 230.
    const Case cases[] = {
        {kBrushDrawFramedHorizontal, {100, 200, 200, 260}, 10000, {104, 222, 194, 244}},
        {kBrushDrawFramedVertical, {100, 200, 200, 260}, 10000, {138, 208, 160, 258}},
        {kBrushDrawFramed, {0, 0, 5, 5}, 10000, {4, 8, 5, 9}},
        {kBrushDrawFramed, {100, 200, 200, 260}, 230, {104, 208, 194, 230}},
    };
    for (const Case& c : cases) {
        RecordingSink sink(c.backBufferHeight);
        brush.Draw(sink, kBrushStateNormal, c.area, c.mode, 0, colour);
        ASSERT_EQ(sink.pieces.size(), 9u) << c.mode;
        EXPECT_EQ(sink.pieces.back().screen, c.centre) << c.mode;
    }
}

TEST_F(FramedBrush, WithoutMarginsOnlyTheCentreIsDrawn)
{
    brush.stretchMargins = Margins(0, 0, 0, 0);
    // The stored quads still carry the old margins until they are computed again.
    brush.ComputeTextureCoordinates();
    RecordingSink sink;
    brush.Draw(sink, kBrushStateFocused, {10, 10, 50, 30}, kBrushDrawFramed, 0, colour);
    EXPECT_EQ(sink.Screens(), (std::vector<IntRect>{{10, 10, 50, 30}}));
    ExpectQuads(sink, kBrushStateFocused, {kBrushQuadCentre});
    // With nothing cut off, the centre's quad is the same as that of the whole pixel box.
    EXPECT_EQ(sink.pieces[0].uv, brush.states[kBrushStateFocused].uv[kBrushQuadWhole]);
}

TEST_F(FramedBrush, ExactAndTiledDrawing)
{
    RecordingSink exact;
    // The area is 2 x 2 while the image is 32 x 32: exact drawing takes the area as given and
    // stretches the whole image into it.
    brush.Draw(exact, kBrushStateDisabled, {5, 6, 7, 8}, kBrushDrawExact, 0, colour, 1.5f);
    EXPECT_EQ(exact.Screens(), (std::vector<IntRect>{{5, 6, 7, 8}}));
    ExpectQuads(exact, kBrushStateDisabled, {kBrushQuadWhole});
    EXPECT_EQ(exact.pieces[0].rotation, 1.5f);

    // Tiles of the image's size from the top left, rows until the bottom.
    RecordingSink tiled;
    brush.Draw(tiled, kBrushStateNormal, {0, 0, 70, 40}, kBrushDrawTiled, 0, colour);
    // Tiles are not cut at the area's edge. The third column starts at 64, inside the 70, and ends
    // at 96; the second row starts at 32, inside the 40, and ends at 64.
    EXPECT_EQ(tiled.Screens(), (std::vector<IntRect>{{0, 0, 32, 32},
                                                     {32, 0, 64, 32},
                                                     {64, 0, 96, 32},
                                                     {0, 32, 32, 64},
                                                     {32, 32, 64, 64},
                                                     {64, 32, 96, 64}}));
    // Leaving out the rotation is passed on as no value, not as an angle of 0.
    EXPECT_FALSE(tiled.pieces[0].rotation.has_value());

    // A tile of width 0 would never move along the row, so tiling has to draw nothing for it. The
    // quads are not computed again here, since tiling takes its step from the pixel box.
    brush.states[kBrushStateNormal].pixelBox = {0, 0, 0, 32};
    RecordingSink empty;
    brush.Draw(empty, kBrushStateNormal, {0, 0, 70, 40}, kBrushDrawTiled, 0, colour);
    EXPECT_TRUE(empty.pieces.empty());
}

TEST_F(FramedBrush, TheSizeCheckReportsAMismatchAndDrawsAnyway)
{
    TestKit::ReportCapture capture;
    RecordingSink sink;
    brush.Draw(sink, kBrushStatePressed, {0, 0, 32, 32}, kBrushDrawExactSizeChecked, 0, colour);
    EXPECT_EQ(capture.Text(), "");
    brush.Draw(sink, kBrushStatePressed, {0, 0, 100, 60}, kBrushDrawExactSizeChecked, 0, colour);
    EXPECT_EQ(capture.Text(), "Encountered a DrawArea that doesn't exactly match the Brush's Size...\n\n"
                              "Brush: Frame\nBrushState: Pressed\nBrushSize: 32 x 32\nDrawArea: 100 x 60");
    // One piece from each call: the size check only reports, and the mismatched area is still
    // drawn.
    EXPECT_EQ(sink.pieces.size(), 2u);
}

// Mirroring swaps the quad's corners: by the mode, by the caller's flags,
// or both.
TEST_F(FramedBrush, MirroringSwapsCorners)
{
    const TextureQuad whole = brush.states[kBrushStateNormal].uv[kBrushQuadWhole];
    const auto& c = whole.corners;
    // With the corners clockwise from the top left, a horizontal mirror swaps 0 with 1 and 2 with
    // 3, a vertical one 0 with 3 and 1 with 2. Both together swap opposite corners.
    const TextureQuad horizontal{{c[1], c[0], c[3], c[2]}};
    const TextureQuad vertical{{c[3], c[2], c[1], c[0]}};
    const TextureQuad both{{c[2], c[3], c[0], c[1]}};
    struct Case {
        int32_t mode;
        uint32_t flags;
        TextureQuad expected;
    };
    // Where mode and flag ask for the same mirror, the result is mirrored once: the two are
    // combined. Applied one after the other they would cancel out and give the plain quad.
    const Case cases[] = {
        {kBrushDrawExact, 0, whole},
        {kBrushDrawExactMirrorHorizontal, 0, horizontal},
        {kBrushDrawExactMirrorVertical, 0, vertical},
        {kBrushDrawExact, kBrushMirrorHorizontal, horizontal},
        {kBrushDrawExactMirrorHorizontal, kBrushMirrorHorizontal, horizontal},
        {kBrushDrawExactMirrorVertical, kBrushMirrorHorizontal, both},
        {kBrushDrawExact, kBrushMirrorHorizontal | kBrushMirrorVertical, both},
    };
    for (const Case& test : cases) {
        RecordingSink sink;
        brush.Draw(sink, kBrushStateNormal, {0, 0, 32, 32}, test.mode, test.flags, colour);
        ASSERT_EQ(sink.pieces.size(), 1u);
        EXPECT_EQ(sink.pieces[0].uv, test.expected) << test.mode << " " << test.flags;
    }

    // The framed modes mirror every piece.
    RecordingSink framed;
    brush.Draw(framed, kBrushStateNormal, {0, 0, 32, 64}, kBrushDrawFramedVerticalMirrorHorizontal, 0, colour);
    ASSERT_EQ(framed.pieces.size(), 9u);
    // The top left piece keeps the top left quad with its own corners swapped; mirroring does not
    // exchange it for the top right one.
    EXPECT_EQ(framed.pieces[0].uv, MirrorHorizontally(brush.states[kBrushStateNormal].uv[kBrushQuadTopLeft]));
    RecordingSink flipped;
    brush.Draw(flipped, kBrushStateNormal, {0, 0, 32, 64}, kBrushDrawFramedVerticalMirrorVertical, 0, colour);
    EXPECT_EQ(flipped.pieces[8].uv, MirrorVertically(brush.states[kBrushStateNormal].uv[kBrushQuadCentre]));
}

TEST_F(FramedBrush, UnknownModesAndStatesDrawNothing)
{
    RecordingSink sink;
    for (const int32_t mode : {-1, 10, 1000})
        brush.Draw(sink, kBrushStateNormal, {0, 0, 32, 32}, mode, 0, colour);
    // These are the values just outside the valid range. State and mode arrive as plain integers,
    // so Draw has to refuse a bad state before using it as an index. The cast gives both list
    // elements the same type, which the loop's list needs.
    for (const int32_t state : {-1, int32_t{kBrushStateCount}})
        brush.Draw(sink, state, {0, 0, 32, 32}, kBrushDrawExact, 0, colour);
    EXPECT_TRUE(sink.pieces.empty());
}

// In the game a brush draws into the 2D renderer's batch: its texture is
// bound once, and a rotated piece is turned about its centre.
TEST_F(FramedBrush, DrawingThroughThe2DRendererReachesTheDevice)
{
    Prim2D& prim2D = GetPrim2D();
    prim2D.Start(1, nullptr);
    brush.Draw(kBrushStateNormal, {0, 0, 32, 32}, kBrushDrawExact, 0, colour);
    brush.Draw(kBrushStateNormal, {0, 0, 32, 32}, kBrushDrawExact, 0, colour, kPi);
    // The draws are taken only after Stop, which ends the batch opened by Start.
    prim2D.Stop();

    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    // Two quads of four vertices in a single record show that both pieces went into the same
    // batch.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].textures, (std::map<int32_t, std::u16string>{{4, u"Frame.tga"}}));
    ASSERT_EQ(draws[0].screenVertices.size(), 8u);
    // State 4's box (0, 128, 32, 160) of the 64 x 160 texture.
    EXPECT_EQ(draws[0].screenVertices[0].u, 0.0f);
    EXPECT_EQ(draws[0].screenVertices[0].v, 0.8f);
    EXPECT_EQ(draws[0].screenVertices[2].u, 0.5f);
    EXPECT_EQ(draws[0].screenVertices[2].v, 1.0f);
    EXPECT_EQ(draws[0].screenVertices[0].x, -0.5f);
    // Half a turn puts the first corner where the third was, give or take
    // the pixel that truncation toward 0 takes off.
    EXPECT_NEAR(draws[0].screenVertices[4].x, draws[0].screenVertices[2].x, 1.0f);
    EXPECT_NEAR(draws[0].screenVertices[4].y, draws[0].screenVertices[2].y, 1.0f);
    // A second binding for the second piece would appear here as a further entry.
    EXPECT_EQ(bench.Calls("SetTexture Prim2D.fx"),
              (std::vector<std::string>{"SetTexture Prim2D.fx 4 null", "SetTexture Prim2D.fx 4 Frame.tga",
                                        "SetTexture Prim2D.fx 4 null"}));
}

} // namespace
} // namespace Tarv
