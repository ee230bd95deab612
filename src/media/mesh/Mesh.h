#pragma once
// A model read from a ".mesh" file: materials, named attachment points,
// vertices, triangles, and six cached lists of vertex indices, one per box
// direction, that let a caller find the vertices facing a side quickly.
//
// Mesh::Data is the file's content and reads and writes itself through any
// archive under the block "MeshData". The cached lists are derived data:
// writing always recomputes them from the vertices, so what a file held in
// them is never written back as such.
//
// A Mesh is the shared record the mesh system hands out (MeshSystem.h).
// Its device objects are the device mesh, made while a render device
// exists, and the textures of its materials, one reference per material
// and kind, which it holds whether or not a device exists so the texture
// counts stay right until the objects are released.

#include "archive/ArchiveFields.h"
#include "archive/FileArchiveSystem.h"
#include "archive/RecordLayout.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Color.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Archive;
class FileTexture;
class PipelineEffect;
namespace Platform {
struct DeviceMesh;
} // namespace Platform
struct Ray;

// How a mesh's textures are to be acquired, fixed by the first caller that
// asks for the mesh's file. A load value of -1 loads a texture at once.
struct MeshLoadOptions {
    bool textureFlag = false;
    bool extraFlag = false; // kept for the mesh's users
    int32_t diffuseLoadValue = -1;
    int32_t selfIlluminationLoadValue = -1;
    int32_t normalLoadValue = -1;
};

// A record of the mesh file: it names its fields once, in file order (see
// ArchiveFields.h).
template <class Record>
using MeshRecord = ArchivedRecord<Record>;

class Mesh {
public:
    // The kept vertex, also the device vertex layout.
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Vector3 tangent;
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 0.0f;
        float v1 = 0.0f;
    };

    // A vertex as the file holds it: with a colour that is read and
    // dropped, so it is written as four zeros. A file holds many, so it is
    // read and written in one call (RecordLayout.h).
    class ArchivableVertex final : public FixedLayoutRecord<ArchivableVertex> {
    public:
        ArchivableVertex() = default;
        explicit ArchivableVertex(const Vertex& kept) : vertex(kept) {}
        operator const Vertex&() const { return vertex; }

        Vertex vertex;
        Color color;

    private:
        friend MeshRecord<ArchivableVertex>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            // Labels made at compile time: these run for every vertex.
            using namespace std::string_view_literals;
            fields(u"Position"sv, vertex.position);
            fields(u"Normal"sv, vertex.normal);
            fields(u"Tangent"sv, vertex.tangent);
            fields(u"Color"sv, color);
            fields(u"U0"sv, vertex.u0);
            fields(u"V0"sv, vertex.v0);
            fields(u"U1"sv, vertex.u1);
            fields(u"V1"sv, vertex.v1);
            if constexpr (Fields::kReading)
                color = Color{};
        }
    };

    class Material final : public MeshRecord<Material> {
    public:
        FixedString<256> diffuseTextureFileName;
        FixedString<256> selfIlluminationTextureFileName;
        FixedString<256> normalTextureFileName;
        FixedString<256> displacementTextureFileName;
        FixedString<256> teamColorTextureFileName;
        Color ambient;
        Color diffuse;
        Color specular;
        Color emissive;
        float glossiness = 0.0f;
        // Derived on read: the team-colour texture is the team logo, whose
        // base name is "TeamLogo" in any folder.
        bool isTeamLogo = false;

    private:
        friend MeshRecord<Material>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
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
            if constexpr (Fields::kReading)
                AfterRead();
        }
        void AfterRead();
    };

    // A named attachment point.
    class Point final : public MeshRecord<Point> {
    public:
        FixedString<256> dataString;
        Vector3 position;
        Matrix3 orientation;

    private:
        friend MeshRecord<Point>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"DataString", dataString);
            fields(u"Position", position);
            fields(u"Orientation", orientation);
        }
    };

    // Indices into the vertex and material lists, as stored: they are not
    // checked when read, so users check them against the list sizes.
    struct Triangle {
        int32_t iVertex0 = -1;
        int32_t iVertex1 = -1;
        int32_t iVertex2 = -1;
        int32_t iMaterial = -1;
    };

    // A triangle as the file holds it; the kept one carries no archive
    // interface, so a mesh's many triangles stay small.
    class ArchivableTriangle final : public FixedLayoutRecord<ArchivableTriangle> {
    public:
        ArchivableTriangle() = default;
        explicit ArchivableTriangle(const Triangle& kept) : triangle(kept) {}
        operator const Triangle&() const { return triangle; }

        Triangle triangle;

    private:
        friend MeshRecord<ArchivableTriangle>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            using namespace std::string_view_literals; // as for vertices
            fields(u"iVertex0"sv, triangle.iVertex0);
            fields(u"iVertex1"sv, triangle.iVertex1);
            fields(u"iVertex2"sv, triangle.iVertex2);
            fields(u"iMaterial"sv, triangle.iMaterial);
        }
    };

    class VertexIndexVector : public DynamicVector<int32_t> {};

    // Read and Write give the content of the "MeshData" block, which the
    // caller has entered; writing recomputes the cached lists first.
    class Data final : public MeshRecord<Data> {
    public:
        Data();
        // Reads the file at path, in either encoding, keeping what it can.
        // True when the mesh was read cleanly (see lastLoad).
        bool Load(std::u16string_view path);
        void ComputeCachedVertexIndices();
        // The point of the index, or the default point when there is none.
        const Point& PointOrDefault(int32_t index) const
        {
            return index >= 0 && index < points.Count() ? points[index] : defaultPoint;
        }

        bool loaded = false;    // a load has been attempted
        int32_t checksum = 0;   // of the values read by the last load
        FixedString<256> fileName;
        bool hasValidTangents = false; // false asks the device layer for tangents
        DynamicVector<Vertex> vertices;
        DynamicVector<Material> materials;
        DynamicVector<Triangle> triangles;
        DynamicVector<Point> points;
        float boundingRadius = -1.0f;
        Vector3 maxBoundingExtents{-kLargestFloat, -kLargestFloat, -kLargestFloat};
        Vector3 minBoundingExtents{kLargestFloat, kLargestFloat, kLargestFloat};
        // By BoxDirection: UP, DOWN, LEFT, RIGHT, FRONT, BACK.
        FixedArray<VertexIndexVector, kBoxDirectionCount> cachedVertexIndices;
        // Derived on read from the two extents.
        Vector3 extentsSize;
        Vector3 extentsCenter;
        Vector3 extentsHalfSize;
        // Stands in for a point whose index is outside the point list.
        Point defaultPoint;
        // What the last load found.
        FileReadOutcome lastLoad;

    private:
        friend MeshRecord<Data>;
        template <class Fields>
        void ArchiveFields(Fields& fields);
    };

    // One entry of the device mesh's subset table.
    struct Subset {
        int32_t materialId = 0;
        int32_t faceStart = 0;
        int32_t faceCount = 0;
        int32_t vertexStart = 0;
        int32_t vertexCount = 0;
    };

    // Entries are released through the texture system, hence not const.
    using TextureList = DynamicVector<FileTexture*, 0>;

    explicit Mesh(const MeshLoadOptions& loadOptions) : options(loadOptions) {}
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() { ReleaseDeviceObjects(); }

    // Builds the device mesh (while a device exists) and acquires the
    // materials' textures with the mesh's load options; a mesh without
    // vertices gets neither. What an earlier call made is given back first.
    void CreateDeviceObjects();
    // Gives the textures back and drops the device mesh.
    void ReleaseDeviceObjects();
    bool HasDeviceObjects() const { return deviceObjectsCreated_; }
    // Takes the textures still waiting in the background loader out of it.
    void CancelTextureLoads();

    // Draws every subset with the effect, inside one of its passes: binds
    // the material's textures and values, commits, draws. Subsets naming no
    // material of the mesh are skipped.
    void DrawSubsets(PipelineEffect& effect);
    // Each point's axes from its position, as 3D lines of the length.
    void DrawPoints(const Color& first, const Color& second, const Color& third, float length) const;
    // One triangle of the mesh in the colour; an index outside the lists
    // draws nothing.
    void DrawTriangle(int32_t index, const Color& colour) const;

    // Tests the ray against every triangle. With distance given, the nearest
    // hit's distance (the first of equally near ones) and, with triangleIndex
    // given, its triangle. Triangles naming vertices outside the vertex list
    // are skipped.
    bool IntersectRay(const Ray& ray, float* distance, int32_t* triangleIndex) const;

    MeshLoadOptions options;
    Data data;
    int32_t referenceCount = 0;
    // One entry per material, null where the material names no texture.
    TextureList diffuseTextures;
    TextureList selfIlluminationTextures;
    TextureList normalTextures;
    TextureList displacementTextures;
    TextureList teamColorTextures;
    Platform::DeviceMesh* deviceMesh = nullptr;
    DynamicVector<Subset> subsets;
    // Built by the placeholder mode: not listed, and deleted by its caller.
    bool isPlaceholder = false;

private:
    void BuildDeviceMesh();
    void AcquireMaterialTextures();

    bool deviceObjectsCreated_ = false;
};

} // namespace Tarv
