/*
 * Ties the theme and picture files to the reloads they need. A definition file's source runs the
 * set's whole Load, while a group source lists the files of the groups loaded at that moment and
 * gives each its own callback. Install and Remove take the same table, so what was put in is what
 * is taken out.
 */
#include "player/race/PlayerWatchedFiles.h"

#include "files/FolderTable.h"
#include "files/WatchedFileRegistration.h"
#include "player/race/PlayerThemesDef.h"

#include <memory>
#include <string>
#include <string_view>

namespace Tarv {

namespace {

// Every group file of a set, each read again alone when it changes.
class GroupFilesSource final : public WatchedFileSource {
public:
    // Keeps the function, not the set, so that building the global sources at program start does
    // not also build the sets.
    GroupFilesSource(PlayerBrushGroupsDef& (*set)(), std::u16string_view messageFormat)
        : set_(set), messageFormat_(messageFormat)
    {
    }

    void AddWatchedFiles(WatchedFiles& files) override
    {
        const PlayerBrushGroupSet& groups = set_().groups;
        for (int32_t i = 0; i < groups.Count(); ++i) {
            // The path is copied, and copied again into the callback, because the group that owns
            // the text is deleted when its set is loaded anew.
            const std::u16string path(groups.GroupAt(i)->filePath.View());
            auto reload = [set = set_, path] { set().groups.ReloadGroupFile(path); };
            files.Add(path, std::make_unique<DataFileReloadCallback>(reload, messageFormat_));
        }
    }

private:
    PlayerBrushGroupsDef& (*set_)();
    std::u16string_view messageFormat_;
};

// A pointer to GetPlayerThemesDef does not convert to one returning the base class, hence these
// two wrappers.
PlayerBrushGroupsDef& Themes()
{
    return GetPlayerThemesDef();
}
PlayerBrushGroupsDef& Pictures()
{
    return GetPlayerPicturesDef();
}

DataFileSource g_themesDefSource(kFolderWindow, {PlayerThemesDef::kDefinitionFileName},
                                 u"Player Themes Def Reloaded: %s", [] { GetPlayerThemesDef().Load(); });
DataFileSource g_picturesDefSource(kFolderWindow, {PlayerPicturesDef::kDefinitionFileName},
                                   u"Player Pictures Def Reloaded: %s", [] { GetPlayerPicturesDef().Load(); });
GroupFilesSource g_themeGroupsSource(&Themes, u"Player Themes Reloaded: %s");
GroupFilesSource g_pictureGroupsSource(&Pictures, u"Player Pictures Reloaded: %s");

// The table points at the globals above, which live until the program ends.
const WatchedFileSourceEntry kSources[] = {{WatchedFileKind::PlayerThemesDef, &g_themesDefSource},
                                           {WatchedFileKind::PlayerThemeGroups, &g_themeGroupsSource},
                                           {WatchedFileKind::PlayerPicturesDef, &g_picturesDefSource},
                                           {WatchedFileKind::PlayerPictureGroups, &g_pictureGroupsSource}};

} // namespace

void InstallPlayerWatchedFileSources()
{
    InstallWatchedFileSources(kSources);
}

void RemovePlayerWatchedFileSources()
{
    RemoveWatchedFileSources(kSources);
}

} // namespace Tarv
