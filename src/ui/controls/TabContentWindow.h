#pragma once
// The page of a tab of a tab window (TabWindow.h): a window that supplies
// its tab button's icon and text, says whether its tab may be chosen, and
// hears when its tab is selected and left. Most pages take a fixed icon
// and text from their definition (FixedIconAndTextTabContentWindow).

#include "archive/Archivable.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "ui/Window.h"

#include <cstdint>

namespace Tarv {

class Brush;

class TabContentWindow : public Window {
public:
    using Window::Window;

    virtual bool IsTabEnabled() = 0;
    // Null for none.
    virtual Brush* GetTabIcon() = 0;
    virtual const char16_t* GetTabText() = 0;
    virtual Color GetTabIconColor() = 0;
    virtual Color GetTabTextColor() = 0;
    virtual void OnTabSelected() = 0;
    virtual void OnTabDeselected() = 0;
    // Paints the page's own mark in its tab button's indicator rectangle
    // while the tab is not selected.
    virtual void PaintTabIndicator(const IntRect& indicator) = 0;
};

class FixedIconAndTextTabContentWindow : public TabContentWindow, public Archivable {
public:
    static constexpr int32_t kTextCapacity = 256;

    using TabContentWindow::TabContentWindow;

    bool IsTabEnabled() override { return true; }
    Brush* GetTabIcon() override { return tabIcon.GetBrush(); }
    // Null for an empty identifier.
    const char16_t* GetTabText() override;
    Color GetTabIconColor() override { return WindowColor(); }
    Color GetTabTextColor() override { return WindowColor(); }
    void OnTabSelected() override {}
    void OnTabDeselected() override {}
    void PaintTabIndicator(const IntRect&) override {}

    BrushRef tabIcon;
    FixedString<kTextCapacity> tabTextId;

protected:
    // The labels every such page reads: "tabButtonIcon" and "tabButtonText".
    void ReadTabButton(Archive& archive);
};

} // namespace Tarv
