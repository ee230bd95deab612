/*
 * Checks the batch drawer for 2D rectangles, the sampling of graph lines and the clamping of
 * viewports. Quads are queued between Start and Stop, and a flush turns them into vertices and
 * indices for one draw, which the bench's device records. Prim2D and the core are shared by all
 * these tests, so a test that changes the screen tile, the render log, the queue or the core's
 * size has to put it back. Some tests run without a device, where queueing and counting go on but
 * nothing is drawn.
 */
#include "files/OpenedFile.h"
#include "foundation/math/FloatMath.h"
#include "media/render/Prim2D.h"
#include "media/render/TextureSystem.h"
#include "media/render/Viewport.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Tarv {

namespace Platform {

// Compares exactly, which works because the expected coordinates are halves and quarters that a
// float holds without loss. The vertex lists below give eight values each, and the 0 after the
// colour is not compared. It stands in the vertex's own namespace so that comparing vectors of
// vertices can find it.
bool operator==(const ScreenSpaceVertex& a, const ScreenSpaceVertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.rhw == b.rhw && a.colour == b.colour && a.u == b.u &&
           a.v == b.v;
}

// The stream goes back to decimal after the colour, or later integers in the same message would
// come out in hex.
void PrintTo(const ScreenSpaceVertex& v, std::ostream* out)
{
    *out << "{" << v.x << ", " << v.y << ", " << v.z << ", " << v.rhw << ", " << std::hex << v.colour << std::dec
         << ", " << v.u << ", " << v.v << "}";
}

} // namespace Platform

// Placed outside the unnamed namespace: gtest finds it through the namespace of Point, and that
// lookup does not reach into the unnamed one.
void PrintTo(const Point& p, std::ostream* out)
{
    *out << "{" << p.x << ", " << p.y << "}";
}

namespace {

using Platform::ScreenSpaceVertex;

constexpr Color kOpaqueRed{1.0f, 0.0f, 0.0f, 1.0f};
// Packs to 0x800000ff, as half of 255 is 127.5 and rounds up to 0x80.
constexpr Color kHalfBlue{0.0f, 0.0f, 1.0f, 0.5f};

// Copies the corners into a vector, so that they can be compared with a list and printed in one
// go.
std::vector<Point> Corners(const Prim2D::Quad& quad)
{
    return {quad.corners.begin(), quad.corners.end()};
}

// A bench with the image "Ship.dds" and the texture acquired.
class Prim2DTest : public testing::Test {
protected:
    Prim2DTest()
    {
        // Drawing without a device earlier in the run leaves the buffers'
        // start-over pending; the bench's are new, as after a lost device.
        EXPECT_EQ(prim2D.Vertices().DeviceBuffer(), nullptr);
        prim2D.OnDeviceLost();
        bench.root.AddFile("Textures/Ship.dds", "image");
        ship = GetTextureSystem().AcquireTextureImmediate(false, u"Ship");
    }
    // This body runs before the members are destroyed, so the texture is given back while the
    // bench and its device still exist.
    ~Prim2DTest() override { GetTextureSystem().ReleaseFileTexture(ship); }

    TestKit::RenderBench bench;
    FileTexture* ship = nullptr;
    // The one shared instance, not a fresh one: what a test leaves set on it is still there in the
    // next.
    Prim2D& prim2D = GetPrim2D();
};

TEST_F(Prim2DTest, ABatchDrawsItsQuadsWithTheEffectAndTexture)
{
    const TextureQuad uv{{TexturePoint{0.25f, 0.5f}, TexturePoint{0.75f, 0.5f}, TexturePoint{0.75f, 1.0f},
                          TexturePoint{0.25f, 1.0f}}};
    prim2D.Start(1, ship);
    EXPECT_TRUE(prim2D.InBatch());
    // A plain fill has depth 0 and texture coordinates over the full 0 to 1, as the first four
    // vertices below show.
    prim2D.FillRect(kOpaqueRed, IntRect{10, 20, 30, 40});
    prim2D.DrawTexturedRect(kHalfBlue, uv, IntRect{0, 0, 5, 6}, 0.5f);
    prim2D.Stop();
    EXPECT_FALSE(prim2D.InBatch());
    EXPECT_EQ(prim2D.CurrentEffect(), nullptr);

    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    const Platform::DrawRecord& draw = draws[0];
    EXPECT_EQ(draw.effect, u"Prim2D.fx");
    EXPECT_EQ(draw.technique, u"RenderWithPixelShader");
    EXPECT_EQ(draw.pass, 0);
    EXPECT_EQ(draw.textures, (std::map<int32_t, std::u16string>{{4, u"Ship.dds"}}));
    // Half a pixel up and left, colour packed as ARGB.
    const std::vector<ScreenSpaceVertex> vertices = {
        {9.5f, 19.5f, 0.0f, 1.0f, 0xffff0000u, 0, 0.0f, 0.0f},  {29.5f, 19.5f, 0.0f, 1.0f, 0xffff0000u, 0, 1.0f, 0.0f},
        {29.5f, 39.5f, 0.0f, 1.0f, 0xffff0000u, 0, 1.0f, 1.0f}, {9.5f, 39.5f, 0.0f, 1.0f, 0xffff0000u, 0, 0.0f, 1.0f},
        {-0.5f, -0.5f, 0.5f, 1.0f, 0x800000ffu, 0, 0.25f, 0.5f}, {4.5f, -0.5f, 0.5f, 1.0f, 0x800000ffu, 0, 0.75f, 0.5f},
        {4.5f, 5.5f, 0.5f, 1.0f, 0x800000ffu, 0, 0.75f, 1.0f},  {-0.5f, 5.5f, 0.5f, 1.0f, 0x800000ffu, 0, 0.25f, 1.0f},
    };
    EXPECT_EQ(draw.screenVertices, vertices);
    // Two triangles a quad, 0 1 2 and 2 3 0, sharing the diagonal. The second quad has the same
    // pattern moved on by its 4 vertices.
    EXPECT_EQ(draw.indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));

    // The protocol around the draw, and the texture unbound at the end.
    EXPECT_EQ(bench.Calls("SetTexture Prim2D.fx"),
              (std::vector<std::string>{"SetTexture Prim2D.fx 4 Ship.dds", "SetTexture Prim2D.fx 4 null"}));
    // Both quads go out in one pass. The flushes that find an empty queue begin no effect.
    EXPECT_EQ(bench.Calls("BeginEffect").size(), 1u);
    EXPECT_EQ(bench.Calls("EndEffect").size(), 1u);
}

TEST_F(Prim2DTest, CornersTakeTheirColoursAndTheScreenTile)
{
    Prim2D::Quad quad;
    quad.corners = {Point{1, 2}, Point{3, 4}, Point{5, 6}, Point{7, 8}};
    quad.colourA = kOpaqueRed;
    quad.colourB = kHalfBlue;
    prim2D.Start(1, nullptr);
    prim2D.QueueQuad(quad);
    // Set after the quad is queued and still applied to it: the tile is read when the queue is
    // flushed, not when a quad goes in.
    prim2D.SetScreenTile(Prim2D::ScreenTile{true, 1, 2, 3});
    prim2D.Stop();
    prim2D.SetScreenTile(Prim2D::ScreenTile{});

    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].textures.empty());
    // x * 3 - 640 * 1, y * 3 - 480 * 2 on the core's 640 x 480.
    const std::vector<std::pair<float, float>> expected = {
        {-637.5f, -954.5f}, {-631.5f, -948.5f}, {-625.5f, -942.5f}, {-619.5f, -936.5f}};
    // For the first corner, 1 * 3 - 640 is -637 and 2 * 3 - 960 is -954. The half pixel comes off
    // after the scaling, giving -637.5 and -954.5; taken off before, it would have been tripled.
    ASSERT_EQ(draws[0].screenVertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(draws[0].screenVertices[i].x, expected[i].first) << i;
        EXPECT_EQ(draws[0].screenVertices[i].y, expected[i].second) << i;
        // The first two corners take colour A and the last two colour B.
        EXPECT_EQ(draws[0].screenVertices[i].colour, i < 2 ? 0xffff0000u : 0x800000ffu) << i;
    }
}

TEST_F(Prim2DTest, TheThousandthQuadFlushesTheFirst999)
{
    prim2D.Start(3, ship);
    // Fills the queue to its limit of 999, which by itself draws nothing.
    for (int32_t i = 0; i < Prim2D::kMaxQueuedQuads; ++i)
        prim2D.FillRect(kOpaqueRed, IntRect{i, 0, i + 1, 1});
    EXPECT_TRUE(bench.TakeDraws().empty());
    // No room is left, so the 999 are flushed first and this quad then becomes the only one
    // queued.
    prim2D.FillRect(kOpaqueRed, IntRect{0, 5, 1, 6});
    EXPECT_EQ(prim2D.QueuedQuadCount(), 1);
    std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].effect, u"Prim2DAdditive.fx");
    // 999 quads make 3996 vertices and 5994 indices. The last quad starts at 998 * 4 = 3992.
    EXPECT_EQ(draws[0].screenVertices.size(), 3996u);
    EXPECT_EQ(draws[0].indices.size(), 5994u);
    EXPECT_EQ(draws[0].indices.back(), 3992); // the last quad's first vertex
    prim2D.Stop();
    draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].screenVertices.size(), 4u);
    // Every flush starts the buffers over: the next lock discards.
    EXPECT_EQ(bench.Calls("LockBuffer ScreenVertices"),
              (std::vector<std::string>{"LockBuffer ScreenVertices 0 3996", "LockBuffer ScreenVertices 0 4 discard"}));
}

TEST_F(Prim2DTest, LosingTheDeviceDropsTheBuffers)
{
    prim2D.Start(1, nullptr);
    prim2D.FillRect(kOpaqueRed, IntRect{0, 0, 1, 1});
    prim2D.Stop();
    // The buffers are made by the first flush that has something to draw, so there is something to
    // lose now.
    ASSERT_NE(prim2D.Vertices().DeviceBuffer(), nullptr);
    const int32_t live = bench.device.LiveObjectCount();
    GetCore().NotifyDeviceLost();
    EXPECT_EQ(prim2D.Vertices().DeviceBuffer(), nullptr);
    EXPECT_EQ(prim2D.Indices().DeviceBuffer(), nullptr);
    EXPECT_EQ(prim2D.Vertices().Position(), 0);
    // Two objects fewer: the vertex buffer and the index buffer.
    EXPECT_EQ(bench.device.LiveObjectCount(), live - 2);
    GetCore().NotifyDeviceReset();
    // Made again on the next lock.
    prim2D.Start(1, nullptr);
    prim2D.FillRect(kOpaqueRed, IntRect{0, 0, 1, 1});
    prim2D.Stop();
    // One draw from before the loss and one from after; the device keeps its records throughout.
    EXPECT_EQ(bench.TakeDraws().size(), 2u);
}

TEST(Prim2D, TheRenderLogTracesABatch)
{
    TestKit::ScratchFolder folder;
    // Text mode accounts for the byte order mark and the carriage returns in the expected bytes.
    OpenedFile* log = OpenFile(folder.WideFile("render.log"), FileAccess::Write, FileMode::Text);
    ASSERT_NE(log, nullptr);
    Prim2D& prim2D = GetPrim2D();
    FileTexture texture(u"", u"Ship", TextureLoadOptions{}, false);
    // Set before Start, so that the first line of the batch is caught.
    prim2D.SetRenderLog(log);
    prim2D.Start(1, &texture);
    prim2D.FillRect(kOpaqueRed, IntRect{0, 0, 1, 1});
    // Stop flushes the queued rectangle, then unbinds the texture, which flushes again with 0
    // rectangles.
    prim2D.Stop();
    // A stop with nothing queued flushes twice.
    prim2D.Start(1, nullptr);
    prim2D.Stop();
    // Taken off before the file is closed, or the shared instance would go on holding a closed
    // log.
    prim2D.SetRenderLog(nullptr);
    ASSERT_TRUE(CloseFile(log));
    // A change of texture logs the name and then a flush, also in Start. That makes three flushes
    // for each batch, whether or not something was queued.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("render.log")),
              "\xEF\xBB\xBF"
              "Prim2D:Start\r\n"
              "Prim2D:SetTexture - Ship\r\n"
              "Prim2D:Flush - 0 Rectangles\r\n"
              "Prim2D:Flush - 1 Rectangles\r\n"
              "Prim2D:SetTexture - NULL\r\n"
              "Prim2D:Flush - 0 Rectangles\r\n"
              "Prim2D:Stop\r\n"
              "Prim2D:Start\r\n"
              "Prim2D:SetTexture - NULL\r\n"
              "Prim2D:Flush - 0 Rectangles\r\n"
              "Prim2D:Flush - 0 Rectangles\r\n"
              "Prim2D:SetTexture - NULL\r\n"
              "Prim2D:Flush - 0 Rectangles\r\n"
              "Prim2D:Stop\r\n");
}

TEST(Prim2D, WithoutADeviceTheQueueAndCountersStillWork)
{
    Prim2D& prim2D = GetPrim2D();
    // The counts below are for running without a device, so a device left over from another test
    // would void them.
    ASSERT_FALSE(GetCore().HasRenderDevice());
    // The counter runs on from earlier tests, so only the difference is compared.
    const int32_t flushes = prim2D.FlushCount();
    prim2D.Start(1, nullptr);
    prim2D.FillRect(kOpaqueRed, IntRect{0, 0, 1, 1});
    EXPECT_EQ(prim2D.QueuedQuadCount(), 1);
    prim2D.Stop();
    EXPECT_EQ(prim2D.QueuedQuadCount(), 0);
    EXPECT_EQ(prim2D.FlushCount(), flushes + 3); // start's texture, stop, stop's texture
    EXPECT_EQ(prim2D.Vertices().DeviceBuffer(), nullptr);
}

TEST(Prim2D, OutlinesAndRotatedRectanglesQueueTheirCorners)
{
    Prim2D& prim2D = GetPrim2D();
    // No Start is needed to queue. The strips come in the order top, right, bottom, left, each
    // over the full side, so the corner pixels are covered twice.
    prim2D.DrawRectOutline(kOpaqueRed, IntRect{10, 10, 20, 20}, 1);
    ASSERT_EQ(prim2D.QueuedQuadCount(), 4);
    const IntRect edges[4] = {{10, 10, 20, 11}, {19, 10, 20, 20}, {10, 19, 20, 20}, {10, 10, 11, 20}};
    for (int32_t i = 0; i < 4; ++i) {
        const IntRect& e = edges[i];
        EXPECT_EQ(Corners(prim2D.QueuedQuad(i)),
                  (std::vector<Point>{{e.left, e.top}, {e.right, e.top}, {e.right, e.bottom}, {e.left, e.bottom}}))
            << i;
    }
    // Empties the shared queue, so that the rotated rectangle below lands at index 0.
    prim2D.Flush();

    // A quarter turn about the integer centre (5, 2): offsets (-5, -2),
    // (5, -2), (5, 2), (-5, 2) turn to about (2, -5), (2, 5), (-2, 5),
    // (-2, -5). The float cosine of the angle is a hair below 0, so two of
    // them land a hair inside 2 and truncate toward 0 to 1.
    prim2D.DrawRotatedRect(IntRect{0, 0, 10, 4}, 0.25f, kOpaqueRed, TextureQuad{}, kPi / 2.0f);
    ASSERT_EQ(prim2D.QueuedQuadCount(), 1);
    // The offset is truncated before the centre is added. For the fourth corner just under 2 to
    // the left becomes -1, and 5 - 1 is 4; truncating the sum, a little over 3, would have given
    // 3.
    EXPECT_EQ(Corners(prim2D.QueuedQuad(0)), (std::vector<Point>{{7, -3}, {6, 7}, {3, 7}, {4, -3}}));
    EXPECT_EQ(prim2D.QueuedQuad(0).depth, 0.25f);
    // Leaves nothing queued for the next test.
    prim2D.Flush();
}

// Height rises with the fraction: ValueAt(f) = f.
class RampGenerator final : public Prim2D::LineCoordGenerator {
public:
    explicit RampGenerator(bool values) : values_(values) {}
    // The graph starts halfway across, so on a rectangle from 0 to 100 the first point is at x 50.
    float StartFraction() const override { return 0.5f; }
    // Without values the sampler gives only a baseline, which the second half of the test below
    // relies on.
    bool HasValues() const override { return values_; }
    float ValueAt(float fraction) const override { return fraction; }

private:
    bool values_;
};

TEST(Prim2D, GraphLinesAreSampledWhereTheirHeightChanges)
{
    DynamicVector<Prim2D::LinePoint> points;
    // Samples lie half a pixel apart over the right half. Sample 15 has x 50 + 7.5, rounded to 58,
    // and height 10 * 0.15 = 1.5, rounded to 2, so y is 10 - 2 = 8. Height 0 is kept on row 9, the
    // same as height 1, which is why the first two points are level.
    Prim2D::SampleLinePoints(points, IntRect{0, 0, 100, 10}, RampGenerator(true));
    // Heights round half to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2), so points
    // fall at samples 0, 6, 15, 26, 35, 46, 55, 66, 75, 86, 95 and the last.
    const std::vector<std::pair<float, float>> expected = {
        {50, 9}, {53, 9}, {58, 8}, {63, 7}, {68, 6}, {73, 5}, {78, 4}, {83, 3}, {88, 2}, {93, 1}, {98, 0}, {100, 0}};
    ASSERT_EQ(points.Count(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < points.Count(); ++i) {
        EXPECT_EQ(points[i].x, expected[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(points[i].y, expected[static_cast<size_t>(i)].second) << i;
    }

    DynamicVector<Prim2D::LinePoint> baseline;
    Prim2D::SampleLinePoints(baseline, IntRect{0, 0, 100, 10}, RampGenerator(false));
    // Just the two ends, at the rectangle's bottom edge of 10, one below the lowest row a value
    // can reach.
    ASSERT_EQ(baseline.Count(), 2);
    EXPECT_EQ(baseline[0].x, 50.0f);
    EXPECT_EQ(baseline[0].y, 10.0f);
    EXPECT_EQ(baseline[1].x, 100.0f);
    EXPECT_EQ(baseline[1].y, 10.0f);
}

// Gives one value at every fraction, so a test can put a NaN or an infinity in either the height
// or the start.
class ConstantGenerator final : public Prim2D::LineCoordGenerator {
public:
    ConstantGenerator(float start, float value) : start_(start), value_(value) {}
    float StartFraction() const override { return start_; }
    bool HasValues() const override { return true; }
    float ValueAt(float) const override { return value_; }

private:
    float start_;
    float value_;
};

// A value no graph should give rounds as the x86 conversion does (to
// INT32_MIN), and the point stays at the bottom: nothing overflows.
TEST(Prim2D, GraphValuesOutsideTheIntRangeStayAtTheBottom)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (const float value : {nan, 1e20f, -1e20f, infinity}) {
        // Names the value at fault, as the checks inside the loop look alike for all four.
        SCOPED_TRACE(value);
        DynamicVector<Prim2D::LinePoint> points;
        Prim2D::SampleLinePoints(points, IntRect{0, 0, 100, 10}, ConstantGenerator(0.5f, value));
        // The height does not change along the line, so only the first and the last point are
        // left.
        ASSERT_EQ(points.Count(), 2);
        EXPECT_EQ(points[0].x, 50.0f);
        // Positive values that are too large land here as well, not at the top, because they too
        // turn into INT32_MIN.
        EXPECT_EQ(points[0].y, 9.0f);
        EXPECT_EQ(points[1].x, 100.0f);
        EXPECT_EQ(points[1].y, 9.0f);
    }
    DynamicVector<Prim2D::LinePoint> unplaced;
    // Here the start is the NaN and the height is ordinary: 0.5 of 10 gives y 5, while x takes the
    // INT32_MIN. As a power of two it is exact in a float.
    Prim2D::SampleLinePoints(unplaced, IntRect{0, 0, 100, 10}, ConstantGenerator(nan, 0.5f));
    ASSERT_EQ(unplaced.Count(), 2);
    EXPECT_EQ(unplaced[0].x, -2147483648.0f);
    EXPECT_EQ(unplaced[0].y, 5.0f);
}

TEST(Viewport, IsClampedToTheBackBuffer)
{
    Core& core = GetCore();
    // The size belongs to the shared core, and other tests count on 640 x 480, so it is saved here
    // and put back at the end.
    const int32_t width = core.width;
    const int32_t height = core.height;
    core.width = 1024;
    core.height = 768;
    // The edges are clamped, then the size is taken between them: -5 becomes 0 and 5000 becomes
    // 1024 or 768. The second rectangle lies inside and keeps its size, 110 - 10 by 220 - 20.
    EXPECT_EQ(MakeViewport(IntRect{-5, -5, 5000, 5000}, 0.0f, 1.0f), (Viewport{0, 0, 1024, 768, 0.0f, 1.0f}));
    EXPECT_EQ(MakeViewport(IntRect{10, 20, 110, 220}, 0.25f, 0.5f), (Viewport{10, 20, 100, 200, 0.25f, 0.5f}));
    // Reached even when a check above fails, since EXPECT carries on where ASSERT would return.
    core.width = width;
    core.height = height;
}

} // namespace
} // namespace Tarv
