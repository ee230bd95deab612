#pragma once
// The debug menu's dump entries. Every dump is a text file of a fixed name
// in the per-user folder "Debug", written over at each dump, so the dumps
// are never more than the five names; a dump that would pass
// kMaxDumpBytes fails and leaves the file as it was. What they list is the engine's own state (file
// names, textures, the painter's items as drawn, a password entry's text
// masked), never a setting's value.

#include "files/FolderTable.h"
#include "ui/debug/DebugMenuPage.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

struct OpenedFile;

inline constexpr int64_t kMaxDumpBytes = 4 * 1024 * 1024;

// The dump file's path: the per-user "Debug" folder and the name; empty
// (no file opens) for a name that is not a plain file name or a path that
// would not fit.
PathString DebugDumpPath(std::u16string_view fileName);

// Posts "Memory Dump Failed!": this build keeps no memory records.
class DumpMemoryDebugMenuItem final : public DebugMenuItem2 {
public:
    using DebugMenuItem2::DebugMenuItem2;
    void Activate(bool forward) override;
};

// The watched-file monitor's list into "Dump-WatchedFiles.txt".
class DumpWatchedFilesDebugMenuItem final : public DebugMenuItem2 {
public:
    using DebugMenuItem2::DebugMenuItem2;
    void Activate(bool forward) override;
};

// Every texture of the texture system into "Dump-Textures.txt".
class DumpTexturesDebugMenuItem final : public DebugMenuItem2 {
public:
    using DebugMenuItem2::DebugMenuItem2;
    void Activate(bool forward) override;
};

// Writes nothing.
class DumpMeshesDebugMenuItem final : public DebugMenuItem2 {
public:
    using DebugMenuItem2::DebugMenuItem2;
    void Activate(bool) override {}
};

// Opens its file; the frame drawing hands it to the painter as the log of
// its pass, and the debug overlay closes it at the end of its next pass.
class DumpRenderingDebugMenuItem final : public DebugMenuItem2 {
public:
    DumpRenderingDebugMenuItem(const char16_t* label, const char16_t* dumpFileName)
        : DebugMenuItem2(label), dumpFileName(dumpFileName)
    {
    }
    ~DumpRenderingDebugMenuItem() override { Close(); }

    void Activate(bool forward) override;
    // Closes an open file; nothing otherwise.
    void Close();

    const char16_t* dumpFileName;
    OpenedFile* dumpFile = nullptr;
};

} // namespace Tarv
