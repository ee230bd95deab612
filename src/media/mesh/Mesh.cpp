#include "media/mesh/Mesh.h"

#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"
#include "foundation/Timer.h"
#include "foundation/math/Ray.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace Tarv {

// --- Records ---------------------------------------------------------------

void Mesh::Material::AfterRead()
{
    isTeamLogo = RemoveExtension(FileNameOf(teamColorTextureFileName.View()).View()) == u"TeamLogo";
}

// --- Mesh data -------------------------------------------------------------

namespace {

constexpr std::u16string_view kDirectionNames[kBoxDirectionCount] = {u"UP",    u"DOWN",  u"LEFT",
                                                                     u"RIGHT", u"FRONT", u"BACK"};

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

// A distance as a number whose order is the distances' ascending order,
// with a NaN from a damaged file last and all NaNs equal; -0 is 0.
uint32_t SortKey(float distance)
{
    if (std::isnan(distance))
        return UINT32_MAX;
    return distance == 0.0f ? 0u : std::bit_cast<uint32_t>(distance); // never negative otherwise
}

// Entries carry their sort key in the high word and their vertex index in
// the low one. Sorted by key a byte at a time, each pass keeping the order
// of equal keys, so entries at the same distance stay in vertex order on
// every build. Returns whichever of the two arrays holds the result.
uint64_t* SortByKey(uint64_t* entries, uint64_t* scratch, size_t count)
{
    for (int32_t shift = 32; shift < 64; shift += 8) {
        size_t places[256] = {};
        for (size_t i = 0; i < count; ++i)
            ++places[entries[i] >> shift & 0xff];
        if (count == 0 || places[entries[0] >> shift & 0xff] == count)
            continue; // every key has this byte
        size_t next = 0;
        for (size_t& place : places)
            next += std::exchange(place, next);
        for (size_t i = 0; i < count; ++i)
            scratch[places[entries[i] >> shift & 0xff]++] = entries[i];
        std::swap(entries, scratch);
    }
    return entries;
}

// UP to RIGHT sort by the distance along z, FRONT and BACK along x.
constexpr int32_t kKeyKinds = 2;
int32_t KeyKind(int32_t direction)
{
    return direction < kBoxFront ? 0 : 1;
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

template <class Fields>
void Mesh::Data::ArchiveFields(Fields& fields)
{
    fields(u"hasValidTangents", hasValidTangents);
    fields(u"BoundingRadius", boundingRadius);
    fields(u"MaxBoundingExtents", maxBoundingExtents);
    fields(u"MinBoundingExtents", minBoundingExtents);
    fields(u"NumMaterials", u"Material", materials);
    fields(u"NumPoints", u"Point", points);
    fields(u"NumVertices", u"Vertex", vertices, ItemsAs<ArchivableVertex>{});
    fields(u"NumTriangles", u"Triangle", triangles, ItemsAs<ArchivableTriangle>{});
    // Rebuilt on every write, but read all the same: a file cut short shows
    // here as a missing label.
    if constexpr (!Fields::kReading)
        ComputeCachedVertexIndices();
    for (int32_t d = 0; d < kBoxDirectionCount; ++d)
        fields(CachedCountLabel(d).View(), u"Index", cachedVertexIndices[d]);
    if constexpr (Fields::kReading) {
        extentsSize = maxBoundingExtents - minBoundingExtents;
        extentsCenter = Halved(maxBoundingExtents + minBoundingExtents);
        extentsHalfSize = Halved(maxBoundingExtents - minBoundingExtents);
    }
}

template void Mesh::Data::ArchiveFields(FieldReader&);
template void Mesh::Data::ArchiveFields(FieldWriter&);

bool Mesh::Data::Load(std::u16string_view path)
{
    loaded = true;
    fileName = path;
    lastLoad = FileReadOutcome{};
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForRead(path, false);
    if (!archive)
        return false;
    archive->ReadObject(u"MeshData", *this);
    checksum = archive->Checksum();
    lastLoad = system.CloseRead(archive);
    return lastLoad.ReadCleanly();
}

void Mesh::Data::ComputeCachedVertexIndices()
{
    static const float leastFacingDot = LeastFacingDot();
    const Matrix3 axes = IdentityMatrix3();
    const int32_t vertexCount = vertices.Count();
    const auto count = static_cast<size_t>(vertexCount);
    const double thinningDistance = static_cast<double>(boundingRadius) * static_cast<double>(kThinningShare);

    // One pass over the vertices: the directions each faces, and its keys.
    Vector3 axis[kBoxDirectionCount];
    for (int32_t d = 0; d < kBoxDirectionCount; ++d)
        axis[d] = BoxDirectionVector(axes, d);
    std::vector<uint8_t> faces(count);
    DynamicVector<uint32_t> keys;
    keys.Reserve(kKeyKinds * vertexCount, false);
    size_t facing[kBoxDirectionCount] = {};
    for (int32_t i = 0; i < vertexCount; ++i) {
        const Vertex& vertex = vertices[i];
        uint8_t mask = 0;
        for (int32_t d = 0; d < kBoxDirectionCount; ++d) {
            if (ClampedDot(vertex.normal, axis[d]) >= leastFacingDot) {
                mask |= static_cast<uint8_t>(1u << d);
                ++facing[d];
            }
        }
        faces[static_cast<size_t>(i)] = mask;
        keys.Data()[i] = SortKey(DistanceAlongDirection(vertex.position, kBoxUp, boundingRadius));
        keys.Data()[vertexCount + i] = SortKey(DistanceAlongDirection(vertex.position, kBoxFront, boundingRadius));
    }

    const size_t most = *std::max_element(std::begin(facing), std::end(facing));
    DynamicVector<uint64_t> entries;
    entries.Reserve(static_cast<int32_t>(2 * most), false);
    for (int32_t d = 0; d < kBoxDirectionCount; ++d) {
        const uint32_t* key = keys.Data() + static_cast<size_t>(KeyKind(d)) * count;
        uint64_t* list = entries.Data();
        size_t listed = 0;
        for (size_t i = 0; i < count; ++i) {
            if (faces[i] >> d & 1)
                list[listed++] = uint64_t{key[i]} << 32 | i;
        }
        list = SortByKey(list, entries.Data() + most, listed);

        // Thinning starts from vertex 0, whether or not it faces d.
        int32_t previous = 0;
        size_t kept = 0;
        for (size_t k = 0; k < listed; ++k) {
            const auto entry = static_cast<int32_t>(list[k] & UINT32_MAX);
            if (entry != previous) {
                const float distance = Vector3Length(vertices[previous].position - vertices[entry].position);
                if (static_cast<double>(distance) < thinningDistance)
                    continue;
                previous = entry;
            }
            list[kept++] = static_cast<uint64_t>(entry);
        }
        // The storage the list had (that of a list just read, say) is used
        // again when it holds the new one.
        VertexIndexVector& indices = cachedVertexIndices[d];
        if (indices.Capacity() < static_cast<int32_t>(kept))
            indices.Reserve(static_cast<int32_t>(kept), false);
        indices.Clear();
        for (size_t k = 0; k < kept; ++k)
            indices.PushBack(static_cast<int32_t>(list[k]));
    }
}

// --- Mesh ------------------------------------------------------------------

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
