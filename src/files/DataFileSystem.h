#pragma once
// Finds data files by data-folder name and file name. Enabled mods come
// first: each is a folder in the per-user mods folder laid out like the
// data root, so a mod replaces a base file by holding one of the same
// folder and name. Then the base roots are searched in order.
//
// Mod and folder names are plain names, and file names are relative paths
// without "..": a data name never reaches outside the data roots.

#include "files/FolderTable.h"
#include "foundation/containers/DynamicVector.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class DataFileSystem {
public:
    DataFileSystem() = default;
    DataFileSystem(const DataFileSystem&) = delete;
    DataFileSystem& operator=(const DataFileSystem&) = delete;
    virtual ~DataFileSystem() = default;

    // folderName is a data folder ("Mesh", "String") or ".\" for the top of
    // the data layout. On failure resultPath holds the last candidate tried;
    // a missing file is reported only when asked, a refused name always.
    bool FindFile(std::u16string_view folderName, PathString& resultPath, std::u16string_view fileName,
                  bool report) const;

    // A folder that holds base data; a root already listed is not added again.
    void AddBaseRoot(std::u16string_view root);
    void RemoveBaseRoot(std::u16string_view root);
    const DynamicVector<PathString>& BaseRoots() const { return baseRoots_; }

    // Enables a mod by folder name, after those already enabled. False (and
    // reported) for a name that is not a plain folder name.
    bool AddModRoot(std::u16string_view name);
    // Disables the first mod of that name; counts as a change either way.
    void RemoveModRoot(std::u16string_view name);
    bool IsModRoot(std::u16string_view name) const;
    // Exchanges two enabled mods by index, to move one up or down.
    void SwapPaths(int32_t a, int32_t b);
    const DynamicVector<PathString>& ModRoots() const { return modRoots_; }
    PathString ModsFolder() const;

    // Sizes of the enabled mods' "GameInfo" and "Mesh" folders, each mod
    // weighted by its place so that the order counts. Wraps at 32 bits.
    int32_t ComputeModsChecksum() const;
    // The sizes of folderName over every base root. Wraps at 32 bits.
    int32_t SumOverBaseRoots(std::u16string_view folderName) const;

    // Changes whenever a root comes, goes or moves, so that those who keep
    // what a search found know when to search again.
    int32_t RootsStamp() const { return rootsStamp_; }

    // Filled and used by the mod-management window.
    DynamicVector<PathString> availableMods;
    bool modsChanged = false;
    // Copied from modsChanged by the mod-management window, read by the game.
    bool modsChangedPending = false;

private:
    DynamicVector<PathString> baseRoots_;
    DynamicVector<PathString> modRoots_;
    int32_t rootsStamp_ = 0;
};

// The program's one data-file system, owned by Core (foundation/Core.h).
DataFileSystem& GetDataFileSystem();

// A single folder name: not empty, no separator, no "..".
bool IsPlainName(std::u16string_view name);

} // namespace Tarv
