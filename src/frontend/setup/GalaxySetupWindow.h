#pragma once
// The scenario chooser of the new-game tabs: a button that picks the
// scenario file location, the location's scenarios by display name, the
// selected scenario's facts (GalaxyInfoWindow) and a button that opens the
// game options dialog. The owning tab asks whether a scenario is selected
// and, to start a game, for the galaxy setup of the choice. The scenario
// chosen by hand is remembered in the setting "LastSelectedScenarioName"
// and selected again when the list is rebuilt.
//
// Its place is the "area" of its owner's definition; its look is the
// definition "GalaxySetup" (Def): "scenarioListLabel",
// "scenarioListLabelTextId-<location>" for the five locations,
// "scenarioList", "galaxyInfoWindow", "scenarioFileLocationButton",
// "openGameOptionsDialogButton", with areas measured from this window.
// The options dialog is not its child: the owning screen places it.

#include "archive/EnumNameField.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"
#include "frontend/setup/GalaxyInfoWindow.h"
#include "frontend/setup/GameOptionsDialogWindow.h"
#include "galaxy/scenario/GalaxyScenario.h"
#include "ui/WindowDef.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenLabel.h"
#include "ui/controls/ScreenTextList.h"
#include "ui/controls/ScreenWindow.h"
#include "ui/controls/StatefulScreenButton.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

class GalaxySetup;
class PlayerSetup;
enum class PlayerSlotStatus : int32_t;
class WindowDefs;

#define TARV_SCENARIO_FILE_LOCATION_NAMES(X) X(BuiltInSmall) X(BuiltInMedium) X(BuiltInLarge) X(UserGenerated) X(Morvick)
TARV_NAMED_ENUM(ScenarioFileLocationName, TARV_SCENARIO_FILE_LOCATION_NAMES)

// The scenario's players opened in a reset setup: as many slots as it has
// players (at least one) with the status, the others closed.
void OpenScenarioPlayerSlots(PlayerSetup& players, const GalaxyScenario& scenario, PlayerSlotStatus openStatus);

class GalaxySetupWindow final : public ScreenWindow,
                                public StatefulScreenButtonCallback,
                                public TextListCallback,
                                public ScreenLabelCallback,
                                public GameOptionsDialogWindowCallback,
                                public ScreenButtonCallback {
public:
    static constexpr std::u16string_view kDefName = u"GalaxySetup";
    static constexpr int32_t kTextCapacity = 256;

    class ScenarioFileLocationButton final : public StatefulEnumScreenButton<ScenarioFileLocationName> {
    public:
        // Its owner becomes its callback once built.
        ScenarioFileLocationButton() : StatefulEnumScreenButton(u"ScenarioFileLocationButton", nullptr) {}
    };

    struct Def final : WindowDef {
        explicit Def(GalaxySetupWindow& owner) : window(owner) {}
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        GalaxySetupWindow& window;
        FixedArray<FixedString<kTextCapacity>, kGalaxyScenarioFileLocationCount> labelTextIds;
    };

    GalaxySetupWindow();
    ~GalaxySetupWindow() override;
    GalaxySetupWindow(const GalaxySetupWindow&) = delete;
    GalaxySetupWindow& operator=(const GalaxySetupWindow&) = delete;

    // "GalaxySetup", "GalaxyInfo" and "GameOptionsDialog", registered until
    // the window goes; the dialog then loads the remembered options.
    void RegisterDefs(WindowDefs& defs);

    int32_t Location() const { return scenarioFileLocationButton.state; }
    // The list has a selected row that names a file.
    bool HasUsableSelection() const;
    // The selected scenario's file name; empty without one.
    std::u16string_view SelectedFileName() const;
    // The chosen scenario and the dialog's options; a user-generated
    // scenario travels inside the setup, a built-in one by name.
    GalaxySetup MakeGalaxySetup() const;
    // The scenario a galaxy setup plays (inside it, or its file); false
    // when its file does not open.
    static bool LoadScenarioOf(const GalaxySetup& setup, GalaxyScenario& scenario);
    void RefreshScenarioList();

    // --- callbacks ---
    void OnStatefulButtonChanged(ScreenButton& button) override;
    void OnSelectionChanged(TextList& list) override;
    const char16_t* GetLabelText(ScreenLabel& label) override;
    bool UsesRememberedOptions() override { return true; }
    bool AreOptionsLocked() override { return false; }
    void OnOptionsChanged() override {}
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    void Render(const Point& cursor) override;

    Def def{*this};
    ScreenLabel scenarioListLabel{u"scenarioListLabel", this};
    ScreenTextList scenarioList{u"scenarioList"};
    GalaxyInfoWindow galaxyInfoWindow{true};
    ScenarioFileLocationButton scenarioFileLocationButton;
    FixedIconAndTextScreenButton openGameOptionsDialogButton{u"openGameOptionsDialogButton", this};
    GameOptionsDialogWindow gameOptionsDialog{*this};
    // Set while the window selects a row itself.
    bool selecting = false;

private:
    WindowDefs* defs_ = nullptr;
    // The file name of each row, by the row's value.
    std::vector<GalaxyScenario::FileName> rowFileNames_;
};

} // namespace Tarv
