// Scenario files by name and location: the built-in scenarios listed in
// "galaxy.manifest" and found through the data-file system, and the
// player's own files in the per-user folders. A name is a plain file name
// that fits its field; any other is refused before it reaches a path.

#include "galaxy/scenario/GalaxyScenario.h"

#include "archive/ArchiveFields.h"
#include "archive/FileArchiveSystem.h"
#include "facets/events/GameMessage.h"
#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"
#include "foundation/SystemMessage.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace Tarv {

namespace {

// "fileCount" names, each under "fileName".
class GalaxyManifest final : public ArchivedRecord<GalaxyManifest> {
public:
    DynamicVector<GalaxyScenario::FileName> names;

private:
    // ArchivedRecord calls the private ArchiveFields of the class derived from it, which needs
    // this friendship.
    friend ArchivedRecord<GalaxyManifest>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"fileCount", u"fileName", names);
    }
};

// A range test, so it depends on the three built-in locations keeping adjacent values, 0 to 2.
bool IsBuiltIn(int32_t location)
{
    return location >= static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInSmall) &&
           location <= static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInLarge);
}

// Gives -1 for the built-in locations and for numbers outside the enum, which callers take as
// having no user folder. The enum has a fixed underlying type, so casting any int32_t to it is
// well defined and an unknown number reaches the default.
int32_t UserFolderOf(int32_t location)
{
    switch (static_cast<GalaxyScenarioFileLocation>(location)) {
    case GalaxyScenarioFileLocation::UserGenerated:
        return kFolderMapDesigner;
    case GalaxyScenarioFileLocation::Morvick:
        return kFolderMorvick;
    default:
        return -1;
    }
}

// Whether a listed scenario's player count belongs at the location.
bool FitsLocation(int32_t location, int32_t playerCount)
{
    // The three ranges neither overlap nor leave a gap from 1 to 10, so a built-in scenario shows
    // at one size only, and one with 0 or 11 players at none. The user folders take any count.
    switch (static_cast<GalaxyScenarioFileLocation>(location)) {
    case GalaxyScenarioFileLocation::BuiltInSmall:
        return playerCount >= 1 && playerCount <= 3;
    case GalaxyScenarioFileLocation::BuiltInMedium:
        return playerCount >= 4 && playerCount <= 7;
    case GalaxyScenarioFileLocation::BuiltInLarge:
        return playerCount >= 8 && playerCount <= 10;
    default:
        return true;
    }
}

// On failure names stays as it was passed in; ListFiles passes an empty list, so a missing
// manifest simply lists nothing.
void ReadManifest(std::vector<GalaxyScenario::FileName>& names)
{
    PathString path;
    if (!GetDataFileSystem().FindFile(u".", path, GalaxyScenario::kManifestName, true))
        return;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path.View(), false);
    if (!archive)
        return;
    GalaxyManifest manifest;
    manifest.Read(*archive);
    files.CloseRead(archive);
    names.assign(manifest.names.begin(), manifest.names.end());
}

// The location must have a user folder, which ListFiles checks before calling; otherwise -1 would
// go to GetFolderPath.
void ListUserFolder(int32_t location, std::vector<GalaxyScenario::FileName>& names)
{
    std::vector<FileInfo> found;
    ListFiles(found, GetFolderPath(UserFolderOf(location)).View(), GalaxyScenario::kExtension, true, false, false);
    for (const FileInfo& file : found)
        names.emplace_back(file.path.View());
}

// A scenario read for a list: without a definition, as much as opens.
GalaxyScenario ReadListed(std::u16string_view name, int32_t location)
{
    GalaxyScenario scenario;
    // The result is ignored on purpose: a file that does not open leaves a default scenario, whose
    // isBrowsable is false, and ListFiles drops it at the end.
    GalaxyScenario::LoadByFileName(location, scenario, name);
    return scenario;
}

// Fewer players first, then fewer planets, then the file name by its
// character codes.
bool ListsBefore(const GalaxyScenario& a, const GalaxyScenario& b)
{
    const int32_t playersA = a.GetPlayerCount();
    const int32_t playersB = b.GetPlayerCount();
    if (playersA != playersB)
        return playersA < playersB;
    const int32_t planetsA = a.GetMaxPlanetCount();
    const int32_t planetsB = b.GetMaxPlanetCount();
    if (planetsA != planetsB)
        return planetsA < planetsB;
    // Code units are compared, not numbers or letters of a language: "Map10" comes before "Map2",
    // and "Zeta" before "alpha".
    return a.fileName.View() < b.fileName.View();
}

} // namespace

// The strict comparison leaves room for a terminator: with 260 units and the 7 of ".galaxy", a
// name may have 252 characters, since 252 + 7 = 259. A null character is refused because it would
// end the path early wherever it is read as a terminated string.
bool GalaxyScenario::IsValidFileName(std::u16string_view name)
{
    return IsPlainName(name) && name.find(u'\0') == std::u16string_view::npos &&
           name.size() + kExtension.size() < static_cast<size_t>(kFileNameCapacity);
}

// The methods here that take a scenario name all get their path from this one, directly or through
// OpenFile, so the name check has to stay ahead of any use of the name.
GalaxyScenario::FileName GalaxyScenario::GetFilePath(std::u16string_view name, int32_t location)
{
    if (!IsValidFileName(name)) {
        ReportError(u"Refused galaxy scenario '%s': a scenario is named by a plain file name of at most %d "
                    u"characters.\n",
                    name, static_cast<int32_t>(kFileNameCapacity - 1 - kExtension.size()));
        return {};
    }
    std::u16string file(name);
    file += kExtension;
    if (IsBuiltIn(location)) {
        PathString path;
        // A built-in path is returned only when the search finds the file. A user path below is
        // returned without looking at the disk, which lets SaveToFile name a file that does not
        // exist yet.
        if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderGalaxy).View(), path, file, true))
            return {};
        return path;
    }
    const int32_t folder = UserFolderOf(location);
    if (folder < 0)
        return {};
    std::u16string path(GetFolderPath(folder).View());
    if (!path.empty() && path.back() != u'/')
        path += u'/';
    // The name check measured the file name alone, so the joined path is measured again: a name of
    // 250 characters passes and makes a file name of 257, but behind a folder of 20 characters it
    // reaches 277 and gives an empty path.
    path += file;
    // A path that does not fit names no file rather than another one.
    if (path.size() >= static_cast<size_t>(kFileNameCapacity))
        return {};
    return FileName(path);
}

bool GalaxyScenario::FileExists(std::u16string_view name, int32_t location)
{
    const FileName path = GetFilePath(name, location);
    // Qualified because the member of the same name would hide the free function.
    return !path.IsEmpty() && Tarv::FileExists(path.View());
}

// The caller owns the open read and must end it with CloseRead, as LoadByFileName does.
FileArchive* GalaxyScenario::OpenFile(std::u16string_view name, int32_t location)
{
    const FileName path = GetFilePath(name, location);
    if (path.IsEmpty() || !Tarv::FileExists(path.View()))
        return nullptr;
    return GetFileArchiveSystem().OpenForRead(path.View(), false);
}

bool GalaxyScenario::LoadByFileName(int32_t location, GalaxyScenario& scenario, std::u16string_view name)
{
    FileArchive* archive = OpenFile(name, location);
    if (!archive)
        return false;
    // Set only once the file is open, so a failed open leaves the scenario untouched.
    scenario.fileName = name;
    scenario.Read(*archive);
    // Taken after Read, so that the sum covers what was read, and before CloseRead, after which
    // the archive must not be used. The true below says that the file opened, not what Read made
    // of it.
    scenario.fileChecksum = archive->Checksum();
    GetFileArchiveSystem().CloseRead(archive);
    return true;
}

// Loads the scenario in full to get one text, so its cost grows with the file.
void GalaxyScenario::ReadBrowseName(std::u16string_view name, FixedString<256>& browseName, int32_t location)
{
    GalaxyScenario scenario;
    if (LoadByFileName(location, scenario, name))
        browseName = scenario.GetBrowseName();
}

bool GalaxyScenario::SaveToFile(std::u16string_view name, GalaxyScenario& scenario)
{
    const FileName path = GetFilePath(name, static_cast<int32_t>(GalaxyScenarioFileLocation::UserGenerated));
    if (path.IsEmpty())
        return false;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(path.View(), false, false);
    if (!archive) {
        AddSystemMessage(FormatGameMessage(u"IDS_NOTIFY_FAILED_TO_OPEN_FILE_FOR_SAVE", path.View()).View());
        return false;
    }
    scenario.Write(*archive);
    // Success is whatever Close reports, so a save counts only once the archive has closed well.
    // The system message above is for a failed open alone.
    return files.Close(archive);
}

// Takes no location, so neither a built-in file nor one in the Morvick folder can be removed
// through it.
bool GalaxyScenario::DeleteFile(std::u16string_view name)
{
    const FileName path = GetFilePath(name, static_cast<int32_t>(GalaxyScenarioFileLocation::UserGenerated));
    return !path.IsEmpty() && Platform::RemoveFile(Platform::ExactNativePath(path.View()));
}

// Each candidate is loaded in full, because player count, planet count and isBrowsable come from
// the scenario itself. A location that is neither built-in nor a user folder yields an empty list.
void GalaxyScenario::ListFiles(int32_t location, std::vector<FileName>& names)
{
    names.clear();
    std::vector<FileName> candidates;
    if (IsBuiltIn(location))
        ReadManifest(candidates);
    else if (UserFolderOf(location) >= 0)
        ListUserFolder(location, candidates);
    std::vector<GalaxyScenario> kept;
    for (const FileName& name : candidates) {
        GalaxyScenario scenario = ReadListed(name.View(), location);
        if (FitsLocation(location, scenario.GetPlayerCount()))
            kept.push_back(std::move(scenario));
    }
    // Indices are sorted instead of the scenarios, which hold whole maps and are costly to move.
    // The stable sort keeps entries that compare equal in the order they were found.
    std::vector<size_t> order(kept.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&kept](size_t a, size_t b) { return ListsBefore(kept[a], kept[b]); });
    for (const size_t index : order) {
        if (kept[index].isBrowsable)
            names.push_back(kept[index].fileName);
    }
}

} // namespace Tarv
