#pragma once
// The media files watched for changes and their reloads: the sound and
// music data, file textures, the pipeline effects, meshes, fonts and brush
// sets. Each reload happens
// in place (the same texture, mesh or set, so whatever holds it keeps
// working) and is announced in the chat.

#include "files/WatchedFiles.h"

#include <cstdint>

namespace Tarv {

class FileTexture;
class Mesh;

// Installs the sources of the seven kinds (sound data, music data,
// textures, shaders, meshes, fonts, brushes); they reach the program's
// media systems.
void InstallMediaWatchedFileSources();
void RemoveMediaWatchedFileSources();

// What plays is stopped and the three sound data files read again.
class SoundDataChangedCallback final : public WatchedFileChangedCallback {
public:
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;
};

// The game's music themes are read again.
class MusicDataChangedCallback final : public WatchedFileChangedCallback {
public:
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;
};

// Holds one reference to its texture while it exists.
class FileTextureChangedCallback final : public WatchedFileChangedCallback {
public:
    explicit FileTextureChangedCallback(FileTexture* texture);
    ~FileTextureChangedCallback() override;
    FileTextureChangedCallback(const FileTextureChangedCallback&) = delete;
    FileTextureChangedCallback& operator=(const FileTextureChangedCallback&) = delete;

    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;

private:
    FileTexture* texture_;
};

// Every pipeline effect is made again.
class ShaderChangedCallback final : public WatchedFileChangedCallback {
public:
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;
};

class MeshChangedCallback final : public WatchedFileChangedCallback {
public:
    explicit MeshChangedCallback(Mesh* mesh) : mesh_(mesh) {}
    // A mesh the mesh system no longer lists is not touched.
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;

private:
    Mesh* mesh_;
};

// Every font is loaded again.
class FontsChangedCallback final : public WatchedFileChangedCallback {
public:
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;
};

class BrushesChangedCallback final : public WatchedFileChangedCallback {
public:
    explicit BrushesChangedCallback(int32_t setIndex) : setIndex_(setIndex) {}
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;

private:
    int32_t setIndex_;
};

} // namespace Tarv
