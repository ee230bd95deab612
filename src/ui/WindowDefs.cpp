/*
 * Maps each definition name to the definitions and windows that use it, and reads the file into
 * them on registration and again on change. Register and ReloadAll both go through Load, whose
 * relayout can run code that changes the registry, so neither relies on an entry's position
 * afterwards. A file change travels from the watch callback through the installed registry to the
 * entry of that name.
 */
#include "ui/WindowDefs.h"

#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "ui/Window.h"
#include "ui/WindowDef.h"

#include <memory>

namespace Tarv {

namespace {

WindowDefs* g_watchedDefs = nullptr;

PathString DefinitionFileName(std::u16string_view name)
{
    PathString fileName(name);
    fileName.Append(WindowDefs::kExtension);
    return fileName;
}

// False, reported when asked, when the data folders do not hold the file.
bool FindDefinitionFile(std::u16string_view name, PathString& path, bool report)
{
    return GetDataFileSystem().FindFile(GetFolderPath(kFolderWindow).View(), path, DefinitionFileName(name).View(),
                                        report);
}

} // namespace

WindowDefs::~WindowDefs()
{
    RemoveWatchedFileSource();
}

int32_t WindowDefs::FindEntry(std::u16string_view name) const
{
    for (int32_t i = 0; i < files_.Count(); ++i) {
        if (files_[i].name == name)
            return i;
    }
    return -1;
}

void WindowDefs::Register(WindowDef& def, Window* window, std::u16string_view name)
{
    const FixedString<kNameCapacity> entryName(name);
    int32_t entry = FindEntry(entryName.View());
    if (entry < 0) {
        WindowDefFile& file = files_.PushBack();
        file.name = entryName;
        entry = files_.Count() - 1;
    }
    files_[entry].refs.PushBack(WindowDefRef{&def, window});
    // Comes last, with a local copy of the name, because the relayout may add entries and move the
    // one just filled.
    Load(def, window, entryName.View());
}

void WindowDefs::Unregister(WindowDef& def)
{
    for (int32_t i = 0; i < files_.Count(); ++i) {
        DynamicVector<WindowDefRef>& refs = files_[i].refs;
        for (int32_t r = 0; r < refs.Count(); ++r) {
            if (refs[r].def != &def)
                continue;
            refs.RemoveAt(r);
            if (refs.IsEmpty())
                files_.RemoveAt(i);
            // Must leave at once: when the entry was erased, refs refers to a list that is gone.
            // Erasing also shifts entries, so an index obtained earlier may now mean another one.
            return;
        }
    }
}

void WindowDefs::Load(WindowDef& def, Window* window, std::u16string_view name)
{
    PathString path;
    if (!FindDefinitionFile(name, path, true))
        return;
    FileArchiveSystem& archives = GetFileArchiveSystem();
    FileArchive* archive = archives.OpenForRead(path.View(), false);
    if (!archive)
        return;
    def.Read(*archive);
    if (window) {
        // SetArea runs OnAreaChanged and lays out the children even though the rectangle is the
        // same, which brings in the values just read. Relayout follows only with a parent, since
        // it computes the area from the parent's.
        window->SetArea(window->area);
        if (window->parent)
            window->Relayout();
    }
    archives.CloseRead(archive);
}

void WindowDefs::ReloadAll(int32_t entryIndex)
{
    if (entryIndex < 0 || entryIndex >= files_.Count())
        return;
    // A relayout may register or unregister definitions: the entry is found
    // again by its name before each pair.
    const FixedString<kNameCapacity> name = files_[entryIndex].name;
    for (int32_t r = 0;; ++r) {
        const int32_t entry = FindEntry(name.View());
        if (entry < 0 || r >= files_[entry].refs.Count())
            return;
        // Copied, not referenced, as Load may change the list. The count is read anew each round,
        // so a pair appended during the reload is read too.
        const WindowDefRef ref = files_[entry].refs[r];
        Load(*ref.def, ref.window, name.View());
    }
}

PathString WindowDefs::GetFilePath(int32_t entryIndex) const
{
    PathString path;
    if (entryIndex < 0 || entryIndex >= files_.Count())
        return path;
    // A failed search clears the path, so callers can take an empty result as not found.
    if (!FindDefinitionFile(files_[entryIndex].name.View(), path, false))
        path.Clear();
    return path;
}

void WindowDefs::InstallWatchedFileSource()
{
    g_watchedDefs = this;
    SetWatchedFileSource(WatchedFileKind::WindowDefs, this);
}

void WindowDefs::RemoveWatchedFileSource()
{
    // Both registrations are dropped only while they still name this registry, so destroying an
    // old one does not disconnect another installed after it.
    if (GetWatchedFileSource(WatchedFileKind::WindowDefs) == this)
        SetWatchedFileSource(WatchedFileKind::WindowDefs, nullptr);
    if (g_watchedDefs == this)
        g_watchedDefs = nullptr;
}

void WindowDefs::AddWatchedFiles(WatchedFiles& files)
{
    // Each callback carries its own copy of the name and no pointer to the entry or registry, so
    // it may outlive both.
    for (const WindowDefFile& file : files_)
        AddWatchedDataFile(files, GetFolderPath(kFolderWindow).View(), DefinitionFileName(file.name.View()).View(),
                           std::make_unique<WindowDefChangedCallback>(file.name.View()));
}

WindowDefs* GetWatchedWindowDefs()
{
    return g_watchedDefs;
}

void WindowDefChangedCallback::OnFileChanged(const WatchedFiles::WatchedFileInfo& info)
{
    WindowDefs* defs = GetWatchedWindowDefs();
    // With no registry installed the index becomes -1, the same as for an unknown name, and
    // nothing is reloaded or announced.
    const int32_t entry = defs ? defs->FindEntry(name_.View()) : -1;
    if (entry < 0)
        return;
    defs->ReloadAll(entry);
    AnnounceReload(WindowDefs::kReloadedFormat, info.path.View());
}

} // namespace Tarv
