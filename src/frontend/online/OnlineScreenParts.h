#pragma once
// What the online screens share: the parts of a definition read in order
// under their labels (the window parts also being the reader's children),
// the full screen laid out from its definition ("area",
// then its parts), and the tab page that reads its tab's icon and text,
// then its parts, and hears the keys its screen leaves to the page.

#include "archive/Archivable.h"
#include "foundation/math/IntRect.h"
#include "ui/FocusWindow.h"
#include "ui/WindowDef.h"
#include "ui/controls/TabContentWindow.h"

#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tarv {

class DialogWindow;
class WindowDefs;

// A labelled part of a definition; a part that is a window is also a child
// of the window reading the definition, except a tab page, which is its
// tab window's child. Children draw layer by layer, and
// within a layer in definition order, so a screen whose file lists a part
// before one it must draw over puts the latter in a higher layer.
struct ScreenPart {
    template <class Part>
    ScreenPart(std::u16string_view partLabel, Part& part, int32_t paintLayer = 0)
        : label(partLabel), archivable(&part), layer(paintLayer)
    {
        if constexpr (std::is_base_of_v<Window, Part> && !std::is_base_of_v<TabContentWindow, Part>)
            window = &part;
    }

    std::u16string_view label;
    Archivable* archivable;
    Window* window = nullptr;
    int32_t layer;
};

class DefinitionParts {
public:
    // The parts in definition order; their windows become the parent's
    // children in painting order.
    void Add(Window& parent, std::initializer_list<ScreenPart> parts);
    void Read(Archive& archive) const;

private:
    std::vector<std::pair<std::u16string_view, Archivable*>> parts_;
};

// A page of an online screen's tab window.
class OnlineTabPage : public FixedIconAndTextTabContentWindow {
public:
    using FixedIconAndTextTabContentWindow::FixedIconAndTextTabContentWindow;
    ~OnlineTabPage() override { RemoveAllChildren(); }

    void Read(Archive& archive) override;
    void Write(Archive&) override {}
    // A key the focused widget left; true consumes it.
    virtual bool OnPageKey(const WindowKeyEvent& /*event*/) { return false; }

    DefinitionParts parts;
};

class OnlineScreen : public Window, public WindowDef, public FocusWindowCallback {
public:
    explicit OnlineScreen(const char16_t* windowName) : Window(windowName) {}
    ~OnlineScreen() override;

    // Reads the definition of the name; call once every part is added.
    void RegisterDef(WindowDefs& defs, std::u16string_view name);
    // A dialog of the screen or of one of its pages reads the definition
    // of the name; call after RegisterDef. The screen takes the dialog's
    // definition out of the registry with its own.
    void RegisterDialogDef(DialogWindow& dialog, std::u16string_view name);
    void Read(Archive& archive) override;
    void Write(Archive&) override {}
    void Relayout() override;

    DefinitionParts parts;
    IntRect defArea;
    FocusWindow focus{*this, this};

private:
    WindowDefs* defs_ = nullptr;
    std::vector<WindowDef*> dialogDefs_;
};

} // namespace Tarv
