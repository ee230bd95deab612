/*
 * Turns lines, triangles and quads into world vertices and draws them in batches with one pipeline
 * effect at a time. Start picks the effect, the Add and Queue calls collect geometry, and Stop or
 * SetTextures first empties the quad queue into the buffers and then draws them, since quads still
 * queued would miss the draw. Lines and triangles enter the vertex buffer at once while quads
 * wait, so the order of calls is not always the order in the buffer.
 */
#include "media/render/Prim3D.h"

#include "media/render/PipelineEffectSystem.h"
#include "media/render/Texture.h"

#include <span>

namespace Tarv {

namespace {

Platform::WorldVertex MakeVertex(const Vector3& position, const Color& colour, const TexturePoint& uv)
{
    Platform::WorldVertex vertex;
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    vertex.colour = colour.ToARGB();
    vertex.u = uv.u;
    vertex.v = uv.v;
    return vertex;
}

} // namespace

Prim3D::Prim3D()
    : vertices_(Platform::BufferKind::WorldVertices, kVertexCapacity),
      indices_(Platform::BufferKind::Indices16, kIndexCapacity)
{
    // The effects it draws with outlive it.
    GetPipelineEffectSystem();
    GetCore().AddDeviceChangeCallback(this);
}

Prim3D::~Prim3D()
{
    GetCore().RemoveDeviceChangeCallback(this);
}

void Prim3D::Start(int32_t effectIndex, int32_t batchState, Texture* texture)
{
    if (!drawingEnabled_)
        return;
    // The batch state is kept even when the lookup gives no effect; geometry added then is still
    // batched, but DrawAndResetBuffers drops it undrawn.
    effect_ = GetPipelineEffectSystem().Effect(effectIndex);
    batchState_ = batchState;
    if (!effect_)
        return;
    effect_->MakeActive();
    // The effect learns what the batch draws (lines or triangles).
    const float state = static_cast<float>(batchState);
    effect_->SetFloats(PipelineEffect::kParameterBatchState, std::span<const float>(&state, 1));
    effect_->SetTexture(PipelineEffect::kParameterTexture, texture);
    effect_->Commit();
}

void Prim3D::Stop()
{
    if (!drawingEnabled_)
        return;
    WriteQueuedQuads();
    DrawAndResetBuffers();
    if (effect_)
        effect_->MakeInactive();
    // Cleared only after the draw, because DrawAndResetBuffers reads both the effect and the batch
    // state.
    effect_ = nullptr;
    batchState_ = 0;
}

void Prim3D::SetTextures(Texture* first, Texture* second)
{
    if (!drawingEnabled_)
        return;
    // What is batched so far belongs to the old textures, so it is drawn before the new ones are
    // bound.
    WriteQueuedQuads();
    DrawAndResetBuffers();
    if (!effect_)
        return;
    effect_->SetTexture(PipelineEffect::kParameterTexture, first);
    effect_->SetTexture(PipelineEffect::kParameterSecondTexture, second);
    effect_->Commit();
}

void Prim3D::WriteVertices(std::initializer_list<Platform::WorldVertex> vertices)
{
    const int32_t count = static_cast<int32_t>(vertices.size());
    // Room is made before writing, so one line or triangle is not split over two draws. Of 4000
    // vertices, 1333 triangles take 3999; the next one finds 1 free and has the buffer drawn
    // first.
    if (vertices_.Free() < count)
        DrawAndResetBuffers();
    if (auto* out = vertices_.Lock<Platform::WorldVertex>(count)) {
        for (const Platform::WorldVertex& vertex : vertices)
            *out++ = vertex;
    }
    vertices_.Unlock();
}

void Prim3D::AddLine(const Vector3& start, const Vector3& end, const Color& startColour, const Color& endColour)
{
    if (!drawingEnabled_)
        return;
    const TexturePoint zero{0.0f, 0.0f};
    WriteVertices({MakeVertex(start, startColour, zero), MakeVertex(end, endColour, zero)});
}

void Prim3D::AddTriangle(const Vector3& first, const Vector3& second, const Vector3& third, const Color& colour)
{
    if (!drawingEnabled_)
        return;
    WriteVertices({MakeVertex(first, colour, TexturePoint{0.0f, 0.0f}),
                   MakeVertex(second, colour, TexturePoint{1.0f, 0.0f}),
                   MakeVertex(third, colour, TexturePoint{1.0f, 1.0f})});
}

void Prim3D::AddBasisLines(const Vector3& origin, const Matrix3& basis, float length, const Color& first,
                           const Color& second, const Color& third)
{
    if (!drawingEnabled_)
        return;
    const Color* colours[3] = {&first, &second, &third};
    for (int32_t row = 0; row < 3; ++row)
        AddLine(origin, origin + basis.Row(row) * length, *colours[row], *colours[row]);
}

void Prim3D::QueueQuad(const Quad& quad)
{
    if (!drawingEnabled_)
        return;
    // Emptying a full queue sets the count back to 0, so the index below stays within 0 to 998.
    if (queuedCount_ == kMaxQueuedQuads)
        WriteQueuedQuads();
    queue_[queuedCount_++] = quad;
}

void Prim3D::WriteQueuedQuads()
{
    if (!drawingEnabled_)
        return;
    const int32_t n = queuedCount_;
    if (n <= 0)
        return;
    // Buffers that start over can hold a full queue: 999 quads need 3996 of 4000 vertices and 5994
    // of 6000 indices.
    if (vertices_.Free() < 4 * n || indices_.Free() < 6 * n)
        DrawAndResetBuffers();
    // Read after the possible reset and before the lock, because indices count from the start of
    // the vertex buffer. With 8 vertices already there, quad 1 gets indices 12, 13, 14, 14, 15,
    // 12.
    const int32_t firstVertex = vertices_.Position();
    auto* vertex = vertices_.Lock<Platform::WorldVertex>(4 * n);
    auto* index = indices_.Lock<uint16_t>(6 * n);
    if (vertex && index) {
        const int32_t order[6] = {0, 1, 2, 2, 3, 0};
        for (int32_t q = 0; q < n; ++q) {
            const Quad& quad = queue_[q];
            for (int32_t c = 0; c < 4; ++c)
                *vertex++ = MakeVertex(quad.corners[c], c < 2 ? quad.colourA : quad.colourB, quad.uv.corners[c]);
            for (const int32_t corner : order)
                *index++ = static_cast<uint16_t>(firstVertex + 4 * q + corner);
        }
    }
    vertices_.Unlock();
    indices_.Unlock();
    queuedCount_ = 0;
}

void Prim3D::DrawAndResetBuffers()
{
    if (!drawingEnabled_ || vertices_.Position() <= 0)
        return;
    // Without an effect or a device buffer nothing is drawn, yet the buffers still start over and
    // their contents are lost.
    if (effect_ && vertices_.DeviceBuffer()) {
        Platform::RenderDevice& device = GetCore().RenderDevice();
        const Platform::BufferDraw draw{0, vertices_.Position(), 0, indices_.Position(), batchState_};
        effect_->RunPasses([&] { device.DrawBuffers(vertices_.DeviceBuffer(), indices_.DeviceBuffer(), draw); });
    }
    vertices_.StartOver();
    indices_.StartOver();
}

void Prim3D::RunMeshEffectPasses()
{
    if (!drawingEnabled_ || !effect_)
        return;
    // The callback is empty, so no batched geometry is drawn here and the buffers keep their
    // contents.
    effect_->RunPasses([] {});
}

void Prim3D::OnDeviceLost()
{
    // Only the buffers go; quads still in the queue are kept.
    vertices_.Release();
    indices_.Release();
}

Prim3D& GetPrim3D()
{
    static Prim3D prim3D;
    return prim3D;
}

} // namespace Tarv
