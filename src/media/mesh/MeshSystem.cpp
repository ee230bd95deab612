/*
 * Finds mesh files and hands out shared, counted records, each built in a fixed pool and listed
 * under its path. GetMesh turns a name into a path, looks for a listed record, adds one if there
 * is none, and loads it at once or leaves that to LoadPendingMeshes. Giving a reference back only
 * lowers the count; a listed record lives until FreeMesh or Purge. Device changes are passed on to
 * the listed meshes. Placeholder mode bypasses the files and the list, and each mesh it makes
 * belongs to its caller.
 */
#include "media/mesh/MeshSystem.h"

#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"
#include "foundation/Timer.h"
#include "media/render/TextureSystem.h"
#include "platform/FileSystem.h"
#include "platform/MemoryFiles.h"

#include <new>

namespace Tarv {

namespace {

// A mesh is known by the path it was loaded from, so a path that its data
// could not hold whole would be confused with another file.
constexpr int32_t kMeshPathCapacity = decltype(Mesh::Data::fileName)::kCapacity;

} // namespace

MeshSystem::MeshSystem() : meshPool_(Pool::For<Mesh>(kMaxMeshes))
{
    // Meshes hold textures, so the texture system (and the core before it)
    // must outlive this one.
    GetTextureSystem();
    GetCore().AddDeviceChangeCallback(this);
}

MeshSystem::~MeshSystem()
{
    Purge();
}

Mesh* MeshSystem::GetMesh(const MeshLoadOptions& options, std::u16string_view name, MeshSource source)
{
    if (placeholderMode)
        return MakePlaceholder(options, name);
    PathString path;
    if (!FindMeshFile(name, path, true, source)) {
        ReportError(u"Could not find Mesh: %s\n", name);
        return nullptr;
    }
    Mesh* mesh = FindLoadedMesh(path.View());
    if (!mesh) {
        mesh = AddMesh(options, path.View());
        if (!mesh)
            return nullptr;
    }
    // The flag says that a load was attempted, not that it succeeded. A badly read file still
    // yields a mesh, and data.lastLoad tells what was found.
    if (loadOnAcquire && !mesh->data.loaded) {
        RealTimer timer;
        timer.Start();
        mesh->data.Load(path.View());
        totalLoadSeconds += timer.GetElapsedSeconds();
    }
    ++mesh->referenceCount;
    return mesh;
}

bool MeshSystem::FindMeshFile(std::u16string_view name, PathString& path, bool reportMissing,
                              MeshSource source) const
{
    // With a capacity of 256, a name of 255 characters passes and one of 256 is refused.
    if (name.size() >= static_cast<size_t>(kMeshPathCapacity)) {
        ReportError(u"Mesh path too long (at most %d characters): %s\n", kMeshPathCapacity - 1, name);
        return false;
    }
    const bool fromOutside = source == MeshSource::DataFoldersOnly;
    if (fromOutside && !IsPlainName(name)) {
        ReportError(u"Refused mesh '%s': a mesh is named by its file name alone, found in the data folders.\n",
                    name);
        return false;
    }
    // The name is tried as given only when no mesh folder is set and the caller is not limited to
    // the data folders. Otherwise only its base name counts: "units/Tank.mesh" is searched for as
    // "Tank.mesh".
    if (meshFolder.IsEmpty() && !fromOutside) {
        path = name;
        if (NamesFile(path.View()))
            return true;
    }
    PathString fileName = RemoveExtension(FileNameOf(name).View());
    fileName.Append(u".mesh");
    const PathString folder = meshFolder.IsEmpty() ? GetFolderPath(kFolderMesh) : meshFolder;
    if (!GetDataFileSystem().FindFile(folder.View(), path, fileName.View(), reportMissing))
        return false;
    // The search can put a long folder before a short name, so the length is checked again on the
    // full path.
    return path.Length() < kMeshPathCapacity;
}

// Remembers names missing from the working folder, to spare repeated file checks. Names with a
// separator, and lookups while memory files are active, bypass this because the folder's time
// stamp says nothing about them.
bool MeshSystem::NamesFile(std::u16string_view name) const
{
    if (name.find_first_of(u"/\\") != std::u16string_view::npos || Platform::ActiveMemoryFiles())
        return FileExists(name);
    const Platform::FileStatus folder = Platform::StatPath(".");
    if (!folder.exists)
        return FileExists(name);
    // Adding a file changes the folder's write time, so every remembered absence is dropped then.
    // Names that were found are not remembered and are checked each time.
    if (folder.lastWriteTime != workingFolderStamp_) {
        absentFromWorkingFolder_.clear();
        workingFolderStamp_ = folder.lastWriteTime;
    }
    if (absentFromWorkingFolder_.find(name) != absentFromWorkingFolder_.end())
        return false;
    if (FileExists(name))
        return true;
    absentFromWorkingFolder_.emplace(name);
    return false;
}

bool MeshSystem::MeshExists(std::u16string_view name) const
{
    PathString path;
    return FindMeshFile(name, path, false);
}

Mesh* MeshSystem::FindLoadedMesh(std::u16string_view path) const
{
    for (Mesh* mesh : meshes_) {
        if (mesh->data.fileName == path)
            return mesh;
    }
    return nullptr;
}

// The data is not const because writing recomputes its cached vertex lists. Success is decided by
// Close, not by the write call.
bool MeshSystem::SaveMesh(bool binary, std::u16string_view path, Mesh::Data& data)
{
    FileArchiveSystem& archives = GetFileArchiveSystem();
    FileArchive* archive = archives.OpenForWrite(path, false, binary);
    if (!archive)
        return false;
    archive->WriteObject(u"MeshData", data);
    return archives.Close(archive);
}

// Adds a reference without a path lookup. It refuses placeholders, which have a single owner, and
// meshes GetMesh would still have to load. After false the caller holds no new reference and must
// not release one.
bool MeshSystem::ShareMesh(Mesh& mesh)
{
    if (placeholderMode || mesh.isPlaceholder || (loadOnAcquire && !mesh.data.loaded))
        return false;
    ++mesh.referenceCount;
    return true;
}

// At zero references a listed mesh stays loaded, so a later GetMesh finds it again. A placeholder
// is deleted by its first release.
void MeshSystem::ReleaseMesh(Mesh* mesh)
{
    if (!mesh)
        return;
    if (mesh->isPlaceholder)
        delete mesh;
    else if (mesh->referenceCount > 0)
        --mesh->referenceCount;
}

// Ignores the reference count, so pointers still held to the mesh become invalid.
void MeshSystem::FreeMesh(Mesh* mesh)
{
    if (!mesh)
        return;
    if (mesh->isPlaceholder) {
        delete mesh;
        return;
    }
    int32_t position = 0;
    while (position < meshes_.Count() && meshes_[position] != mesh)
        ++position;
    if (position == meshes_.Count())
        return;
    // Closes the gap while keeping the order: freeing A from A, B, C gives B, C, C, and the count
    // then drops to 2.
    for (int32_t i = position + 1; i < meshes_.Count(); ++i)
        meshes_[i - 1] = meshes_[i];
    meshes_.SetCount(meshes_.Count() - 1);
    // The mesh was built in pool memory, so its destructor is called by hand, giving back its
    // textures before the slot is freed.
    mesh->~Mesh();
    meshPool_.Free(mesh);
}

void MeshSystem::Purge()
{
    // FreeMesh takes the mesh out of the list, so the first entry is a new one each time and the
    // loop ends.
    while (!meshes_.IsEmpty())
        FreeMesh(meshes_[0]);
    GetCore().RemoveDeviceChangeCallback(this);
}

void MeshSystem::LoadPendingMeshes()
{
    for (Mesh* mesh : meshes_) {
        if (!mesh->data.loaded) {
            // Load gets a view of this copy, so the path does not lie inside the data being
            // refilled.
            const FixedString<256> path = mesh->data.fileName;
            mesh->data.Load(path.View());
        }
    }
}

void MeshSystem::CreateAllDeviceObjects(MeshProgressCallback* progress)
{
    if (placeholderMode)
        return;
    for (Mesh* mesh : meshes_) {
        if (mesh->HasDeviceObjects())
            continue;
        mesh->CreateDeviceObjects();
        if (progress)
            progress->OnMeshDeviceObjectsCreated();
    }
}

void MeshSystem::OnDeviceCreated()
{
    // Meshes that already have device objects are rebuilt too, since they may hold textures but no
    // device mesh.
    for (Mesh* mesh : meshes_)
        mesh->CreateDeviceObjects();
}

void MeshSystem::OnDeviceDestroyed()
{
    for (Mesh* mesh : meshes_)
        mesh->ReleaseDeviceObjects();
}

void MeshSystem::EnablePlaceholders(float radius, std::span<const std::u16string_view> pointNames)
{
    placeholderRadius = radius;
    placeholderPointNames.Clear();
    for (const std::u16string_view name : pointNames) {
        if (!placeholderPointNames.PushBack(FixedString<256>(name)))
            break;
    }
    placeholderMode = true;
}

Mesh* MeshSystem::MakePlaceholder(const MeshLoadOptions& options, std::u16string_view name) const
{
    auto* mesh = new Mesh(options);
    mesh->data.fileName = name;
    mesh->data.boundingRadius = placeholderRadius;
    for (const FixedString<256>& pointName : placeholderPointNames) {
        Mesh::Point& point = mesh->data.points.PushBack();
        point.dataString = pointName;
        point.orientation = IdentityMatrix3();
    }
    mesh->isPlaceholder = true;
    return mesh;
}

Mesh* MeshSystem::AddMesh(const MeshLoadOptions& options, std::u16string_view path)
{
    // The pool was made for the same kMaxMeshes, so this test must come before Allocate.
    if (meshes_.IsFull()) {
        ReportError(u"Could not add Mesh: %s. At most %d meshes can be loaded.\n", path, kMaxMeshes);
        return nullptr;
    }
    // Purge removes the registration, so it is made again here; otherwise meshes added after a
    // purge would miss device changes.
    GetCore().AddDeviceChangeCallback(this);
    Mesh* mesh = new (meshPool_.Allocate()) Mesh(options);
    mesh->data.fileName = path;
    meshes_.PushBack(mesh);
    return mesh;
}

MeshSystem& GetMeshSystem()
{
    static MeshSystem system;
    return system;
}

} // namespace Tarv
