#include "media/Mesh.h"

#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"
#include "foundation/Ray.h"
#include "foundation/Timer.h"

#include <algorithm>
#include <bit>
#include <cmath>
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
    fields(u"NumTriangles", u"Triangle", triangles);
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
