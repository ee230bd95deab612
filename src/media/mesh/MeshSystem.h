#pragma once
// The one manager of meshes. A mesh is asked for by name; the system finds
// its ".mesh" file, keeps one shared Mesh per file, counts its users and
// reads its data once. Records come from a fixed pool and the list holds at
// most kMaxMeshes files: a request for one more is refused, not written
// past the list's end.
//
// A mesh lives until Purge frees every listed mesh; a reference count of
// 0 does not free it. Placeholder meshes (EnablePlaceholders) are built in
// memory, never listed, and belong to their caller.
//
// The system hears of the render device while it holds meshes: listing a
// mesh joins the device-change receivers and Purge leaves them.

#include "files/FolderTable.h"
#include "foundation/Core.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/containers/Pool.h"
#include "foundation/text/FixedString.h"
#include "media/mesh/Mesh.h"

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace Tarv {

// Told after each mesh whose device objects were created (a loading screen
// advances by it).
class MeshProgressCallback {
public:
    virtual void OnMeshDeviceObjectsCreated() = 0;

protected:
    ~MeshProgressCallback() = default;
};

// Where a mesh name may lead. A name from outside (a saved game, a peer)
// is a plain file name looked up in the data folders, never a path: it
// must not open or list anything else on the machine.
enum class MeshSource : int32_t {
    PathOrDataFolders,
    DataFoldersOnly,
};

class MeshSystem final : public D3D9DeviceChangeCallback {
public:
    static constexpr int32_t kMaxMeshes = 400;
    static constexpr int32_t kMaxPlaceholderPoints = 10;

    MeshSystem();
    MeshSystem(const MeshSystem&) = delete;
    MeshSystem& operator=(const MeshSystem&) = delete;
    ~MeshSystem();

    // The shared mesh of the file that name resolves to, its count raised
    // by one; null (reported) when there is no such file or no room in the
    // list. A file that cannot be read still gives its mesh, with empty or
    // partial data (see Mesh::Data::lastLoad).
    Mesh* GetMesh(const MeshLoadOptions& options, std::u16string_view name,
                  MeshSource source = MeshSource::PathOrDataFolders);
    // Without a mesh folder set, a name that is the path of an existing file
    // is used as it is (PathOrDataFolders only). Otherwise the base name
    // with ".mesh" is looked up in the data folders: the mesh folder, or
    // "Mesh" when none is set. A file not found there is reported when
    // reportMissing is set. From DataFoldersOnly, a name that is no plain
    // file name is refused with a report.
    bool FindMeshFile(std::u16string_view name, PathString& path, bool reportMissing = true,
                      MeshSource source = MeshSource::PathOrDataFolders) const;
    // Asks quietly: callers that check names say themselves what is missing.
    bool MeshExists(std::u16string_view name) const;
    // The listed mesh loaded from exactly this path (case-sensitive).
    Mesh* FindLoadedMesh(std::u16string_view path) const;
    // Writes data to path as the block "MeshData", floats not exact. True
    // when the file was written in full; otherwise nothing is left there.
    bool SaveMesh(bool binary, std::u16string_view path, Mesh::Data& data);
    // One more user of a shared mesh given out before, its count raised by
    // one, as GetMesh would give it for its name while its file stays:
    // false (nothing counted) for a placeholder, which each user owns
    // alone, in placeholder mode, and for a mesh GetMesh would read first.
    bool ShareMesh(Mesh& mesh);
    // A user letting go of a mesh: a placeholder is deleted, a shared mesh
    // counted down. Null is ignored.
    void ReleaseMesh(Mesh* mesh);
    // Takes a listed mesh off the list and destroys it, whatever its count;
    // a placeholder is simply deleted.
    void FreeMesh(Mesh* mesh);
    // Frees every listed mesh and leaves the device-change receivers.
    void Purge();
    // Reads every listed mesh not yet loaded (after a phase with
    // loadOnAcquire off).
    void LoadPendingMeshes();
    void CreateAllDeviceObjects(MeshProgressCallback* progress);

    // Device changes: every listed mesh's device objects are made and
    // released.
    void OnDeviceCreated() override;
    void OnDeviceDestroyed() override;
    void OnDeviceReset() override {}
    void OnDeviceLost() override {}

    // From now on every request yields a fresh placeholder mesh with these
    // points (at most kMaxPlaceholderPoints) and bounding radius.
    void EnablePlaceholders(float radius, std::span<const std::u16string_view> pointNames);

    int32_t MeshCount() const { return meshes_.Count(); }
    Mesh* MeshAt(int32_t index) const { return meshes_[index]; }

    float totalDeviceObjectSeconds = 0.0f;
    float totalLoadSeconds = 0.0f;
    bool placeholderMode = false;
    float placeholderRadius = 0.0f;
    FixedVector<FixedString<256>, kMaxPlaceholderPoints> placeholderPointNames;
    // While false, GetMesh lists meshes without reading them.
    bool loadOnAcquire = true;
    // A data sub-folder that overrides the path check; empty unless a
    // caller sets it.
    PathString meshFolder;

private:
    Mesh* MakePlaceholder(const MeshLoadOptions& options, std::u16string_view name) const;
    Mesh* AddMesh(const MeshLoadOptions& options, std::u16string_view path);

    // Whether a name names a file as it stands. A bare name can only be a
    // file of the working folder itself, whose entries change only with its
    // write time: a bare name found absent is kept absent until then.
    bool NamesFile(std::u16string_view name) const;
    mutable std::set<std::u16string, std::less<>> absentFromWorkingFolder_;
    mutable int64_t workingFolderStamp_ = 0;

    FixedVector<Mesh*, kMaxMeshes> meshes_; // in the order first asked for
    Pool meshPool_;
};

// The process's mesh system.
MeshSystem& GetMeshSystem();

} // namespace Tarv
