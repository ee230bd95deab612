#pragma once
// The render device as the render layer uses it: textures made from image
// files, dynamic vertex and index buffers, shader effects with their
// techniques, parameters and passes, meshes with their subset tables, and
// device fonts that measure and draw text.
//
// The engine keeps its bookkeeping (what is batched, bound, counted and
// when) whether a device is open or not; only what lies behind this
// interface is device work. This build opens no device: NullRenderDevice
// is not open, creates nothing and draws nothing. RecordingRenderDevice
// (RecordingRenderDevice.h) stands in for a device in tests and keeps every
// call.
//
// Objects are opaque handles owned by the device; whoever creates one
// releases it. Null is never passed where an object is expected.

#include "foundation/math/IntRect.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv::Platform {

struct DeviceBuffer;
struct DeviceEffect;
struct DeviceFont;
struct DeviceMesh;
struct DeviceTexture;

// A technique or a parameter of an effect; null where the effect has none.
using EffectHandle = const void*;

enum class TextureShape : int32_t { Plain, Cube, Volume };

struct TextureDescription {
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t format = 0; // the system's pixel-format number (media/PixelFormat.h)
};

// The 2D batcher's vertex: screen pixels, reciprocal w, packed colour.
struct ScreenSpaceVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t colour = 0;
    uint32_t unused = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(ScreenSpaceVertex) == 32);

// The 3D batcher's vertex.
struct WorldVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t unused[2] = {};
};
static_assert(sizeof(WorldVertex) == 32);

enum class BufferKind : int32_t { ScreenVertices, WorldVertices, Indices16 };

// One draw from a pair of dynamic buffers. batchState is the 3D batcher's
// batch state value (1: the vertices are lines; 2: triangles, the indexed
// ones being quads); the 2D batcher draws indexed triangles with 0.
struct BufferDraw {
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    int32_t batchState = 0;
};

// A mesh vertex in the device layout (52 bytes).
struct MeshVertex {
    float position[3] = {};
    float normal[3] = {};
    float tangent[3] = {};
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
};
static_assert(sizeof(MeshVertex) == 52);

struct MeshSource {
    std::span<const MeshVertex> vertices;
    std::span<const uint16_t> indices;    // three per triangle
    std::span<const int32_t> attributes;  // one material id per triangle
    bool computeTangents = false;
};

struct MeshSubset {
    int32_t materialId = 0;
    int32_t faceStart = 0;
    int32_t faceCount = 0;
    int32_t vertexStart = 0;
    int32_t vertexCount = 0;
};

// The three placement values of a text format, handed to the device as
// they are.
struct TextPlacement {
    int32_t horizontal = 0;
    int32_t vertical = 0;
    int32_t third = 0;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual bool IsOpen() const = 0;

    // Textures from image files.
    virtual DeviceTexture* CreateTexture(std::u16string_view path, TextureShape shape) = 0;
    virtual void ReleaseTexture(DeviceTexture* texture) = 0;
    virtual TextureDescription DescribeTexture(const DeviceTexture* texture) const = 0;

    // Dynamic buffers, capacity in vertices or indices. A lock spans count
    // items from first; discard gives up what the buffer held.
    virtual DeviceBuffer* CreateBuffer(BufferKind kind, int32_t capacity) = 0;
    virtual void ReleaseBuffer(DeviceBuffer* buffer) = 0;
    virtual void* LockBuffer(DeviceBuffer* buffer, int32_t first, int32_t count, bool discard) = 0;
    virtual void UnlockBuffer(DeviceBuffer* buffer) = 0;
    // Inside a pass of the effect that is begun. indices is null for a
    // draw that has none.
    virtual void DrawBuffers(DeviceBuffer* vertices, DeviceBuffer* indices, const BufferDraw& draw) = 0;

    // Shader effects.
    virtual DeviceEffect* CreateEffect(std::u16string_view path) = 0;
    virtual void ReleaseEffect(DeviceEffect* effect) = 0;
    virtual int32_t TechniqueCount(const DeviceEffect* effect) const = 0;
    virtual EffectHandle Technique(const DeviceEffect* effect, int32_t index) const = 0;
    virtual std::u16string_view TechniqueName(const DeviceEffect* effect, int32_t index) const = 0;
    // The parameter of the engine's parameter number, null when the effect
    // does not declare it.
    virtual EffectHandle Parameter(const DeviceEffect* effect, int32_t number) const = 0;
    virtual void SetTechnique(DeviceEffect* effect, EffectHandle technique) = 0;
    // A null texture unbinds.
    virtual void SetTexture(DeviceEffect* effect, EffectHandle parameter, DeviceTexture* texture) = 0;
    virtual void SetFloats(DeviceEffect* effect, EffectHandle parameter, std::span<const float> values) = 0;
    virtual void CommitChanges(DeviceEffect* effect) = 0;
    // Answers the chosen technique's pass count.
    virtual int32_t BeginEffect(DeviceEffect* effect) = 0;
    virtual void BeginPass(DeviceEffect* effect, int32_t pass) = 0;
    virtual void EndPass(DeviceEffect* effect) = 0;
    virtual void EndEffect(DeviceEffect* effect) = 0;

    // Meshes; the device builds the subset table from the attributes.
    virtual DeviceMesh* CreateMesh(const MeshSource& source) = 0;
    virtual void ReleaseMesh(DeviceMesh* mesh) = 0;
    virtual std::span<const MeshSubset> MeshSubsets(const DeviceMesh* mesh) const = 0;
    // Inside a pass of the effect that is begun.
    virtual void DrawMeshSubset(DeviceMesh* mesh, int32_t subset) = 0;

    // Fonts. Widths leave out trailing spaces, as the device measures.
    virtual DeviceFont* CreateFont(std::u16string_view typeFace, int32_t height) = 0;
    virtual void ReleaseFont(DeviceFont* font) = 0;
    virtual int32_t FontLineHeight(const DeviceFont* font) const = 0;
    virtual int32_t MeasureText(const DeviceFont* font, std::u16string_view text) const = 0;
    virtual void DrawText(DeviceFont* font, std::u16string_view text, const IntRect& rect, uint32_t colour,
                          const TextPlacement& placement) = 0;
    // Makes a font file's type face available to this process only.
    virtual bool AddPrivateFont(std::u16string_view path) = 0;
};

// What the build uses: no device. Nothing is created, drawn or measured;
// font registration succeeds without doing anything.
class NullRenderDevice final : public RenderDevice {
public:
    bool IsOpen() const override { return false; }

    DeviceTexture* CreateTexture(std::u16string_view, TextureShape) override { return nullptr; }
    void ReleaseTexture(DeviceTexture*) override {}
    TextureDescription DescribeTexture(const DeviceTexture*) const override { return {}; }

    DeviceBuffer* CreateBuffer(BufferKind, int32_t) override { return nullptr; }
    void ReleaseBuffer(DeviceBuffer*) override {}
    void* LockBuffer(DeviceBuffer*, int32_t, int32_t, bool) override { return nullptr; }
    void UnlockBuffer(DeviceBuffer*) override {}
    void DrawBuffers(DeviceBuffer*, DeviceBuffer*, const BufferDraw&) override {}

    DeviceEffect* CreateEffect(std::u16string_view) override { return nullptr; }
    void ReleaseEffect(DeviceEffect*) override {}
    int32_t TechniqueCount(const DeviceEffect*) const override { return 0; }
    EffectHandle Technique(const DeviceEffect*, int32_t) const override { return nullptr; }
    std::u16string_view TechniqueName(const DeviceEffect*, int32_t) const override { return {}; }
    EffectHandle Parameter(const DeviceEffect*, int32_t) const override { return nullptr; }
    void SetTechnique(DeviceEffect*, EffectHandle) override {}
    void SetTexture(DeviceEffect*, EffectHandle, DeviceTexture*) override {}
    void SetFloats(DeviceEffect*, EffectHandle, std::span<const float>) override {}
    void CommitChanges(DeviceEffect*) override {}
    int32_t BeginEffect(DeviceEffect*) override { return 0; }
    void BeginPass(DeviceEffect*, int32_t) override {}
    void EndPass(DeviceEffect*) override {}
    void EndEffect(DeviceEffect*) override {}

    DeviceMesh* CreateMesh(const MeshSource&) override { return nullptr; }
    void ReleaseMesh(DeviceMesh*) override {}
    std::span<const MeshSubset> MeshSubsets(const DeviceMesh*) const override { return {}; }
    void DrawMeshSubset(DeviceMesh*, int32_t) override {}

    DeviceFont* CreateFont(std::u16string_view, int32_t) override { return nullptr; }
    void ReleaseFont(DeviceFont*) override {}
    int32_t FontLineHeight(const DeviceFont*) const override { return 0; }
    int32_t MeasureText(const DeviceFont*, std::u16string_view) const override { return 0; }
    void DrawText(DeviceFont*, std::u16string_view, const IntRect&, uint32_t, const TextPlacement&) override {}
    bool AddPrivateFont(std::u16string_view) override { return true; }
};

} // namespace Tarv::Platform
