/*
 * Ties each kind of media file to the reload that follows a change to it. One source per kind
 * lists its files into a WatchedFiles, handing over a new callback with each path. When a file
 * changes, its callback reloads through the system concerned and then announces the path. The
 * sources ask the media systems for their textures, meshes, effects, fonts and brush sets on each
 * listing, so a list shows what was loaded at that moment.
 */
#include "media/MediaWatchedFiles.h"

#include "files/DataFileSystem.h"
#include "files/WatchedFileRegistration.h"
#include "foundation/ErrorReport.h"
#include "media/brushes/BrushSystem.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/FontSystem.h"
#include "media/render/PipelineEffectNames.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/TextureSystem.h"
#include "media/sound/MusicSystem.h"
#include "media/sound/SoundDataPool.h"
#include "media/sound/SoundSystem.h"

#include <memory>

namespace Tarv {

namespace {

// Watched whether found or not: a file not found is watched under an empty
// path, which never changes.
template <class Callback>
void AddGameInfoFile(WatchedFiles& files, std::u16string_view name)
{
    PathString path;
    // Cleared so that the path is empty whatever a failed look-up left in it.
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderGameInfo).View(), path, name, true))
        path.Clear();
    files.Add(path.View(), std::make_unique<Callback>());
}

class SoundDataSource final : public WatchedFileSource {
public:
    void AddWatchedFiles(WatchedFiles& files) override
    {
        // Each of the three files gets its own callback, but a change to one of them reloads all
        // the sound data.
        for (std::u16string_view name :
             {SoundDataPool::kEffectsFile, SoundDataPool::kDialogueFile, SoundDataPool::kMusicFile})
            AddGameInfoFile<SoundDataChangedCallback>(files, name);
    }
};

class MusicDataSource final : public WatchedFileSource {
public:
    void AddWatchedFiles(WatchedFiles& files) override
    {
        AddGameInfoFile<MusicDataChangedCallback>(files, MusicSystem::kMusicDataFile);
    }
};

class TexturesSource final : public WatchedFileSource {
public:
    void AddWatchedFiles(WatchedFiles& files) override
    {
        TextureSystem& textures = GetTextureSystem();
        for (int32_t i = 0; i < textures.FileTextureCount(); ++i) {
            FileTexture* texture = textures.FileTextureAt(i);
            // A texture without a file has an empty path and is left out, unlike a missing game
            // info file, which is still added. Each callback made here takes a reference, so a
            // listed texture stays referenced until its callback is destroyed.
            if (!texture->path.IsEmpty())
                files.Add(texture->path.View(), std::make_unique<FileTextureChangedCallback>(texture));
        }
    }
};

class ShadersSource final : public WatchedFileSource {
public:
    void AddWatchedFiles(WatchedFiles& files) override
    {
        PipelineEffectSystem& effects = GetPipelineEffectSystem();
        // The callback is not told which effect it belongs to, because a change to one file
        // rebuilds them all.
        for (int32_t i = 0; i < kPipelineEffectCount; ++i)
            files.Add(effects.Effect(i)->path.View(), std::make_unique<ShaderChangedCallback>());
    }
};

class MeshesSource final : public WatchedFileSource {
public:
    void AddWatchedFiles(WatchedFiles& files) override
    {
        MeshSystem& meshes = GetMeshSystem();
        for (int32_t i = 0; i < meshes.MeshCount(); ++i) {
            Mesh* mesh = meshes.MeshAt(i);
            // The callback keeps a plain pointer and takes no reference, which is why it looks the
            // mesh up again before reloading.
            files.Add(mesh->data.fileName.View(), std::make_unique<MeshChangedCallback>(mesh));
        }
    }
};

class FontsSource final : public WatchedFileSource {
public:
    void AddWatchedFiles(WatchedFiles& files) override
    {
        FontSystem& fonts = GetFontSystem();
        for (int32_t usage = 0; usage < kFontUsageCount; ++usage)
            files.Add(fonts.GetFont(usage)->path.View(), std::make_unique<FontsChangedCallback>());
    }
};

class BrushesSource final : public WatchedFileSource {
public:
    void AddWatchedFiles(WatchedFiles& files) override
    {
        BrushSystem& brushes = GetBrushSystem();
        // The callback keeps the set's index, not a pointer: the callback made for index 2 reloads
        // whichever set is third when the file changes.
        for (int32_t i = 0; i < brushes.brushSets.Count(); ++i)
            files.Add(brushes.brushSets[i].path.View(), std::make_unique<BrushesChangedCallback>(i));
    }
};

SoundDataSource g_soundDataSource;
MusicDataSource g_musicDataSource;
TexturesSource g_texturesSource;
ShadersSource g_shadersSource;
MeshesSource g_meshesSource;
FontsSource g_fontsSource;
BrushesSource g_brushesSource;

// Installing and removing both pass this table, so the same entries go in and come out. The
// sources are namespace-scope objects, so the pointers stay valid for as long as the program runs
// normally.
const WatchedFileSourceEntry kSources[] = {{WatchedFileKind::SoundData, &g_soundDataSource},
                                           {WatchedFileKind::MusicData, &g_musicDataSource},
                                           {WatchedFileKind::Textures, &g_texturesSource},
                                           {WatchedFileKind::Shaders, &g_shadersSource},
                                           {WatchedFileKind::Meshes, &g_meshesSource},
                                           {WatchedFileKind::Fonts, &g_fontsSource},
                                           {WatchedFileKind::Brushes, &g_brushesSource}};

} // namespace

void InstallMediaWatchedFileSources()
{
    InstallWatchedFileSources(kSources);
}

void RemoveMediaWatchedFileSources()
{
    RemoveWatchedFileSources(kSources);
}

void SoundDataChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    // The path in info is used only for the announcement; the reload does not depend on which file
    // changed.
    GetSoundSystem().ReloadSoundData();
    AnnounceReload(u"Sound Data Reloaded: %s", info.path.View());
}

void MusicDataChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    GetMusicSystem().LoadMusicData();
    AnnounceReload(u"Game Music Reloaded: %s", info.path.View());
}

FileTextureChangedCallback::FileTextureChangedCallback(FileTexture* texture) : texture_(texture)
{
    // A null texture takes no reference, and the destructor makes the same test, so references
    // taken and released balance.
    if (texture_)
        GetTextureSystem().AddFileTextureReference(texture_);
}

FileTextureChangedCallback::~FileTextureChangedCallback()
{
    // Gives back the constructor's reference. Copying is deleted, so no second callback can
    // release the same one.
    if (texture_)
        GetTextureSystem().ReleaseFileTexture(texture_);
}

void FileTextureChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    // Without a texture there is nothing to reload, so the change is reported as an error and not
    // announced.
    if (!texture_) {
        ReportError(u"Failed to reload texture, something has gone horribly wrong! '%s'", info.path);
        return;
    }
    // Both pools are released before either is created again, in mirrored order: the default pool
    // goes first and comes back last. The FileTexture object itself stays, so pointers to it
    // remain good.
    texture_->ReleaseDefaultPool();
    texture_->ReleaseManaged();
    texture_->CreateManaged();
    texture_->CreateDefaultPool();
    AnnounceReload(u"Texture Reloaded: %s", info.path.View());
}

void ShaderChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    PipelineEffectSystem& effects = GetPipelineEffectSystem();
    // Reuses the device notifications, as if the device had been destroyed and created again; the
    // destroy step must come first so the old effects are gone before new ones are made.
    effects.OnDeviceDestroyed();
    effects.OnDeviceCreated();
    AnnounceReload(u"Shader Reloaded: %s", info.path.View());
}

void MeshChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    const MeshSystem& meshes = GetMeshSystem();
    bool listed = false;
    // Only addresses are compared, so mesh_ is not dereferenced until it is known to be listed.
    // The loop stops at the first match: with three meshes and a match at index 1, index 2 is not
    // looked at.
    for (int32_t i = 0; i < meshes.MeshCount() && !listed; ++i)
        listed = meshes.MeshAt(i) == mesh_;
    if (!listed)
        return;
    // Device objects made from the old data are released before the data is replaced, and new ones
    // are created only after the load.
    mesh_->ReleaseDeviceObjects();
    mesh_->data.Load(info.path.View());
    mesh_->CreateDeviceObjects();
    AnnounceReload(u"Mesh Reloaded: %s", info.path.View());
}

void FontsChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    FontSystem& fonts = GetFontSystem();
    // All fonts are unloaded before loading, since the callback does not know which usage the file
    // serves.
    fonts.UnloadFonts();
    fonts.LoadFonts();
    AnnounceReload(u"Font Reloaded: %s", info.path.View());
}

void BrushesChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    GetBrushSystem().ReloadBrushSet(setIndex_);
    AnnounceReload(u"Brushes Reloaded: %s", info.path.View());
}

} // namespace Tarv
