#pragma once
// Which data files are watched, and with what reload. Registration builds
// the watch list from what is loaded at that moment: every kind of data
// adds its files with a callback of its own, which reloads that kind in
// place and says so in the chat ("Mesh Reloaded: <path>").
//
// Each kind belongs to the subsystem that loads it, most of them above
// this one, so each subsystem installs a source for its kinds; the
// registration asks the installed sources in the fixed order of the kinds.
// A kind whose subsystem is not part of the program has no source and
// nothing of it is watched.

#include "files/WatchedFiles.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Tarv {

// In the order registration adds them.
enum class WatchedFileKind : int32_t {
    SoundData,
    MusicData,
    Textures,
    Shaders,
    Meshes,
    Particles,
    Fonts,
    EntityDefinitions,
    Brushes,
    AsteroidDef,
    DustCloudDef,
    Strings,
    Colors,
    PlayerThemesDef,
    PlayerThemeGroups,
    PlayerPicturesDef,
    PlayerPictureGroups,
    PipCloudBrushes,
    BrushAnimations,
    LensFlare,
    PlanetElevators,
    FarStar,
    Corona,
    Skybox,
    GameplayConstants,
    ExplosionEffects,
    Starscape,
    PostProcessDef,
    ExhaustTrailDef,
    WindowDefs,
    CameraConstants,
    Count,
};

class WatchedFileSource {
public:
    // Adds the kind's files; the monitor's lock is held.
    virtual void AddWatchedFiles(WatchedFiles& files) = 0;

protected:
    ~WatchedFileSource() = default;
};

// Installs the kind's source; null removes it. The string table's source
// is installed from the start.
void SetWatchedFileSource(WatchedFileKind kind, WatchedFileSource* source);
WatchedFileSource* GetWatchedFileSource(WatchedFileKind kind);

// A subsystem's sources, installed and removed together; removing leaves a
// kind alone whose source has been replaced since.
struct WatchedFileSourceEntry {
    WatchedFileKind kind;
    WatchedFileSource* source;
};
void InstallWatchedFileSources(std::span<const WatchedFileSourceEntry> entries);
void RemoveWatchedFileSources(std::span<const WatchedFileSourceEntry> entries);

// Marks the holder registered and, while watching is on, replaces the
// watched files with those of every kind, all under the monitor's lock.
void RegisterWatchedFiles(WatchedFilesHolder& holder);
// Watches a file loaded after the registration (the particle definition
// cache's); nothing before a registration has run.
void AddRegisteredFile(WatchedFilesHolder& holder, std::u16string_view path,
                       std::unique_ptr<WatchedFileChangedCallback> callback);
// Watches the data file of that name in the data folder when the data-file
// system finds it; a missing one is reported there and not watched.
void AddWatchedDataFile(WatchedFiles& files, std::u16string_view folder, std::u16string_view name,
                        std::unique_ptr<WatchedFileChangedCallback> callback);
// The chat's "<kind> Reloaded: <path>" line: the format holds one "%s".
void AnnounceReload(std::u16string_view format, std::u16string_view path);

// A watched file whose reload is a function, followed by the chat's
// "<kind> Reloaded: <path>" in the format given (one "%s").
class DataFileReloadCallback final : public WatchedFileChangedCallback {
public:
    DataFileReloadCallback(std::function<void()> reload, std::u16string_view messageFormat);
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;

private:
    std::function<void()> reload_;
    std::u16string_view messageFormat_;
};

// The named data files of one kind, each found in its data folder (a
// folder table index) when the registration runs, and reloaded by one
// function. Names and format are the program's own constants.
class DataFileSource final : public WatchedFileSource {
public:
    DataFileSource(int32_t folder, std::initializer_list<std::u16string_view> names,
                   std::u16string_view messageFormat, std::function<void()> reload);
    void AddWatchedFiles(WatchedFiles& files) override;

private:
    int32_t folder_;
    std::vector<std::u16string_view> names_;
    std::u16string_view messageFormat_;
    std::function<void()> reload_;
};

// The string table's file: the table is emptied and read again.
class StringsChangedCallback final : public WatchedFileChangedCallback {
public:
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;
};

} // namespace Tarv
