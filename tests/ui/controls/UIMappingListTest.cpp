#include "input/UserInputCatalog.h"
#include "input/UserInputSystem.h"
#include "support/WindowTesting.h"
#include "ui/InterfaceColors.h"
#include "ui/MainWindow.h"
#include "ui/controls/UIMappingList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::LinesWith;

// A few user-input actions in three categories, as the input system would
// answer them: 3 and 5 are screens, 40 camera (41 has no name, 42 an empty
// one), 300 global; the other categories hold no named action.
class FakeCatalog final : public UserInputCatalog, public InterfaceColorSource {
public:
    FakeCatalog()
        : previous_(SetUserInputCatalog(this)), previousColours_(SetInterfaceColorSource(this))
    {
    }
    ~FakeCatalog() override
    {
        SetUserInputCatalog(previous_);
        SetInterfaceColorSource(previousColours_);
    }

    int32_t GetCategory(int32_t inputId) override
    {
        const auto found = actions.find(inputId);
        return found == actions.end() ? -1 : found->second.category;
    }
    const char16_t* GetDisplayTextId(int32_t inputId) override
    {
        const auto found = actions.find(inputId);
        return found == actions.end() ? nullptr : found->second.name;
    }
    const char16_t* GetCategoryTextId(int32_t category) override
    {
        static const char16_t* const names[] = {u"IDS_CATEGORY_SCREENS", u"IDS_CATEGORY_CAMERA",
                                                u"IDS_CATEGORY_GLOBALS"};
        return category >= 0 && category < 3 ? names[category] : nullptr;
    }
    void GetMappingText(int32_t inputId, FixedString<kBindingTextCapacity>& text) override
    {
        text = inputId == 300 ? u"Pause" : u"Ctrl+" + std::u16string(1, static_cast<char16_t>(u'A' + inputId % 26));
    }
    bool FindColor(std::u16string_view name, Color& colour) override
    {
        if (name != kColorHighlight)
            return false;
        colour = Color::FromARGB(0xff00ccffu);
        return true;
    }

    struct Action {
        int32_t category;
        const char16_t* name;
    };
    std::map<int32_t, Action> actions{
        {5, {0, u"IDS_UIMAPPINGNAME_OPENPLAYERSWINDOW"}},
        {3, {0, u"IDS_UIMAPPINGNAME_OPENRESEARCHWINDOW"}},
        {40, {1, u"IDS_UIMAPPINGNAME_ZOOMIN"}},
        {41, {1, nullptr}},
        {42, {1, u""}},
        {300, {2, u"IDS_UIMAPPINGNAME_TOGGLEPAUSED"}},
        {312, {25, u"IDS_UIMAPPINGNAME_ZOOMIN"}}, // a category past the last
    };

private:
    UserInputCatalog* previous_;
    InterfaceColorSource* previousColours_;
};

// The list of tests/data/ui/Window/MappingList.window on the main window:
// 400 x 300 at (100, 50), rows 20 high, texts 6 in, names 200 wide.
class UIMappingListTest : public testing::Test {
protected:
    UIMappingListTest()
    {
        bench.AddFixture("Window/MappingList.window");
        bench.LoadStrings();
        bench.SetScreen(800, 600);
        GetMainWindow().Proxy().AddChild(list);
        bench.defs.Register(list, &list, u"MappingList");
        list.Rebuild();
    }
    ~UIMappingListTest() override
    {
        bench.defs.Unregister(list);
        GetMainWindow().Proxy().RemoveChild(list);
    }

    // Each row as "h<category>", "b<input>" or "-".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < list.items.Count(); ++i) {
            const UIMappingListItem& row = list.items[i];
            rows.push_back(row.category >= 0  ? "h" + std::to_string(row.category)
                           : row.inputId >= 0 ? "b" + std::to_string(row.inputId)
                                              : "-");
        }
        return rows;
    }

    TestKit::WindowBench bench;
    FakeCatalog catalog;
    UIMappingList list;
};

TEST_F(UIMappingListTest, EachCategoryHasAHeadingItsNamedActionsInOrderAndABlankRow)
{
    std::vector<std::string> expected{"h0", "b3", "b5", "-", "h1", "b40", "-", "h2", "b300", "-"};
    for (int32_t category = 3; category < UserInputCatalog::kCategoryCount; ++category) {
        expected.push_back("h" + std::to_string(category));
        expected.push_back("-");
    }
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(list.selectedRow, -1);
    // Every row is the definition's 20 high.
    EXPECT_EQ(list.totalHeight, 20 * static_cast<int32_t>(expected.size()));
}

TEST_F(UIMappingListTest, TheDefinitionSetsTheAreaAndTheScrollBar)
{
    EXPECT_EQ(list.area, (IntRect{100, 50, 500, 350}));
    EXPECT_EQ(list.scrollBar.thickness, 14);
    EXPECT_EQ(list.scrollBar.wheelStep, 20);
    EXPECT_EQ(list.scrollBar.lineStep, 10);
    EXPECT_TRUE(bench.reports.Messages().empty()) << bench.reports.Text();
}

TEST_F(UIMappingListTest, HeadingsBindingsAndTheSelectedRowArePainted)
{
    bench.recorder.showFormats = true;
    bench.recorder.showColours = true;
    // The third row (y from the content's top + 40) is selected by a click.
    const IntRect content = list.GetContentArea();
    bench.input.Click(200, content.top + 45, 0);
    bench.CheckedFrame();
    EXPECT_EQ(list.selectedRow, 2);
    list.SetAlpha(0.5f);
    const std::vector<std::string> frame = bench.CheckedFrame();
    const int32_t left = content.left + 6;
    const int32_t top = content.top;
    auto rect = [](int32_t l, int32_t t, int32_t r, int32_t b) { return TestKit::RectText(IntRect{l, t, r, b}); };
    // The heading in the highlight colour, at half its alpha.
    EXPECT_EQ(LinesWith(frame, "\"Screens\""),
              (std::vector<std::string>{"text \"Screens\" font 1 " + rect(left, top, content.right, top + 20) +
                                        " fmt 0,2,1,0,0 #8000ccff"}));
    // A binding row: the name over the name column, the binding centred
    // over the rest.
    EXPECT_EQ(LinesWith(frame, "\"Research window\""),
              (std::vector<std::string>{"text \"Research window\" font 1 " +
                                        rect(left, top + 20, left + 200, top + 40) + " fmt 0,2,1,0,0 #80ffffff"}));
    EXPECT_EQ(LinesWith(frame, "\"Ctrl+D\""),
              (std::vector<std::string>{"text \"Ctrl+D\" font 1 " + rect(left + 200, top + 20, content.right, top + 40) +
                                        " fmt 2,2,0,0,0 #80ffffff"}));
    EXPECT_EQ(LinesWith(frame, "RowSelected"),
              (std::vector<std::string>{"brush RowSelected(CursorOver) " +
                                        rect(content.left, top + 40, content.right, top + 60) + " #80ffffff"}));
    // Rows 0 to 10 show (the list is 300 high): their headings, names and
    // bindings are eleven texts; blank rows draw nothing.
    EXPECT_EQ(LinesWith(frame, "font 1").size(), 11u);
}

TEST_F(UIMappingListTest, AnyRowCanBeSelectedAndARebuildSelectsNone)
{
    const IntRect content = list.GetContentArea();
    for (const int32_t row : {0, 3, 1}) {
        bench.input.Click(200, content.top + 20 * row + 5, 0);
        bench.CheckedFrame();
        EXPECT_EQ(list.selectedRow, row);
    }
    list.scrollBar.SetPosition(40);
    list.Rebuild();
    EXPECT_EQ(list.selectedRow, -1);
    EXPECT_EQ(list.scrollBar.position, 0);
}

TEST_F(UIMappingListTest, WithoutTheInputSystemOnlyHeadingsAndBlankRowsRemain)
{
    catalog.actions.clear();
    list.Rebuild();
    EXPECT_EQ(list.items.Count(), 2 * UserInputCatalog::kCategoryCount);
}

// The user-input system as the catalog: the identifiers with a display
// text, 313 less the 14 without one, under their categories.
TEST_F(UIMappingListTest, TheUserInputSystemListsEveryNamedIdentifier)
{
    UserInputSystem system;
    UserInputCatalog* previous = SetUserInputCatalog(&system);
    list.Rebuild();
    SetUserInputCatalog(previous);
    const std::vector<std::string> rows = Rows();
    EXPECT_EQ(rows.size(), static_cast<size_t>(2 * UserInputCatalog::kCategoryCount + 313 - 14));
    // Screens: 24 to 34 (23 has no text); then the action grid's 271 to 290.
    const std::vector<std::string> first(rows.begin(), rows.begin() + 15);
    EXPECT_EQ(first, (std::vector<std::string>{"h0", "b24", "b25", "b26", "b27", "b28", "b29", "b30", "b31", "b32",
                                               "b33", "b34", "-", "h1", "b271"}));
}

} // namespace
} // namespace Tarv
