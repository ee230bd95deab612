#pragma once
// The galaxy randomizer's tab of the setup and lobby screens: its only
// child is the randomizer editor, whose file list is read again every time
// the tab is selected. Definition: "tabButtonIcon", "tabButtonText", then
// "galaxyRandomizerWindow", the editor's area inside the tab (the editor's
// own definition is "GalaxyRandomizer"); written back with that entry
// empty.

#include "frontend/setup/GalaxyRandomizerWindow.h"
#include "ui/controls/TabContentWindow.h"

namespace Tarv {

class GalaxyRandomizerTabContentWindow final : public FixedIconAndTextTabContentWindow {
public:
    GalaxyRandomizerTabContentWindow();
    ~GalaxyRandomizerTabContentWindow() override;

    // The editor's three definitions; the screen calls it once the two
    // dialogs are in its tree. They leave with the tab.
    void RegisterDefs(WindowDefs& defs) { galaxyRandomizerWindow.RegisterDefs(defs); }

    void OnTabSelected() override { galaxyRandomizerWindow.RefreshFileList(); }
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    GalaxyRandomizerWindow galaxyRandomizerWindow;
};

} // namespace Tarv
