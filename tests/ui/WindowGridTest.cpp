/*
 * Places windows in rows from an origin, a cell size, a step, an offset and a count per row, and
 * checks the resulting areas.
 */
#include "ui/WindowGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Tarv {
namespace {

TEST(WindowGridTest, ButtonsFillRowsOfTheCountEachStartingAtTheStart)
{
    std::array<Window, 10> buttons{Window(u"0"), Window(u"1"), Window(u"2"), Window(u"3"), Window(u"4"),
                                   Window(u"5"), Window(u"6"), Window(u"7"), Window(u"8"), Window(u"9")};
    std::vector<Window*> pointers;
    for (Window& button : buttons)
        pointers.push_back(&button);
    // Cells 20 x 10 every 25 across and 15 down, from (100, 50) + (5, 5).
    LayOutWindowGrid(pointers, WindowGridLayout{{100, 50}, {20, 10}, {25, 15}, {5, 5}, 4});
    // Button 3 starts at 105 + 3 * 25 = 180. Button 4 begins the next row at 55 + 15 = 70, and
    // button 9 is the second in row 2: 130 across, 85 down.
    EXPECT_EQ(buttons[0].area, (IntRect{105, 55, 125, 65}));
    EXPECT_EQ(buttons[3].area, (IntRect{180, 55, 200, 65}));
    EXPECT_EQ(buttons[4].area, (IntRect{105, 70, 125, 80}));
    EXPECT_EQ(buttons[7].area, (IntRect{180, 70, 200, 80}));
    EXPECT_EQ(buttons[8].area, (IntRect{105, 85, 125, 95}));
    EXPECT_EQ(buttons[9].area, (IntRect{130, 85, 150, 95}));

    // No count: one per row.
    LayOutWindowGrid(std::span(pointers).first(3), WindowGridLayout{{0, 0}, {20, 10}, {25, 15}, {0, 0}, 0});
    // Each button is a row further down at the same left edge.
    EXPECT_EQ(buttons[1].area, (IntRect{0, 15, 20, 25}));
    EXPECT_EQ(buttons[2].area, (IntRect{0, 30, 20, 40}));
}

} // namespace
} // namespace Tarv
