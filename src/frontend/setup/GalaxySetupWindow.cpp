/*
 * Runs the scenario picker of game setup: it lists the scenario files of the chosen location,
 * shows the selected one in the info window, and turns the selection plus the game options into a
 * GalaxySetup. Each row carries in value1 an index into rowFileNames_, so the text shown may
 * differ from the file name; rows and names are rebuilt together. A change of location rebuilds
 * the list and selects a row, and the selection callback then updates the info window. The
 * selecting flag marks changes made by that rebuild, which must neither clear the info window nor
 * overwrite the remembered scenario.
 */
#include "frontend/setup/GalaxySetupWindow.h"

#include "archive/ArchiveFields.h"
#include "files/Settings.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/setup/PlayerSetup.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowDefs.h"
#include "ui/WindowPainter.h"

#include <string>

namespace Tarv {

// Both lists are filled whether or not the scenario uses the random generator, and
// usesRandomGenerator is passed along with them. Entries keep the scenario's order: stars with
// maxPlayerCount 2 and 4 give randomPlayerCounts {2, 4}.
void OpenScenarioPlayerSlots(PlayerSetup& players, const GalaxyScenario& scenario, PlayerSlotStatus openStatus)
{
    std::vector<int32_t> teams;
    for (const GalaxyScenarioPlayer& player : scenario.GetNormalPlayers())
        teams.push_back(player.teamIndex);
    std::vector<int32_t> randomCounts;
    for (const GalaxyScenarioRandomizer::StarParams& star : scenario.randomizerParams.stars)
        randomCounts.push_back(star.maxPlayerCount);
    PlayerSetupScenario slots;
    slots.fileChecksum = scenario.fileChecksum;
    slots.usesRandomGenerator = scenario.useRandomGenerator;
    slots.playerTeamIndices = teams;
    slots.randomPlayerCounts = randomCounts;
    players.ApplyScenarioPlayerSlots(slots, openStatus);
}

void GalaxySetupWindow::Def::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"scenarioListLabel", window.scenarioListLabel);
    // Each text id is stored at its location's number, the index GetLabelText uses, so the enum
    // names must keep the numbering of the file locations.
    for (int32_t location = 0; location < kGalaxyScenarioFileLocationCount; ++location) {
        const std::u16string_view name = EnumName(static_cast<ScenarioFileLocationName>(location));
        fields(u"scenarioListLabelTextId-" + std::u16string(name), labelTextIds[location]);
    }
    fields(u"scenarioList", window.scenarioList);
    fields(u"galaxyInfoWindow", window.galaxyInfoWindow);
    fields(u"scenarioFileLocationButton", window.scenarioFileLocationButton);
    fields(u"openGameOptionsDialogButton", window.openGameOptionsDialogButton);
}

GalaxySetupWindow::GalaxySetupWindow() : ScreenWindow(u"GalaxySetupWindow")
{
    scenarioList.callback = this;
    scenarioList.maxSelectionCount = 1;
    scenarioFileLocationButton.changeCallback = this;
    AddChild(scenarioListLabel);
    AddChild(scenarioList);
    AddChild(galaxyInfoWindow);
    AddChild(scenarioFileLocationButton);
    AddChild(openGameOptionsDialogButton);
}

GalaxySetupWindow::~GalaxySetupWindow()
{
    // defs_ stays null when RegisterDefs never ran, and then there is nothing to unregister.
    if (defs_) {
        defs_->Unregister(gameOptionsDialog);
        defs_->Unregister(def);
    }
    RemoveAllChildren();
}

void GalaxySetupWindow::RegisterDefs(WindowDefs& defs)
{
    defs_ = &defs;
    defs.Register(def, this, kDefName);
    galaxyInfoWindow.RegisterDef(defs);
    defs.Register(gameOptionsDialog, &gameOptionsDialog, GameOptionsDialogWindow::kDefName);
    gameOptionsDialog.LoadRememberedOptions();
}

// Goes from the selected row through value1 to the file name; no selection or an index out of
// range gives an empty view. The view points into rowFileNames_, so it must not be kept across
// RefreshScenarioList.
std::u16string_view GalaxySetupWindow::SelectedFileName() const
{
    const int32_t row = scenarioList.GetSelectedIndex();
    if (row < 0 || row >= scenarioList.items.Count())
        return {};
    const int32_t file = scenarioList.items[row].value1;
    if (file < 0 || file >= static_cast<int32_t>(rowFileNames_.size()))
        return {};
    return rowFileNames_[static_cast<size_t>(file)].View();
}

bool GalaxySetupWindow::HasUsableSelection() const
{
    return !SelectedFileName().empty();
}

GalaxySetup GalaxySetupWindow::MakeGalaxySetup() const
{
    GalaxySetup setup;
    const std::u16string_view fileName = SelectedFileName();
    // A user-generated scenario travels inside the setup as its full content, any other as file
    // name and location. LoadScenarioOf reads both forms back.
    if (Location() == static_cast<int32_t>(GalaxyScenarioFileLocation::UserGenerated)) {
        setup.useRandomScenario = true;
        GalaxyScenario::LoadByFileName(Location(), setup.randomScenario, fileName);
    } else {
        setup.scenarioFileName = fileName;
        setup.scenarioFileLocation = Location();
    }
    setup.gameOptions = gameOptionsDialog.GetOptions();
    return setup;
}

bool GalaxySetupWindow::LoadScenarioOf(const GalaxySetup& setup, GalaxyScenario& scenario)
{
    if (setup.useRandomScenario) {
        scenario.Assign(setup.randomScenario);
        return true;
    }
    // A location of -1 means no file was chosen, so the result is false without trying to load.
    return setup.scenarioFileLocation != -1 &&
           GalaxyScenario::LoadByFileName(setup.scenarioFileLocation, scenario, setup.scenarioFileName.View());
}

void GalaxySetupWindow::RefreshScenarioList()
{
    // Rows go without touching the info window: a location without
    // scenarios leaves it showing what it showed.
    selecting = true;
    scenarioList.RemoveAllItems();
    rowFileNames_.clear();
    GalaxyScenario::ListFiles(Location(), rowFileNames_);
    for (size_t i = 0; i < rowFileNames_.size(); ++i) {
        // Starting from the file name gives the row a text even if ReadBrowseName leaves
        // displayName unchanged.
        FixedString<256> displayName(rowFileNames_[i].View());
        GalaxyScenario::ReadBrowseName(rowFileNames_[i].View(), displayName, Location());
        scenarioList.AddItem(TextListItem::WithValue1(displayName.View(), static_cast<int32_t>(i)));
    }
    if (!rowFileNames_.empty()) {
        // Row 0 is the fallback when the remembered name is not in this location: with files A, B,
        // C, remembering B selects row 1 and remembering D selects row 0.
        int32_t row = 0;
        const std::u16string_view remembered = GetSettings().GetString(kSettingLastSelectedScenarioName);
        for (size_t i = 0; i < rowFileNames_.size(); ++i) {
            if (rowFileNames_[i].View() == remembered) {
                row = static_cast<int32_t>(i);
                break;
            }
        }
        // Done while selecting is still set, so a fallback row is shown without replacing the
        // remembered name, which can match again in another location.
        scenarioList.SetItemSelected(row, true);
    }
    selecting = false;
}

void GalaxySetupWindow::OnStatefulButtonChanged(ScreenButton&)
{
    RefreshScenarioList();
}

void GalaxySetupWindow::OnSelectionChanged(TextList&)
{
    const std::u16string_view fileName = SelectedFileName();
    if (fileName.empty()) {
        if (!selecting)
            galaxyInfoWindow.Clear();
        return;
    }
    galaxyInfoWindow.ShowScenarioFile(fileName, Location());
    // Only a change from outside the rebuild is remembered, and it is saved at once.
    if (!selecting) {
        GetSettings().SetString(kSettingLastSelectedScenarioName, fileName);
        GetSettings().Save();
    }
}

const char16_t* GalaxySetupWindow::GetLabelText(ScreenLabel&)
{
    const int32_t location = Location();
    // Guards the array index below; a location out of range gives the label no text.
    if (location < 0 || location >= kGalaxyScenarioFileLocationCount)
        return nullptr;
    return LookUpText(def.labelTextIds[location].View());
}

void GalaxySetupWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    if (&button == &openGameOptionsDialogButton)
        gameOptionsDialog.Open();
}

void GalaxySetupWindow::Render(const Point&)
{
    if (GetWindowDebugSwitches().showWindowAreas)
        GetWindowPainter().PaintRectangleBorder(Color::Named(NamedColor::White), area, 1);
}

} // namespace Tarv
