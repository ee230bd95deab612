/*
 * Connects the constants file to file watching through one table, which is used both to install
 * and to remove.
 */
#include "game/GameWatchedFiles.h"

#include "files/FolderTable.h"
#include "files/WatchedFileRegistration.h"
#include "game/GameplayConstantsSystem.h"

namespace Tarv {

namespace {

// The system is fetched when the callback runs, so a reload goes into the constants already in
// use.
DataFileSource g_constantsSource(kFolderGameInfo, {GameplayConstantsSystem::kFileName},
                                 u"Gameplay Constants Reloaded: %s", [] { GetGameplayConstantsSystem().Load(); });

const WatchedFileSourceEntry kGameSources[] = {{WatchedFileKind::GameplayConstants, &g_constantsSource}};

} // namespace

void InstallGameWatchedFileSources()
{
    InstallWatchedFileSources(kGameSources);
}

void RemoveGameWatchedFileSources()
{
    RemoveWatchedFileSources(kGameSources);
}

} // namespace Tarv
