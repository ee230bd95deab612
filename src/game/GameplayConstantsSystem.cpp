/*
 * Finds and reads the constants file into the constants the system refers to, and keeps the
 * checksum of that read.
 */
#include "game/GameplayConstantsSystem.h"

#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "files/FolderTable.h"

namespace Tarv {

void GameplayConstantsSystem::Load()
{
    PathString path;
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderGameInfo).View(), path, kFileName, true))
        return;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path.View(), false);
    if (!archive)
        return;
    archive->ReadObject(GameplayConstants::kLabel, constants_);
    // Taken before CloseRead, while the archive is still open.
    checksum_ = archive->Checksum();
    files.CloseRead(archive);
}

void GameplayConstantsSystem::Shutdown()
{
    constants_.damage.ClearEffectLists();
}

GameplayConstantsSystem& GetGameplayConstantsSystem()
{
    // Built on the first call and bound to the program's constants from then on.
    static GameplayConstantsSystem system(GetGameplayConstants());
    return system;
}

} // namespace Tarv
