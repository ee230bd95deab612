#pragma once
// The registry of window definitions: binds definition names to the
// (definition, window) pairs that use them, reads "<name>.window" from the
// data folder "Window" (either encoding) into each definition, lays the
// window out again after every read, and reads every user of a file again
// when the file changes on disk while the program runs.
//
// One name may have many users (windows of one kind share one file), and a
// definition may be registered without a window. An entry exists from the
// first registration of its name until its last user leaves.
//
// While installed as the watched-file source of window definitions, it
// watches the file of every entry existing when the watch list is built.
// A watch finds its entry by name when the file changes, so an entry
// erased or moved since is never mistaken for another: a file whose entry
// is gone reloads nothing.

#include "files/FolderTable.h"
#include "files/WatchedFileRegistration.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Window;
class WindowDef;

class WindowDefs final : public WatchedFileSource {
public:
    static constexpr int32_t kNameCapacity = 256;
    static constexpr std::u16string_view kExtension = u".window";
    static constexpr std::u16string_view kReloadedFormat = u"Window Reloaded: %s";

    struct WindowDefRef {
        WindowDef* def = nullptr;
        Window* window = nullptr; // may be null
    };

    struct WindowDefFile {
        FixedString<kNameCapacity> name;
        DynamicVector<WindowDefRef> refs;
    };

    WindowDefs() = default;
    WindowDefs(const WindowDefs&) = delete;
    WindowDefs& operator=(const WindowDefs&) = delete;
    // Stops being the watched-file source.
    ~WindowDefs();

    // Adds the pair to the name's entry (made when absent) and reads it.
    void Register(WindowDef& def, Window* window, std::u16string_view name);
    // Removes the first pair of the definition from the first entry holding
    // it; the entry goes when it has no pair left. Nothing for a definition
    // not registered.
    void Unregister(WindowDef& def);
    // Reads the file into the definition and lays the window out again: its
    // own area re-applied, then against its parent. A file that cannot be
    // opened is reported and leaves the definition as it was.
    void Load(WindowDef& def, Window* window, std::u16string_view name);
    // Every pair of the entry, in registration order; nothing for an index
    // outside the entries.
    void ReloadAll(int32_t entryIndex);
    // -1 when no entry has the name.
    int32_t FindEntry(std::u16string_view name) const;
    // The path Load reads; empty for an index outside the entries or a
    // file the data folders do not hold.
    PathString GetFilePath(int32_t entryIndex) const;
    const DynamicVector<WindowDefFile>& Files() const { return files_; }

    // The watched-file source of window definitions while installed.
    void InstallWatchedFileSource();
    void RemoveWatchedFileSource();
    void AddWatchedFiles(WatchedFiles& files) override;

private:
    DynamicVector<WindowDefFile> files_;
};

// The installed registry, or null: what a changed definition file reloads.
WindowDefs* GetWatchedWindowDefs();

// Reloads the entry of its name in the installed registry and says so in
// the chat.
class WindowDefChangedCallback final : public WatchedFileChangedCallback {
public:
    explicit WindowDefChangedCallback(std::u16string_view entryName) : name_(entryName) {}
    void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) override;

private:
    FixedString<WindowDefs::kNameCapacity> name_;
};

} // namespace Tarv
