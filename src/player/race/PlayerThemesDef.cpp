/*
 * Loads the theme and picture sets and turns a type and an entry index into a brush. Load reads
 * the group names from the definition file, then the groups from the manifest, and only then looks
 * the names up as indices. The brush getters work from those indices or from a reference's own
 * group name, and give null when the group is not there.
 */
#include "player/race/PlayerThemesDef.h"

#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"

namespace Tarv {

// The names stand in the order of PlayerThemeType, whose value GetBrush passes on as a number:
// PlanetIcon is the fourth name and has the value 3. Keep both orders alike, here and for the
// pictures.
const PlayerBrushGroupKind PlayerThemesDef::kKind{u"themeCount", {u"Icon", u"IconOverlay", u"Picture", u"PlanetIcon"}};
const PlayerBrushGroupKind PlayerPicturesDef::kKind{
    u"pictureCount", {u"LargeScreenPicture", u"SmallScreenPicture", u"BottomBarPicture", u"ButtonIcon"}};

// Both file names are kept as views, so the caller's text must outlive the set; the two derived
// classes pass literals and constants.
PlayerBrushGroupsDef::PlayerBrushGroupsDef(const PlayerBrushGroupKind& kind, std::u16string_view definitionFileName,
                                           std::u16string_view manifestName)
    : groups(kind), definitionFileName_(definitionFileName), manifestName_(manifestName)
{
}

void PlayerBrushGroupsDef::Load()
{
    // Unload also raises the load stamp, before the new groups exist. Nothing may resolve a
    // reference until Load is done, or it would keep the result found in the emptied set.
    Unload();
    ClearNames();
    PathString path;
    const PathString folder = GetFolderPath(kFolderWindow);
    if (GetDataFileSystem().FindFile(folder.View(), path, definitionFileName_, true)) {
        FileArchiveSystem& files = GetFileArchiveSystem();
        // A file that cannot be opened counts as a missing one: the names stay cleared and the
        // manifest is still loaded.
        if (FileArchive* archive = files.OpenForRead(path.View(), false)) {
            Read(*archive);
            files.Close(archive);
        }
    }
    groups.Load(manifestName_);
    ResolveGroupIndices();
}

void PlayerBrushGroupsDef::Unload()
{
    groups.Unload();
    ++loadStamp_;
    // The names are still set but their groups are gone, so the indices are looked up again rather
    // than left pointing at former positions.
    ResolveGroupIndices();
}

PlayerThemesDef::PlayerThemesDef()
    : PlayerBrushGroupsDef(kKind, kDefinitionFileName, u"playerThemes.manifest")
{
}

void PlayerThemesDef::Read(Archive& archive)
{
    const FieldReader fields(archive);
    fields(u"defaultPlayerThemeGroupName", defaultPlayerThemeGroupName);
    fields(u"specialPlayerThemeGroupName", specialPlayerThemeGroupName);
    fields(u"unownedThemeIndex", unownedThemeIndex);
    fields(u"unknownThemeIndex", unknownThemeIndex);
}

void PlayerThemesDef::ClearNames()
{
    defaultPlayerThemeGroupName.Clear();
    specialPlayerThemeGroupName.Clear();
    unownedThemeIndex = 0;
    unknownThemeIndex = 0;
}

void PlayerThemesDef::ResolveGroupIndices()
{
    defaultGroupIndex = FindGroupIndex(defaultPlayerThemeGroupName.View());
    specialGroupIndex = FindGroupIndex(specialPlayerThemeGroupName.View());
}

Brush* PlayerThemesDef::GetUnownedThemeBrush(PlayerThemeType type)
{
    return GetSpecialThemeBrush(type, unownedThemeIndex);
}

Brush* PlayerThemesDef::GetUnknownThemeBrush(PlayerThemeType type)
{
    return GetSpecialThemeBrush(type, unknownThemeIndex);
}

Brush* PlayerThemesDef::GetSpecialThemeBrush(PlayerThemeType type, int32_t index)
{
    PlayerBrushGroup* group = GroupAt(specialGroupIndex);
    return group ? group->GetBrush(static_cast<int32_t>(type), index) : nullptr;
}

PlayerPicturesDef::PlayerPicturesDef()
    : PlayerBrushGroupsDef(kKind, kDefinitionFileName, u"playerPictures.manifest")
{
}

void PlayerPicturesDef::Read(Archive& archive)
{
    const FieldReader fields(archive);
    fields(u"defaultPlayerPictureGroupName", defaultPlayerPictureGroupName);
}

void PlayerPicturesDef::ResolveGroupIndices()
{
    defaultGroupIndex = FindGroupIndex(defaultPlayerPictureGroupName.View());
}

PlayerThemesDef& GetPlayerThemesDef()
{
    static PlayerThemesDef themes;
    return themes;
}

PlayerPicturesDef& GetPlayerPicturesDef()
{
    static PlayerPicturesDef pictures;
    return pictures;
}

// The entry index goes to the group unchanged, unlike a picture's, which is brought into range
// first.
Brush* PlayerThemeRef::GetBrush(PlayerThemeType type, PlayerThemesDef& def)
{
    PlayerBrushGroup* group = ResolveGroup(def);
    return group ? group->GetBrush(static_cast<int32_t>(type), entryIndex) : nullptr;
}

// With five entries, 7 becomes 2, -4 becomes 0 and -5 becomes 4, so the result stays within 0 to
// 4. The test for a zero count must come before the remainder, which would otherwise divide by
// zero; a missing group counts as zero.
Brush* PlayerPictureRef::GetBrush(PlayerPictureType type, PlayerPicturesDef& def)
{
    PlayerBrushGroup* group = ResolveGroup(def);
    const int32_t count = group ? group->BrushCount(static_cast<int32_t>(type)) : 0;
    if (count == 0)
        return nullptr;
    // A negative index keeps the sign of its remainder.
    const int32_t index = entryIndex >= 0 ? entryIndex % count : entryIndex % count + count - 1;
    return group->GetBrush(static_cast<int32_t>(type), index);
}

} // namespace Tarv
