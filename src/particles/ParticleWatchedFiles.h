#pragma once
// The particle files watched for changes: every definition the cache holds
// when the watch list is registered, and each one it reads afterwards. A
// changed file ends every simulation, builds the particle pools anew and
// reads the cached definition again in place.

#include "files/WatchedFiles.h"

#include <string_view>

namespace Tarv {

// Installs the source of the cached definitions and has the definition
// cache tell the program's watched files of every file it reads.
void InstallParticleWatchedFileSource();
void RemoveParticleWatchedFileSource();

// The explosion data and the exhaust-trail timing, each read again into
// the game's one instance when its file changes.
void InstallEffectDataWatchedFileSources();
void RemoveEffectDataWatchedFileSources();

// Watches a particle file read after the registration; nothing before one
// has run.
void RegisterParticleFile(WatchedFilesHolder& holder, std::u16string_view path);

class ParticleChangedCallback final : public WatchedFileChangedCallback {
public:
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;
};

} // namespace Tarv
