/*
 * Keeps one source pointer per kind and turns the installed sources into a watch list.
 * Registration clears the list and asks each source, which finds its files and adds them with a
 * callback; when a file changes, the callback reloads the data and then announces it. A source
 * installed after a registration is not asked until the next one. The table does not own its
 * sources, so they must live as long as they are installed.
 */
#include "files/WatchedFileRegistration.h"

#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "files/StringSystem.h"
#include "foundation/SystemMessage.h"
#include "foundation/text/Format.h"

#include <array>

namespace Tarv {

namespace {

// The current language's string table.
class StringsSource final : public WatchedFileSource {
public:
    // The language is asked for at registration, so after a change of language the old table's
    // file stays watched until the next one.
    void AddWatchedFiles(WatchedFiles& files) override
    {
        PathString name(GetStringSystem().Language().View());
        name.Append(u".str");
        AddWatchedDataFile(files, GetFolderPath(kFolderString).View(), name.View(),
                           std::make_unique<StringsChangedCallback>());
    }
};

StringsSource g_stringsSource;

std::array<WatchedFileSource*, static_cast<size_t>(WatchedFileKind::Count)>& Sources()
{
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::array<WatchedFileSource*, static_cast<size_t>(WatchedFileKind::Count)> sources = [] {
        std::array<WatchedFileSource*, static_cast<size_t>(WatchedFileKind::Count)> table{};
        table[static_cast<size_t>(WatchedFileKind::Strings)] = &g_stringsSource;
        return table;
    }();
    return sources;
}

bool IsKind(WatchedFileKind kind)
{
    // An enum value cast from a number can lie outside the list; 0 to 30 pass, while Count, 31,
    // would index past the array.
    return kind >= WatchedFileKind::SoundData && kind < WatchedFileKind::Count;
}

} // namespace

void SetWatchedFileSource(WatchedFileKind kind, WatchedFileSource* source)
{
    if (IsKind(kind))
        Sources()[static_cast<size_t>(kind)] = source;
}

WatchedFileSource* GetWatchedFileSource(WatchedFileKind kind)
{
    return IsKind(kind) ? Sources()[static_cast<size_t>(kind)] : nullptr;
}

void InstallWatchedFileSources(std::span<const WatchedFileSourceEntry> entries)
{
    for (const WatchedFileSourceEntry& entry : entries)
        SetWatchedFileSource(entry.kind, entry.source);
}

void RemoveWatchedFileSources(std::span<const WatchedFileSourceEntry> entries)
{
    for (const WatchedFileSourceEntry& entry : entries) {
        if (GetWatchedFileSource(entry.kind) == entry.source)
            SetWatchedFileSource(entry.kind, nullptr);
    }
}

void RegisterWatchedFiles(WatchedFilesHolder& holder)
{
    // Marked even while watching is off, so AddRegisteredFile can take later files once it is on.
    holder.registered = true;
    holder.files.Clear();
    if (!WatchedFiles::IsOn())
        return;
    std::lock_guard guard(holder.files.Lock());
    for (WatchedFileSource* source : Sources()) {
        if (source)
            source->AddWatchedFiles(holder.files);
    }
}

void AddRegisteredFile(WatchedFilesHolder& holder, std::u16string_view path,
                       std::unique_ptr<WatchedFileChangedCallback> callback)
{
    if (!holder.registered || !WatchedFiles::IsOn())
        return;
    std::lock_guard guard(holder.files.Lock());
    holder.files.Add(path, std::move(callback));
}

void AddWatchedDataFile(WatchedFiles& files, std::u16string_view folder, std::u16string_view name,
                        std::unique_ptr<WatchedFileChangedCallback> callback)
{
    // If the file is not found, the callback is destroyed when this call ends.
    PathString path;
    if (GetDataFileSystem().FindFile(folder, path, name, true))
        files.Add(path.View(), std::move(callback));
}

void AnnounceReload(std::u16string_view format, std::u16string_view path)
{
    AddSystemMessage(FormatToStaticBuffer(format, path));
}

// The format is kept as a view, so its text must outlive the callback, as a literal does.
DataFileReloadCallback::DataFileReloadCallback(std::function<void()> reload, std::u16string_view messageFormat)
    : reload_(std::move(reload)), messageFormat_(messageFormat)
{
}

void DataFileReloadCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    // Calling an empty std::function would throw; without a reload only the message is sent.
    if (reload_)
        reload_();
    AnnounceReload(messageFormat_, info.path.View());
}

DataFileSource::DataFileSource(int32_t folder, std::initializer_list<std::u16string_view> names,
                               std::u16string_view messageFormat, std::function<void()> reload)
    : folder_(folder), names_(names), messageFormat_(messageFormat), reload_(std::move(reload))
{
}

void DataFileSource::AddWatchedFiles(WatchedFiles& files)
{
    const PathString folder = GetFolderPath(folder_);
    // Every file gets its own callback with a copy of the same function, so a change to one file
    // reloads the whole kind.
    for (const std::u16string_view name : names_)
        AddWatchedDataFile(files, folder.View(), name, std::make_unique<DataFileReloadCallback>(reload_, messageFormat_));
}

void StringsChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    // Reload also reads the language anew, so the table loaded may belong to another language than
    // the file that changed.
    GetStringSystem().Reload();
    AnnounceReload(u"Strings Reloaded: %s", info.path.View());
}

} // namespace Tarv
