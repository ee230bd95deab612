/*
 * Connects the entity manifest to file watching. The source hands over one callback per manifest
 * entry, and a changed file makes its callback reload that entry by index. Both steps ask for the
 * published system when they run, so neither holds a pointer to it.
 */
#include "entitytypes/system/EntityWatchedFiles.h"

#include "entitytypes/system/EntitySystem.h"
#include "files/WatchedFileRegistration.h"

#include <memory>

namespace Tarv {

namespace {

class EntityDefinitionsSource final : public WatchedFileSource {
public:
    void AddWatchedFiles(WatchedFiles& files) override
    {
        const EntitySystem* system = GetEntitySystem();
        if (!system)
            return;
        const DynamicVector<EntityManifest>& manifest = system->Manifest();
        // The index must be the manifest position, since the callback later reloads by it alone.
        for (int32_t i = 0; i < manifest.Count(); ++i)
            files.Add(manifest[i].filePath.View(), std::make_unique<EntityDefinitionsChangedCallback>(i));
    }
};

EntityDefinitionsSource g_entitySource;

} // namespace

void InstallEntityWatchedFileSource()
{
    SetWatchedFileSource(WatchedFileKind::EntityDefinitions, &g_entitySource);
}

void RemoveEntityWatchedFileSource()
{
    // A source that has since replaced this one stays installed.
    if (GetWatchedFileSource(WatchedFileKind::EntityDefinitions) == &g_entitySource)
        SetWatchedFileSource(WatchedFileKind::EntityDefinitions, nullptr);
}

void EntityDefinitionsChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    // With no published system the reload is skipped, yet the announcement still goes out.
    if (EntitySystem* system = GetEntitySystem())
        system->ReloadDefinition(entryIndex_);
    AnnounceReload(u"Entity Definition Reloaded: %s", info.path.View());
}

} // namespace Tarv
