/*
 * Stands in for a render device with heap objects that hold names, arrays and settings, and copies
 * what each draw used into a record. An effect's textures and values wait in pending maps until
 * CommitChanges or BeginPass moves them to the committed maps, which is where draws read them. The
 * device remembers one begun effect, and buffer and mesh draws take their effect state from it, so
 * they belong between BeginEffect and EndEffect. All kinds of object share one live count, raised
 * on creation and lowered on release.
 */
#include "platform/RecordingRenderDevice.h"

#include "foundation/text/Utf.h"
#include "platform/RecordedFileName.h"

#include <algorithm>

namespace Tarv::Platform {

struct DeviceTexture {
    std::u16string name;
    TextureShape shape = TextureShape::Plain;
    TextureDescription description;
};

// Only the array that matches the kind is given elements; the other two stay empty. The locked
// flag allows one lock at a time.
struct DeviceBuffer {
    BufferKind kind = BufferKind::Indices16;
    int32_t capacity = 0;
    std::vector<ScreenSpaceVertex> screen;
    std::vector<WorldVertex> world;
    std::vector<uint16_t> indices;
    bool locked = false;
};

struct DeviceEffect {
    std::u16string name;
    RecordedEffectSetup setup;
    // An index into the setup's techniques, -1 until SetTechnique finds a match.
    int32_t technique = -1;
    int32_t pass = -1;
    // Set since the last commit, and committed. Textures are kept by name,
    // as a device keeps a bound texture alive on its own.
    std::map<int32_t, std::u16string> pendingTextures;
    // Keyed by parameter number, so setting the same parameter twice before a commit keeps the
    // last values.
    std::map<int32_t, std::vector<float>> pendingValues;
    std::map<int32_t, std::u16string> textures;
    std::map<int32_t, std::vector<float>> values;
};

struct DeviceFont {
    std::u16string typeFace;
    int32_t height = 0;
};

// The source is built from the mesh's own arrays, so it describes the copy and not the caller's
// data.
struct DeviceMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<int32_t> attributes;
    std::vector<MeshSubset> subsets;
    MeshSource source;
};

namespace {

// Parameter handles are addresses in this table, so a handle names its
// number.
const char kParameterSlots[RecordingRenderDevice::kParameterNumbers] = {};

const char* BufferKindName(BufferKind kind)
{
    switch (kind) {
    case BufferKind::ScreenVertices:
        return "ScreenVertices";
    case BufferKind::WorldVertices:
        return "WorldVertices";
    case BufferKind::Indices16:
        return "Indices16";
    }
    return "?";
}

// Gives the distance from the start of the table, so the handle to slot 5 yields 5. The handle
// must be a non-null one from Parameter, since subtracting pointers is defined only within one
// array.
int32_t ParameterNumber(EffectHandle parameter)
{
    return static_cast<int32_t>(static_cast<const char*>(parameter) - kParameterSlots);
}

// Runs of equal material ids in triangle order, as a device's attribute
// table of a mesh sorted by material.
std::vector<MeshSubset> BuildSubsets(const MeshSource& source)
{
    std::vector<MeshSubset> subsets;
    const int32_t faces = static_cast<int32_t>(source.attributes.size());
    for (int32_t face = 0; face < faces; ++face) {
        // A new run opens when the id differs from the triangle before. Ids 2, 2, 5 give two
        // subsets, the first with start 0 and count 2, the second with start 2 and count 1. An id
        // that comes back later opens another subset: 2, 5, 2 gives three.
        if (subsets.empty() || subsets.back().materialId != source.attributes[face])
            subsets.push_back(MeshSubset{source.attributes[face], face, 0, 0, 0});
        ++subsets.back().faceCount;
    }
    for (MeshSubset& subset : subsets) {
        // Each triangle needs three indices. A run that reaches past the index list keeps a vertex
        // range of 0 and 0.
        if (source.indices.size() < static_cast<size_t>((subset.faceStart + subset.faceCount) * 3))
            continue;
        const auto first = source.indices.begin() + subset.faceStart * 3;
        // The vertex range spans the lowest to the highest index used, gaps included. Indices 4,
        // 5, 6, 6, 5, 9 give start 4 and count 9 - 4 + 1 = 6.
        const auto [low, high] = std::minmax_element(first, first + subset.faceCount * 3);
        subset.vertexStart = *low;
        subset.vertexCount = *high - *low + 1;
    }
    return subsets;
}

} // namespace

RecordingRenderDevice::RecordingRenderDevice() = default;
RecordingRenderDevice::~RecordingRenderDevice() = default;

void RecordingRenderDevice::Call(std::string line)
{
    calls.push_back(std::move(line));
}

DeviceTexture* RecordingRenderDevice::CreateTexture(std::u16string_view path, TextureShape shape)
{
    // An empty path ends here, before anything is logged or counted.
    if (path.empty())
        return nullptr;
    // The texture starts with the default description, which an entry in images under the same
    // file name replaces. The description is copied, so later changes to images do not reach this
    // texture.
    auto* texture = new DeviceTexture{RecordedFileName(path), shape, defaultImage};
    if (const auto image = images.find(texture->name); image != images.end())
        texture->description = image->second;
    ++liveObjects_;
    const char* shapes[] = {"", " cube", " volume"};
    // The shape's numeric value picks the suffix, so the array must follow the order of
    // TextureShape and cover each value passed in.
    Call("CreateTexture " + ToUtf8(texture->name) + shapes[static_cast<int32_t>(shape)]);
    return texture;
}

void RecordingRenderDevice::ReleaseTexture(DeviceTexture* texture)
{
    Call("ReleaseTexture " + ToUtf8(texture->name));
    --liveObjects_;
    delete texture;
}

TextureDescription RecordingRenderDevice::DescribeTexture(const DeviceTexture* texture) const
{
    return texture->description;
}

std::u16string_view RecordingRenderDevice::TextureName(const DeviceTexture* texture)
{
    // The view points into the texture, so it lasts only until the texture is released.
    return texture ? std::u16string_view(texture->name) : std::u16string_view(u"null");
}

DeviceBuffer* RecordingRenderDevice::CreateBuffer(BufferKind kind, int32_t capacity)
{
    auto* buffer = new DeviceBuffer{kind, capacity, {}, {}, {}, false};
    // A negative capacity gets empty storage here, but the buffer keeps the number it was given.
    const size_t size = static_cast<size_t>(std::max(capacity, 0));
    switch (kind) {
    case BufferKind::ScreenVertices:
        buffer->screen.resize(size);
        break;
    case BufferKind::WorldVertices:
        buffer->world.resize(size);
        break;
    case BufferKind::Indices16:
        buffer->indices.resize(size);
        break;
    }
    ++liveObjects_;
    Call(std::string("CreateBuffer ") + BufferKindName(kind) + " " + std::to_string(capacity));
    return buffer;
}

void RecordingRenderDevice::ReleaseBuffer(DeviceBuffer* buffer)
{
    Call(std::string("ReleaseBuffer ") + BufferKindName(buffer->kind));
    --liveObjects_;
    delete buffer;
}

void* RecordingRenderDevice::LockBuffer(DeviceBuffer* buffer, int32_t first, int32_t count, bool discard)
{
    Call(std::string("LockBuffer ") + BufferKindName(buffer->kind) + " " + std::to_string(first) + " " +
         std::to_string(count) + (discard ? " discard" : ""));
    // Comparing with capacity minus count avoids the overflow that first + count could cause; the
    // sign checks must come before it. With capacity 100 and count 40, a first of 60 passes and 61
    // fails. A refused lock is still logged and leaves the locked flag alone.
    if (buffer->locked || first < 0 || count < 0 || first > buffer->capacity - count)
        return nullptr;
    // Discard shows only in the log: the old contents stay, and the pointer leads straight into
    // the buffer's storage.
    buffer->locked = true;
    switch (buffer->kind) {
    case BufferKind::ScreenVertices:
        return buffer->screen.data() + first;
    case BufferKind::WorldVertices:
        return buffer->world.data() + first;
    case BufferKind::Indices16:
        return buffer->indices.data() + first;
    }
    return nullptr;
}

void RecordingRenderDevice::UnlockBuffer(DeviceBuffer* buffer)
{
    // Unlocking adds no line to calls.
    buffer->locked = false;
}

namespace {

// The effect state a draw is made with.
DrawRecord EffectDrawRecord(DrawRecord::Kind kind, const DeviceEffect* effect)
{
    // Everything is copied, so later commits, or the release of the effect, do not alter a record
    // already made. Without a begun effect the record keeps its defaults.
    DrawRecord record;
    record.kind = kind;
    if (!effect)
        return record;
    record.effect = effect->name;
    if (effect->technique >= 0)
        record.technique = effect->setup.techniques[static_cast<size_t>(effect->technique)];
    record.pass = effect->pass;
    record.textures = effect->textures;
    record.values = effect->values;
    return record;
}

template <class T>
std::vector<T> Slice(const std::vector<T>& items, int32_t first, int32_t count)
{
    // The sum is made in size_t, where two non-negative 32-bit numbers cannot overflow. A range
    // that does not fit gives an empty result, not a shortened one: of 10 items, first 8 and count
    // 3 gives none.
    if (first < 0 || count <= 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > items.size())
        return {};
    return std::vector<T>(items.begin() + first, items.begin() + first + count);
}

} // namespace

void RecordingRenderDevice::DrawBuffers(DeviceBuffer* vertices, DeviceBuffer* indices, const BufferDraw& draw)
{
    Call("DrawBuffers " + std::to_string(draw.firstVertex) + " " + std::to_string(draw.vertexCount) + " " +
         std::to_string(draw.firstIndex) + " " + std::to_string(draw.indexCount) + " state " +
         std::to_string(draw.batchState));
    // The vertices and indices are copied at the draw, so a caller may refill the buffer for the
    // next batch and earlier records stay as drawn. Index values are kept as stored, not shifted
    // to the start of the copied vertices.
    DrawRecord record = EffectDrawRecord(DrawRecord::Kind::Buffers, begunEffect_);
    record.buffers = draw;
    if (vertices->kind == BufferKind::ScreenVertices)
        record.screenVertices = Slice(vertices->screen, draw.firstVertex, draw.vertexCount);
    else
        record.worldVertices = Slice(vertices->world, draw.firstVertex, draw.vertexCount);
    if (indices)
        record.indices = Slice(indices->indices, draw.firstIndex, draw.indexCount);
    draws.push_back(std::move(record));
}

DeviceEffect* RecordingRenderDevice::CreateEffect(std::u16string_view path)
{
    auto* effect = new DeviceEffect;
    effect->name = RecordedFileName(path);
    const auto setup = effects.find(effect->name);
    // The setup is copied, so changes to effects or defaultEffect reach only effects created
    // afterwards.
    effect->setup = setup != effects.end() ? setup->second : defaultEffect;
    ++liveObjects_;
    Call("CreateEffect " + ToUtf8(effect->name));
    return effect;
}

void RecordingRenderDevice::ReleaseEffect(DeviceEffect* effect)
{
    Call("ReleaseEffect " + ToUtf8(effect->name));
    // Clearing the begun effect keeps a later draw from reading a deleted one.
    if (begunEffect_ == effect)
        begunEffect_ = nullptr;
    --liveObjects_;
    delete effect;
}

int32_t RecordingRenderDevice::TechniqueCount(const DeviceEffect* effect) const
{
    return static_cast<int32_t>(effect->setup.techniques.size());
}

EffectHandle RecordingRenderDevice::Technique(const DeviceEffect* effect, int32_t index) const
{
    if (index < 0 || index >= TechniqueCount(effect))
        return nullptr;
    // The handle is the address of the name inside this effect, so it fits no other effect, even
    // one with the same technique names, and ends with this one.
    return &effect->setup.techniques[static_cast<size_t>(index)];
}

std::u16string_view RecordingRenderDevice::TechniqueName(const DeviceEffect* effect, int32_t index) const
{
    if (index < 0 || index >= TechniqueCount(effect))
        return {};
    return effect->setup.techniques[static_cast<size_t>(index)];
}

EffectHandle RecordingRenderDevice::Parameter(const DeviceEffect* effect, int32_t number) const
{
    // Numbers run from 0 to 127. Null tells the caller that the effect lacks the parameter; for
    // the rest, the handle is the same for every effect, because they share one table.
    if (number < 0 || number >= kParameterNumbers || effect->setup.missingParameters.count(number))
        return nullptr;
    return &kParameterSlots[number];
}

void RecordingRenderDevice::SetTechnique(DeviceEffect* effect, EffectHandle technique)
{
    for (int32_t i = 0; i < TechniqueCount(effect); ++i) {
        // Handles are compared by address. One that matches no technique changes nothing and
        // leaves no line.
        if (Technique(effect, i) == technique) {
            effect->technique = i;
            Call("SetTechnique " + ToUtf8(effect->name) + " " + ToUtf8(TechniqueName(effect, i)));
        }
    }
}

void RecordingRenderDevice::SetTexture(DeviceEffect* effect, EffectHandle parameter, DeviceTexture* texture)
{
    const int32_t number = ParameterNumber(parameter);
    // An empty name stands for no texture. It is stored rather than skipped so that the commit
    // knows to remove the binding.
    effect->pendingTextures[number] = texture ? texture->name : std::u16string();
    Call("SetTexture " + ToUtf8(effect->name) + " " + std::to_string(number) + " " + ToUtf8(TextureName(texture)));
}

void RecordingRenderDevice::SetFloats(DeviceEffect* effect, EffectHandle parameter, std::span<const float> values)
{
    const int32_t number = ParameterNumber(parameter);
    effect->pendingValues[number].assign(values.begin(), values.end());
    Call("SetFloats " + ToUtf8(effect->name) + " " + std::to_string(number));
}

namespace {

// What was set takes effect.
void Commit(DeviceEffect* effect)
{
    // Only numbers set since the last commit change. With "a" committed at 3, pending an empty
    // name at 3 and "b" at 7 leaves just "b" at 7.
    for (const auto& [number, name] : effect->pendingTextures) {
        if (name.empty())
            effect->textures.erase(number);
        else
            effect->textures[number] = name;
    }
    // The values are moved out, which is why the pending map must be cleared afterwards: a second
    // commit would otherwise copy the emptied vectors over good values.
    for (auto& [number, values] : effect->pendingValues)
        effect->values[number] = std::move(values);
    effect->pendingTextures.clear();
    effect->pendingValues.clear();
}

} // namespace

void RecordingRenderDevice::CommitChanges(DeviceEffect* effect)
{
    Call("CommitChanges " + ToUtf8(effect->name));
    Commit(effect);
}

int32_t RecordingRenderDevice::BeginEffect(DeviceEffect* effect)
{
    Call("BeginEffect " + ToUtf8(effect->name));
    // Only one effect is current: beginning another replaces it for the draws that follow.
    begunEffect_ = effect;
    // With no technique chosen there are no passes, so a caller that loops over the count draws
    // nothing.
    return effect->technique >= 0 ? effect->setup.passCount : 0;
}

void RecordingRenderDevice::BeginPass(DeviceEffect* effect, int32_t pass)
{
    Call("BeginPass " + ToUtf8(effect->name) + " " + std::to_string(pass));
    // Beginning a pass applies what was set before it.
    Commit(effect);
    // Draws record this number until EndPass sets it back to -1.
    effect->pass = pass;
}

void RecordingRenderDevice::EndPass(DeviceEffect* effect)
{
    Call("EndPass " + ToUtf8(effect->name));
    // The committed textures and values stay, and carry over into the next pass.
    effect->pass = -1;
}

void RecordingRenderDevice::EndEffect(DeviceEffect* effect)
{
    Call("EndEffect " + ToUtf8(effect->name));
    // Ending an effect other than the current one leaves the current one begun.
    if (begunEffect_ == effect)
        begunEffect_ = nullptr;
}

DeviceMesh* RecordingRenderDevice::CreateMesh(const MeshSource& source)
{
    auto* mesh = new DeviceMesh;
    mesh->vertices.assign(source.vertices.begin(), source.vertices.end());
    mesh->indices.assign(source.indices.begin(), source.indices.end());
    mesh->attributes.assign(source.attributes.begin(), source.attributes.end());
    // The arrays must be filled before the source is built from them, and the subsets are then
    // worked out from that source.
    mesh->source = MeshSource{mesh->vertices, mesh->indices, mesh->attributes, source.computeTangents};
    mesh->subsets = BuildSubsets(mesh->source);
    ++liveObjects_;
    Call("CreateMesh " + std::to_string(mesh->vertices.size()) + " vertices " +
         std::to_string(mesh->attributes.size()) + " triangles");
    return mesh;
}

void RecordingRenderDevice::ReleaseMesh(DeviceMesh* mesh)
{
    Call("ReleaseMesh");
    --liveObjects_;
    delete mesh;
}

std::span<const MeshSubset> RecordingRenderDevice::MeshSubsets(const DeviceMesh* mesh) const
{
    return mesh->subsets;
}

const MeshSource* RecordingRenderDevice::MeshSourceOf(const DeviceMesh* mesh)
{
    return mesh ? &mesh->source : nullptr;
}

void RecordingRenderDevice::DrawMeshSubset(DeviceMesh* mesh, int32_t subset)
{
    Call("DrawMeshSubset " + std::to_string(subset));
    DrawRecord record = EffectDrawRecord(DrawRecord::Kind::MeshSubset, begunEffect_);
    // The record holds the mesh's address, not a copy, so the mesh must still be alive when a test
    // looks through it. The subset number is recorded unchecked.
    record.mesh = mesh;
    record.subset = subset;
    draws.push_back(std::move(record));
}

DeviceFont* RecordingRenderDevice::CreateFont(std::u16string_view typeFace, int32_t height)
{
    Call("CreateFont " + ToUtf8(typeFace) + " " + std::to_string(height));
    // An empty typeface or a height of 0 or less gives null, after the call is logged and without
    // touching the live count.
    if (typeFace.empty() || height <= 0)
        return nullptr;
    ++liveObjects_;
    return new DeviceFont{std::u16string(typeFace), height};
}

void RecordingRenderDevice::ReleaseFont(DeviceFont* font)
{
    Call("ReleaseFont " + ToUtf8(font->typeFace));
    --liveObjects_;
    delete font;
}

int32_t RecordingRenderDevice::FontLineHeight(const DeviceFont* font) const
{
    return font->height + fontLineGap;
}

int32_t RecordingRenderDevice::MeasureText(const DeviceFont*, std::u16string_view text) const
{
    // Trailing spaces add no width, while leading and inner ones do. With an advance of 8, "a b "
    // measures 3 * 8 = 24, and text of spaces alone measures 0. The count is in UTF-16 units.
    const size_t end = text.find_last_not_of(u' ');
    const size_t measured = end == std::u16string_view::npos ? 0 : end + 1;
    return static_cast<int32_t>(measured) * fontAdvance;
}

void RecordingRenderDevice::DrawText(DeviceFont* font, std::u16string_view text, const IntRect& rect,
                                     uint32_t colour, const TextPlacement& placement)
{
    Call("DrawText " + ToUtf8(font->typeFace) + " " + ToUtf8(text));
    // Text does not go through EffectDrawRecord, so its record names no effect even while one is
    // begun.
    DrawRecord record;
    record.kind = DrawRecord::Kind::Text;
    record.text = text;
    record.typeFace = font->typeFace;
    record.rect = rect;
    record.colour = colour;
    record.placement = placement;
    draws.push_back(std::move(record));
}

bool RecordingRenderDevice::AddPrivateFont(std::u16string_view path)
{
    // The path is logged and kept whole, not cut to the file name as for textures and effects. A
    // refused font leaves its line but does not join privateFonts.
    Call("AddPrivateFont " + ToUtf8(path));
    if (refuseFontFiles)
        return false;
    privateFonts.emplace_back(path);
    return true;
}

} // namespace Tarv::Platform
