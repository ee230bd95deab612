/*
 * Builds the rows of the lobby's player setup from one shared definition and turns presses into
 * network requests. The controls look up text, icon and enabled state in the live setup whenever
 * they are asked; a press copies the slot, edits the copy and passes it to RequestChange, so a row
 * shows an edit only once the setup itself holds it. What a row shows is settled in
 * PlayerWindowGroup::Render from the slot's permissions, which are worked out inside a
 * ScopedPlayerSetupCallback for this window's network. A registry given to RegisterDefs must
 * outlive the window, whose destructor uses it again.
 */
#include "frontend/setup/PlayerSetupWindow.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefCallback.h"
#include "foundation/text/Format.h"
#include "frontend/setup/PlayerLooks.h"
#include "net/system/NetworkSystem.h"
#include "player/race/IPlayerDef.h"
#include "player/setup/PlayerSetupCallback.h"
#include "ui/BrushAnimationSystem.h"
#include "ui/WindowDefs.h"
#include "ui/controls/StatefulScreenButton.h"

namespace Tarv {

namespace {

// The order must follow the values of PlayerSlotStatus: the brush read under entry i is the one
// shown for status value i, so a swapped pair of names swaps their icons with no error.
constexpr std::array<std::u16string_view, PlayerSetupRowDef::kStatusCount> kStatusNames{
    u"Available", u"AvailableForFriend", u"Human", u"AI", u"Closed"};
// Indexed by the slot's aiDifficulty, 0 to 3. These strings only form field names of the
// definition; the words the player reads come from GetAIDifficultyStringID.
constexpr std::array<std::u16string_view, PlayerSetupRowDef::kDifficultyCount> kDifficultyNames{u"Easy", u"Medium",
                                                                                                 u"Hard", u"Unfair"};
// Indexed by the slot's aiStyle, 0 to 4. Random is a value like the others here, so presses step
// through it too.
constexpr std::array<std::u16string_view, PlayerSetupRowDef::kStyleCount> kStyleNames{
    u"Random", u"Aggressive", u"Defensive", u"Research", u"Economic"};

// One brush of a table, none for a value outside it.
template <size_t N>
Brush* IconOf(std::array<BrushRef, N>& icons, int32_t value)
{
    // Both ends are tested before the cast to size_t, since a negative value would turn into a
    // huge index. With the four difficulty icons, -1 and 4 both give none.
    return value >= 0 && value < static_cast<int32_t>(N) ? icons[static_cast<size_t>(value)].GetBrush() : nullptr;
}

// The setup kinds that resume a saved game or play one back keep a
// computer player's name.
bool KeepsComputerNames(int32_t type)
{
    // Any kind not listed here has its computer players named after difficulty and style in
    // GetLabelText, so a new kind that resumes a game must be added to keep the stored names.
    for (const int32_t kept : {PlayerSetupType::SinglePlayerSavedGame, PlayerSetupType::Playback,
                               PlayerSetupType::DirectHostSavedGame, PlayerSetupType::DirectClientSavedGame,
                               PlayerSetupType::OnlineHostSavedGame, PlayerSetupType::OnlineClientSavedGame}) {
        if (type == kept)
            return true;
    }
    return false;
}

// The looked-up text of the identifier; empty for none.
std::u16string_view TextOf(const char16_t* id)
{
    // Both a null identifier and an identifier without text end as an empty view, so the name
    // format in GetLabelText gets a valid argument in either case.
    const char16_t* text = id ? LookUpText(id) : nullptr;
    return text ? std::u16string_view(text) : std::u16string_view();
}

// Backward for the secondary cursor button, else forward.
int32_t StepOf(int32_t pressKind)
{
    return pressKind == kPressSecondary ? -1 : 1;
}

// The race after the slot's in the cycle [random, race 1 .. race N]; a race
// not among the playable ones stands where random does.
void CycleRace(PlayerSetupSlot& slot, int32_t step)
{
    const EntityDefCallback* definitions = GetEntityDefCallback();
    if (!definitions)
        return;
    const auto& races = definitions->PlayableRaces();
    int32_t position = -1;
    // A random slot skips the search and keeps position -1, the same as a race that is not in the
    // list; otherwise the first match ends the loop.
    for (int32_t i = 0; !slot.isRaceRandom && i < races.Count() && position < 0; ++i) {
        if (races[i].View() == slot.raceIfNotRandom.View())
            position = i;
    }
    // Shifted by one so that random is 0 and the races are 1 to N while stepping, then shifted
    // back. With three races, forward from random gives 0, 1, then race 0; backward from race 0
    // gives 1, 0, then -1, which is random.
    const int32_t next = StepState(position + 1, step, races.Count() + 1) - 1;
    // Random is a flag beside the race, so the slot's present race is handed over again with the
    // flag set.
    if (next < 0)
        slot.SetRace(slot.raceIfNotRandom, true);
    else
        slot.SetRace(races[next], false);
}

} // namespace

// --- The definition ---------------------------------------------------------------

void PlayerSetupRowDef::NameLabelDef::Read(Archive& archive)
{
    // The label reads from the same archive as the fields below, so its fields and these belong to
    // one record and must not share names. The button definitions that hold a look follow the same
    // pattern.
    label.Read(archive);
    FieldReader fields(archive);
    fields(u"activeHumanColor", activeHumanColor);
    fields(u"humanColor", humanColor);
    fields(u"nonHumanColor", nonHumanColor);
    fields(u"aiNameFormat", aiNameFormat);
}

void PlayerSetupRowDef::RaceButtonDef::Read(Archive& archive)
{
    look.Read(archive);
    FieldReader fields(archive);
    fields(u"randomRaceNameStringId", randomRaceNameStringId);
    fields(u"randomRacePictureIcon", randomRacePictureIcon);
}

// The body can stay in this file because the row definition's constructor, which creates these
// buttons, is here too. A new N used only in another file would find no body to link.
template <int32_t N>
void PlayerSetupRowDef::IconsButtonDef<N>::Read(Archive& archive)
{
    look.Read(archive);
    FieldReader fields(archive);
    // The field name is the format filled with the value's name: for the status button, i = 2
    // reads "slotStatusIcon-Human" into icons[2].
    for (size_t i = 0; i < icons.size(); ++i)
        fields(FormatString(iconFormat, valueNames[i]), icons[i]);
}

void PlayerSetupRowDef::ReadyButtonDef::Read(Archive& archive)
{
    look.Read(archive);
    FieldReader fields(archive);
    fields(u"readyToStartBrushAnimationTrue", readyToStartBrushAnimationTrue);
    fields(u"readyToStartBrushAnimationFalse", readyToStartBrushAnimationFalse);
}

void PlayerSetupRowDef::TeamButtonDef::Read(Archive& archive)
{
    look.Read(archive);
    FieldReader fields(archive);
    fields(u"teamTextFormatId", teamTextFormatId);
    // Icon names count from 0 while the button's text counts from 1: team index 0 reads
    // "teamIcon-0" and is shown as 1.
    for (int32_t i = 0; i < kTeamCount; ++i)
        fields(FormatString(u"teamIcon-%d", i), teamIcons[static_cast<size_t>(i)]);
}

void PlayerSetupRowDef::IconButtonDef::Read(Archive& archive)
{
    look.Read(archive);
    FieldReader fields(archive);
    fields(u"icon", icon);
}

// The names are copied into each button definition, but the format is kept as a view, so it has to
// be a literal or something else that outlives the definition.
PlayerSetupRowDef::PlayerSetupRowDef()
    : statusButtonDef(u"slotStatusIcon-%s", kStatusNames), aiDifficultyButtonDef(u"aiDifficultyIcon-%s", kDifficultyNames),
      aiStyleButtonDef(u"aiStyleIcon-%s", kStyleNames)
{
}

void PlayerSetupRowDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"rowSize", rowSize);
    fields(u"startTopLeft", startTopLeft);
    fields(u"nameLabelDef", nameLabelDef);
    fields(u"themeButtonDef", themeButtonDef);
    fields(u"raceButtonDef", raceButtonDef);
    fields(u"statusButtonDef", statusButtonDef);
    fields(u"readyToStartButtonDef", readyToStartButtonDef);
    fields(u"teamButtonDef", teamButtonDef);
    fields(u"aiDifficultyButtonDef", aiDifficultyButtonDef);
    fields(u"aiStyleButtonDef", aiStyleButtonDef);
    fields(u"qorPlayerInfoButtonDef", qorPlayerInfoButtonDef);
}

// --- A row's buttons ----------------------------------------------------------------

enum class PlayerSetupWindow::PlayerWindowGroup::RowControl : int32_t {
    // A new kind needs a case in GetIcon, IsWindowEnabled, ShowFor and Press. Without one it has
    // no icon, stays disabled and hidden, and a press would request the slot unchanged.
    Theme, Race, Status, Ready, Team, AIDifficulty, AIStyle, PlayerInfo
};

// A control of a row: its own enabled query, its press sent to the window.
// The theme button is also the picker's callback while it opened it.
class PlayerSetupWindow::PlayerWindowGroup::RowButton final : public ScreenButton,
                                                              public PlayerThemePickerWindowCallback {
public:
    // The grid is passed as the press callback, which is what brings a press to
    // OnScreenButtonPressed and from there back to Press.
    RowButton(PlayerSetupWindow& grid, int32_t slot, RowControl kind, const char16_t* windowName,
              ScreenButtonInternals& look)
        : ScreenButton(windowName, &grid), grid_(grid), slot_(slot), kind_(kind)
    {
        // Points into the window's own definition, which all rows share, so values read after the
        // rows are built still reach the buttons.
        sharedInternals = &look;
        enabledCallback = this;
    }

    // A reference into the live setup, looked up anew at each call; code that edits takes a copy
    // first.
    const PlayerSetupSlot& Slot() const { return grid_.setup.slots[slot_]; }

    const char16_t* GetText() override
    {
        const PlayerSetupSlot& slot = Slot();
        PlayerSetupRowDef& def = grid_.def;
        if (kind_ == RowControl::Race) {
            if (slot.isRaceRandom)
                return LookUpText(def.raceButtonDef.randomRaceNameStringId.View());
            const IPlayerDef* race = FindRaceDef(slot.raceIfNotRandom);
            return race ? LookUpText(race->raceNameStringID.View()) : nullptr;
        }
        if (kind_ == RowControl::Team) {
            const char16_t* format = LookUpText(def.teamButtonDef.teamTextFormatId.View());
            if (!format)
                return nullptr;
            // The looked-up text serves as the format and is checked against the expected "%d".
            // The result is kept in text_ because the caller gets a bare pointer, valid until the
            // next call.
            text_ = FormatStringChecked(format, u"%d", slot.teamIndex + 1);
            return text_.c_str();
        }
        return nullptr;
    }

    Brush* GetIcon() override
    {
        const PlayerSetupSlot& slot = Slot();
        PlayerSetupRowDef& def = grid_.def;
        switch (kind_) {
        case RowControl::Theme:
            // The random flag goes along with the race, so a random slot also gets a theme group
            // to take its icon from.
            return GroupBrush(RaceThemeGroup(slot.raceIfNotRandom, slot.isRaceRandom),
                              static_cast<int32_t>(PlayerThemeType::PlanetIcon), slot.themeIndex);
        case RowControl::Race:
            if (slot.isRaceRandom)
                return def.raceButtonDef.randomRacePictureIcon.GetBrush();
            return GroupBrush(RacePictureGroup(slot.raceIfNotRandom, false),
                              static_cast<int32_t>(PlayerPictureType::ButtonIcon), slot.pictureIndex);
        case RowControl::Status:
            return IconOf(def.statusButtonDef.icons, static_cast<int32_t>(slot.status));
        case RowControl::Ready: {
            // The definition holds animation names, not brushes. The name is resolved at each call
            // and the current frame returned, which keeps the icon moving.
            const auto& name = slot.isReadyToStart ? def.readyToStartButtonDef.readyToStartBrushAnimationTrue
                                                   : def.readyToStartButtonDef.readyToStartBrushAnimationFalse;
            return GetBrushAnimationSystem().GetCurrentFrameBrush(
                BrushAnimationSystem::GetAnimationFromName(name.View()));
        }
        case RowControl::Team:
            // A step of 0 moves nothing; it only passes the team index through the same range rule
            // that Press uses, before the table lookup.
            return IconOf(def.teamButtonDef.teamIcons, StepState(slot.teamIndex, 0, PlayerSetupRowDef::kTeamCount));
        case RowControl::AIDifficulty:
            return IconOf(def.aiDifficultyButtonDef.icons, slot.aiDifficulty);
        case RowControl::AIStyle:
            return IconOf(def.aiStyleButtonDef.icons, slot.aiStyle);
        case RowControl::PlayerInfo:
            return def.qorPlayerInfoButtonDef.icon.GetBrush();
        }
        return nullptr;
    }

    Color GetIconColor() override
    {
        // The theme's icon is tinted with the slot's colour, using the button's own alpha so that
        // it fades together with the button.
        return kind_ == RowControl::Theme ? GetPlayerColor(Slot().colorIndex, alpha) : ScreenButton::GetIconColor();
    }

    bool IsWindowEnabled(Window&) override
    {
        // Worked out again at each query, so a change of status or readiness in the setup takes
        // effect without any notification to the buttons.
        const PlayerSetupSlotPermissions p = grid_.Permissions(slot_);
        switch (kind_) {
        case RowControl::Theme:
            // The picker sets theme and colour together, so the one colour permission governs the
            // button for both.
            return p.isColorEnabled;
        case RowControl::Race:
            return p.isRaceEnabled;
        case RowControl::Status:
            return p.isStatusEnabled;
        case RowControl::Ready:
            return p.isReadyEnabled;
        case RowControl::Team:
            return p.isTeamEnabled;
        case RowControl::AIDifficulty:
            return p.isAIDifficultyEnabled;
        case RowControl::AIStyle:
            return p.isAIStyleEnabled;
        case RowControl::PlayerInfo:
            // Visibility alone limits this button: ShowFor hides it unless the permissions show
            // the lobby player info.
            return true;
        }
        return false;
    }

    // Shown or hidden by this frame's permissions, told when that changes.
    void ShowFor(const PlayerSetupSlotPermissions& p)
    {
        bool shown = false;
        switch (kind_) {
        case RowControl::Theme:
        case RowControl::Race:
        case RowControl::Team:
            shown = p.areDetailsShown;
            break;
        case RowControl::Status:
            shown = p.isSlotShown;
            break;
        case RowControl::Ready:
            shown = p.isReadyShown;
            break;
        case RowControl::AIDifficulty:
            shown = p.isAIDifficultyShown;
            break;
        case RowControl::AIStyle:
            shown = p.isAIStyleShown;
            break;
        case RowControl::PlayerInfo:
            shown = p.isLobbyPlayerInfoShown;
            break;
        }
        // Render calls this every frame, so SetVisible is kept for real changes.
        if (shown != visible)
            SetVisible(shown);
    }

    void Press(int32_t pressKind)
    {
        // A copy, because the setup is read-only here. The cases below change one part of it, and
        // the whole slot is requested at the end; cases that return early request nothing.
        PlayerSetupSlot slot = Slot();
        const int32_t step = StepOf(pressKind);
        switch (kind_) {
        case RowControl::Theme:
            // One picker serves all rows, so the callback has to name this button before the
            // picker opens; otherwise it would read and change the slot of the row that used it
            // last.
            grid_.themePicker.callback = this;
            grid_.themePicker.Open();
            return;
        case RowControl::Race:
            CycleRace(slot, step);
            break;
        case RowControl::Status:
            // False means there is nothing to request: the status may not be changed, there is
            // none to choose, or a human was removed through the network instead.
            if (!grid_.StepStatus(slot_, slot, step))
                return;
            break;
        case RowControl::Ready:
            slot.isReadyToStart = !slot.isReadyToStart;
            break;
        case RowControl::Team:
            slot.teamIndex = StepState(slot.teamIndex, step, PlayerSetupRowDef::kTeamCount);
            break;
        case RowControl::AIDifficulty:
            slot.aiDifficulty = StepState(slot.aiDifficulty, step, PlayerSetupRowDef::kDifficultyCount);
            break;
        case RowControl::AIStyle:
            slot.aiStyle = StepState(slot.aiStyle, step, PlayerSetupRowDef::kStyleCount);
            break;
        case RowControl::PlayerInfo:
            // The owner may be null, and then the press does nothing.
            if (grid_.callback)
                grid_.callback->ShowPlayerInfo(slot.name.View());
            return;
        }
        grid_.RequestChange(slot_, slot);
    }

    // --- The theme picker's callback, for the theme button ---
    void GetThemeAndColor(int32_t& themeIndex, int32_t& colorIndex) override
    {
        themeIndex = Slot().themeIndex;
        colorIndex = Slot().colorIndex;
    }
    void SetThemeAndColor(int32_t themeIndex, int32_t colorIndex) override
    {
        // Copied when the choice is made, not when the picker opened, so changes that reached the
        // slot in between are not overwritten by old values.
        PlayerSetupSlot slot = Slot();
        slot.themeIndex = themeIndex;
        slot.colorIndex = colorIndex;
        grid_.RequestChange(slot_, slot);
    }
    bool IsColorAvailable(int32_t colorIndex) override { return grid_.IsColorAvailable(colorIndex); }

private:
    PlayerSetupWindow& grid_;
    int32_t slot_;
    RowControl kind_;
    std::u16string text_;
};

// --- The rows -----------------------------------------------------------------------

PlayerSetupWindow::PlayerWindowGroup::PlayerWindowGroup(PlayerSetupWindow& owner, int32_t slot)
    : Window(u"PlayerWindowGroup"), slotIndex(slot), nameLabel(u"NameLabel", &owner)
{
    PlayerSetupRowDef& def = owner.def;
    // The label shares the window's definition by pointer, as the buttons do, and has the window
    // as its callback for text and colour.
    nameLabel.sharedInternals = &def.nameLabelDef.label;
    const auto make = [&](RowControl kind, const char16_t* windowName, ScreenButtonInternals& look) {
        return std::make_unique<RowButton>(owner, slot, kind, windowName, look);
    };
    themeButton = make(RowControl::Theme, u"ThemeButton", def.themeButtonDef);
    raceButton = make(RowControl::Race, u"RaceButton", def.raceButtonDef.look);
    statusButton = make(RowControl::Status, u"StatusButton", def.statusButtonDef.look);
    readyToStartButton = make(RowControl::Ready, u"PlayerReadyToStartWindow", def.readyToStartButtonDef.look);
    teamButton = make(RowControl::Team, u"PlayerTeamWindow", def.teamButtonDef.look);
    aiDifficultyButton = make(RowControl::AIDifficulty, u"PlayerAIDifficultyWindow", def.aiDifficultyButtonDef.look);
    aiStyleButton = make(RowControl::AIStyle, u"PlayerAIStyleWindow", def.aiStyleButtonDef.look);
    qorPlayerInfoButton = make(RowControl::PlayerInfo, u"QORPlayerInfoWindow", def.qorPlayerInfoButtonDef.look);
    AddChild(nameLabel);
    for (RowButton* button : Buttons())
        AddChild(*button);
}

PlayerSetupWindow::PlayerWindowGroup::~PlayerWindowGroup()
{
    // The children are members of this row, so they are detached before the members are destroyed
    // and the base class is left with no pointers to them. This destructor also has to stand where
    // RowButton is a complete type, for the unique_ptrs.
    RemoveAllChildren();
}

std::array<PlayerSetupWindow::PlayerWindowGroup::RowButton*, 8> PlayerSetupWindow::PlayerWindowGroup::Buttons()
{
    return {themeButton.get(),  raceButton.get(),         statusButton.get(),  readyToStartButton.get(),
            teamButton.get(),   aiDifficultyButton.get(), aiStyleButton.get(), qorPlayerInfoButton.get()};
}

void PlayerSetupWindow::PlayerWindowGroup::Render(const Point&)
{
    // The cast is unchecked: a row may only ever be a child of a PlayerSetupWindow.
    auto& grid = static_cast<PlayerSetupWindow&>(*parent);
    // Asked once per frame and handed to every control, so the whole row shows one consistent
    // state.
    const PlayerSetupSlotPermissions p = grid.Permissions(slotIndex);
    if (nameLabel.visible != p.areDetailsShown)
        nameLabel.SetVisible(p.areDetailsShown);
    for (RowButton* button : Buttons())
        button->ShowFor(p);
}

// --- The window ---------------------------------------------------------------------

PlayerSetupWindow::PlayerSetupWindow(const PlayerSetup& shown, NetworkSystem& net, PlayerSetupWindowCallback* owner)
    : ScreenWindow(u"PlayerSetupWindow"), setup(shown), network(net), callback(owner)
{
    // The rows take pointers into def, which is declared before them in the class and therefore
    // built earlier and destroyed later. Keep that order.
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        rows[static_cast<size_t>(slot)] = std::make_unique<PlayerWindowGroup>(*this, slot);
        AddChild(*rows[static_cast<size_t>(slot)]);
    }
}

PlayerSetupWindow::~PlayerSetupWindow()
{
    // Null if RegisterDefs was never called. Otherwise the definitions leave the registry here,
    // while def and the picker still exist.
    if (defs_) {
        defs_->Unregister(def);
        themePicker.UnregisterDefs(*defs_);
    }
    RemoveAllChildren();
}

void PlayerSetupWindow::RegisterDefs(WindowDefs& defs)
{
    defs_ = &defs;
    defs.Register(def, this, kDefName);
    themePicker.RegisterDefs(defs);
}

void PlayerSetupWindow::OnAreaChanged()
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t left = area.left + def.startTopLeft.x;
        // With the window's top at 100, a start offset of 20 and rows 30 high, row 2 begins at 100
        // + 20 + 2 * 30 = 180 and ends at 210.
        const int32_t top = area.top + def.startTopLeft.y + static_cast<int32_t>(i) * def.rowSize.y;
        rows[i]->SetArea(IntRect{left, top, left + def.rowSize.x, top + def.rowSize.y});
    }
}

PlayerSetupSlotPermissions PlayerSetupWindow::Permissions(int32_t slotIndex) const
{
    // The scope must be a named variable: an unnamed one would end at once, before the setup is
    // asked. The result is complete before the scope closes.
    const ScopedPlayerSetupCallback scope(network);
    return setup.GetSlotPermissions(slotIndex);
}

bool PlayerSetupWindow::IsLocalSlot(int32_t slotIndex) const
{
    const ScopedPlayerSetupCallback scope(network);
    return setup.slots[slotIndex].IsLocal();
}

bool PlayerSetupWindow::IsColorAvailable(int32_t colorIndex) const
{
    for (int32_t k = 0; k < PlayerSetup::kSlotCount; ++k) {
        const PlayerSetupSlot& slot = setup.slots[k];
        // The first slot with the colour settles the answer and later slots are not looked at.
        // Only a human who is not the local player makes the colour unavailable.
        if (slot.colorIndex == colorIndex)
            return slot.status != PlayerSlotStatus::Human || IsLocalSlot(k);
    }
    return true;
}

bool PlayerSetupWindow::StepStatus(int32_t slotIndex, PlayerSetupSlot& slot, int32_t step)
{
    const PlayerSetupSlotPermissions p = Permissions(slotIndex);
    if (!p.isStatusEnabled)
        return false;
    // A press on a human's status removes that player through the network, whichever button was
    // used; the slot itself is not stepped or requested.
    if (slot.status == PlayerSlotStatus::Human) {
        network.RemovePlayer(slot.networkPlayerID);
        return false;
    }
    // Leaves early because the step below needs at least one status to index.
    if (p.statuses.Count() == 0)
        return false;
    int32_t position = -1;
    for (int32_t i = 0; i < p.statuses.Count() && position < 0; ++i) {
        if (p.statuses[i] == slot.status)
            position = i;
    }
    slot.status = p.statuses[StepState(position, step, p.statuses.Count())];
    // A slot that becomes a computer player gets a theme and picture not in use elsewhere, chosen
    // into the copy so that they travel in the same request as the status. The permissions are
    // those from before the step.
    if (slot.status == PlayerSlotStatus::AI && p.isColorEnabled) {
        const ScopedPlayerSetupCallback scope(network);
        slot.themeIndex = setup.PickUnusedThemeIndex(slotIndex);
        slot.pictureIndex = setup.PickUnusedPictureIndex(slotIndex);
    }
    return true;
}

void PlayerSetupWindow::RequestChange(int32_t slotIndex, const PlayerSetupSlot& slot)
{
    network.RequestSlotChange(slotIndex, slot);
}

void PlayerSetupWindow::OnScreenButtonPressed(ScreenButton& button, int32_t pressKind)
{
    // The cast is unchecked: the row buttons are the ones created with this window as their
    // callback. Another type of ScreenButton must not be given it.
    static_cast<PlayerWindowGroup::RowButton&>(button).Press(pressKind);
}

const char16_t* PlayerSetupWindow::GetLabelText(ScreenLabel& label)
{
    // Relies on the name label being a direct child of its row, which is how the slot is found.
    const int32_t slotIndex = static_cast<PlayerWindowGroup&>(*label.parent).slotIndex;
    const PlayerSetupSlot& slot = setup.slots[slotIndex];
    // One buffer serves the labels of all rows, so the returned pointer holds only until the next
    // call. The slot's own name stays in it unless the format below replaces it.
    nameText_ = slot.name.View();
    const char16_t* format = LookUpText(def.nameLabelDef.aiNameFormat.View());
    // Without a format text, a computer player falls back to the name stored in the slot.
    if (slot.status == PlayerSlotStatus::AI && !KeepsComputerNames(setup.type) && format) {
        nameText_ = FormatStringChecked(format, u"%s %s", TextOf(GetAIDifficultyStringID(slot.aiDifficulty)),
                                        TextOf(GetAIStyleStringID(slot.aiStyle)));
        // Cuts the text to at most 255 characters; the min keeps a shorter one from being padded.
        nameText_.resize(std::min<size_t>(nameText_.size(), PlayerSetupRowDef::kTextCapacity - 1));
    }
    return nameText_.c_str();
}

Color PlayerSetupWindow::GetLabelTextColor(ScreenLabel& label)
{
    const int32_t slotIndex = static_cast<PlayerWindowGroup&>(*label.parent).slotIndex;
    const PlayerSetupRowDef::NameLabelDef& look = def.nameLabelDef;
    // The starting colour covers every status but Human, so open and closed slots look like
    // computer players.
    Color colour = look.nonHumanColor;
    if (setup.slots[slotIndex].status == PlayerSlotStatus::Human)
        colour = IsLocalSlot(slotIndex) ? look.activeHumanColor : look.humanColor;
    // The definition's alpha is replaced in this copy, so the text fades with its label and the
    // shared colour stays as read.
    colour.alpha = label.alpha;
    return colour;
}

} // namespace Tarv
