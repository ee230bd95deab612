#include "convert/Converter.h"

#include "media/mesh/MeshSystem.h"

namespace Tarv {

bool ConvertMesh(std::u16string_view source, std::u16string_view destination, bool binary)
{
    MeshSystem& meshes = GetMeshSystem();
    Mesh* mesh = meshes.GetMesh(MeshLoadOptions{}, source);
    bool written = false;
    if (!mesh)
        ReportNotConverted(source, u"it could not be loaded as a mesh.");
    else if (CheckSourceRead(source, mesh->data.lastLoad))
        written = CheckWritten(source, destination, meshes.SaveMesh(binary, destination, mesh->data));
    meshes.ReleaseMesh(mesh);
    meshes.Purge();
    return written;
}

} // namespace Tarv
