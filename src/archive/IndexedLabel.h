#pragma once
// Labels of entries kept once per index ("Page:0", "Page:1", ...).

#include "archive/EnumNameField.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

// The prefix followed by the index in decimal.
EnumNameText IndexedLabel(std::u16string_view prefix, int32_t index);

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
