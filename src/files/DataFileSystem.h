#pragma once
// Finds data files by data-folder name and file name. Enabled mods come
// first: each is a folder in the per-user mods folder laid out like the
// data root, so a mod replaces a base file by holding one of the same
// folder and name. Then the base roots are searched in order.
//
// Mod and folder names are plain names, and file names are relative paths
// without "..": a data name never reaches outside the data roots.
//
// The answer of each look-up (the path found, or the last candidate of a
// search that failed) is kept with the write time of every folder the
// search looked in, so that asking again, as the game does for files its
// data lacks, costs a look at those folders and allocates nothing. A file
// made or removed in one of them changes its write time, and the answer is
// searched again. An answer taken when a folder's time was too recent to
// tell a later change from it is searched again each time until the folder
// has aged. A missing file is reported at every look-up that asks, kept
// answer or not. A root that comes, goes or moves, and the watched-file
// monitor's changes, forget every answer; while files are held in memory
// nothing is kept.

#include "files/FolderTable.h"
#include "foundation/containers/DynamicVector.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

// A folder a look-up searched, with its write time then (0 while it does
// not exist).
struct SearchedDataFolder {
    std::string nativePath;
    int64_t lastWriteTime = 0;
};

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
    void ForgetKeptAnswers() const;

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
    struct KeptAnswer {
        bool found = false;
        PathString path;
        // Every folder searched, in order, up to the one that held the file.
        std::vector<SearchedDataFolder> folders;
        // False when a folder's time came too close to the search to trust.
        bool settled = false;
    };

    bool Search(std::u16string_view folderName, PathString& resultPath, std::u16string_view fileName,
                KeptAnswer* answer) const;
    static bool StillHolds(const KeptAnswer& answer);

    DynamicVector<PathString> baseRoots_;
    DynamicVector<PathString> modRoots_;
    int32_t rootsStamp_ = 0;
    // Keyed by folder name, a NUL, file name; found by a view of a key
    // built on the stack, never iterated.
    mutable std::map<std::u16string, KeptAnswer, std::less<>> keptAnswers_;
    mutable int32_t keptAnswersStamp_ = 0;
};

// The program's one data-file system, owned by Core (foundation/Core.h).
DataFileSystem& GetDataFileSystem();

// A single folder name: not empty, no separator, no "..".
bool IsPlainName(std::u16string_view name);

} // namespace Tarv
