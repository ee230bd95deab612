/*
 * Batches screen rectangles that share one effect and one texture. The drawing calls only add
 * quads to queue_; Flush turns them into vertices and indices, draws them once per effect pass and
 * empties the queue. It runs when the queue is full, when the texture is set and at Stop, so quads
 * are drawn with the texture they were queued under. Drawing belongs between Start and Stop,
 * because without effect_ a flush discards the quads undrawn.
 */
#include "media/render/Prim2D.h"

#include "files/OpenedFile.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/ScreenVertex.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

Platform::ScreenSpaceVertex MakeVertex(const Point& corner, float depth, const Color& colour, const TexturePoint& uv)
{
    const ScreenVertex vertex = MakeScreenVertex(corner.x, corner.y, depth, colour, uv.u, uv.v);
    Platform::ScreenSpaceVertex result;
    result.x = vertex.x;
    result.y = vertex.y;
    result.z = vertex.z;
    result.rhw = vertex.rhw;
    result.colour = vertex.color;
    result.u = vertex.u;
    result.v = vertex.v;
    return result;
}

// Two triangles over the quad whose first vertex is a.
void WriteQuadIndices(uint16_t* indices, int32_t a)
{
    // The triangles share the diagonal from corner 0 to corner 2. For a = 4 the indices are 4, 5,
    // 6, 6, 7, 4.
    const int32_t order[6] = {0, 1, 2, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
        indices[i] = static_cast<uint16_t>(a + order[i]);
}

// Rounds to the nearest integer, ties to even; as the x86 conversion gives
// it, NaN or a value outside the int range gives INT32_MIN.
int32_t RoundToEven(float value)
{
    // nearbyint follows the current rounding mode, so ties go to even only under the default one:
    // 2.5 gives 2 and 3.5 gives 4.
    return TruncateToInt(std::nearbyint(static_cast<double>(value)));
}

} // namespace

Prim2D::Prim2D()
    : vertices_(Platform::BufferKind::ScreenVertices, kVertexCapacity),
      indices_(Platform::BufferKind::Indices16, kIndexCapacity)
{
    // The effects it draws with outlive it.
    GetPipelineEffectSystem();
    GetCore().AddDeviceChangeCallback(this);
}

Prim2D::~Prim2D()
{
    GetCore().RemoveDeviceChangeCallback(this);
}

void Prim2D::Start(int32_t effectIndex, Texture* texture)
{
    if (renderLog_)
        FilePrintf(renderLog_, u"Prim2D:Start\n");
    effect_ = GetPipelineEffectSystem().Effect(effectIndex);
    if (effect_)
        effect_->MakeActive();
    inBatch_ = true;
    // Comes after effect_ is set and active, because SetTexture binds the texture to that effect.
    SetTexture(texture);
}

void Prim2D::SetTexture(Texture* texture)
{
    if (renderLog_)
        FilePrintf(renderLog_, u"Prim2D:SetTexture - %s\n", texture ? texture->GetName() : u"NULL");
    // Quads already queued belong to the old texture, so they must be drawn before the new one is
    // bound.
    Flush();
    if (effect_) {
        effect_->SetTexture(PipelineEffect::kParameterTexture, texture);
        effect_->Commit();
    }
    texture_ = texture;
}

void Prim2D::Stop()
{
    Flush();
    // Unbinds the texture while effect_ is still set; once it is null, SetTexture no longer
    // touches the effect.
    SetTexture(nullptr);
    if (effect_)
        effect_->MakeInactive();
    effect_ = nullptr;
    inBatch_ = false;
    if (renderLog_)
        FilePrintf(renderLog_, u"Prim2D:Stop\n");
}

void Prim2D::QueueQuad(const Quad& quad)
{
    // Makes room before the write below, so queuedCount_ never indexes past the end of queue_.
    if (queuedCount_ == kMaxQueuedQuads)
        Flush();
    queue_[queuedCount_++] = quad;
}

void Prim2D::FillRect(const Color& colour, const IntRect& rect)
{
    DrawTexturedRect(colour, TextureQuad{}, rect, 0.0f);
}

void Prim2D::DrawTexturedRect(const Color& colour, const TextureQuad& uv, const IntRect& rect, float depth)
{
    Quad quad;
    // Clockwise from the top left. The texture corners use the same order, and Flush relies on it
    // to give colourA to the first two corners and colourB to the last two.
    quad.corners = {Point{rect.left, rect.top}, Point{rect.right, rect.top}, Point{rect.right, rect.bottom},
                    Point{rect.left, rect.bottom}};
    quad.depth = depth;
    quad.colourA = colour;
    quad.colourB = colour;
    quad.uv = uv;
    QueueQuad(quad);
}

void Prim2D::DrawRectOutline(const Color& colour, const IntRect& rect, int32_t thickness)
{
    const int32_t t = thickness;
    // The four strips lie inside rect and overlap at its corners. For a rect from (0, 0) to (100,
    // 50) and thickness 2, the right strip covers x 98 to 100 and the bottom one y 48 to 50.
    FillRect(colour, IntRect{rect.left, rect.top, rect.right, rect.top + t});
    FillRect(colour, IntRect{rect.right - t, rect.top, rect.right, rect.bottom});
    FillRect(colour, IntRect{rect.left, rect.bottom - t, rect.right, rect.bottom});
    FillRect(colour, IntRect{rect.left, rect.top, rect.left + t, rect.bottom});
}

void Prim2D::DrawRotatedRect(const IntRect& rect, float depth, const Color& colour, const TextureQuad& uv,
                             float angle)
{
    const Point centre = RectCenter(rect);
    Matrix3 rotation;
    MakeRotationZ(rotation, angle);
    const Point corners[4] = {Point{rect.left, rect.top}, Point{rect.right, rect.top},
                              Point{rect.right, rect.bottom}, Point{rect.left, rect.bottom}};
    Quad quad;
    for (int32_t i = 0; i < 4; ++i) {
        // Taken relative to the centre, so the rectangle turns about its own middle and not about
        // the screen origin.
        const Vector3 offset{static_cast<float>(corners[i].x - centre.x), static_cast<float>(corners[i].y - centre.y),
                             0.0f};
        const Vector3 turned = RotateVector3(offset, rotation);
        // The turned offset becomes whole pixels before the centre is added back.
        quad.corners[i] = Point{TruncateToInt(turned.x) + centre.x, TruncateToInt(turned.y) + centre.y};
    }
    quad.depth = depth;
    quad.colourA = colour;
    quad.colourB = colour;
    quad.uv = uv;
    QueueQuad(quad);
}

Point Prim2D::TileCorner(const Point& corner) const
{
    if (!screenTile_.active)
        return corner;
    const Core& core = GetCore();
    // Integer arithmetic that wraps rather than overflows.
    auto place = [&](int32_t value, int32_t size, int32_t tile) {
        return static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(screenTile_.scale) -
                                    static_cast<uint32_t>(size) * static_cast<uint32_t>(tile));
    };
    // Enlarges the picture by the scale and shifts it so that the chosen tile fills the screen.
    // With width 800, scale 2 and column 1, x = 500 becomes 1000 - 800 = 200, while x = 300
    // becomes -200, off the left edge.
    return Point{place(corner.x, core.width, screenTile_.column), place(corner.y, core.height, screenTile_.row)};
}

void Prim2D::Flush()
{
    const int32_t n = queuedCount_;
    if (renderLog_)
        FilePrintf(renderLog_, u"Prim2D:Flush - %d Rectangles\n", n);
    if (n > 0) {
        // Both buffers start over together even if only one is short of room, as each quad needs 4
        // vertices and 6 indices. At position 0 there is nothing to gain by it.
        if ((vertices_.Free() < 4 * n || indices_.Free() < 6 * n) && indices_.Position() > 0) {
            vertices_.StartOver();
            indices_.StartOver();
        }
        // Where this batch begins in each buffer; the index values and the draw below both count
        // from here.
        const int32_t firstVertex = vertices_.Position();
        const int32_t firstIndex = indices_.Position();
        auto* vertex = vertices_.Lock<Platform::ScreenSpaceVertex>(4 * n);
        auto* index = indices_.Lock<uint16_t>(6 * n);
        // If either lock fails, nothing is written or drawn, yet both buffers are still unlocked
        // and the queue is still emptied.
        if (vertex && index) {
            for (int32_t q = 0; q < n; ++q) {
                const Quad& quad = queue_[q];
                for (int32_t c = 0; c < 4; ++c) {
                    // The top corners take colourA and the bottom ones colourB, so two different
                    // colours make a vertical gradient.
                    const Color& colour = c < 2 ? quad.colourA : quad.colourB;
                    *vertex++ = MakeVertex(TileCorner(quad.corners[c]), quad.depth, colour, quad.uv.corners[c]);
                }
                WriteQuadIndices(index, firstVertex + 4 * q);
                index += 6;
            }
        }
        vertices_.Unlock();
        indices_.Unlock();
        if (vertex && index && effect_) {
            Platform::RenderDevice& device = GetCore().RenderDevice();
            const Platform::BufferDraw draw{firstVertex, 4 * n, firstIndex, 6 * n, 0};
            effect_->RunPasses(
                [&] { device.DrawBuffers(vertices_.DeviceBuffer(), indices_.DeviceBuffer(), draw); });
        }
    }
    // Counts calls, empty ones included: a Stop adds two, its own and the one inside SetTexture.
    ++flushCount_;
    queuedCount_ = 0;
    if (indices_.Position() > 0) {
        vertices_.StartOver();
        indices_.StartOver();
    }
}

void Prim2D::SampleLinePoints(DynamicVector<LinePoint>& points, const IntRect& rect,
                              const LineCoordGenerator& generator)
{
    // Sums in 64 bits: a generator's value is outside data (a NaN or a huge
    // value rounds to INT32_MIN), and the points are floats anyway.
    const int64_t x0 =
        int64_t{rect.left} + FloorToInt(static_cast<float>(rect.right - rect.left) * generator.StartFraction());
    const float bottom = static_cast<float>(rect.bottom);
    // Without values the line is flat, with just its two end points along the bottom.
    if (!generator.HasValues()) {
        points.PushBack(LinePoint{static_cast<float>(x0), bottom});
        points.PushBack(LinePoint{static_cast<float>(rect.right), bottom});
        return;
    }
    constexpr int32_t kSamples = 100;
    int32_t previous = 0;
    for (int32_t i = 0; i < kSamples; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(kSamples);
        const int32_t h = RoundToEven(generator.ValueAt(f) * static_cast<float>(rect.bottom - rect.top));
        // A point is kept only where the rounded height changes, plus the first and last samples,
        // so flat stretches cost no points. Heights 5, 5, 5, 7 at the start give points at samples
        // 0 and 3.
        if (i == 0 || h != previous || i == kSamples - 1) {
            // The samples spread over the width from x0 to the right edge. The last fraction is
            // 0.99, so with x0 = 0 and right = 100 the final point is at x = 99.
            const int64_t x = x0 + RoundToEven(f * static_cast<float>(rect.right - x0));
            // Screen y grows downwards, so the height is subtracted. The limit keeps a height of 0
            // on the last row inside the rect: with bottom = 200, y is 199.
            const int64_t y = std::min(int64_t{rect.bottom} - h, int64_t{rect.bottom} - 1);
            points.PushBack(LinePoint{static_cast<float>(x), static_cast<float>(y)});
        }
        previous = h;
    }
}

void Prim2D::OnDeviceLost()
{
    vertices_.Release();
    indices_.Release();
}

Prim2D& GetPrim2D()
{
    // Built on the first call. The constructor asks for the effect system before it finishes, and
    // function statics are destroyed in reverse order of completion, so this one goes first.
    static Prim2D prim2D;
    return prim2D;
}

} // namespace Tarv
