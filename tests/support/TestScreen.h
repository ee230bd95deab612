#pragma once
// A screen laid out from a test definition file: its "area" measured from
// its parent's top-left corner, then one nested block per part, in the
// order the parts were added (a control's block is labelled with its
// window name). It owns its controls' tab order and logs the presses of
// its buttons as "<name> <kind>". Header only: the fuzz targets build it
// too.

#include "archive/ArchiveFields.h"
#include "foundation/text/Utf.h"
#include "ui/FocusWindow.h"
#include "ui/WindowDef.h"
#include "ui/WindowDefs.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenWindow.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tarv::TestKit {

class TestScreen : public Window, public WindowDef, public FocusWindowCallback, public ScreenButtonCallback {
public:
    TestScreen(WindowDefs& registry, std::u16string_view definitionName)
        : Window(u"TestScreen"), defs(registry), defName(definitionName)
    {
    }
    ~TestScreen() override
    {
        if (registered_)
            defs.Unregister(*this);
        RemoveAllChildren();
    }
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    // A part read under the label, in turn.
    void AddPart(std::u16string_view label, Archivable& part) { parts_.emplace_back(label, &part); }
    // A child, read under its window name.
    template <class Control>
    void AddControl(Control& control)
    {
        AddChild(control);
        AddPart(control.name, control);
    }
    // Reads the definition; call it once every part is added.
    void Register()
    {
        defs.Register(*this, this, defName);
        registered_ = true;
    }

    void Read(Archive& archive) override
    {
        FieldReader fields(archive);
        fields(u"area", defArea);
        for (auto& [label, part] : parts_)
            fields(label, *part);
    }
    void Write(Archive&) override {}
    void Relayout() override { ApplyDefLayout(*this, defArea); }
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override
    {
        log.push_back(ToUtf8(button.name) + " " + std::to_string(pressKind));
    }

    WindowDefs& defs;
    std::u16string_view defName;
    IntRect defArea;
    std::vector<std::string> log;
    FocusWindow focus{*this, this};

private:
    std::vector<std::pair<std::u16string_view, Archivable*>> parts_;
    bool registered_ = false;
};

} // namespace Tarv::TestKit
