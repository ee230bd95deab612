// A mesh's device objects and drawing.

#include "foundation/Core.h"
#include "foundation/Timer.h"
#include "media/mesh/Mesh.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/PipelineEffect.h"
#include "media/render/Prim3D.h"
#include "media/render/TextureSystem.h"
#include "platform/RenderDevice.h"

#include <algorithm>
#include <vector>

namespace Tarv {

namespace {

// The lines and triangles of a mesh draw with the 3D primitive effect.
constexpr int32_t kPrimitiveEffect = 5;

// Entry i of one table is copied to entry i of the other, so both must list position, normal and
// tangent in the same order.
Platform::MeshVertex DeviceVertex(const Mesh::Vertex& vertex)
{
    Platform::MeshVertex result;
    const Vector3* vectors[3] = {&vertex.position, &vertex.normal, &vertex.tangent};
    float* fields[3] = {result.position, result.normal, result.tangent};
    for (int32_t i = 0; i < 3; ++i) {
        fields[i][0] = vectors[i]->x;
        fields[i][1] = vectors[i]->y;
        fields[i][2] = vectors[i]->z;
    }
    result.u0 = vertex.u0;
    result.v0 = vertex.v0;
    result.u1 = vertex.u1;
    result.v1 = vertex.v1;
    return result;
}

// The vector is a temporary that lives until the end of the SetFloats call it is passed to. The
// order is red, green, blue, alpha.
std::vector<float> ColourValues(const Color& colour)
{
    return {colour.red, colour.green, colour.blue, colour.alpha};
}

} // namespace

void Mesh::CreateDeviceObjects()
{
    RealTimer timer;
    timer.Start();
    // The lists are refilled below; what they hold now is given back so the
    // texture counts stay right.
    ReleaseDeviceObjects();
    // The flag is set even when no device is open, because the textures are acquired all the same.
    // HasDeviceObjects therefore does not promise a device mesh, and DrawSubsets tests deviceMesh
    // itself. A mesh without vertices keeps the flag false.
    if (data.vertices.Count() > 0) {
        BuildDeviceMesh();
        AcquireMaterialTextures();
        deviceObjectsCreated_ = true;
    }
    // A negative reading counts as zero, so the running total cannot shrink.
    GetMeshSystem().totalDeviceObjectSeconds += std::max(timer.GetElapsedSeconds(), 0.0f);
}

// Expects a null deviceMesh and an empty subset list, the state ReleaseDeviceObjects leaves
// behind. Without an open device, or when the device makes no mesh, both stay that way.
void Mesh::BuildDeviceMesh()
{
    Platform::RenderDevice& device = GetCore().RenderDevice();
    if (!device.IsOpen())
        return;
    std::vector<Platform::MeshVertex> vertices;
    vertices.reserve(static_cast<size_t>(data.vertices.Count()));
    for (const Vertex& vertex : data.vertices)
        vertices.push_back(DeviceVertex(vertex));
    // The index buffer holds 16-bit indices: the low 16 bits of each.
    std::vector<uint16_t> indices;
    std::vector<int32_t> attributes;
    indices.reserve(static_cast<size_t>(data.triangles.Count()) * 3);
    attributes.reserve(static_cast<size_t>(data.triangles.Count()));
    // Triangle t fills indices 3t to 3t + 2 and attribute t, so triangle 2 owns indices 6, 7 and
    // 8. The attribute is the material index, which comes back as a subset's materialId.
    for (const Triangle& triangle : data.triangles) {
        for (const int32_t index : {triangle.iVertex0, triangle.iVertex1, triangle.iVertex2})
            indices.push_back(static_cast<uint16_t>(index));
        attributes.push_back(triangle.iMaterial);
    }
    deviceMesh = device.CreateMesh(Platform::MeshSource{vertices, indices, attributes, !data.hasValidTangents});
    if (!deviceMesh)
        return;
    // The subsets keep the device's order, because DrawSubsets passes a position in this list to
    // DrawMeshSubset as the subset number.
    for (const Platform::MeshSubset& subset : device.MeshSubsets(deviceMesh))
        subsets.PushBack(Subset{subset.materialId, subset.faceStart, subset.faceCount, subset.vertexStart,
                                subset.vertexCount});
}

void Mesh::AcquireMaterialTextures()
{
    TextureSystem& textures = GetTextureSystem();
    auto acquire = [&](TextureList& list, const FixedString<256>& name, int32_t loadValue) {
        FileTexture* texture = nullptr;
        if (!name.IsEmpty())
            texture = textures.AcquireFileTexture(name.View(), TextureLoadOptions{options.textureFlag, loadValue, -1});
        // A null is pushed for a material that names no texture. Skipping it would shift later
        // entries, and material m would no longer find its textures at index m.
        list.PushBack(texture);
    };
    for (TextureList* list : {&diffuseTextures, &selfIlluminationTextures, &normalTextures, &displacementTextures,
                              &teamColorTextures})
        list->Reserve(data.materials.Count(), false);
    for (const Material& material : data.materials) {
        acquire(diffuseTextures, material.diffuseTextureFileName, options.diffuseLoadValue);
        acquire(selfIlluminationTextures, material.selfIlluminationTextureFileName,
                options.selfIlluminationLoadValue);
        acquire(normalTextures, material.normalTextureFileName, options.normalLoadValue);
        acquire(displacementTextures, material.displacementTextureFileName, -1);
        acquire(teamColorTextures, material.teamColorTextureFileName, -1);
    }
}

// Runs from the destructor, before each rebuild and when the device goes away, so it has to work
// on a mesh that holds nothing. The device is asked for only when there is a device mesh to give
// back.
void Mesh::ReleaseDeviceObjects()
{
    for (TextureList* list : {&diffuseTextures, &selfIlluminationTextures, &normalTextures, &displacementTextures,
                              &teamColorTextures}) {
        for (FileTexture* texture : *list)
            GetTextureSystem().ReleaseFileTexture(texture);
        list->Reserve(0, false);
    }
    subsets.Reserve(0, false);
    if (deviceMesh)
        GetCore().RenderDevice().ReleaseMesh(deviceMesh);
    // Cleared so that a later call, such as the destructor's after a device loss, does not release
    // the same device mesh twice.
    deviceMesh = nullptr;
    deviceObjectsCreated_ = false;
}

// The entries stay in the lists after a cancel, and ReleaseDeviceObjects still hands each one back
// later.
void Mesh::CancelTextureLoads()
{
    TextureSystem& textures = GetTextureSystem();
    for (TextureList* list : {&diffuseTextures, &selfIlluminationTextures, &normalTextures, &displacementTextures,
                              &teamColorTextures}) {
        for (FileTexture* texture : *list) {
            // The order of the tests matters: entries may be null, and the loader is asked only
            // about textures that are not finished.
            if (texture && !texture->finished && textures.BackgroundLoader().IsQueued(texture))
                textures.CancelBackgroundLoad(texture);
        }
    }
}

void Mesh::DrawSubsets(PipelineEffect& effect)
{
    // A mesh loaded after the device was created has no device mesh yet, so the first draw builds
    // it. If that yields none, as for a mesh without vertices, nothing is drawn and the next draw
    // tries again.
    if (!deviceMesh && GetCore().HasRenderDevice())
        CreateDeviceObjects();
    if (!deviceMesh)
        return;
    // Material ids come from the file: one the lists do not hold is not
    // drawn.
    const int32_t materials = std::min({data.materials.Count(), diffuseTextures.Count(),
                                        selfIlluminationTextures.Count(), normalTextures.Count(),
                                        teamColorTextures.Count()});
    Platform::RenderDevice& device = GetCore().RenderDevice();
    for (int32_t i = 0; i < subsets.Count(); ++i) {
        const int32_t m = subsets[i].materialId;
        // With three materials and full lists, ids 0 to 2 are drawn and -1 or 3 is skipped. The
        // displacement list has no say in the limit because it is not bound here.
        if (m < 0 || m >= materials)
            continue;
        const Material& material = data.materials[m];
        effect.SetTexture(PipelineEffect::kParameterTexture, diffuseTextures[m]);
        effect.SetTexture(PipelineEffect::kParameterSelfIlluminationTexture, selfIlluminationTextures[m]);
        effect.SetTexture(PipelineEffect::kParameterNormalTexture, normalTextures[m]);
        // For a team logo the parameter is left alone, so it keeps whatever was set before this
        // subset.
        if (!material.isTeamLogo)
            effect.SetTexture(PipelineEffect::kParameterTeamColorTexture, teamColorTextures[m]);
        effect.SetFloats(PipelineEffect::kParameterMaterialDiffuse, ColourValues(material.diffuse));
        effect.SetFloats(PipelineEffect::kParameterMaterialAmbient, ColourValues(material.ambient));
        effect.SetFloats(PipelineEffect::kParameterMaterialSpecular, ColourValues(material.specular));
        effect.SetFloats(PipelineEffect::kParameterMaterialEmissive, ColourValues(material.emissive));
        const float glossiness[1] = {material.glossiness};
        effect.SetFloats(PipelineEffect::kParameterMaterialGlossiness, glossiness);
        // Must follow the last value and precede the draw, so that the subset is drawn with its
        // own material rather than the previous one's.
        effect.Commit();
        device.DrawMeshSubset(deviceMesh, i);
    }
}

void Mesh::DrawPoints(const Color& first, const Color& second, const Color& third, float length) const
{
    Prim3D& prim3D = GetPrim3D();
    // Tested before Start, so that each Start has its Stop. The same holds in DrawTriangle.
    if (!prim3D.IsDrawingEnabled())
        return;
    prim3D.Start(kPrimitiveEffect, Prim3D::kBatchLines, nullptr);
    for (const Point& point : data.points)
        prim3D.AddBasisLines(point.position, point.orientation, length, first, second, third);
    prim3D.Stop();
}

void Mesh::DrawTriangle(int32_t index, const Color& colour) const
{
    Prim3D& prim3D = GetPrim3D();
    if (!prim3D.IsDrawingEnabled() || index < 0 || index >= data.triangles.Count())
        return;
    const Triangle& triangle = data.triangles[index];
    const int32_t vertexCount = data.vertices.Count();
    // The indices come unchecked from the file. All three are tested before the batch is started,
    // since returning after Start would leave it open. With 10 vertices, an index of 10 or -1
    // draws nothing.
    for (const int32_t vertex : {triangle.iVertex0, triangle.iVertex1, triangle.iVertex2}) {
        if (vertex < 0 || vertex >= vertexCount)
            return;
    }
    prim3D.Start(kPrimitiveEffect, Prim3D::kBatchTriangles, nullptr);
    prim3D.AddTriangle(data.vertices[triangle.iVertex0].position, data.vertices[triangle.iVertex1].position,
                       data.vertices[triangle.iVertex2].position, colour);
    prim3D.Stop();
}

} // namespace Tarv
