#pragma once
// Shared by the fuzz targets: quiet reports, files in memory and strings in
// small buffers.

#include "archive/Archive.h"
#include "foundation/ErrorReport.h"
#include "platform/MemoryFiles.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Tarv::Fuzz {

// Reports are expected by the thousand here; they are counted, not printed.
class QuietReports final : public ErrorReportCallback {
public:
    void OnErrorReport(std::u16string_view) override { ++count; }
    bool WantsText() const override { return textWanted; }
    size_t count = 0;
    bool textWanted = true;
};

// Installs the quiet receiver once for the whole run; it is answered.
inline QuietReports& SilenceReports()
{
    static QuietReports quiet;
    static const bool installed = (SetErrorReportCallback(&quiet), true);
    (void)installed;
    return quiet;
}

// Reports counted without being formatted, for the targets of the game's
// data and state: the archive targets ("text", "binary") format the same
// readers' reports from arbitrary bytes, and formatting the missing labels
// of a text read in the wrong role (one report each) was a sixth of a run.
inline void CountReportsOnly()
{
    SilenceReports().textWanted = false;
}

// The files every run reads and writes, made before the first: nothing a
// target opens, writes or looks up is ever on disk.
inline Platform::MemoryFiles& MemoryFilesOnly()
{
    static Platform::MemoryFiles files;
    return files;
}

// Whether a record of the kind whose binary form is these bytes was round
// tripped before in this process. A round trip is a function of what is
// saved: a mutant that leaves the record as an earlier input left it (most
// stop reading where an earlier one stopped, or change what another role
// reads) would repeat it to the same bytes, so it is done once a state.
// Hashes, not bytes, are kept, in a table made once: the fuzzer takes a
// run that keeps more memory than it frees for a leak and runs it again.
// Once the table is full, every state is round tripped.
inline bool RoundTrippedBefore(std::u16string_view kind, const std::vector<uint8_t>& binary)
{
    constexpr size_t kSlots = size_t{1} << 20;
    static std::vector<size_t> slots(kSlots, 0);
    static size_t used = 0;
    const std::string_view bytes(reinterpret_cast<const char*>(binary.data()), binary.size());
    // 0 marks a free slot.
    const size_t key = (std::hash<std::string_view>{}(bytes) * 31 + std::hash<std::u16string_view>{}(kind)) | 1;
    for (size_t slot = key % kSlots;; slot = (slot + 1) % kSlots) {
        if (slots[slot] == key)
            return true;
        if (slots[slot] == 0) {
            if (used * 2 >= kSlots)
                return false;
            slots[slot] = key;
            ++used;
            return false;
        }
    }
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
