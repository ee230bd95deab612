#include "convert/Converter.h"

#include "foundation/ErrorReport.h"
#include "media/mesh/MeshSystem.h"
#include "platform/FileSystem.h"

namespace Tarv {

bool ConvertMesh(std::u16string_view source, std::u16string_view destination, bool binary)
{
    // Whatever bears the source's name is what is read: a folder or a pipe
    // is refused as on every road, not passed over for the data folder's
    // mesh of that name.
    const Platform::FileStatus named = Platform::StatPath(Platform::NativePath(source));
    if (named.exists && !named.regular) {
        FileArchive* refused = GetFileArchiveSystem().OpenForRead(source, false); // reports why
        if (refused)
            GetFileArchiveSystem().Close(refused);
        return RefuseUnopened(source);
    }
    MeshSystem& meshes = GetMeshSystem();
    Mesh* mesh = meshes.GetMesh(MeshLoadOptions{}, source);
    bool written = false;
    if (!mesh) {
        if (named.exists)
            ReportNotConverted(source, u"it could not be loaded as a mesh.");
        else
            RefuseUnopened(source);
    } else {
        // The engine's lookup of a name that names no file: the data
        // folder's mesh is read, and said so.
        const std::u16string_view read = mesh->data.fileName.View();
        if (read != source)
            ReportError(u"'%s' does not exist: the data folder's mesh '%s' is converted instead.\n", source, read);
        if (!mesh->data.lastLoad.opened)
            RefuseUnopened(source, read);
        else if (CheckSourceRead(source, mesh->data.lastLoad))
            written = WriteDestination(source, destination,
                                       [&] { return meshes.SaveMesh(binary, destination, mesh->data); });
    }
    meshes.ReleaseMesh(mesh);
    meshes.Purge();
    return written;
}

} // namespace Tarv
