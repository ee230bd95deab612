/*
 * Shows a list of display options as rows of a text list and keeps the two in step. The base class
 * does the work through Refill, which runs on each device creation; the derived windows only
 * choose the names and the option list.
 */
#include "ui/DisplayOptionListWindow.h"

namespace Tarv {

DisplayOptionListWindow::DisplayOptionListWindow(const char16_t* windowName, const char16_t* listName,
                                                 std::unique_ptr<DisplayOptionList> options)
    : Window(windowName), textList(listName, kFontUsageListItem, 1, 1), options_(std::move(options))
{
    AddChild(textList);
    // Filled at once while a device exists.
    GetCore().AddDeviceChangeCallback(this);
}

// The callback goes first so no device event reaches a dying window. The children are detached
// here because textList, a member, is destroyed before the Window base.
DisplayOptionListWindow::~DisplayOptionListWindow()
{
    GetCore().RemoveDeviceChangeCallback(this);
    RemoveAllChildren();
}

void DisplayOptionListWindow::Refill()
{
    options_->Refill();
    textList.RemoveAllItems();
    selectedIndex = -1;
    for (const DisplayOptionList::Item& item : options_->Items())
        textList.AddItem(TextListItem(item.text.View(), item.value1, item.value2));
    // Rows were added in option order, so an option's index is also its row. The selection is read
    // back from the list instead of being assumed.
    if (options_->SelectedIndex() >= 0) {
        textList.SetItemSelected(options_->SelectedIndex(), true);
        selectedIndex = textList.GetSelectedIndex();
    }
}

MultiSampleTypeListWindow::MultiSampleTypeListWindow()
    : DisplayOptionListWindow(u"MultiSampleTypeList", u"MultiSampleTypeList_TextList",
                              std::make_unique<MultiSampleTypeList>())
{
}

RefreshRateListWindow::RefreshRateListWindow()
    : DisplayOptionListWindow(u"RefreshRateList", u"RefreshRateList_TextList", std::make_unique<RefreshRateList>())
{
}

ResolutionListWindow::ResolutionListWindow()
    : DisplayOptionListWindow(u"ResolutionList", u"ResolutionList_TextList", std::make_unique<ResolutionList>())
{
}

} // namespace Tarv
