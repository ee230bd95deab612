/*
 * Checks which info card a cursor position brings up when the registered windows overlap, using a
 * presenter that records the first word of each subject shown.
 */
#include "ui/Window.h"
#include "ui/controls/WindowInfoCards.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

// Keeps the subjects it was asked to show.
class ShownCards final : public InfoCardPresenter {
public:
    ShownCards() : previous_(SetInfoCardPresenter(this)) {}
    // The presenter is a global hook holding a raw pointer, so the one installed before goes back
    // before this object dies.
    ~ShownCards() override { SetInfoCardPresenter(previous_); }
    ShownCards(const ShownCards&) = delete;
    ShownCards& operator=(const ShownCards&) = delete;

    void ShowDetailedInfoCard(const InfoCardSubject& subject) override { shown.push_back(subject.words[0]); }

    std::vector<uint32_t> shown;

private:
    InfoCardPresenter* previous_;
};

TEST(WindowInfoCardsTest, TheLastVisibleWindowStrictlyAroundTheCursorShowsItsCard)
{
    ShownCards cards;
    Window below(u"below");
    Window above(u"above");
    Window hidden(u"hidden");
    below.area = IntRect{0, 0, 100, 100};
    above.area = IntRect{50, 50, 150, 150};
    hidden.area = IntRect{0, 0, 200, 200};
    hidden.visible = false;
    WindowInfoCards infoCards;
    infoCards.Add(InfoCardSubject{{1, 0, 0}}, below);
    infoCards.Add(InfoCardSubject{{2, 0, 0}}, above);
    infoCards.Add(InfoCardSubject{{3, 0, 0}}, hidden);

    // All three windows contain (75, 75). The hidden one is skipped although it was added last, so
    // 2 wins over 1.
    EXPECT_TRUE(infoCards.ShowInfoCardUnderCursor(Point{75, 75}));
    EXPECT_TRUE(infoCards.ShowInfoCardUnderCursor(Point{25, 25}));
    // An edge is not inside.
    EXPECT_TRUE(infoCards.ShowInfoCardUnderCursor(Point{50, 75}));
    // Only the hidden window contains (175, 175), so no fourth entry is recorded.
    EXPECT_FALSE(infoCards.ShowInfoCardUnderCursor(Point{175, 175}));
    EXPECT_EQ(cards.shown, (std::vector<uint32_t>{2, 1, 1}));
}

} // namespace
} // namespace Tarv
