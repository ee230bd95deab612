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

// The labels of a list's first `kept` entries ("Player0" to "Player<kept-1>"),
// each made once, when first asked, for a list read and written with every
// saved galaxy; an entry past them has its label made each time, in
// `spare`. Each thread keeps its own table (see its users).
class IndexedLabelTable {
public:
    IndexedLabelTable(std::u16string_view prefix, int32_t kept);
    // Entry index's label, valid until the next call while `spare` lives.
    std::u16string_view At(int32_t index, IndexedLabelText& spare);

private:
    std::u16string prefix_;
    int32_t kept_;
    // The labels made so far, one after another, and where each ends.
    std::u16string text_;
    std::vector<size_t> ends_;
};

} // namespace Tarv
