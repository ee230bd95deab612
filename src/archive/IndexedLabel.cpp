#include "archive/IndexedLabel.h"

#include "foundation/text/WideString.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Tarv {

EnumNameText IndexedLabel(std::u16string_view prefix, int32_t index)
{
    // Digits by hand, not through the formatter: a saved list makes one
    // label per item, thousands of them in a large or damaged one.
    char16_t digits[12];
    char16_t* const end = std::end(digits);
    char16_t* first = end;
    uint32_t magnitude = index < 0 ? 0u - static_cast<uint32_t>(index) : static_cast<uint32_t>(index);
    do {
        *--first = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (index < 0)
        *--first = u'-';
    EnumNameText label;
    CopyText(label.Buffer(), prefix);
    const size_t length = std::min<size_t>(prefix.size(), EnumNameText::kCapacity - 1);
    CopyText(TextBuffer{label.text + length, EnumNameText::kCapacity - static_cast<int32_t>(length)},
             std::u16string_view(first, static_cast<size_t>(end - first)));
    return label;
}

} // namespace Tarv
