#pragma once
// The entity definition files watched for changes: each entry of the
// manifest by its file, re-read into its existing definition when it
// changes, so prototypes and entities keep pointing at it.

#include "files/WatchedFiles.h"

#include <cstdint>

namespace Tarv {

// Installs the source of the entity definitions; it reaches the published
// entity system.
void InstallEntityWatchedFileSource();
void RemoveEntityWatchedFileSource();

class EntityDefinitionsChangedCallback final : public WatchedFileChangedCallback {
public:
    explicit EntityDefinitionsChangedCallback(int32_t entryIndex) : entryIndex_(entryIndex) {}
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;

private:
    int32_t entryIndex_;
};

} // namespace Tarv
