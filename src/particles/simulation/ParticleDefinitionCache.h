#pragma once
// The particle simulation definitions the game has loaded, found by name.
// A name is looked up exactly (case matters); the first lookup of a name
// reads "<name>.particle" from the "Particle" data folder, mods first, and
// the definition then stays until the cache is cleared, its resources
// (textures, meshes, texture animations) loaded. A changed file is read
// again into the same object, so references and running effects keep
// finding it.
//
// The cache holds at most kCapacity definitions; a further one is refused
// with a report. A file that could not be read stays as an empty
// definition under its name and path, so it is neither read again on every
// lookup nor lost to the reload that mends it.

#include "foundation/containers/DynamicVector.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class ParticleSimulationDefinition;

// Told of every particle file the cache reads, so that it can be watched
// for changes.
class ParticleFileCallback {
public:
    virtual void OnParticleFileLoaded(std::u16string_view path) = 0;

protected:
    ~ParticleFileCallback() = default;
};

class ParticleDefinitionCache {
public:
    static constexpr int32_t kCapacity = 500;

    ParticleDefinitionCache();
    ~ParticleDefinitionCache();
    ParticleDefinitionCache(const ParticleDefinitionCache&) = delete;
    ParticleDefinitionCache& operator=(const ParticleDefinitionCache&) = delete;

    // The cached definition of that name, else the one read from its file;
    // null when no file of that name is found or the cache is full.
    ParticleSimulationDefinition* FindOrLoad(std::u16string_view name);
    // Reads the file again into the cached definition of that path, if
    // any. Its emitters and affectors are replaced: no simulation of it may
    // be running.
    void ReloadByPath(std::u16string_view path);
    // Deletes every definition; the next lookup reads its file again.
    void Clear();

    int32_t Count() const { return definitions_.Count(); }
    ParticleSimulationDefinition* At(int32_t index) const { return definitions_[index]; }

    void SetFileCallback(ParticleFileCallback* callback) { fileCallback_ = callback; }

private:
    ParticleSimulationDefinition* FindByName(std::u16string_view name) const;
    ParticleSimulationDefinition* FindByPath(std::u16string_view path) const;
    // Reads the file into the empty definition and loads its resources.
    static void ReadInto(ParticleSimulationDefinition& definition, std::u16string_view path);

    // Owned, in the order loaded.
    DynamicVector<ParticleSimulationDefinition*, 0> definitions_;
    ParticleFileCallback* fileCallback_ = nullptr;
};

ParticleDefinitionCache& GetParticleDefinitionCache();
// Deletes every cached definition (at game shutdown).
void ClearDefinitionCache();

} // namespace Tarv
