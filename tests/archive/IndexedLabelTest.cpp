#include "archive/IndexedLabel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Tarv {
namespace {

TEST(IndexedLabel, PrefixThenDecimalIndex)
{
    struct Case {
        std::u16string_view prefix;
        int32_t index;
        std::u16string_view label;
    };
    const Case cases[] = {
        {u"Page:", 0, u"Page:0"},
        {u"Player", 7, u"Player7"},
        {u"NormalPlayer", 10, u"NormalPlayer10"},
        {u"tierLabCount-", 1234567, u"tierLabCount-1234567"},
        {u"item", -3, u"item-3"},
        {u"", 42, u"42"},
        {u"max", std::numeric_limits<int32_t>::max(), u"max2147483647"},
        {u"min", std::numeric_limits<int32_t>::min(), u"min-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexedLabel(c.prefix, c.index).View(), c.label) << c.index;
}

// A label longer than its room is cut at the room, digits and all.
TEST(IndexedLabel, CutAtItsCapacity)
{
    const int32_t room = EnumNameText::kCapacity - 1;
    const std::u16string filling(static_cast<size_t>(room - 3), u'a');
    EXPECT_EQ(IndexedLabel(filling, 12).View(), filling + u"12");
    EXPECT_EQ(IndexedLabel(filling, -123456).View(), filling + u"-12");
    const std::u16string full(static_cast<size_t>(room + 5), u'b');
    EXPECT_EQ(IndexedLabel(full, 9).View(), full.substr(0, static_cast<size_t>(room)));
}

// Each entry's label as its maker gives it, in entry order; none for none.
TEST(IndexedLabel, MadeLabelsFollowTheirEntries)
{
    const auto page = [](int32_t i) { return IndexedLabel(u"Page:", i); };
    EXPECT_EQ(MakeLabels(3, page), (std::vector<std::u16string>{u"Page:0", u"Page:1", u"Page:2"}));
    EXPECT_TRUE(MakeLabels(0, page).empty());
}

// A table gives every entry the label IndexedLabel makes, those it keeps
// (asked in any order, again and after later ones) and those past them (in
// the spare) alike.
TEST(IndexedLabel, TableGivesTheMadeLabel)
{
    IndexedLabelTable table(u"Player", 12);
    for (const int32_t index : {5, 0, 11, 5, 10, 12, 64, -1, std::numeric_limits<int32_t>::min(), 1}) {
        IndexedLabelText spare;
        EXPECT_EQ(table.At(index, spare), IndexedLabel(u"Player", index).View()) << index;
    }
    IndexedLabelText spare;
    EXPECT_EQ(IndexedLabelTable(u"Page:", 0).At(0, spare), u"Page:0");
    EXPECT_EQ(IndexedLabelTable(u"Page:", -4).At(3, spare), u"Page:3");
}

} // namespace
} // namespace Tarv
