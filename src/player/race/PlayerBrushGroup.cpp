/*
 * Loads theme or picture groups from their files and hands out brushes by type and index. A set
 * reads its manifest into file names, finds each file in the window folder and makes one group of
 * it; the group reads its entry count, then one layout for each of the four types, and lets the
 * layout set up the brushes. Loading begins with unloading in both classes, so calling it again
 * replaces what was there.
 */
#include "player/race/PlayerBrushGroup.h"

#include "archive/ArchiveFields.h"
#include "archive/CountedArrayField.h"
#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "files/OpenedFile.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kDataRoot = u".\\";

// The entry count of a group file, within what a group holds.
int32_t CheckedEntryCount(std::u16string_view label, int32_t count)
{
    // A negative count becomes 0 without a report, while 5000 is reported and cut to 1024.
    if (count < 0)
        return 0;
    if (count > PlayerBrushGroup::kMaxEntries) {
        ReportCountAboveCapacity(label, count, PlayerBrushGroup::kMaxEntries);
        return PlayerBrushGroup::kMaxEntries;
    }
    return count;
}

} // namespace

Brush* PlayerBrushGroup::TypeDef::GetBrush(int32_t index)
{
    return index >= 0 && index < brushes.Count() ? &brushes[index] : nullptr;
}

void PlayerBrushGroup::TypeDef::Clear()
{
    // Textures are given back one brush at a time, which must happen while the array still holds
    // the brushes.
    for (Brush& brush : brushes)
        brush.ReleaseTextures();
    brushes.Clear();
}

PlayerBrushGroup::PlayerBrushGroup(const PlayerBrushGroupKind& groupKind, std::u16string_view path)
    : kind(groupKind), name(RemoveExtension(FileNameOf(path).View())), filePath(path)
{
}

void PlayerBrushGroup::Load()
{
    Unload();
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(filePath.View(), false);
    if (!archive)
        return;
    const FieldReader fields(*archive);
    int32_t count = 0;
    fields(kind.countLabel, count);
    entryCount = CheckedEntryCount(kind.countLabel, count);
    for (int32_t type = 0; type < kTypeCount; ++type) {
        TypeDef& typeDef = types[static_cast<size_t>(type)];
        // The brushes have to exist before BuildBrushes runs, because the layout is given this
        // type definition as its callback, whose count and brushes come from this array.
        typeDef.brushes.Reserve(entryCount, false);
        for (int32_t i = 0; i < entryCount; ++i)
            typeDef.brushes.PushBack();
        fields(kind.typeNames[static_cast<size_t>(type)], typeDef.layout);
        typeDef.layout.BuildBrushes(typeDef);
    }
    files.Close(archive);
}

void PlayerBrushGroup::Unload()
{
    for (TypeDef& typeDef : types)
        typeDef.Clear();
    entryCount = 0;
}

Brush* PlayerBrushGroup::GetBrush(int32_t type, int32_t index)
{
    const int32_t count = BrushCount(type);
    if (count == 0 || index < 0)
        return nullptr;
    // The index wraps, so with 10 brushes index 23 gives brush 3. The test for a zero count above
    // also keeps this remainder from dividing by zero.
    return types[static_cast<size_t>(type)].GetBrush(index % count);
}

int32_t PlayerBrushGroup::BrushCount(int32_t type) const
{
    return type >= 0 && type < kTypeCount ? types[static_cast<size_t>(type)].brushes.Count() : 0;
}

void PlayerBrushGroupSet::Load(std::u16string_view manifestName)
{
    Unload();
    DynamicVector<PathString> fileNames;
    PathString manifestPath;
    if (GetDataFileSystem().FindFile(kDataRoot, manifestPath, manifestName, true)) {
        FileArchiveSystem& files = GetFileArchiveSystem();
        if (FileArchive* archive = files.OpenForRead(manifestPath.View(), false)) {
            const FieldReader fields(*archive);
            fields(u"fileCount", u"fileName", fileNames);
            files.Close(archive);
        }
    }
    groups_.Reserve(fileNames.Count(), false);
    const PathString folder = GetFolderPath(kFolderWindow);
    for (const PathString& fileName : fileNames) {
        PathString path;
        if (!GetDataFileSystem().FindFile(folder.View(), path, fileName.View(), false))
            continue;
        // A file that is found but cannot be opened still takes a place in the set, as a group
        // without brushes. One that is not found takes none, so the groups after it get lower
        // indices than their manifest positions.
        PlayerBrushGroup* group = new PlayerBrushGroup(kind_, path.View());
        group->Load();
        groups_.PushBack(group);
    }
}

void PlayerBrushGroupSet::Unload()
{
    for (PlayerBrushGroup* group : groups_)
        delete group;
    groups_.Clear();
}

int32_t PlayerBrushGroupSet::FindGroupIndex(std::u16string_view name) const
{
    for (int32_t i = 0; i < groups_.Count(); ++i) {
        if (groups_[i]->name.View() == name)
            return i;
    }
    return -1;
}

PlayerBrushGroup* PlayerBrushGroupSet::GroupAt(int32_t index) const
{
    return index >= 0 && index < groups_.Count() ? groups_[index] : nullptr;
}

bool PlayerBrushGroupSet::ReloadGroupFile(std::u16string_view filePath)
{
    bool found = false;
    for (PlayerBrushGroup* group : groups_) {
        // The search goes on after a match, since a manifest may list one file twice. The group
        // keeps its address and index, but brush pointers taken from it earlier must be fetched
        // again, because loading empties and refills the arrays.
        if (group->filePath.View() == filePath) {
            group->Load();
            found = true;
        }
    }
    return found;
}

} // namespace Tarv
