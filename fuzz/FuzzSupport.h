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

// The hashes of the states met in this process, in a table made once: the
// fuzzer takes a run that keeps more memory than it frees for a leak and
// runs it again. Once the table is full, no state is kept and every one
// counts as new.
class MetStates {
public:
    enum class Meeting { Before, First, Unkept };

    bool Holds(size_t hash) const { return slots_[SlotOf(hash | 1)] != 0; }

    Meeting Meet(size_t hash)
    {
        const size_t key = hash | 1;
        const size_t slot = SlotOf(key);
        if (slots_[slot] == key)
            return Meeting::Before;
        if (used_ * 2 >= kSlots)
            return Meeting::Unkept;
        slots_[slot] = key;
        ++used_;
        return Meeting::First;
    }

private:
    static constexpr size_t kSlots = size_t{1} << 20;
    // The key's slot, or the free one where it would go; 0 marks a free slot.
    size_t SlotOf(size_t key) const
    {
        size_t slot = key % kSlots;
        while (slots_[slot] != 0 && slots_[slot] != key)
            slot = (slot + 1) % kSlots;
        return slot;
    }

    std::vector<size_t> slots_ = std::vector<size_t>(kSlots, 0);
    size_t used_ = 0;
};

inline size_t HashOfBytes(const void* data, size_t size)
{
    return std::hash<std::string_view>{}({static_cast<const char*>(data), size});
}

// Whether a record of the kind whose binary form is these bytes was round
// tripped before in this process, and how it was met. A round trip is a
// function of what is saved: a mutant that leaves the record as an earlier
// input left it (most stop reading where an earlier one stopped, or change
// what another role reads) would repeat it to the same bytes, so it is
// done once a state.
inline MetStates::Meeting MeetBinaryState(std::u16string_view kind, const std::vector<uint8_t>& binary)
{
    static MetStates met;
    return met.Meet(HashOfBytes(binary.data(), binary.size()) * 31 + std::hash<std::u16string_view>{}(kind));
}

inline bool RoundTrippedBefore(std::u16string_view kind, const std::vector<uint8_t>& binary)
{
    return MeetBinaryState(kind, binary) == MetStates::Meeting::Before;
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
