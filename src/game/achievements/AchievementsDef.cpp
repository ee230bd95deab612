/*
 * Finds and reads the achievement definitions, storing each achievement's UI info under its enum
 * name. Load returns false, with the record untouched, when the file is not found or cannot be
 * opened.
 */
#include "game/achievements/AchievementsDef.h"

#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "files/OpenedFile.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(AchievementsDef::AchievementsUIInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(AchievementsDef)

namespace {

constexpr std::u16string_view kFileName = u"AchievementsDef.AchievementsDef";

} // namespace

void AchievementsDef::AchievementsUIInfoArray::Read(Archive& archive)
{
    // Stops at the first archive error, which leaves the remaining infos as they were.
    for (int32_t type = 0; type < kAchievementCount && !archive.HasError(); ++type)
        archive.ReadObject(EnumName(static_cast<AchievementType>(type)), infos[type]);
}

void AchievementsDef::AchievementsUIInfoArray::Write(Archive& archive)
{
    for (int32_t type = 0; type < kAchievementCount; ++type)
        archive.WriteObject(EnumName(static_cast<AchievementType>(type)), infos[type]);
}

bool AchievementsDef::Load()
{
    PathString path;
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderGameInfo).View(), path, kFileName, false) ||
        !FileExists(path.View()))
        return false;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path.View(), false);
    if (!archive)
        return false;
    Read(*archive);
    // Pairs with the successful OpenForRead above, so no return may be put between the two.
    files.CloseRead(archive);
    return true;
}

} // namespace Tarv
