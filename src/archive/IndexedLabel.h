#pragma once
// Labels of entries kept once per index ("Page:0", "Page:1", ...).

#include "archive/EnumNameField.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

// A label made by IndexedLabel, its length kept: a saved list makes one
// per item, and its text is not measured again.
class IndexedLabelText {
public:
    std::u16string_view View() const { return {text_, length_}; }

private:
    friend IndexedLabelText IndexedLabel(std::u16string_view prefix, int32_t index);

    char16_t text_[kEnumNameCapacity];
    size_t length_ = 0;
};

// The prefix followed by the index in decimal, cut to kEnumNameCapacity - 1
// characters.
IndexedLabelText IndexedLabel(std::u16string_view prefix, int32_t index);

// The labels of entries 0 to count - 1, make(i) giving entry i's: for a
// record that labels an entry per value and is read and written often, so
// that its labels are made once, not on every pass.
template <class Make>
std::vector<std::u16string> MakeLabels(int32_t count, Make make)
{
    std::vector<std::u16string> labels;
    labels.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        labels.emplace_back(make(i).View());
    return labels;
}

} // namespace Tarv
