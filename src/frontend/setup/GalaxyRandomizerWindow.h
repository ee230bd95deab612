#pragma once
// The editor of the player's own random-galaxy scenarios: the files of the
// user-generated scenario folder (create from a built-in template, copy,
// rename, delete, save, and a preview game on the edited scenario), and
// three cascaded lists over the randomizer's parameters (stars, the rings
// of the selected star, the planet groups of the selected ring) with their
// bars, entries and type choosers. Edits change the scenario in memory;
// only the file operations write it.
//
// A file is named by the scenario's name without the extension. A name the
// user types goes through the rename dialog, which refuses (and says why)
// any name that is not a plain file name of the folder; the service then
// refuses it again before it reaches a path.
//
// Definition "GalaxyRandomizer": "textEntryDef", "scrollBarDef", each
// control under its window name in child order ("galaxyScaleScrollBarDef"
// before its bar), then "minGalaxyScale", "maxGalaxyScale",
// "minStarRadius", "maxStarRadius", "starListItemStringId",
// "ringListItemStringId", "newScenarioTemplateName", "newStarTemplate",
// "newRingTemplate" and "newPlanetTemplate".

#include "galaxy/scenario/GalaxyScenario.h"
#include "ui/WindowDef.h"
#include "ui/controls/DialogWindow.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenLabel.h"
#include "ui/controls/ScreenScrollBar.h"
#include "ui/controls/ScreenTextEntry.h"
#include "ui/controls/ScreenTextList.h"
#include "ui/controls/ScreenWindow.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace Tarv {

class GalaxyScenarioDef;
class GalaxySetup;
class NetworkSystem;
class PlayerSetup;
class WindowDefs;

// Starts the preview game the editor built; the front end's setup flow
// implements it.
class GalaxyRandomizerPreviewCallback {
public:
    virtual void StartPreviewGame(const GalaxySetup& galaxy, const PlayerSetup& players) = 0;

protected:
    ~GalaxyRandomizerPreviewCallback() = default;
};

class GalaxyRandomizerWindow final : public ScreenWindow,
                                     public ScreenButtonCallback,
                                     public TextListCallback,
                                     public TextEntryCallback,
                                     public ScreenScrollBarCallback,
                                     public ScreenLabelCallback {
public:
    static constexpr std::u16string_view kDefName = u"GalaxyRandomizer";
    static constexpr std::u16string_view kRenameDefName = u"GalaxyRandomizerRenameFileDialog";
    static constexpr std::u16string_view kEntityTypeDefName = u"GalaxyRandomizerEntityTypeDialog";
    static constexpr int32_t kTextCapacity = 256;
    static constexpr int32_t kCountEntryLength = 2;
    static constexpr int32_t kRenameEntryLength = 100;
    static constexpr int32_t kMaxStarPlayers = 10;
    static constexpr int32_t kMaxPlanetMinCount = 99;
    static constexpr int32_t kMaxPlanetMaxCount = 999;
    static constexpr int32_t kMinRingRange = 10;
    static constexpr int32_t kListFont = 1;

    using Text = FixedString<kTextCapacity>;
    using StarParams = GalaxyScenarioRandomizer::StarParams;
    using RingParams = GalaxyScenarioRandomizer::StarRingParams;
    using PlanetGroup = GalaxyScenarioRandomizer::PlanetGroup;

    enum class TypeKind : int32_t { None = -1, Star = 0, Planet = 1 };

    // Chooses a star or planet type: paints its definition's icon and text.
    class SelectEntityTypeButton final : public FixedIconAndTextScreenButton {
    public:
        SelectEntityTypeButton(const char16_t* windowName, GalaxyRandomizerWindow& owner, TypeKind typeKind)
            : FixedIconAndTextScreenButton(windowName, &owner), kind(typeKind)
        {
        }

        TypeKind kind;
        ScenarioText currentType;
    };

    // Definition: the dialog's labels, "titleTextId", "textEntryDef",
    // "textEntry", then "badNameLabel" and "badNameTextId", the line shown
    // under the entry while its name cannot name a file. The entry and the
    // line are placed from the dialog's content area.
    class RenameFileDialogWindow final : public FixedTitleDialogWindow, public ScreenLabelCallback {
    public:
        explicit RenameFileDialogWindow(GalaxyRandomizerWindow& owner);

        std::u16string_view Text() const { return textEntry.textEntry.Text(); }
        // Empty, or a plain name of the folder: a separator, "..", or a
        // name too long for a scenario file is refused.
        bool IsNameRefused() const;
        bool IsAcceptEnabled() override;
        bool OnAccept() override;
        void OnOpened() override { textEntry.Focus(); }
        const char16_t* GetLabelText(ScreenLabel& label) override;
        void Read(Archive& archive) override;
        void OnAreaChanged() override;

        ScreenTextEntryDef textEntryDef;
        ScreenTextEntry textEntry;
        ScreenLabel badNameLabel{u"badNameLabel", this};
        FixedString<kTextCapacity> badNameTextId;

    private:
        GalaxyRandomizerWindow& owner_;
    };

    // Definition: the dialog's labels, "titleTextId", "typeList", placed
    // from the dialog's content area.
    class SelectEntityTypeDialogWindow final : public FixedTitleDialogWindow {
    public:
        explicit SelectEntityTypeDialogWindow(GalaxyRandomizerWindow& owner);

        // Lists the types of the kind and selects the current one.
        void OpenFor(TypeKind typeKind, std::u16string_view currentType);
        bool IsAcceptEnabled() override { return typeList.GetSelectedIndex() >= 0; }
        bool OnAccept() override;
        void Read(Archive& archive) override;
        void OnAreaChanged() override;

        TypeKind kind = TypeKind::None;
        ScreenTextList typeList{u"typeList", kListFont};

    private:
        GalaxyRandomizerWindow& owner_;
    };

    // The definition the editor registers under "GalaxyRandomizer"; the
    // controls read their own parts of it.
    class Def final : public WindowDef {
    public:
        explicit Def(GalaxyRandomizerWindow& owner) : owner_(owner) {}

        void Read(Archive& archive) override;
        void Write(Archive&) override {}

        ScreenTextEntryDef textEntryDef;
        ScreenScrollBarDef scrollBarDef;
        ScreenScrollBarDef galaxyScaleScrollBarDef;
        int32_t minGalaxyScale = 0;
        int32_t maxGalaxyScale = 0;
        int32_t minStarRadius = 0;
        int32_t maxStarRadius = 0;
        Text starListItemStringId;
        Text ringListItemStringId;
        Text newScenarioTemplateName;
        StarParams newStarTemplate;
        RingParams newRingTemplate;
        PlanetGroup newPlanetTemplate;

    private:
        GalaxyRandomizerWindow& owner_;
    };

    GalaxyRandomizerWindow();
    ~GalaxyRandomizerWindow() override;

    // The three definitions, each with its window; the owning screen calls
    // it once it has placed the dialogs in its tree.
    void RegisterDefs(WindowDefs& defs);
    void UnregisterDefs();

    // The file list from the folder, the remembered row kept selected.
    void RefreshFileList();
    // The lists and galaxy controls from the edited scenario.
    void RefreshEditor();
    std::u16string_view SelectedFileName() const;

    // --- Totals ---
    int32_t PlayerTotal() const { return playerTotal_; }
    int32_t FewestPlanets() const { return fewestPlanets_; }
    int32_t MostPlanets() const { return mostPlanets_; }

    // --- Window and callbacks ---
    bool IsWindowEnabled(Window& child) override;
    void Render(const Point& cursor) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    void OnSelectionChanged(TextList& list) override;
    void OnTextChanged(TextEntry& entry) override;
    void OnScreenScrollBarChanged(ScreenScrollBar& bar) override;
    const char16_t* GetLabelText(ScreenLabel& label) override;

    // The display text of a type name of the kind: its string in the
    // scenario definition, or "unknown".
    FixedString<kTextCapacity> TypeDisplayText(TypeKind kind, std::u16string_view typeName) const;
    // The design names of the kind, in the scenario definition's order.
    std::vector<ScenarioText> TypeNames(TypeKind kind) const;

    Def def{*this};
    FixedTextScreenLabel fileListLabel{u"fileListLabel"};
    ScreenTextList fileList{u"fileList", kListFont};
    FixedIconAndTextScreenButton previewButton{u"previewButton", this};
    FixedIconAndTextScreenButton createScenarioButton{u"createScenarioButton", this};
    FixedIconAndTextScreenButton deleteScenarioButton{u"deleteScenarioButton", this};
    FixedIconAndTextScreenButton copyScenarioButton{u"copyScenarioButton", this};
    FixedIconAndTextScreenButton renameScenarioButton{u"renameScenarioButton", this};
    FixedIconAndTextScreenButton saveScenarioButton{u"saveScenarioButton", this};
    ScreenScrollBar galaxyScaleScrollBar{u"galaxyScaleScrollBar", def.galaxyScaleScrollBarDef};
    FixedTextScreenLabel galaxyPlayerCountLabel{u"galaxyPlayerCountLabel"};
    FixedTextScreenLabel galaxyPlanetCountLabel{u"galaxyPlanetCountLabel"};
    ScreenLabel galaxyPlayerCount{u"galaxyPlayerCount", this};
    ScreenLabel galaxyPlanetCount{u"galaxyPlanetCount", this};
    FixedTextScreenLabel starListLabel{u"starListLabel"};
    ScreenTextList starList{u"starList", kListFont};
    FixedIconAndTextScreenButton addStarButton{u"addStarButton", this};
    FixedIconAndTextScreenButton removeStarButton{u"removeStarButton", this};
    SelectEntityTypeButton selectStarTypeButton{u"selectStarTypeButton", *this, TypeKind::Star};
    ScreenTextEntry starPlayerCountTextEntry{u"starPlayerCountTextEntry", def.textEntryDef, this, kCountEntryLength};
    ScreenScrollBar starRadiusScrollBar{u"starRadiusScrollBar", def.scrollBarDef};
    ScreenScrollBar starConnectionsRangeScrollBar{u"starConnectionsRangeScrollBar", def.scrollBarDef};
    ScreenScrollBar starConnectionsChanceScrollBar{u"starConnectionsChanceScrollBar", def.scrollBarDef};
    FixedTextScreenLabel ringListLabel{u"ringListLabel"};
    ScreenTextList ringList{u"ringList", kListFont};
    FixedIconAndTextScreenButton addRingButton{u"addRingButton", this};
    FixedIconAndTextScreenButton removeRingButton{u"removeRingButton", this};
    ScreenScrollBar ringMinRangeScrollBar{u"ringMinRangeScrollBar", def.scrollBarDef};
    ScreenScrollBar ringMaxRangeScrollBar{u"ringMaxRangeScrollBar", def.scrollBarDef};
    ScreenScrollBar militiaColonizationPercScrollBar{u"militiaColonizationPercScrollBar", def.scrollBarDef};
    FixedTextScreenLabel planetListLabel{u"planetListLabel"};
    ScreenTextList planetList{u"planetList", kListFont};
    FixedIconAndTextScreenButton addPlanetButton{u"addPlanetButton", this};
    FixedIconAndTextScreenButton removePlanetButton{u"removePlanetButton", this};
    SelectEntityTypeButton selectPlanetTypeButton{u"selectPlanetTypeButton", *this, TypeKind::Planet};
    ScreenTextEntry planetMinCountTextEntry{u"planetMinCountTextEntry", def.textEntryDef, this, kCountEntryLength};
    ScreenTextEntry planetMaxCountTextEntry{u"planetMaxCountTextEntry", def.textEntryDef, this, kCountEntryLength};

    Tarv::GalaxyScenario scenario;
    RenameFileDialogWindow renameFileDialog{*this};
    SelectEntityTypeDialogWindow selectEntityTypeDialog{*this};
    FixedString<kTextCapacity> loadedFileName;
    int32_t newFileCounter = 0;

    // The type names shown come from this definition; null shows every
    // type as unknown.
    const GalaxyScenarioDef* scenarioDef = nullptr;
    // The player's name of a preview: the lobby's player when logged in;
    // null takes the settings' player name.
    const NetworkSystem* network = nullptr;
    // Hears the preview's start; null starts nothing.
    GalaxyRandomizerPreviewCallback* previewCallback = nullptr;

private:
    friend class Def;
    friend class RenameFileDialogWindow;
    friend class SelectEntityTypeDialogWindow;

    // The controls in child order, under their definition labels.
    std::vector<std::pair<std::u16string_view, Archivable*>> Parts();

    // --- Files ---
    void CreateScenario();
    void DeleteScenario();
    void CopyScenario();
    void SaveScenario();
    void PreviewScenario();
    // The dialog's name is allowed; true when the edited scenario is under it.
    bool RenameScenario(std::u16string_view newName);
    void SelectFile(std::u16string_view name);
    // The first "<format with counter>" that names no file, counting from
    // the counter; empty once a name would be refused.
    FixedString<kTextCapacity> FreeFileName(std::u16string_view format, std::u16string_view base, int32_t& counter);

    // --- Editing ---
    StarParams* SelectedStar();
    RingParams* SelectedRing();
    PlanetGroup* SelectedPlanetGroup();
    // The planet groups of the selected ring that have a row, by row.
    std::vector<int32_t> ListedPlanetGroups();
    void RebuildList(TextList& list, const std::vector<FixedString<kTextCapacity>>& rows);
    void RebuildStarList();
    void RebuildRingList();
    void RebuildPlanetList();
    void OnStarSelected();
    void OnRingSelected();
    void OnPlanetGroupSelected();
    void ComputePlayerTotal();
    void ComputePlanetTotals();
    void ShowStarControls(bool shown);
    void ShowRingControls(bool shown);
    void ShowPlanetControls(bool shown);
    void OnTypeChosen(TypeKind kind, std::u16string_view typeName);
    // The add and remove buttons of the three lists.
    void OnEditButtonPressed(ScreenButton& button);
    // Scroll-bar moves while the editor sets its bars change nothing.
    bool isSettingControls_ = false;

    WindowDefs* defs_ = nullptr;
    int32_t playerTotal_ = 0;
    int32_t fewestPlanets_ = 0;
    int32_t mostPlanets_ = 0;
    FixedString<kTextCapacity> labelText_;
};

} // namespace Tarv
