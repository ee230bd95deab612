/*
 * Runs a set of pages behind a column of tab buttons. A press goes from the tab button to
 * SelectTab, which leaves the old page through Deselect and enters the new one through Activate.
 * The selected index, the buttons' looks and the pages' visibility have to change together, so
 * selection should go through these methods and not through the field. Layout follows
 * OnAreaChanged, while Render also moves the selection away from a page that is no longer enabled.
 */
#include "ui/controls/TabWindow.h"

#include "archive/ArchiveFields.h"
#include "foundation/math/FloatMath.h"
#include "media/render/Font.h"
#include "ui/BrushAnimationSystem.h"
#include "ui/FocusWindow.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowPainter.h"
#include "ui/controls/ScreenWindow.h"

namespace Tarv {

namespace {

constexpr TextFormat kTabTitleFormat{2, 2, 1, 0, 0};
constexpr int32_t kTabIndicatorAnimation = static_cast<int32_t>(BrushAnimationKind::TabWindowActiveButtonIndicator);

} // namespace

void TabWindowDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"topLeftOffset", topLeftOffset);
    fields(u"buttonTopLeftOffset", buttonTopLeftOffset);
    fields(u"buttonSize", buttonSize);
    fields(u"buttonIndicatorArea", buttonIndicatorArea);
    fields(u"buttonIndicatorBackdrop", buttonIndicatorBackdrop);
    fields(u"titleStringId", titleStringId);
    fields.EnumName(u"titleFontId", FontUsageNames(), titleFontId);
    fields(u"titleArea", titleArea);
    fields(u"titleOverlayArea", titleOverlayArea);
    fields(u"titleOverlay", titleOverlay);
    fields(u"buttonsBackdropArea", buttonsBackdropArea);
    fields(u"buttonsBackdropDetailArea", buttonsBackdropDetailArea);
    fields(u"contentArea", contentArea);
    fields(u"buttonsBackdrop", buttonsBackdrop);
    fields(u"buttonsBackdropDetail", buttonsBackdropDetail);
    fields(u"contentBackdrop", contentBackdrop);
    fields(u"nonActiveButtonInternals", nonActiveButtonInternals);
    fields(u"activeButtonInternals", activeButtonInternals);
}

// The index given here has to stay the button's position in tabs_. It does, because tabs are only
// appended and are cleared all together.
TabWindowButton::TabWindowButton(TabWindow& tabWindow, int32_t tabIndex, TabContentWindow& page)
    : ScreenButton(u"TabWindowButton", nullptr), owner(tabWindow), index(tabIndex), content(&page)
{
    callback = this;
    enabledCallback = this;
    // Points into the owner's definition, not at a copy, so looks read later apply to existing
    // buttons. Deselect and Activate switch this pointer.
    sharedInternals = &owner.def.nonActiveButtonInternals;
    // The tab window places the button through TabButtonArea, so the button must not lay itself
    // out from its definition.
    layoutFromDef = false;
}

bool TabWindowButton::IsWindowEnabled(Window& window)
{
    // The callback is handed a window; for one other than this button the answer is plainly true.
    return &window != this || content->IsTabEnabled();
}

void TabWindowButton::OnScreenButtonPressed(ScreenButton&, int32_t)
{
    owner.SelectTab(index);
}

TabWindow::TabWindow(TabWindowCallback* closeCallback, int32_t tabCapacity)
    : Window(u"tabWindow"), callback(closeCallback), closeButton(u"closeButton", this),
      capacity_(tabCapacity > 0 ? tabCapacity : 0)
{
    consumesCursorClicks = false;
    tabs_.reserve(static_cast<size_t>(capacity_));
    AddChild(closeButton);
}

TabWindow::~TabWindow()
{
    // The close button and the tab buttons are members, destroyed before the Window base, so they
    // leave the child list first. Pages are only detached, as their owner keeps them.
    RemoveAllChildren();
}

void TabWindow::AddTab(TabContentWindow& content)
{
    // A page refused here does not become a child and gets no area, and the caller is not told;
    // compare TabCount before and after to find out.
    if (TabCount() >= capacity_)
        return;
    const int32_t index = TabCount();
    TabWindowButton& button = *tabs_.emplace_back(std::make_unique<TabWindowButton>(*this, index, content));
    button.SetArea(TabButtonArea(index));
    AddChild(button);
    AddChild(content);
    content.SetArea(RelativeTo(*this, def.contentArea));
    // Pages start hidden; Activate is what shows one.
    content.SetVisible(false);
    // Selects the first tab, not the one just added. The two are the same for the first page, but
    // after SelectTab(-1) adding a third page brings back tab 0.
    if (selected < 0)
        SelectTab(0);
}

// Leaves the selected index as it was, so the caller must set it right afterwards. Otherwise the
// index names a page that is already hidden and told.
void TabWindow::Deselect()
{
    if (selected < 0)
        return;
    TabWindowButton& button = TabButton(selected);
    button.sharedInternals = &def.nonActiveButtonInternals;
    button.content->OnTabDeselected();
    button.content->SetVisible(false);
}

// The page hears OnTabSelected while still hidden, so it can prepare its contents before it is
// shown. The index is not changed here.
void TabWindow::Activate(TabWindowButton& button)
{
    button.sharedInternals = &def.activeButtonInternals;
    button.content->OnTabSelected();
    button.content->SetVisible(true);
}

void TabWindow::SelectTab(int32_t index)
{
    // With three tabs, -1 to 2 are accepted, while -2 and 3 return before the current page is
    // disturbed.
    if (index != -1 && (index < 0 || index >= TabCount()))
        return;
    // Deselect works on the old index, so it has to run before the assignment; Activate runs after
    // it, so a page that asks for the selected content in OnTabSelected finds itself. Choosing the
    // tab already selected goes through both, and its page hears that it was left and selected
    // again.
    Deselect();
    selected = index;
    if (index < 0)
        return;
    TabWindowButton& button = TabButton(index);
    if (button.focusWindow)
        button.focusWindow->TakeFocus(button);
    Activate(button);
}

void TabWindow::SelectTabByContent(TabContentWindow& content)
{
    // A page that has no tab here leaves the selection unchanged.
    for (int32_t i = 0; i < TabCount(); ++i) {
        if (TabButton(i).content == &content) {
            SelectTab(i);
            return;
        }
    }
}

TabContentWindow* TabWindow::GetSelectedContent()
{
    return selected >= 0 ? TabButton(selected).content : nullptr;
}

void TabWindow::ShowSelectedTab()
{
    // The page gets OnTabSelected again with no OnTabDeselected before it, so pages must cope with
    // repeated calls.
    if (selected >= 0)
        Activate(TabButton(selected));
}

void TabWindow::RemoveAllTabs()
{
    // Needs the selected button, so it comes before the index is reset and the buttons are
    // destroyed.
    Deselect();
    selected = -1;
    for (const std::unique_ptr<TabWindowButton>& button : tabs_) {
        // Both windows leave the child list before clear destroys the buttons, so no child is left
        // pointing at a destroyed button.
        RemoveChild(*button->content);
        RemoveChild(*button);
    }
    tabs_.clear();
}

void TabWindow::Read(Archive& archive)
{
    // Does not place the tab buttons or pages itself; they follow the new definition at the next
    // OnAreaChanged.
    def.Read(archive);
    FieldReader fields(archive);
    fields(u"closeButton", closeButton);
}

void TabWindow::Write(Archive& archive)
{
    def.Write(archive);
    FieldWriter fields(archive);
    fields(u"closeButton", closeButton);
}

void TabWindow::Relayout()
{
    // Moves the parent's rectangle without shrinking it: a parent of 0, 0, 800, 600 with an offset
    // of 10, 20 gives 10, 20, 810, 620.
    if (parent)
        SetArea(OffsetRect(parent->area, Point{def.topLeftOffset.width, def.topLeftOffset.height}));
}

// With the tab window at 100, 50, a first button offset of 20, 60 and a button size of 180 by 40,
// index 2 has its top at 50 + 60 + 80 = 190 and its rectangle is 120, 190, 300, 230. Sums are made
// in 64 bits and limited only at the end, so extreme definition values do not overflow on the way.
IntRect TabWindow::TabButtonArea(int32_t index) const
{
    const int64_t left = int64_t{area.left} + def.buttonTopLeftOffset.width;
    const int64_t top = int64_t{area.top} + def.buttonTopLeftOffset.height + int64_t{index} * def.buttonSize.y;
    return IntRect{SaturateToInt(left), SaturateToInt(top), SaturateToInt(left + def.buttonSize.x),
                   SaturateToInt(top + def.buttonSize.y)};
}

void TabWindow::OnAreaChanged()
{
    const IntRect content = RelativeTo(*this, def.contentArea);
    for (int32_t i = 0; i < TabCount(); ++i) {
        TabWindowButton& button = TabButton(i);
        button.SetArea(TabButtonArea(i));
        // Hidden pages are placed too, so SelectTab can show one without laying it out.
        button.content->SetArea(content);
    }
}

// Reached from the close button only, since tab buttons are their own callbacks. The window does
// not close itself.
void TabWindow::OnScreenButtonPressed(ScreenButton&, int32_t)
{
    if (callback)
        callback->OnTabWindowCloseRequested();
}

void TabWindow::Render(const Point&)
{
    // Page availability is polled at paint time. If tabs 0 and 1 are disabled and 2 is enabled, a
    // selection of 0 moves to 2. If none is enabled, SelectTab(-1) clears the selection, and this
    // check does not restore it when a page is enabled later.
    if (selected >= 0 && !TabButton(selected).content->IsTabEnabled()) {
        int32_t firstEnabled = -1;
        for (int32_t i = 0; i < TabCount() && firstEnabled < 0; ++i) {
            if (TabButton(i).content->IsTabEnabled())
                firstEnabled = i;
        }
        SelectTab(firstEnabled);
    }

    WindowPainter& painter = GetWindowPainter();
    painter.PaintBrushInArea(*this, def.buttonsBackdrop.GetBrush(), RelativeTo(*this, def.buttonsBackdropArea));
    if (Brush* detail = def.buttonsBackdropDetail.GetBrush())
        painter.PaintBrushInArea(*this, detail, RelativeTo(*this, def.buttonsBackdropDetailArea));
    if (const char16_t* title = LookUpText(def.titleStringId.View()))
        painter.QueueTextItem(WindowPainter::InitTextItem(title, WindowColor(), RelativeTo(*this, def.titleArea),
                                                          def.titleFontId, kTabTitleFormat));
    painter.PaintBrushInArea(*this, def.titleOverlay.GetBrush(), RelativeTo(*this, def.titleOverlayArea));
    // Uses the page's current area, not the definition's contentArea, so the backdrop follows a
    // page that was moved. Nothing is painted with no selection.
    if (TabContentWindow* content = GetSelectedContent())
        painter.PaintBrushInArea(*content, def.contentBackdrop.GetBrush(), content->area);
    PaintIndicators();
    if (GetWindowDebugSwitches().showWindowAreas)
        OutlineAreas();
}

void TabWindow::PaintIndicators()
{
    WindowPainter& painter = GetWindowPainter();
    for (int32_t i = 0; i < TabCount(); ++i) {
        TabWindowButton& button = TabButton(i);
        // Measured from the button, not the tab window: a button at 120, 190 puts an indicator
        // area of 5, 5, 25, 35 at 125, 195, 145, 225.
        const IntRect indicator = RelativeTo(button, def.buttonIndicatorArea);
        painter.PaintBrushInArea(*this, def.buttonIndicatorBackdrop.GetBrush(), indicator);
        // The selected tab shows the shared animation in place of its page's own mark.
        if (i == selected)
            painter.PaintBrushInArea(*this, GetBrushAnimationSystem().GetCurrentFrameBrush(kTabIndicatorAnimation),
                                     indicator);
        else
            button.content->PaintTabIndicator(indicator);
    }
}

void TabWindow::OutlineAreas()
{
    WindowPainter& painter = GetWindowPainter();
    painter.PaintRectangleBorder(Color::Named(NamedColor::White), area, 2);
    painter.PaintRectangleBorder(Color::Named(NamedColor::Red), RelativeTo(*this, def.buttonsBackdropArea), 1);
    painter.PaintRectangleBorder(Color::Named(NamedColor::Yellow), RelativeTo(*this, def.buttonsBackdropDetailArea), 1);
    painter.PaintRectangleBorder(Color::Named(NamedColor::Green), RelativeTo(*this, def.titleArea), 1);
    painter.PaintRectangleBorder(Color::Named(NamedColor::YellowGreen), RelativeTo(*this, def.titleOverlayArea), 1);
    for (int32_t i = 0; i < TabCount(); ++i)
        painter.PaintRectangleBorder(Color::Named(NamedColor::Red), RelativeTo(TabButton(i), def.buttonIndicatorArea),
                                     1);
}

} // namespace Tarv
