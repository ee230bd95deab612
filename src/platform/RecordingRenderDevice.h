#pragma once
// A render device that draws nothing and keeps everything: the objects
// made and released, every effect, pass and draw call in order (calls),
// and for each draw what it drew (draws): the vertices and indices, the
// effect, technique and pass it was drawn with, and the textures and values
// committed to the effect's parameters at that moment.
//
// What a real device would read from files or compute is given by the
// test: image sizes by file name, an effect's techniques, passes and
// parameters by file name, and font metrics (a fixed advance per character
// and a line height of the font's height plus a gap), so measurements can
// be asserted exactly.

#include "platform/RenderDevice.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tarv::Platform {

// What an effect file offers.
struct RecordedEffectSetup {
    std::vector<std::u16string> techniques = {u"RenderWithoutPixelShader", u"RenderWithPixelShader"};
    int32_t passCount = 1;
    // Engine parameter numbers the effect does not declare.
    std::set<int32_t> missingParameters;
};

struct DrawRecord {
    enum class Kind { Buffers, MeshSubset, Text };

    Kind kind = Kind::Buffers;
    // The begun effect (file name), its technique and pass; empty and -1 for
    // text.
    std::u16string effect;
    std::u16string technique;
    int32_t pass = -1;
    // Committed to the effect's parameters: textures by file name.
    std::map<int32_t, std::u16string> textures;
    std::map<int32_t, std::vector<float>> values;

    // Kind::Buffers.
    BufferDraw buffers;
    std::vector<ScreenSpaceVertex> screenVertices;
    std::vector<WorldVertex> worldVertices;
    std::vector<uint16_t> indices;

    // Kind::MeshSubset.
    const DeviceMesh* mesh = nullptr;
    int32_t subset = -1;

    // Kind::Text.
    std::u16string text;
    std::u16string typeFace;
    IntRect rect;
    uint32_t colour = 0;
    TextPlacement placement;
};

class RecordingRenderDevice final : public RenderDevice {
public:
    static constexpr int32_t kParameterNumbers = 128;

    RecordingRenderDevice();
    ~RecordingRenderDevice() override;
    RecordingRenderDevice(const RecordingRenderDevice&) = delete;
    RecordingRenderDevice& operator=(const RecordingRenderDevice&) = delete;

    bool IsOpen() const override { return true; }

    DeviceTexture* CreateTexture(std::u16string_view path, TextureShape shape) override;
    void ReleaseTexture(DeviceTexture* texture) override;
    TextureDescription DescribeTexture(const DeviceTexture* texture) const override;

    DeviceBuffer* CreateBuffer(BufferKind kind, int32_t capacity) override;
    void ReleaseBuffer(DeviceBuffer* buffer) override;
    void* LockBuffer(DeviceBuffer* buffer, int32_t first, int32_t count, bool discard) override;
    void UnlockBuffer(DeviceBuffer* buffer) override;
    void DrawBuffers(DeviceBuffer* vertices, DeviceBuffer* indices, const BufferDraw& draw) override;

    DeviceEffect* CreateEffect(std::u16string_view path) override;
    void ReleaseEffect(DeviceEffect* effect) override;
    int32_t TechniqueCount(const DeviceEffect* effect) const override;
    EffectHandle Technique(const DeviceEffect* effect, int32_t index) const override;
    std::u16string_view TechniqueName(const DeviceEffect* effect, int32_t index) const override;
    EffectHandle Parameter(const DeviceEffect* effect, int32_t number) const override;
    void SetTechnique(DeviceEffect* effect, EffectHandle technique) override;
    void SetTexture(DeviceEffect* effect, EffectHandle parameter, DeviceTexture* texture) override;
    void SetFloats(DeviceEffect* effect, EffectHandle parameter, std::span<const float> values) override;
    void CommitChanges(DeviceEffect* effect) override;
    int32_t BeginEffect(DeviceEffect* effect) override;
    void BeginPass(DeviceEffect* effect, int32_t pass) override;
    void EndPass(DeviceEffect* effect) override;
    void EndEffect(DeviceEffect* effect) override;

    DeviceMesh* CreateMesh(const MeshSource& source) override;
    void ReleaseMesh(DeviceMesh* mesh) override;
    std::span<const MeshSubset> MeshSubsets(const DeviceMesh* mesh) const override;
    void DrawMeshSubset(DeviceMesh* mesh, int32_t subset) override;

    DeviceFont* CreateFont(std::u16string_view typeFace, int32_t height) override;
    void ReleaseFont(DeviceFont* font) override;
    int32_t FontLineHeight(const DeviceFont* font) const override;
    int32_t MeasureText(const DeviceFont* font, std::u16string_view text) const override;
    void DrawText(DeviceFont* font, std::u16string_view text, const IntRect& rect, uint32_t colour,
                  const TextPlacement& placement) override;
    bool AddPrivateFont(std::u16string_view path) override;

    // Objects made and not yet released, of every kind.
    int32_t LiveObjectCount() const { return liveObjects_; }
    // The file name a texture was made from.
    static std::u16string_view TextureName(const DeviceTexture* texture);
    static const MeshSource* MeshSourceOf(const DeviceMesh* mesh);

    // Set by the test.
    std::map<std::u16string, TextureDescription> images; // by file name
    TextureDescription defaultImage{64, 64, 1, 2};
    std::map<std::u16string, RecordedEffectSetup> effects; // by file name
    RecordedEffectSetup defaultEffect;
    int32_t fontAdvance = 8;
    int32_t fontLineGap = 2;
    bool refuseFontFiles = false;

    // Kept by the device.
    std::vector<DrawRecord> draws;
    std::vector<std::string> calls; // one line per call, UTF-8
    std::vector<std::u16string> privateFonts;

private:
    void Call(std::string line);

    int32_t liveObjects_ = 0;
    // The effect between BeginEffect and EndEffect: draws are made with it.
    DeviceEffect* begunEffect_ = nullptr;
};

} // namespace Tarv::Platform
