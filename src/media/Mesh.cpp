#include "media/Mesh.h"

#include "archive/ArchiveValue.h"
#include "archive/CountedArrayField.h"
#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"
#include "foundation/Ray.h"
#include "foundation/Timer.h"
#include "media/MeshSystem.h"
#include "media/TextureSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace Tarv {

// Reads a record's values one after another and remembers whether any was
// missing or could not be read. Once the archive has failed nothing more is
// asked of it: the stream is out of step, and every later value would only
// add a report.
class MeshFieldReader {
public:
    explicit MeshFieldReader(Archive& archive) : archive_(archive) {}

    template <class T>
    bool operator()(std::u16string_view label, T& value)
    {
        if (!archive_.HasError() && ReadValue(archive_, label, value))
            return true;
        complete_ = false;
        return false;
    }
    // A nested record block; false when it is missing or could not be read.
    template <class Record>
    bool Block(std::u16string_view label, Record& record);
    // One item of a list: a record block, or a plain value.
    template <class Item>
    bool ListItem(std::u16string_view label, Item& item)
    {
        if constexpr (std::is_base_of_v<Archivable, Item>)
            return Block(label, item);
        else
            return (*this)(label, item);
    }
    template <class Record>
    void ReadRecordFields(Record& record)
    {
        record.Transfer(*this);
        record.AfterRead();
    }

    void MarkIncomplete() { complete_ = false; }
    bool Complete() const { return complete_ && !archive_.HasError(); }

private:
    Archive& archive_;
    bool complete_ = true;
};

namespace {

struct MeshFieldWriter {
    Archive& archive;

    template <class T>
    bool operator()(std::u16string_view label, T& value)
    {
        WriteValue(archive, label, value);
        return true;
    }
};

// The block through which a record's fields reach the shared reader.
template <class Record>
class BlockReading final : public Archivable {
public:
    BlockReading(MeshFieldReader& fields, Record& record) : fields_(fields), record_(record) {}
    void Read(Archive&) override { fields_.ReadRecordFields(record_); }
    void Write(Archive&) override {}

private:
    MeshFieldReader& fields_;
    Record& record_;
};

} // namespace

template <class Record>
bool MeshFieldReader::Block(std::u16string_view label, Record& record)
{
    BlockReading<Record> block(*this, record);
    if (archive_.HasError() || !archive_.ReadObject(label, block)) {
        complete_ = false;
        return false;
    }
    return !archive_.HasError();
}

// --- Records ---------------------------------------------------------------

template <class Record>
void MeshRecord<Record>::Read(Archive& archive)
{
    MeshFieldReader fields(archive);
    fields.ReadRecordFields(static_cast<Record&>(*this));
}

template <class Record>
void MeshRecord<Record>::Write(Archive& archive)
{
    MeshFieldWriter fields{archive};
    static_cast<Record&>(*this).Transfer(fields);
}

template <class Fields>
void Mesh::ArchivableVertex::Transfer(Fields& fields)
{
    fields(u"Position", vertex.position);
    fields(u"Normal", vertex.normal);
    fields(u"Tangent", vertex.tangent);
    fields(u"Color", color);
    fields(u"U0", vertex.u0);
    fields(u"V0", vertex.v0);
    fields(u"U1", vertex.u1);
    fields(u"V1", vertex.v1);
}

template <class Fields>
void Mesh::Material::Transfer(Fields& fields)
{
    fields(u"DiffuseTextureFileName", diffuseTextureFileName);
    fields(u"SelfIlluminationTextureFileName", selfIlluminationTextureFileName);
    fields(u"NormalTextureFileName", normalTextureFileName);
    fields(u"DisplacementTextureFileName", displacementTextureFileName);
    fields(u"TeamColorTextureFileName", teamColorTextureFileName);
    fields(u"Diffuse", diffuse);
    fields(u"Ambient", ambient);
    fields(u"Specular", specular);
    fields(u"Emissive", emissive);
    fields(u"Glossiness", glossiness);
}

void Mesh::Material::AfterRead()
{
    isTeamLogo = RemoveExtension(FileNameOf(teamColorTextureFileName.View()).View()) == u"TeamLogo";
}

template <class Fields>
void Mesh::Point::Transfer(Fields& fields)
{
    fields(u"DataString", dataString);
    fields(u"Position", position);
    fields(u"Orientation", orientation);
}

template <class Fields>
void Mesh::Triangle::Transfer(Fields& fields)
{
    fields(u"iVertex0", iVertex0);
    fields(u"iVertex1", iVertex1);
    fields(u"iVertex2", iVertex2);
    fields(u"iMaterial", iMaterial);
}

template class MeshRecord<Mesh::ArchivableVertex>;
template class MeshRecord<Mesh::Material>;
template class MeshRecord<Mesh::Point>;
template class MeshRecord<Mesh::Triangle>;

// --- Mesh data -------------------------------------------------------------

namespace {

constexpr std::u16string_view kDirectionNames[kBoxDirectionCount] = {u"UP",    u"DOWN",  u"LEFT",
                                                                     u"RIGHT", u"FRONT", u"BACK"};

// A read list takes the room its count asks for up to this many bytes at
// once, and beyond that grows with the records really read, so a damaged
// count costs little more than the data behind it.
constexpr int64_t kFirstReadBytes = int64_t{32} << 20;

// A vertex faces a direction when its normal lies within 67.5 degrees (3/8 pi).
constexpr float kFacingAngle = 1.1780972f;

// The least clamped dot product whose arc cosine is within the facing angle.
// The arc cosine falls as the dot product rises, so comparing dot products
// with it decides exactly as comparing angles would, without an arc cosine
// per vertex and direction.
float LeastFacingDot()
{
    uint32_t low = 0;                              // 0.0f, whose arc cosine pi/2 is too wide
    uint32_t high = std::bit_cast<uint32_t>(1.0f); // arc cosine 0
    while (high - low > 1) {
        const uint32_t middle = low + (high - low) / 2;
        if (Acos(std::bit_cast<float>(middle)) <= kFacingAngle)
            high = middle;
        else
            low = middle;
    }
    return std::bit_cast<float>(high);
}

// Of the cached vertices facing one direction, those nearer each other than
// this share of the bounding radius are thinned out.
constexpr float kThinningShare = 0.01f;

FixedString<64> CachedCountLabel(int32_t direction)
{
    FixedString<64> label;
    FormatText(label.Buffer(), u"NumCachedVertexIndicesInDirection:%s", kDirectionNames[direction]);
    return label;
}

template <class T>
void MakeRoomForOneMore(DynamicVector<T>& list, int32_t promised)
{
    if (list.Count() < list.Capacity())
        return;
    constexpr int64_t kFirstCapacity = std::max<int64_t>(1, kFirstReadBytes / static_cast<int64_t>(sizeof(T)));
    const int64_t grown = std::max<int64_t>(static_cast<int64_t>(list.Capacity()) * 2 + 1, kFirstCapacity);
    list.Reserve(static_cast<int32_t>(std::min<int64_t>(grown, promised)));
}

const Mesh::Vertex& Kept(const Mesh::ArchivableVertex& read)
{
    return read.vertex;
}

template <class Record>
const Record& Kept(const Record& read)
{
    return read;
}

// A count and that many items; the list is replaced by the items read.
// Items that the count promised and the archive could not supply make the
// read incomplete.
template <class Item, class Stored>
void ReadRecords(MeshFieldReader& fields, std::u16string_view countLabel, std::u16string_view itemLabel,
                 DynamicVector<Stored>& list)
{
    int32_t count = 0;
    fields(countLabel, count);
    list.Reserve(0, false);
    if (count < 0) {
        CheckArchivedCount(countLabel, count, std::numeric_limits<int32_t>::max());
        fields.MarkIncomplete();
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        Item item;
        if (!fields.ListItem(itemLabel, item)) {
            PrintMessage(u"%s is %d but only %d could be read.\n", countLabel, count, i);
            return;
        }
        MakeRoomForOneMore(list, count);
        list.PushBack(Kept(item));
    }
}

template <class Item, class Stored>
void WriteRecords(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                  DynamicVector<Stored>& list)
{
    archive.WriteInt(countLabel, list.Count());
    for (Stored& stored : list) {
        if constexpr (std::is_same_v<Item, Stored>) {
            archive.WriteObject(itemLabel, stored);
        } else {
            Item item(stored);
            archive.WriteObject(itemLabel, item);
        }
    }
}

// Ascending; a NaN key from a damaged file sorts last, keeping the order strict.
bool KeyLess(float a, float b)
{
    return a < b || (!std::isnan(a) && std::isnan(b));
}

Vector3 Halved(const Vector3& v)
{
    return {v.x / 2.0f, v.y / 2.0f, v.z / 2.0f};
}

} // namespace

Mesh::Data::Data()
{
    defaultPoint.orientation = IdentityMatrix3();
}

void Mesh::Data::Read(Archive& archive)
{
    MeshFieldReader fields(archive);
    fields(u"hasValidTangents", hasValidTangents);
    fields(u"BoundingRadius", boundingRadius);
    fields(u"MaxBoundingExtents", maxBoundingExtents);
    fields(u"MinBoundingExtents", minBoundingExtents);
    ReadRecords<Material>(fields, u"NumMaterials", u"Material", materials);
    ReadRecords<Point>(fields, u"NumPoints", u"Point", points);
    ReadRecords<ArchivableVertex>(fields, u"NumVertices", u"Vertex", vertices);
    ReadRecords<Triangle>(fields, u"NumTriangles", u"Triangle", triangles);
    // Rebuilt on every write, but read all the same: a file cut short shows
    // here as a missing label.
    for (int32_t d = 0; d < kBoxDirectionCount; ++d)
        ReadRecords<int32_t>(fields, CachedCountLabel(d).View(), u"Index", cachedVertexIndices[d]);
    readComplete = fields.Complete();

    extentsSize = maxBoundingExtents - minBoundingExtents;
    extentsCenter = Halved(maxBoundingExtents + minBoundingExtents);
    extentsHalfSize = Halved(maxBoundingExtents - minBoundingExtents);
}

void Mesh::Data::Write(Archive& archive)
{
    archive.WriteBool(u"hasValidTangents", hasValidTangents);
    archive.WriteFloat(u"BoundingRadius", boundingRadius);
    archive.WriteVector3(u"MaxBoundingExtents", maxBoundingExtents);
    archive.WriteVector3(u"MinBoundingExtents", minBoundingExtents);
    WriteRecords<Material>(archive, u"NumMaterials", u"Material", materials);
    WriteRecords<Point>(archive, u"NumPoints", u"Point", points);
    WriteRecords<ArchivableVertex>(archive, u"NumVertices", u"Vertex", vertices);
    WriteRecords<Triangle>(archive, u"NumTriangles", u"Triangle", triangles);
    ComputeCachedVertexIndices();
    for (int32_t d = 0; d < kBoxDirectionCount; ++d) {
        const VertexIndexVector& list = cachedVertexIndices[d];
        archive.WriteInt(CachedCountLabel(d).View(), list.Count());
        for (const int32_t index : list)
            archive.WriteInt(u"Index", index);
    }
}

bool Mesh::Data::Load(std::u16string_view path)
{
    loaded = true;
    fileName = path;
    readComplete = false;
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForRead(path, false);
    if (!archive)
        return false;
    const bool found = archive->ReadObject(u"MeshData", *this);
    checksum = archive->Checksum();
    const bool closed = system.Close(archive);
    readComplete = found && readComplete && closed;
    return readComplete;
}

void Mesh::Data::ComputeCachedVertexIndices()
{
    static const float leastFacingDot = LeastFacingDot();
    const Matrix3 axes = IdentityMatrix3();
    const int32_t vertexCount = vertices.Count();
    const double thinningDistance = static_cast<double>(boundingRadius) * static_cast<double>(kThinningShare);
    std::vector<int32_t> facing;
    std::vector<float> keys; // by vertex index
    facing.reserve(static_cast<size_t>(vertexCount));
    keys.resize(static_cast<size_t>(vertexCount));
    for (int32_t d = 0; d < kBoxDirectionCount; ++d) {
        const Vector3 axis = BoxDirectionVector(axes, d);
        facing.clear();
        for (int32_t i = 0; i < vertexCount; ++i) {
            if (ClampedDot(vertices[i].normal, axis) >= leastFacingDot) {
                facing.push_back(i);
                keys[static_cast<size_t>(i)] = DistanceAlongDirection(vertices[i].position, d, boundingRadius);
            }
        }
        // Stable, so that vertices at the same distance keep their order on
        // every build.
        std::stable_sort(facing.begin(), facing.end(), [&keys](int32_t a, int32_t b) {
            return KeyLess(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
        });
        // Thinning starts from vertex 0, whether or not it faces d.
        int32_t previous = 0;
        size_t kept = 0;
        for (const int32_t entry : facing) {
            if (entry != previous) {
                const float distance = Vector3Length(vertices[previous].position - vertices[entry].position);
                if (static_cast<double>(distance) < thinningDistance)
                    continue;
                previous = entry;
            }
            facing[kept++] = entry;
        }
        VertexIndexVector& list = cachedVertexIndices[d];
        list.Reserve(static_cast<int32_t>(kept), false);
        for (size_t i = 0; i < kept; ++i)
            list.PushBack(facing[i]);
    }
}

// --- Mesh ------------------------------------------------------------------

void Mesh::CreateDeviceObjects()
{
    RealTimer timer;
    timer.Start();
    // The device mesh, its subset table and the materials' textures (one
    // per material and kind, acquired with the mesh's load options) need a
    // render device; this build has none, so they stay absent and empty.
    GetMeshSystem().totalDeviceObjectSeconds += timer.GetElapsedSeconds();
}

void Mesh::ReleaseDeviceObjects()
{
    for (TextureList* list : {&diffuseTextures, &selfIlluminationTextures, &normalTextures, &displacementTextures,
                              &teamColorTextures}) {
        for (FileTexture* texture : *list)
            GetTextureSystem().ReleaseFileTexture(texture);
        list->Reserve(0, false);
    }
    subsets.Reserve(0, false);
    deviceMesh = nullptr;
}

bool Mesh::IntersectRay(const Ray& ray, float* distance, int32_t* triangleIndex) const
{
    const int32_t vertexCount = data.vertices.Count();
    auto valid = [vertexCount](int32_t index) { return index >= 0 && index < vertexCount; };
    bool hit = false;
    bool stored = false;
    for (int32_t i = 0; i < data.triangles.Count(); ++i) {
        const Triangle& triangle = data.triangles[i];
        if (!valid(triangle.iVertex0) || !valid(triangle.iVertex1) || !valid(triangle.iVertex2))
            continue;
        const Tarv::Triangle corners{data.vertices[triangle.iVertex0].position,
                                     data.vertices[triangle.iVertex1].position,
                                     data.vertices[triangle.iVertex2].position};
        const RayHits hits = IntersectRayTriangle(corners, ray);
        if (hits.count == 0)
            continue;
        hit = true;
        if (distance && (!stored || hits.distance[0] < *distance)) {
            *distance = hits.distance[0];
            stored = true;
            if (triangleIndex)
                *triangleIndex = i;
        }
    }
    return hit;
}

} // namespace Tarv
