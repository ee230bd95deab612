/*
 * Builds labels from a prefix and a decimal index, and keeps the low-numbered ones in one growing
 * string, cut up by recorded end positions.
 */
#include "archive/IndexedLabel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace Tarv {

IndexedLabelText IndexedLabel(std::u16string_view prefix, int32_t index)
{
    // Digits by hand, not through the formatter: a saved list makes one
    // label per item, thousands of them in a large or damaged one.
    char16_t digits[12];
    char16_t* const end = std::end(digits);
    char16_t* first = end;
    // Negating as unsigned keeps the lowest int32_t from overflowing: it gives 2147483648, whose
    // ten digits and sign fit the buffer.
    uint32_t magnitude = index < 0 ? 0u - static_cast<uint32_t>(index) : static_cast<uint32_t>(index);
    do {
        *--first = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (index < 0)
        *--first = u'-';
    IndexedLabelText label;
    constexpr size_t kRoom = kEnumNameCapacity - 1;
    const size_t prefixLength = std::min(prefix.size(), kRoom);
    // The prefix takes its room first: after 253 characters, index 1234 keeps only "12".
    const size_t digitsLength = std::min(static_cast<size_t>(end - first), kRoom - prefixLength);
    std::copy_n(prefix.data(), prefixLength, label.text_);
    std::copy_n(first, digitsLength, label.text_ + prefixLength);
    label.length_ = prefixLength + digitsLength;
    return label;
}

IndexedLabelTable::IndexedLabelTable(std::u16string_view prefix, int32_t kept)
    : prefix_(prefix), kept_(std::max(kept, 0))
{
}

std::u16string_view IndexedLabelTable::At(int32_t index, IndexedLabelText& spare)
{
    if (index < 0 || index >= kept_) {
        spare = IndexedLabel(prefix_, index);
        return spare.View();
    }
    const auto entry = static_cast<size_t>(index);
    // Fills every gap up to the entry, since ends_ is indexed by entry: asking first for 2 makes
    // 0, 1 and 2.
    while (ends_.size() <= entry) {
        text_.append(IndexedLabel(prefix_, static_cast<int32_t>(ends_.size())).View());
        ends_.push_back(text_.size());
    }
    // With the prefix "Page:", entry 1 runs from 6 to 12.
    const size_t start = entry == 0 ? 0 : ends_[entry - 1];
    return std::u16string_view(text_).substr(start, ends_[entry] - start);
}

} // namespace Tarv
