#pragma once
// The one batcher of screen-space rectangles, used by the window toolkit,
// fonts' backdrops and debug text. Quads are queued (at most
// kMaxQueuedQuads; one more flushes the queue first) and written out in
// one lock per flush. A batch runs from Start to Stop with one pipeline
// effect; changing the texture flushes what was queued with the old one.
//
// Each quad becomes four vertices (corners 0 and 1 in colour A, corners 2
// and 3 in colour B, all at the quad's depth, half a pixel up and left)
// and six indices, a, a+1, a+2, a+2, a+3, a. While the render log is open,
// Start, SetTexture, Flush and Stop write a line to it.
//
// Without a device the queue, counters and log work the same; nothing is
// locked or drawn.

#include "foundation/Core.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "media/render/DynamicBuffer.h"
#include "media/render/TextureQuad.h"

#include <array>
#include <cstdint>

namespace Tarv {

class PipelineEffect;
class Texture;
struct OpenedFile;

class Prim2D final : public D3D9DeviceChangeCallback {
public:
    static constexpr int32_t kMaxQueuedQuads = 999;
    static constexpr int32_t kVertexCapacity = 4000;
    static constexpr int32_t kIndexCapacity = 6000;

    struct Quad {
        // Top-left, top-right, bottom-right, bottom-left for rectangles.
        std::array<Point, 4> corners{};
        float depth = 0.0f;
        Color colourA; // corners 0 and 1
        Color colourB; // corners 2 and 3
        TextureQuad uv;
    };

    // The camera's screen-tile mode: the screen is drawn as one tile of an
    // image scale times larger, so corners move to the tile.
    struct ScreenTile {
        bool active = false;
        int32_t column = 0;
        int32_t row = 0;
        int32_t scale = 1;
    };

    // A line of a graph: where it starts and its height along the width.
    class LineCoordGenerator {
    public:
        // The share of the width before the line starts.
        virtual float StartFraction() const = 0;
        virtual bool HasValues() const = 0;
        // 0 at the bottom, 1 at the top, for a fraction of the width in [0, 1].
        virtual float ValueAt(float fraction) const = 0;

    protected:
        ~LineCoordGenerator() = default;
    };

    struct LinePoint {
        float x = 0.0f;
        float y = 0.0f;
    };

    Prim2D();
    Prim2D(const Prim2D&) = delete;
    Prim2D& operator=(const Prim2D&) = delete;
    ~Prim2D();

    // Makes the effect of that number current and begins it, then takes
    // the texture.
    void Start(int32_t effectIndex, Texture* texture);
    // Flushes, binds the texture to the effect's texture parameter and
    // commits.
    void SetTexture(Texture* texture);
    void Stop();

    void QueueQuad(const Quad& quad);
    void FillRect(const Color& colour, const IntRect& rect);
    void DrawTexturedRect(const Color& colour, const TextureQuad& uv, const IntRect& rect, float depth);
    // Four filled rectangles of the thickness along the inside of the edges.
    void DrawRectOutline(const Color& colour, const IntRect& rect, int32_t thickness);
    // Corners turned about the rectangle's centre by the angle (radians).
    void DrawRotatedRect(const IntRect& rect, float depth, const Color& colour, const TextureQuad& uv, float angle);
    void Flush();

    // Samples a graph line across the rectangle: up to 100 points, one
    // wherever the height changes, or the baseline when there are no
    // values.
    static void SampleLinePoints(DynamicVector<LinePoint>& points, const IntRect& rect,
                                 const LineCoordGenerator& generator);

    // While open, Start, SetTexture, Flush and Stop write their lines here.
    void SetRenderLog(OpenedFile* log) { renderLog_ = log; }
    void SetScreenTile(const ScreenTile& tile) { screenTile_ = tile; }

    bool InBatch() const { return inBatch_; }
    Texture* CurrentTexture() const { return texture_; }
    PipelineEffect* CurrentEffect() const { return effect_; }
    int32_t FlushCount() const { return flushCount_; }
    int32_t QueuedQuadCount() const { return queuedCount_; }
    const Quad& QueuedQuad(int32_t index) const { return queue_[index]; }
    const DynamicBuffer& Vertices() const { return vertices_; }
    const DynamicBuffer& Indices() const { return indices_; }

    void OnDeviceCreated() override {}
    void OnDeviceDestroyed() override {}
    void OnDeviceReset() override {}
    void OnDeviceLost() override;

private:
    Point TileCorner(const Point& corner) const;

    bool inBatch_ = false;
    Texture* texture_ = nullptr;
    PipelineEffect* effect_ = nullptr;
    DynamicBuffer vertices_;
    DynamicBuffer indices_;
    int32_t flushCount_ = 0;
    int32_t queuedCount_ = 0;
    FixedArray<Quad, kMaxQueuedQuads> queue_;
    OpenedFile* renderLog_ = nullptr;
    ScreenTile screenTile_;
};

Prim2D& GetPrim2D();

} // namespace Tarv
