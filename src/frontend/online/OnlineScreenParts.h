#pragma once
// What the online screens share: the parts of a definition read in order
// under their labels, the full screen laid out from its definition ("area",
// then its parts), and the tab page that reads its tab's icon and text,
// then its parts, and hears the keys its screen leaves to the page.

#include "archive/Archivable.h"
#include "foundation/math/IntRect.h"
#include "ui/FocusWindow.h"
#include "ui/WindowDef.h"
#include "ui/controls/TabContentWindow.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Tarv {

class WindowDefs;

class DefinitionParts {
public:
    void Add(std::u16string_view label, Archivable& part) { parts_.emplace_back(label, &part); }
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
    void Read(Archive& archive) override;
    void Write(Archive&) override {}
    void Relayout() override;

    DefinitionParts parts;
    IntRect defArea;
    FocusWindow focus{*this, this};

private:
    WindowDefs* defs_ = nullptr;
};

} // namespace Tarv
