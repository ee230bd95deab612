/*
 * Finds particle definitions by name, reading each from its file on first use and owning it from
 * then on. A lookup goes from the name to a file name, then to the path the data file system
 * finds, and only a path not yet cached leads to a new object. First load and reload share
 * ReadInto, and references resolve through the one global cache. Pointers handed out stay valid
 * until Clear, which also runs on destruction.
 */
#include "particles/simulation/ParticleDefinitionCache.h"

#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "foundation/ErrorReport.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/TextureSystem.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kExtension = u".particle";

} // namespace

ParticleDefinitionCache::ParticleDefinitionCache()
{
    // Cached definitions hold textures and meshes until they are deleted.
    GetTextureSystem();
    GetMeshSystem();
    // Room for the full capacity is set aside at once, and FindOrLoad refuses to go beyond it.
    definitions_.Reserve(kCapacity);
}

ParticleDefinitionCache::~ParticleDefinitionCache()
{
    Clear();
}

ParticleSimulationDefinition* ParticleDefinitionCache::FindByName(std::u16string_view name) const
{
    for (ParticleSimulationDefinition* definition : definitions_) {
        if (definition->name == name)
            return definition;
    }
    return nullptr;
}

ParticleSimulationDefinition* ParticleDefinitionCache::FindByPath(std::u16string_view path) const
{
    for (ParticleSimulationDefinition* definition : definitions_) {
        if (definition->path == path)
            return definition;
    }
    return nullptr;
}

ParticleSimulationDefinition* ParticleDefinitionCache::FindOrLoad(std::u16string_view name)
{
    if (ParticleSimulationDefinition* cached = FindByName(name))
        return cached;
    // A name cut to fit the file name would find another file.
    PathString fileName;
    // The extension has 9 characters, so the longest accepted name is 10 below the capacity.
    if (name.size() + kExtension.size() >= static_cast<size_t>(PathString::kCapacity)) {
        ReportError(u"Particle simulation name too long for a file name: '%s'\n", name);
        return nullptr;
    }
    fileName = name;
    fileName.Append(kExtension);
    PathString path;
    // Nothing is cached for a file that is not found, so the next lookup of that name searches
    // again.
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderParticle).View(), path, fileName.View(), true))
        return nullptr;
    // A name with a folder part is cached under its file's name alone.
    if (ParticleSimulationDefinition* cached = FindByPath(path.View()))
        return cached;
    // Checked only after both lookups, so a full cache still serves what it holds.
    if (definitions_.Count() >= kCapacity) {
        ReportError(u"Particle simulation '%s' not loaded: the cache already holds %d definitions.\n", name,
                    kCapacity);
        return nullptr;
    }
    auto* definition = new ParticleSimulationDefinition();
    definitions_.PushBack(definition);
    ReadInto(*definition, path.View());
    // Called even when the file could not be read, since ReadInto returns no result. A reload does
    // not call it again.
    if (fileCallback_)
        fileCallback_->OnParticleFileLoaded(path.View());
    return definition;
}

void ParticleDefinitionCache::ReadInto(ParticleSimulationDefinition& definition, std::u16string_view path)
{
    // The load reports what it could not read and keeps the rest; a file
    // it could not open leaves the definition empty but still under its
    // name and path.
    definition.Load(path);
    // Set after the load, whatever its outcome, because later lookups compare these two values.
    definition.SetPathAndName(path);
    definition.LoadResources();
}

void ParticleDefinitionCache::ReloadByPath(std::u16string_view path)
{
    ParticleSimulationDefinition* definition = FindByPath(path);
    if (!definition)
        return;
    // ReadInto expects an empty definition. Emptying the object instead of replacing it keeps its
    // address valid for those who hold it.
    definition->Clear();
    ReadInto(*definition, path);
}

void ParticleDefinitionCache::Clear()
{
    for (ParticleSimulationDefinition* definition : definitions_) {
        definition->Clear();
        delete definition;
    }
    // Drops the pointers just deleted, so that no later lookup can return one.
    definitions_.Clear();
}

ParticleDefinitionCache& GetParticleDefinitionCache()
{
    // Built on the first call, so the constructor's calls to the texture and mesh systems happen
    // then.
    static ParticleDefinitionCache cache;
    return cache;
}

void ClearDefinitionCache()
{
    GetParticleDefinitionCache().Clear();
}

// --- References -------------------------------------------------------------

ParticleSimulationDefinition* ParticleSimulationDefinitionRef::Get()
{
    if (name.IsEmpty())
        return nullptr;
    // Looked up anew on each call, so a pointer stored before the cache was cleared is replaced
    // and not reused.
    definition = GetParticleDefinitionCache().FindOrLoad(name.View());
    return definition;
}

} // namespace Tarv
