/*
 * Ties the particle definitions, the explosion data and the exhaust-trail timing to the file
 * watcher, so that a changed file is read again while the game runs. The particle source has two
 * roles: asked for its files it lists the cached definitions, and as the cache's file callback it
 * registers those loaded later. The two data files need only a fixed name and a reload function.
 * Sources are installed by kind as pointers to static objects, and removal goes by the same
 * pointer.
 */
#include "particles/ParticleWatchedFiles.h"

#include "files/FolderTable.h"
#include "files/WatchedFileRegistration.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/ExhaustTrailDef.h"
#include "particles/effects/ExplosionData.h"
#include "particles/simulation/ParticleDefinitionCache.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSystem.h"

#include <memory>

namespace Tarv {

namespace {

class ParticlesSource final : public WatchedFileSource, public ParticleFileCallback {
public:
    void AddWatchedFiles(WatchedFiles& files) override
    {
        const ParticleDefinitionCache& cache = GetParticleDefinitionCache();
        // Each path gets a callback object of its own, because the watch list takes ownership of
        // it.
        for (int32_t i = 0; i < cache.Count(); ++i)
            files.Add(cache.At(i)->path.View(), std::make_unique<ParticleChangedCallback>());
    }

    void OnParticleFileLoaded(std::u16string_view path) override { RegisterParticleFile(GetWatchedFiles(), path); }
};

ParticlesSource g_particlesSource;

DataFileSource g_explosionSource(kFolderGameInfo, {ExplosionData::kFileName}, u"ExplosionEffects Reloaded: %s",
                                 [] { GetExplosionData().Reload(); });
DataFileSource g_exhaustTrailSource(kFolderGameInfo, {ExhaustTrailDef::kFileName}, u"ExhaustTrailDef Reloaded: %s",
                                    [] { LoadExhaustTrailDef(GetExhaustTrailDef()); });

// Clears the kind only while this source is the one installed, so a source that has since replaced
// it stays in place.
void RemoveSource(WatchedFileKind kind, WatchedFileSource& source)
{
    if (GetWatchedFileSource(kind) == &source)
        SetWatchedFileSource(kind, nullptr);
}

} // namespace

void InstallParticleWatchedFileSource()
{
    SetWatchedFileSource(WatchedFileKind::Particles, &g_particlesSource);
    GetParticleDefinitionCache().SetFileCallback(&g_particlesSource);
}

void RemoveParticleWatchedFileSource()
{
    RemoveSource(WatchedFileKind::Particles, g_particlesSource);
    GetParticleDefinitionCache().SetFileCallback(nullptr);
}

void InstallEffectDataWatchedFileSources()
{
    SetWatchedFileSource(WatchedFileKind::ExplosionEffects, &g_explosionSource);
    SetWatchedFileSource(WatchedFileKind::ExhaustTrailDef, &g_exhaustTrailSource);
}

void RemoveEffectDataWatchedFileSources()
{
    RemoveSource(WatchedFileKind::ExplosionEffects, g_explosionSource);
    RemoveSource(WatchedFileKind::ExhaustTrailDef, g_exhaustTrailSource);
}

void RegisterParticleFile(WatchedFilesHolder& holder, std::u16string_view path)
{
    AddRegisteredFile(holder, path, std::make_unique<ParticleChangedCallback>());
}

void ParticleChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    // Effects hold the definitions' simulations: they go first.
    GetEffectSystem().DestroyAll();
    // The path picks out the one definition to read again, although the step before ended the
    // effects of all definitions.
    GetParticleSystem().ReloadDefinitionFile(info.path.View());
    AnnounceReload(u"Effect Reloaded: %s", info.path.View());
}

} // namespace Tarv
