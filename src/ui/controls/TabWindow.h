#pragma once
// The tabbed frame of the full screens: a column of tab buttons, one page
// per tab of which only the selected one shows, a title, backdrops and a
// close button. Each page is a TabContentWindow supplying its tab's icon
// and text; the tab window makes and destroys the buttons, the owner keeps
// the pages. Pressing a tab button selects its tab; pressing the close
// button asks the owner to close. Owners ask which page is selected; no
// one is told of a change.
//
// The tab window takes at most the number of tabs it was made for. A
// selected page that stops being enabled gives the selection to the first
// enabled one at the next paint (or to none). The selected tab's indicator
// shows the tab indicator animation (BrushAnimationSystem.h).

#include "archive/Archivable.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/TabContentWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarv {

class TabWindow;

// Rectangles said to be relative are measured from the tab window's
// top-left corner.
struct TabWindowDef : Archivable {
    static constexpr int32_t kTextCapacity = 256;

    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    IntSize topLeftOffset;       // of the tab window from its parent
    IntSize buttonTopLeftOffset; // of the first tab button
    Point buttonSize;            // the buttons stack downwards by its y
    IntRect buttonIndicatorArea; // relative to each tab button
    BrushRef buttonIndicatorBackdrop;
    FixedString<kTextCapacity> titleStringId;
    int32_t titleFontId = -1; // a font usage
    IntRect titleArea;
    IntRect titleOverlayArea;
    BrushRef titleOverlay;
    IntRect buttonsBackdropArea;
    IntRect buttonsBackdropDetailArea;
    IntRect contentArea;
    BrushRef buttonsBackdrop;
    BrushRef buttonsBackdropDetail;
    BrushRef contentBackdrop;
    // The looks of the tab buttons, laid out by the tab window.
    ScreenButtonInternals nonActiveButtonInternals{false};
    ScreenButtonInternals activeButtonInternals{false};
};

class TabWindowCallback {
public:
    virtual void OnTabWindowCloseRequested() = 0;

protected:
    ~TabWindowCallback() = default;
};

// A tab's button: its icon, text and enabled state are its page's.
class TabWindowButton final : public ScreenButton, public ScreenButtonCallback {
public:
    TabWindowButton(TabWindow& tabWindow, int32_t tabIndex, TabContentWindow& page);

    const char16_t* GetText() override { return content->GetTabText(); }
    Brush* GetIcon() override { return content->GetTabIcon(); }
    Color GetTextColor() override { return content->GetTabTextColor(); }
    Color GetIconColor() override { return content->GetTabIconColor(); }
    // Its own enabled answer: whether its page may be chosen.
    bool IsWindowEnabled(Window& window) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;

    TabWindow& owner;
    int32_t index;
    TabContentWindow* content;
};

class TabWindow final : public Window, public Archivable, public ScreenButtonCallback {
public:
    TabWindow(TabWindowCallback* closeCallback, int32_t tabCapacity);
    ~TabWindow() override;

    // Adds the page's tab; the first tab added is selected. Nothing once
    // the tab window holds as many tabs as it was made for.
    void AddTab(TabContentWindow& content);
    // -1 selects none; any other index outside the tabs changes nothing.
    void SelectTab(int32_t index);
    void SelectTabByContent(TabContentWindow& content);
    TabContentWindow* GetSelectedContent();
    // Shows the selected page again after its owner hid it.
    void ShowSelectedTab();
    // Leaves the selected page, then takes every tab out and destroys its
    // button; the pages stay their owner's.
    void RemoveAllTabs();
    int32_t TabCount() const { return static_cast<int32_t>(tabs_.size()); }
    TabWindowButton& TabButton(int32_t index) { return *tabs_[static_cast<size_t>(index)]; }

    // The definition, then "closeButton" as a nested block.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    // The parent's area moved by the definition's offset.
    void Relayout() override;
    // Lays the tab buttons and the pages out.
    void OnAreaChanged() override;
    // Claims the hover, so the windows behind it do not report it.
    bool OnCursorQuery(const Point&) override { return true; }
    void Render(const Point& cursor) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;

    IntRect TabButtonArea(int32_t index) const;

    TabWindowCallback* callback;
    TabWindowDef def;
    int32_t selected = -1;
    FixedIconAndTextScreenButton closeButton;

private:
    // The selected tab's button in the non-active look, its page told and
    // hidden; Activate does the opposite.
    void Deselect();
    void Activate(TabWindowButton& button);
    void PaintIndicators();
    void OutlineAreas();

    int32_t capacity_;
    std::vector<std::unique_ptr<TabWindowButton>> tabs_;
};

} // namespace Tarv
