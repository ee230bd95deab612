#pragma once
// What went wrong while reading, counted by kind. Archives read on past
// damage, as loaders expect (a missing field keeps its default, the next
// value is read), and keep this record so that a caller that must not lose
// data, the converter, can tell a clean read from a damaged one.

#include <array>
#include <cstdint>

namespace Tarv {

struct ReadDamage {
    enum Kind : int32_t {
        MissingLabel,    // a label looked for and not found
        UnreadableValue, // a value there but unreadable as its type, or refused
                         // (a negative count, a string longer than its field,
                         // a line longer than the reader's buffer)
        LossyText,       // text kept with a loss: a string without its closing
                         // quote, a NUL, bytes that are not UTF-8
        SkippedBlock,    // a block passed over unread
        CutShort,        // the file ends inside a value
        kKindCount
    };

    void Note(Kind kind)
    {
        if (counts[kind] < INT32_MAX)
            ++counts[kind];
    }
    int32_t Count(Kind kind) const { return counts[kind]; }
    bool None() const
    {
        for (const int32_t count : counts)
            if (count != 0)
                return false;
        return true;
    }

    std::array<int32_t, kKindCount> counts{};
};

} // namespace Tarv
