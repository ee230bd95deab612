#include "convert/Converter.h"

#include "foundation/ErrorReport.h"
#include "media/MeshSystem.h"

namespace Tarv {

bool ConvertMesh(std::u16string_view source, std::u16string_view destination, bool binary)
{
    MeshSystem& meshes = GetMeshSystem();
    Mesh* mesh = meshes.GetMesh(MeshLoadOptions{}, source);
    bool written = false;
    if (mesh && mesh->data.lastLoad.inFull)
        written = meshes.SaveMesh(binary, destination, mesh->data);
    else if (mesh)
        // Writing what could be read would lose the rest without a word.
        ReportError(u"Mesh not converted: %s could not be read in full.\n", source);
    meshes.ReleaseMesh(mesh);
    meshes.Purge();
    return written;
}

} // namespace Tarv
