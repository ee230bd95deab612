/*
 * Batches lines, triangles and quads between Start and Stop, then compares the draws that the
 * bench recorded with vertices, indices, textures and effect values worked out by hand. The
 * primitives are coloured from three constants and go into one shared Prim3D, so each test that
 * calls Start also calls Stop, and the draws are taken after that. Quads wait in a queue of their
 * own until the textures change or the batch stops. The billboard tests check the axes and corners
 * that such quads are built from.
 */
#include "foundation/math/FloatMath.h"
#include "media/render/Billboard.h"
#include "media/render/Prim3D.h"
#include "media/render/TextureSystem.h"
#include "support/MathPrinters.h"
#include "support/RenderTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Tarv {

namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// One vertex as it should reach the device. The colour is packed with alpha in the top byte, then
// red, green and blue, so kRed becomes 0xffff0000 and kBlue 0xff0000ff.
struct Expected {
    Vector3 position;
    uint32_t colour;
    float u;
    float v;
};

void ExpectVertices(const std::vector<Platform::WorldVertex>& vertices, const std::vector<Expected>& expected)
{
    // A wrong count ends the helper here, so the loop does not index past the shorter list. The
    // calling test still runs on after it.
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Platform::WorldVertex& v = vertices[i];
        EXPECT_EQ((Vector3{v.x, v.y, v.z}), expected[i].position) << i;
        EXPECT_EQ(v.colour, expected[i].colour) << i;
        EXPECT_EQ(v.u, expected[i].u) << i;
        EXPECT_EQ(v.v, expected[i].v) << i;
    }
}

// A unit square in the z = 0 plane whose corners run round its edge from (x, 0) to (x, 1). Colour
// a ends up on the first two corners and b on the last two, which the vertices expected further
// down rely on.
Prim3D::Quad MakeQuad(float x, const Color& a, const Color& b)
{
    Prim3D::Quad quad;
    quad.corners = {Vector3{x, 0, 0}, Vector3{x + 1, 0, 0}, Vector3{x + 1, 1, 0}, Vector3{x, 1, 0}};
    quad.colourA = a;
    quad.colourB = b;
    return quad;
}

// No bench is made here, so there is no device. The calls between Start and Stop must then be
// harmless: no effect is chosen, no vertex is written and no quad is queued.
TEST(Prim3D, WithoutADeviceNothingIsBatched)
{
    Prim3D& prim3D = GetPrim3D();
    ASSERT_FALSE(prim3D.IsDrawingEnabled());
    prim3D.Start(5, Prim3D::kBatchLines, nullptr);
    prim3D.AddLine(Vector3{}, Vector3{1, 1, 1}, kRed, kRed);
    prim3D.AddTriangle(Vector3{}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, kRed);
    prim3D.QueueQuad(MakeQuad(0, kRed, kRed));
    EXPECT_EQ(prim3D.CurrentEffect(), nullptr);
    EXPECT_EQ(prim3D.Vertices().Position(), 0);
    EXPECT_EQ(prim3D.QueuedQuadCount(), 0);
    prim3D.Stop();
}

// Supplies a device and three file textures. The bench is the first member, so it exists before
// the constructor body acquires the textures and is still there when the destructor body gives
// them back.
class Prim3DTest : public testing::Test {
protected:
    Prim3DTest()
    {
        for (const char* name : {"Ship.dds", "Glow.dds", "Trail.dds"})
            bench.root.AddFile(std::string("Textures/") + name, "image");
        ship = GetTextureSystem().AcquireTextureImmediate(false, u"Ship");
        glow = GetTextureSystem().AcquireTextureImmediate(false, u"Glow");
        trail = GetTextureSystem().AcquireTextureImmediate(false, u"Trail");
    }
    ~Prim3DTest() override
    {
        // The texture system is shared between tests, so each acquire in the constructor needs its
        // release here or the texture would stay listed for later tests.
        for (FileTexture* texture : {ship, glow, trail})
            GetTextureSystem().ReleaseFileTexture(texture);
    }

    TestKit::RenderBench bench;
    FileTexture* ship = nullptr;
    FileTexture* glow = nullptr;
    FileTexture* trail = nullptr;
    Prim3D& prim3D = GetPrim3D();
};

TEST_F(Prim3DTest, LinesAreDrawnWithTheBatchState)
{
    ASSERT_TRUE(prim3D.IsDrawingEnabled());
    prim3D.Start(5, Prim3D::kBatchLines, nullptr);
    prim3D.AddLine(Vector3{0, 0, 0}, Vector3{1, 2, 3}, kRed, kBlue);
    // Draws three lines from (1, 1, 1), one along each row of the basis with length 2, so they end
    // at (3, 1, 1), (1, 3, 1) and (1, 1, 3).
    prim3D.AddBasisLines(Vector3{1, 1, 1}, IdentityMatrix3(), 2.0f, kRed, kGreen, kBlue);
    prim3D.Stop();

    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].effect, u"Prim3D_Primative.fx");
    EXPECT_EQ(draws[0].buffers.batchState, Prim3D::kBatchLines);
    // The effect is told the batch's state as it starts.
    EXPECT_EQ(draws[0].values, (std::map<int32_t, std::vector<float>>{{1, {1.0f}}}));
    // Lines go out as plain vertex pairs; the index list is used by quads.
    EXPECT_TRUE(draws[0].indices.empty());
    ExpectVertices(draws[0].worldVertices, {
                                               {{0, 0, 0}, 0xffff0000u, 0, 0},
                                               {{1, 2, 3}, 0xff0000ffu, 0, 0},
                                               {{1, 1, 1}, 0xffff0000u, 0, 0},
                                               {{3, 1, 1}, 0xffff0000u, 0, 0},
                                               {{1, 1, 1}, 0xff00ff00u, 0, 0},
                                               {{1, 3, 1}, 0xff00ff00u, 0, 0},
                                               {{1, 1, 1}, 0xff0000ffu, 0, 0},
                                               {{1, 1, 3}, 0xff0000ffu, 0, 0},
                                           });
    // Stop also clears the effect and the state, so nothing carries over into the next batch.
    EXPECT_EQ(prim3D.CurrentEffect(), nullptr);
    EXPECT_EQ(prim3D.BatchState(), 0);
}

TEST_F(Prim3DTest, QuadsAreWrittenWhenTheTexturesChangeAndAtTheStop)
{
    prim3D.Start(6, Prim3D::kBatchTriangles, ship);
    prim3D.AddTriangle(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, kGreen);
    prim3D.QueueQuad(MakeQuad(5, kRed, kBlue));
    // The quad is still queued at this point, while the triangle went straight to the vertex
    // buffer. That is why the triangle's vertices come first in the draw.
    EXPECT_EQ(prim3D.QueuedQuadCount(), 1);
    // Changing textures has to write the queued quad and draw the batch first, or the quad at x =
    // 5 would be drawn with the glow and trail textures.
    prim3D.SetTextures(glow, trail);
    prim3D.QueueQuad(MakeQuad(7, kRed, kRed));
    prim3D.Stop();

    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The triangle and the quad written after it, with the first texture.
    EXPECT_EQ(draws[0].effect, u"Particle_Additive.fx");
    EXPECT_EQ(draws[0].textures, (std::map<int32_t, std::u16string>{{4, u"Ship.dds"}}));
    EXPECT_EQ(draws[0].values, (std::map<int32_t, std::vector<float>>{{1, {2.0f}}}));
    ExpectVertices(draws[0].worldVertices, {
                                               {{0, 0, 0}, 0xff00ff00u, 0, 0},
                                               {{1, 0, 0}, 0xff00ff00u, 1, 0},
                                               {{0, 1, 0}, 0xff00ff00u, 1, 1},
                                               {{5, 0, 0}, 0xffff0000u, 0, 0},
                                               {{6, 0, 0}, 0xffff0000u, 1, 0},
                                               {{6, 1, 0}, 0xff0000ffu, 1, 1},
                                               {{5, 1, 0}, 0xff0000ffu, 0, 1},
                                           });
    // The triangle holds vertices 0 to 2, so the quad's four are 3 to 6, and its two triangles are
    // 3, 4, 5 and 5, 6, 3. The triangle itself adds no indices.
    EXPECT_EQ(draws[0].indices, (std::vector<uint16_t>{3, 4, 5, 5, 6, 3}));
    // The buffers started over; the new textures are bound.
    EXPECT_EQ(draws[1].textures, (std::map<int32_t, std::u16string>{{4, u"Glow.dds"}, {5, u"Trail.dds"}}));
    EXPECT_EQ(draws[1].worldVertices.size(), 4u);
    EXPECT_EQ(draws[1].indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
}

TEST_F(Prim3DTest, FullBuffersAreDrawnAndStartOver)
{
    prim3D.Start(5, Prim3D::kBatchLines, nullptr);
    // 2001 lines need 4002 vertices. The first 4000 are drawn when the buffer is full, and the
    // last line's two go out at the stop.
    for (int32_t i = 0; i < 2001; ++i)
        prim3D.AddLine(Vector3{}, Vector3{1, 0, 0}, kRed, kRed);
    prim3D.Stop();
    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].worldVertices.size(), 4000u);
    EXPECT_EQ(draws[1].worldVertices.size(), 2u);
}

TEST_F(Prim3DTest, BillboardQuadsArePlacedByTheirAnchorAndCoordinates)
{
    const BillboardAxes axes = GetBasisBillboardAxes(IdentityMatrix3());
    // Anchor 3 has the extents 0, 0, 1, -1. Scaled by a width of 2 and a height of 4, they put the
    // quad to the right of and below its anchor, with x from 0 to 2 and y from 0 to -4.
    const BillboardCorners corners = ComputeBillboardCorners(axes, GetBillboardAnchorExtents(3), 2.0f, 4.0f);
    EXPECT_EQ(corners, (BillboardCorners{Vector3{0, 0, 0}, Vector3{2, 0, 0}, Vector3{2, -4, 0}, Vector3{0, -4, 0}}));

    prim3D.Start(6, Prim3D::kBatchTriangles, nullptr);
    DrawBillboardQuadWithUV(kRed, corners, Vector3{10, 20, 30}, 0.25f, 0.75f, 0.0f, 0.5f);
    ASSERT_EQ(prim3D.QueuedQuadCount(), 1);
    // The quad is read before Stop, because stopping writes the queue out. Its third corner is (2,
    // -4, 0) moved by (10, 20, 30), which gives (12, 16, 30).
    const Prim3D::Quad& quad = prim3D.QueuedQuad(0);
    EXPECT_EQ(quad.corners[2], (Vector3{12, 16, 30}));
    EXPECT_EQ(quad.uv, (TextureQuad{{TexturePoint{0.25f, 0.0f}, TexturePoint{0.75f, 0.0f}, TexturePoint{0.75f, 0.5f},
                                     TexturePoint{0.25f, 0.5f}}}));
    prim3D.Stop();
    EXPECT_EQ(bench.TakeDraws().size(), 1u);
}

TEST(Billboard, AxesComeFromTheBasisTheDirectionOrTheCamera)
{
    Matrix3 basis;
    basis.SetRow(0, Vector3{0, 0, 1});
    basis.SetRow(1, Vector3{0, 1, 0});
    basis.SetRow(2, Vector3{-1, 0, 0});

    const BillboardAxes fromBasis = GetBasisBillboardAxes(basis);
    EXPECT_EQ(fromBasis.right, (Vector3{0, 0, 1}));
    EXPECT_EQ(fromBasis.up, (Vector3{0, 1, 0}));
    // The camera variant takes its up axis from the basis's third row, where the plain basis
    // variant takes the second.
    const BillboardAxes camera = GetCameraBillboardAxes(basis, 0.0f);
    EXPECT_EQ(camera.right, (Vector3{0, 0, 1}));
    EXPECT_EQ(camera.up, (Vector3{-1, 0, 0}));
    // Mirroring reverses the right axis and leaves up alone.
    const BillboardAxes mirrored = GetMirroredBillboardAxes(basis, 0.0f);
    EXPECT_EQ(mirrored.right, (Vector3{0, 0, -1}));
    EXPECT_EQ(mirrored.up, (Vector3{0, 1, 0}));
    // Here up equals the first argument, and right equals the second crossed with the first: (0,
    // 0, 1) x (0, 1, 0) = (-1, 0, 0). Swapping the arguments would flip the quad.
    const BillboardAxes facing = GetFacingBillboardAxes(Vector3{0, 1, 0}, Vector3{0, 0, 1}, 0.0f);
    EXPECT_EQ(facing.right, (Vector3{-1, 0, 0}));
    EXPECT_EQ(facing.up, (Vector3{0, 1, 0}));

    // A quarter turn about the basis's third axis takes right to up and up
    // to the reversed right.
    BillboardAxes turned;
    // A zero angle returns false but still fills the output with the unturned axes, so a caller
    // can use the result either way.
    EXPECT_FALSE(RotateBillboardAxes(fromBasis, basis, 0.0f, turned));
    EXPECT_EQ(turned.right, fromBasis.right);
    EXPECT_TRUE(RotateBillboardAxes(fromBasis, basis, kPi / 2.0f, turned));
    const Vector3 expected[2] = {fromBasis.up, -fromBasis.right};
    const Vector3 actual[2] = {turned.right, turned.up};
    for (int32_t i = 0; i < 2; ++i) {
        // The comparison has a tolerance because the cosine of a float quarter turn is not exactly
        // zero.
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6f) << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-6f) << i;
    }
}

} // namespace
} // namespace Tarv
