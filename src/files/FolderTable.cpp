/*
 * Maps folder indices to names and paths. The table is built once, on first use, by formatting
 * each listed name. GetFolderPath returns a data folder's name as it is, but hands a per-user name
 * to PerUserFolder, which creates each level on disk while it puts the path together, so asking
 * for such a path touches the file system on each call.
 */
#include "files/FolderTable.h"

#include "foundation/text/Format.h"
#include "foundation/text/Utf.h"
#include "platform/FileSystem.h"

#include <array>

namespace Tarv {

namespace {

struct FolderEntry {
    const char16_t* name;
    FolderKind kind;
};

// Rows are found by position, so their order must match FolderIndex: row 30, for example, has to
// be the one for kFolderMods.
constexpr std::array<FolderEntry, kFolderCount> kFolders = {{
    {u"", FolderKind::Data},
    {u"MiniDump", FolderKind::PerUser},
    {u"Setting", FolderKind::PerUser},
    {u"Font", FolderKind::Data},
    {u"Mesh", FolderKind::Data},
    {u"Textures", FolderKind::Data},
    {u"Particle", FolderKind::Data},
    {u"PipelineEffect", FolderKind::Data},
    {u"String", FolderKind::Data},
    {u"Sound", FolderKind::Data},
    {u"Movie", FolderKind::Data},
    {u"Window", FolderKind::Data},
    {u"GameInfo", FolderKind::Data},
    {u"ScreenShot", FolderKind::PerUser},
    {u"Checksum", FolderKind::PerUser},
    {u"Save-SinglePlayer", FolderKind::PerUser},
    {u"Save-MultiPlayer", FolderKind::PerUser},
    {u"AutoSave-SinglePlayer", FolderKind::PerUser},
    {u"AutoSave-MultiPlayer", FolderKind::PerUser},
    {u"Record-SinglePlayer", FolderKind::PerUser},
    {u"Record-MultiPlayer", FolderKind::PerUser},
    {u"AutoRecord-SinglePlayer", FolderKind::PerUser},
    {u"AutoRecord-MultiPlayer", FolderKind::PerUser},
    {u"Tutorial", FolderKind::PerUser},
    {u"Stats", FolderKind::PerUser},
    {u"Galaxy", FolderKind::Data},
    {u"MapDesigner", FolderKind::PerUser},
    {u"Morvick", FolderKind::PerUser},
    {u"TextureAnimations", FolderKind::Data},
    {u"Debug", FolderKind::PerUser},
    {u"Mods-%s", FolderKind::PerUser},
    {u"Cache", FolderKind::PerUser},
}};

std::array<DirectoryInfo, kFolderCount> BuildTable()
{
    std::array<DirectoryInfo, kFolderCount> table;
    for (size_t i = 0; i < kFolders.size(); ++i) {
        table[i].kind = kFolders[i].kind;
        // Each name is used as a format with the caption as its argument; only "Mods-%s" has a
        // place for it and becomes "Mods-1.00".
        FormatText(table[i].name.Buffer(), kFolders[i].name, kVersionCaption);
    }
    return table;
}

const std::array<DirectoryInfo, kFolderCount>& Table()
{
    static const std::array<DirectoryInfo, kFolderCount> table = BuildTable();
    return table;
}

} // namespace

const DirectoryInfo& GetDirectoryInfo(int32_t index)
{
    // An index outside the table falls back to row 0, whose name is empty, so the reference
    // returned is valid for any index.
    return Table()[index >= 0 && index < kFolderCount ? static_cast<size_t>(index) : 0];
}

PathString GetFolderPath(int32_t index)
{
    if (index <= 0 || index >= kFolderCount)
        return PathString();
    const DirectoryInfo& info = GetDirectoryInfo(index);
    if (info.kind == FolderKind::Data)
        return info.name;
    std::u16string subPath = u"Zorvane/";
    subPath += info.name.View();
    return PerUserFolder(subPath);
}

PathString PerUserFolder(std::u16string_view subPath)
{
    std::string path = Platform::UserDataRoot();
    Platform::MakeDirectories(path);
    path += "/Velmora Games";
    Platform::MakeDirectory(path);
    std::string rest = ToUtf8(subPath);
    // Both separators have to split levels below, so backslashes are turned into slashes first.
    for (char& c : rest)
        c = c == '\\' ? '/' : c;
    // Creates parents before children: "a/b" makes "a", then "a/b". An empty component, as in
    // "a//b" or after a final slash, is stepped over.
    for (size_t start = 0; start < rest.size();) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos)
            end = rest.size();
        if (end > start) {
            path += '/';
            path.append(rest, start, end - start);
            Platform::MakeDirectory(path);
        }
        start = end + 1;
    }
    return PathString(std::u16string_view(FromUtf8(path)));
}

} // namespace Tarv
