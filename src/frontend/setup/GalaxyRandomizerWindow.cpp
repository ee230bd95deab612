// The editor's window, its definition, its file operations and its two
// dialogs; the editing of stars, rings and planet groups is in
// GalaxyRandomizerEditing.cpp.

#include "frontend/setup/GalaxyRandomizerWindow.h"

#include "archive/ArchiveFields.h"
#include "files/Settings.h"
#include "foundation/text/Format.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "net/system/NetworkSystem.h"
#include "player/setup/PlayerSetup.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowDefs.h"
#include "ui/WindowPainter.h"

#include <climits>

namespace Tarv {

namespace {

constexpr int32_t kUserGenerated = static_cast<int32_t>(GalaxyScenarioFileLocation::UserGenerated);
constexpr int32_t kTemplateLocation = static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInSmall);

} // namespace

// --- Rename dialog ---

GalaxyRandomizerWindow::RenameFileDialogWindow::RenameFileDialogWindow(GalaxyRandomizerWindow& owner)
    : FixedTitleDialogWindow(u"RenameFileDialogWindow", kDialogCancelAndAccept),
      textEntry(u"textEntry", textEntryDef, nullptr, kRenameEntryLength), owner_(owner)
{
    // OnAreaChanged places both children inside the dialog's content area, so their own placing is
    // switched off.
    textEntry.useDefArea = false;
    badNameLabel.layoutFromDef = false;
    AddChild(textEntry);
    AddChild(badNameLabel);
}

bool GalaxyRandomizerWindow::RenameFileDialogWindow::IsNameRefused() const
{
    // An empty entry is not refused: it shows no message, though IsAcceptEnabled still keeps it
    // from being accepted.
    return !Text().empty() && !Tarv::GalaxyScenario::IsValidFileName(Text());
}

// The dialog opens with the selected file's name. That file exists, so accepting stays off until
// the name is changed.
bool GalaxyRandomizerWindow::RenameFileDialogWindow::IsAcceptEnabled()
{
    // A refused name is never looked up: the service would report it every
    // frame.
    return !Text().empty() && !IsNameRefused() && !Tarv::GalaxyScenario::FileExists(Text(), kUserGenerated);
}

bool GalaxyRandomizerWindow::RenameFileDialogWindow::OnAccept()
{
    if (!IsAcceptEnabled())
        return false;
    owner_.RenameScenario(Text());
    return true;
}

const char16_t* GalaxyRandomizerWindow::RenameFileDialogWindow::GetLabelText(ScreenLabel&)
{
    return IsNameRefused() ? LookUpText(badNameTextId.View()) : nullptr;
}

void GalaxyRandomizerWindow::RenameFileDialogWindow::Read(Archive& archive)
{
    DialogWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"titleTextId", titleId);
    // Read ahead of textEntry, which was constructed on this definition.
    fields(u"textEntryDef", textEntryDef);
    fields(u"textEntry", textEntry);
    fields(u"badNameLabel", badNameLabel);
    fields(u"badNameTextId", badNameTextId);
}

void GalaxyRandomizerWindow::RenameFileDialogWindow::OnAreaChanged()
{
    // The base goes first, so that the content area read next belongs to the dialog's new place.
    DialogWindow::OnAreaChanged();
    const IntRect content = GetContentArea();
    const Point origin{content.left, content.top};
    PlaceInBox(textEntry, origin);
    badNameLabel.SetArea(OffsetRect(badNameLabel.Internals().area, origin));
}

// --- Type dialog ---

GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::SelectEntityTypeDialogWindow(GalaxyRandomizerWindow& owner)
    : FixedTitleDialogWindow(u"SelectEntityTypeDialogWindow", kDialogCancelAndAccept), owner_(owner)
{
    typeList.useDefArea = false;
    AddChild(typeList);
}

// Fills the list afresh for each opening, one row per name of TypeNames, and marks the type the
// caller now has.
void GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::OpenFor(TypeKind typeKind, std::u16string_view currentType)
{
    kind = typeKind;
    typeList.RemoveAllItems();
    const FixedString<kTextCapacity> current = owner_.TypeDisplayText(typeKind, currentType);
    int32_t currentRow = -1;
    for (const ScenarioText& name : owner_.TypeNames(typeKind)) {
        const FixedString<kTextCapacity> shown = owner_.TypeDisplayText(typeKind, name.View());
        // Matched by display text, the first match winning. The count is read before the row is
        // added, so it is the index that row is about to get: with two rows present, a match
        // becomes row 2.
        if (currentRow < 0 && shown == current)
            currentRow = typeList.items.Count();
        typeList.AddItem(TextListItem(shown.View(), 0));
    }
    // Without a match no row is preselected, and OnAccept answers false until one is picked.
    if (currentRow >= 0)
        typeList.SetItemSelected(currentRow, true);
    Open();
}

bool GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::OnAccept()
{
    // The same kind gives the same names in the same order as in OpenFor, so the row picks the
    // design name. That name goes to the owner, not the text shown, as the scenario stores design
    // names.
    const std::vector<ScenarioText> names = owner_.TypeNames(kind);
    const int32_t row = typeList.GetSelectedIndex();
    if (row < 0 || row >= static_cast<int32_t>(names.size()))
        return false;
    owner_.OnTypeChosen(kind, names[static_cast<size_t>(row)].View());
    return true;
}

void GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::Read(Archive& archive)
{
    DialogWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"titleTextId", titleId);
    fields(u"typeList", typeList);
}

void GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::OnAreaChanged()
{
    DialogWindow::OnAreaChanged();
    const IntRect content = GetContentArea();
    // Offset from defArea and not from the present area, so that repeated changes do not add up.
    typeList.SetArea(OffsetRect(typeList.defArea, Point{content.left, content.top}));
}

// --- Definition ---

void GalaxyRandomizerWindow::Def::Read(Archive& archive)
{
    FieldReader fields(archive);
    // The window's controls and their shared definitions are fields of this definition, so reading
    // it fills the controls in place.
    for (const auto& [label, part] : owner_.Parts())
        fields(label, *part);
    fields(u"minGalaxyScale", minGalaxyScale);
    fields(u"maxGalaxyScale", maxGalaxyScale);
    fields(u"minStarRadius", minStarRadius);
    fields(u"maxStarRadius", maxStarRadius);
    fields(u"starListItemStringId", starListItemStringId);
    fields(u"ringListItemStringId", ringListItemStringId);
    fields(u"newScenarioTemplateName", newScenarioTemplateName);
    fields(u"newStarTemplate", newStarTemplate);
    fields(u"newRingTemplate", newRingTemplate);
    fields(u"newPlanetTemplate", newPlanetTemplate);
}

// --- Window ---

GalaxyRandomizerWindow::GalaxyRandomizerWindow()
    : ScreenWindow(u"GalaxyRandomizerWindow"), scenarioDef(&GetGalaxyScenarioDef())
{
    // The lists and bars report to this window; OnSelectionChanged and OnScreenScrollBarChanged
    // tell them apart by address.
    for (TextList* list : {&fileList, &starList, &ringList, &planetList})
        list->callback = this;
    for (ScreenScrollBar* bar : {&galaxyScaleScrollBar, &starRadiusScrollBar, &starConnectionsRangeScrollBar,
                                 &starConnectionsChanceScrollBar, &ringMinRangeScrollBar, &ringMaxRangeScrollBar,
                                 &militiaColonizationPercScrollBar})
        bar->callback = this;
    // Parts also holds plain definitions such as textEntryDef, which are no windows; the cast
    // gives null for them and they are not added.
    for (const auto& [label, part] : Parts()) {
        if (auto* window = dynamic_cast<Window*>(part))
            AddChild(*window);
    }
}

GalaxyRandomizerWindow::~GalaxyRandomizerWindow()
{
    // Both steps run while the members still exist: the registry and the child list refer to them
    // and must let go before they are destroyed.
    UnregisterDefs();
    RemoveAllChildren();
}

// One table for two uses: Def::Read takes the labels as field names, and the constructor adds the
// windows among the parts as children. A new control needs a line here for both. The pointers lead
// to members, so they hold as long as the window does.
std::vector<std::pair<std::u16string_view, Archivable*>> GalaxyRandomizerWindow::Parts()
{
    return {{u"textEntryDef", &def.textEntryDef},
            {u"scrollBarDef", &def.scrollBarDef},
            {u"fileListLabel", &fileListLabel},
            {u"fileList", &fileList},
            {u"previewButton", &previewButton},
            {u"createScenarioButton", &createScenarioButton},
            {u"deleteScenarioButton", &deleteScenarioButton},
            {u"copyScenarioButton", &copyScenarioButton},
            {u"renameScenarioButton", &renameScenarioButton},
            {u"saveScenarioButton", &saveScenarioButton},
            {u"galaxyScaleScrollBarDef", &def.galaxyScaleScrollBarDef},
            {u"galaxyScaleScrollBar", &galaxyScaleScrollBar},
            {u"galaxyPlayerCountLabel", &galaxyPlayerCountLabel},
            {u"galaxyPlanetCountLabel", &galaxyPlanetCountLabel},
            {u"galaxyPlayerCount", &galaxyPlayerCount},
            {u"galaxyPlanetCount", &galaxyPlanetCount},
            {u"starListLabel", &starListLabel},
            {u"starList", &starList},
            {u"addStarButton", &addStarButton},
            {u"removeStarButton", &removeStarButton},
            {u"selectStarTypeButton", &selectStarTypeButton},
            {u"starPlayerCountTextEntry", &starPlayerCountTextEntry},
            {u"starRadiusScrollBar", &starRadiusScrollBar},
            {u"starConnectionsRangeScrollBar", &starConnectionsRangeScrollBar},
            {u"starConnectionsChanceScrollBar", &starConnectionsChanceScrollBar},
            {u"ringListLabel", &ringListLabel},
            {u"ringList", &ringList},
            {u"addRingButton", &addRingButton},
            {u"removeRingButton", &removeRingButton},
            {u"ringMinRangeScrollBar", &ringMinRangeScrollBar},
            {u"ringMaxRangeScrollBar", &ringMaxRangeScrollBar},
            {u"militiaColonizationPercScrollBar", &militiaColonizationPercScrollBar},
            {u"planetListLabel", &planetListLabel},
            {u"planetList", &planetList},
            {u"addPlanetButton", &addPlanetButton},
            {u"removePlanetButton", &removePlanetButton},
            {u"selectPlanetTypeButton", &selectPlanetTypeButton},
            {u"planetMinCountTextEntry", &planetMinCountTextEntry},
            {u"planetMaxCountTextEntry", &planetMaxCountTextEntry}};
}

void GalaxyRandomizerWindow::RegisterDefs(WindowDefs& defs)
{
    // Kept for the destructor's UnregisterDefs, so the registry must live at least until then.
    defs_ = &defs;
    defs.Register(def, this, kDefName);
    defs.Register(renameFileDialog, &renameFileDialog, kRenameDefName);
    defs.Register(selectEntityTypeDialog, &selectEntityTypeDialog, kEntityTypeDefName);
}

void GalaxyRandomizerWindow::UnregisterDefs()
{
    // Also covers a window that was never registered; clearing defs_ at the end makes a second
    // call do nothing.
    if (!defs_)
        return;
    defs_->Unregister(def);
    defs_->Unregister(renameFileDialog);
    defs_->Unregister(selectEntityTypeDialog);
    defs_ = nullptr;
}

// The view points into the list's item and ends with it, so callers that rebuild the list copy the
// name into a FixedString first. No selection gives an empty view.
std::u16string_view GalaxyRandomizerWindow::SelectedFileName() const
{
    const int32_t row = fileList.GetSelectedIndex();
    return row >= 0 && row < fileList.items.Count() ? fileList.items[row].text.View() : std::u16string_view();
}

void GalaxyRandomizerWindow::RefreshFileList()
{
    const FixedString<kTextCapacity> remembered(SelectedFileName());
    fileList.RemoveAllItems();
    std::vector<Tarv::GalaxyScenario::FileName> names;
    Tarv::GalaxyScenario::ListFiles(kUserGenerated, names);
    for (const Tarv::GalaxyScenario::FileName& name : names)
        fileList.AddItem(TextListItem(name.View(), 0));
    // A file that is gone leaves nothing selected. One that is still there and loaded is not read
    // again by OnSelectionChanged, so unsaved edits outlast the refresh.
    SelectFile(remembered.View());
    RefreshEditor();
}

void GalaxyRandomizerWindow::SelectFile(std::u16string_view name)
{
    // Without a match the present selection stays; CopyScenario and RenameScenario clear it before
    // they move to another file.
    for (int32_t i = 0; i < fileList.items.Count(); ++i) {
        if (!name.empty() && fileList.items[i].text.View() == name) {
            fileList.SetItemSelected(i, true);
            return;
        }
    }
}

bool GalaxyRandomizerWindow::IsWindowEnabled(Window& child)
{
    // Needs no selected row: PreviewScenario works from the scenario in memory.
    if (&child == &previewButton)
        return scenario.useRandomGenerator;
    if (&child == &deleteScenarioButton || &child == &copyScenarioButton || &child == &renameScenarioButton ||
        &child == &saveScenarioButton || &child == &addStarButton)
        return fileList.GetSelectedIndex() >= 0;
    if (&child == &removeStarButton)
        return starList.GetSelectedIndex() >= 0;
    if (&child == &removeRingButton)
        return ringList.GetSelectedIndex() >= 0;
    if (&child == &removePlanetButton)
        return planetList.GetSelectedIndex() >= 0;
    // The two totals are for display and stay disabled; the remaining controls are enabled.
    return &child != &galaxyPlayerCount && &child != &galaxyPlanetCount;
}

void GalaxyRandomizerWindow::Render(const Point&)
{
    if (GetWindowDebugSwitches().showWindowAreas)
        GetWindowPainter().PaintRectangleBorder(Color::Named(NamedColor::White), area, 1);
}

void GalaxyRandomizerWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    if (&button == &createScenarioButton) {
        CreateScenario();
    } else if (&button == &deleteScenarioButton) {
        DeleteScenario();
    } else if (&button == &copyScenarioButton) {
        CopyScenario();
    } else if (&button == &renameScenarioButton) {
        renameFileDialog.textEntry.textEntry.SetText(SelectedFileName());
        renameFileDialog.Open();
    } else if (&button == &saveScenarioButton) {
        SaveScenario();
    } else if (&button == &previewButton) {
        PreviewScenario();
    } else if (&button == &selectStarTypeButton || &button == &selectPlanetTypeButton) {
        // The address test has narrowed the button to the two type choosers, which the cast relies
        // on.
        auto& typeButton = static_cast<SelectEntityTypeButton&>(button);
        selectEntityTypeDialog.OpenFor(typeButton.kind, typeButton.currentType.View());
    } else {
        OnEditButtonPressed(button);
    }
}

// --- Files ---

FixedString<GalaxyRandomizerWindow::kTextCapacity>
GalaxyRandomizerWindow::FreeFileName(std::u16string_view format, std::u16string_view base, int32_t& counter)
{
    // The counter is the caller's and moves past each number tried. With Map-Copy-0 taken, a
    // counter of 0 gives Map-Copy-1 and is left at 2. The bound keeps the increment from
    // overflowing.
    while (counter < INT32_MAX) {
        // The format must fit the base: a number alone without one, a text and then a number with
        // one.
        const std::u16string name = base.empty() ? FormatString(format, counter) : FormatString(format, base, counter);
        ++counter;
        // Ends the search, as higher numbers make the name no shorter. The length test keeps the
        // FixedString from holding a cut name that is not the one checked.
        if (!Tarv::GalaxyScenario::IsValidFileName(name) || name.size() >= static_cast<size_t>(kTextCapacity))
            return {};
        if (!Tarv::GalaxyScenario::FileExists(name, kUserGenerated))
            return FixedString<kTextCapacity>(name);
    }
    return {};
}

void GalaxyRandomizerWindow::CreateScenario()
{
    // newFileCounter outlives the call, so the next new file goes on from the number after this
    // one.
    const FixedString<kTextCapacity> name = FreeFileName(u"New-%d", {}, newFileCounter);
    if (name.IsEmpty())
        return;
    Tarv::GalaxyScenario created;
    if (!def.newScenarioTemplateName.IsEmpty())
        Tarv::GalaxyScenario::LoadByFileName(kTemplateLocation, created, def.newScenarioTemplateName.View());
    // Set after the template is loaded, which could have replaced it.
    created.isBrowsable = true;
    Tarv::GalaxyScenario::SaveToFile(name.View(), created);
    // The list keeps its former selection; the new file is listed but not selected.
    RefreshFileList();
}

void GalaxyRandomizerWindow::DeleteScenario()
{
    const FixedString<kTextCapacity> name(SelectedFileName());
    if (name.IsEmpty())
        return;
    Tarv::GalaxyScenario::DeleteFile(name.View());
    scenario = Tarv::GalaxyScenario();
    // A later file of the same name is loaded afresh when selected.
    loadedFileName.Clear();
    // The deleted file's row is still selected at this point, but once the file is gone its name
    // is not found in the new listing, so nothing is selected afterwards.
    RefreshFileList();
}

void GalaxyRandomizerWindow::CopyScenario()
{
    const FixedString<kTextCapacity> selected(SelectedFileName());
    if (selected.IsEmpty())
        return;
    // Local, so numbering starts at 0 for each copy, unlike newFileCounter.
    int32_t counter = 0;
    const FixedString<kTextCapacity> name = FreeFileName(u"%s-Copy-%d", selected.View(), counter);
    // Written from memory, so the copy includes unsaved edits; the selected file itself stays as
    // last saved.
    if (name.IsEmpty() || !Tarv::GalaxyScenario::SaveToFile(name.View(), scenario))
        return;
    RefreshFileList();
    fileList.ClearSelection();
    SelectFile(name.View());
}

bool GalaxyRandomizerWindow::RenameScenario(std::u16string_view newName)
{
    const FixedString<kTextCapacity> oldName(SelectedFileName());
    bool renamed = false;
    // Written first and deleted after: a failed write keeps the old file.
    if (!Tarv::GalaxyScenario::FileExists(newName, kUserGenerated) &&
        Tarv::GalaxyScenario::SaveToFile(newName, scenario)) {
        if (!oldName.IsEmpty() && oldName.View() != newName)
            Tarv::GalaxyScenario::DeleteFile(oldName.View());
        // Set before the list is rebuilt: selecting the new row then finds its name already
        // loaded, and OnSelectionChanged keeps the scenario in memory.
        loadedFileName = newName;
        renamed = true;
    }
    RefreshFileList();
    if (renamed) {
        fileList.ClearSelection();
        SelectFile(newName);
    }
    return renamed;
}

void GalaxyRandomizerWindow::SaveScenario()
{
    // Typing may leave a minimum above its maximum; here the two trade places, so 5 to 2 is stored
    // as 2 to 5.
    for (StarParams& star : scenario.randomizerParams.stars) {
        for (RingParams& ring : star.rings) {
            for (PlanetGroup& group : ring.planetGroups) {
                if (group.maxCount < group.minCount)
                    std::swap(group.minCount, group.maxCount);
            }
        }
    }
    // No row names no file: nothing is written under an empty name.
    const std::u16string_view name = SelectedFileName();
    if (!name.empty())
        Tarv::GalaxyScenario::SaveToFile(name, scenario);
    // Shows the swapped counts in the entries and the totals.
    OnPlanetGroupSelected();
}

void GalaxyRandomizerWindow::PreviewScenario()
{
    // Comes first, so that the preview gets ordered counts; it also writes the edits to the
    // selected file.
    SaveScenario();
    GalaxySetup galaxy;
    galaxy.isPreview = true;
    galaxy.useRandomScenario = true;
    galaxy.randomScenario.Assign(scenario);
    const Settings& settings = GetSettings();
    const std::u16string name =
        network ? network->GetQORPlayerName() : std::u16string(settings.GetString(kSettingPlayerName));
    PlayerSetup players;
    players.InitRandomizerGame(name, settings.GetInt(kSettingPlayerThemeIndex),
                               settings.GetInt(kSettingPlayerPictureIndex), settings.GetInt(kSettingPlayerColorIndex));
    // Both setups are locals, so a receiver that keeps them must copy them before returning.
    // Without a receiver the call only saves.
    if (previewCallback)
        previewCallback->StartPreviewGame(galaxy, players);
}

} // namespace Tarv
