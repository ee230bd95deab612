#pragma once
// Shared by the fuzz targets: quiet reports, files in memory and strings in
// small buffers.

#include "archive/Archive.h"
#include "foundation/ErrorReport.h"
#include "platform/MemoryFiles.h"

#include <cstddef>
#include <string_view>

namespace Tarv::Fuzz {

// Reports are expected by the thousand here; they are counted, not printed.
class QuietReports final : public ErrorReportCallback {
public:
    void OnErrorReport(std::u16string_view) override { ++count; }
    size_t count = 0;
};

// Installs the quiet receiver once for the whole run.
inline void SilenceReports()
{
    static QuietReports quiet;
    static const bool installed = (SetErrorReportCallback(&quiet), true);
    (void)installed;
}

// The files every run reads and writes, made before the first: nothing a
// target opens, writes or looks up is ever on disk.
inline Platform::MemoryFiles& MemoryFilesOnly()
{
    static Platform::MemoryFiles files;
    return files;
}

// Strings squeezed into small buffers, beside the sample's own fields.
struct TightStrings final : Archivable {
    char16_t one[1] = {};
    char16_t four[4] = {};

    void Read(Archive& archive) override
    {
        archive.ReadString(u"one", one, 1);
        archive.ReadString(u"four", four, 4);
    }
    void Write(Archive& archive) override
    {
        archive.WriteString(u"one", one, 1);
        archive.WriteString(u"four", four, 4);
    }
};

} // namespace Tarv::Fuzz
