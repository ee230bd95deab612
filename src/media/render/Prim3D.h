#pragma once
// The one batcher of coloured 3-D lines, triangles and textured quads, used
// by scene elements, particles and effects. Lines and triangles go straight
// into the vertex buffer; quads are queued (at most kMaxQueuedQuads) and
// written with their indices when the queue is full, the textures change or
// the batch stops. Full buffers are drawn and start over.
//
// Drawing is enabled while a render device exists (set when it is created,
// cleared when it is destroyed). While it is disabled every operation
// returns at once, so the build, which opens no device, batches nothing.

#include "foundation/Core.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Color.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "media/render/DynamicBuffer.h"
#include "media/render/TextureQuad.h"

#include <array>
#include <cstdint>

namespace Tarv {

class PipelineEffect;
class Texture;

class Prim3D final : public D3D9DeviceChangeCallback {
public:
    static constexpr int32_t kMaxQueuedQuads = 999;
    static constexpr int32_t kVertexCapacity = 4000;
    static constexpr int32_t kIndexCapacity = 6000;
    // Batch state values: what the batch's vertices are.
    static constexpr int32_t kBatchLines = 1;
    static constexpr int32_t kBatchTriangles = 2;

    struct Quad {
        std::array<Vector3, 4> corners{};
        Color colourA; // corners 0 and 1
        Color colourB; // corners 2 and 3
        TextureQuad uv;
    };

    Prim3D();
    Prim3D(const Prim3D&) = delete;
    Prim3D& operator=(const Prim3D&) = delete;
    ~Prim3D();

    // Makes the effect of that number current and begins it, keeps the
    // batch state, binds the texture and commits.
    void Start(int32_t effectIndex, int32_t batchState, Texture* texture);
    // Writes and draws what is batched, then ends the effect.
    void Stop();
    // Draws what is batched, then binds the two textures.
    void SetTextures(Texture* first, Texture* second);

    void AddLine(const Vector3& start, const Vector3& end, const Color& startColour, const Color& endColour);
    // Texture coordinates (0, 0), (1, 0), (1, 1).
    void AddTriangle(const Vector3& first, const Vector3& second, const Vector3& third, const Color& colour);
    // Lines from the origin along the basis's rows, each the length long,
    // row i in colour i.
    void AddBasisLines(const Vector3& origin, const Matrix3& basis, float length, const Color& first,
                       const Color& second, const Color& third);
    void QueueQuad(const Quad& quad);
    // Writes the queued quads into the buffers; nothing is drawn.
    void WriteQueuedQuads();
    // Draws the buffers' contents with every pass of the current effect and
    // starts them over.
    void DrawAndResetBuffers();
    // Begins and ends every pass of the current effect.
    void RunMeshEffectPasses();

    bool IsDrawingEnabled() const { return drawingEnabled_; }
    void SetDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }
    int32_t BatchState() const { return batchState_; }
    PipelineEffect* CurrentEffect() const { return effect_; }
    int32_t QueuedQuadCount() const { return queuedCount_; }
    const Quad& QueuedQuad(int32_t index) const { return queue_[index]; }
    const DynamicBuffer& Vertices() const { return vertices_; }
    const DynamicBuffer& Indices() const { return indices_; }

    void OnDeviceCreated() override { drawingEnabled_ = true; }
    void OnDeviceDestroyed() override { drawingEnabled_ = false; }
    void OnDeviceReset() override {}
    void OnDeviceLost() override;

private:
    void WriteVertices(std::initializer_list<Platform::WorldVertex> vertices);

    bool drawingEnabled_ = false;
    int32_t batchState_ = 0;
    PipelineEffect* effect_ = nullptr;
    DynamicBuffer vertices_;
    DynamicBuffer indices_;
    int32_t queuedCount_ = 0;
    FixedArray<Quad, kMaxQueuedQuads> queue_;
};

Prim3D& GetPrim3D();

} // namespace Tarv
