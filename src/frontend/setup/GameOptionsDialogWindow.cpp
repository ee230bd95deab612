/*
 * Edits a GameOptions record through buttons whose states are the dialog's only copy of the
 * options. Two tables tie record fields to settings, and the loops over them drive building,
 * loading, storing and reading the definition. For an owner that uses remembered options, opening
 * copies the settings into the buttons. Accepting first tells the owner and then writes the
 * buttons back to the settings.
 */
#include "frontend/setup/GameOptionsDialogWindow.h"

#include "archive/ArchiveFields.h"
#include "files/Settings.h"
#include "ui/controls/ScreenWindow.h"

#include <array>

namespace Tarv {

namespace {

// One on/off option: the button that edits it, the record field it fills and the setting that
// remembers it. The member pointers let one loop serve the three options.
struct BoolOption {
    StatefulBoolScreenButton GameOptionsDialogWindow::*button;
    bool GameOptions::*value;
    int32_t setting;
};

// One level option. It names no button because the speed buttons and the fleet supply button are
// different template types, which one member pointer type cannot cover; LevelStates and
// LevelButtons supply them by position instead.
struct LevelOption {
    int32_t GameOptions::*value;
    int32_t setting;
};

// In the order of the dialog's children (and of storing).
constexpr BoolOption kBoolOptions[] = {
    {&GameOptionsDialogWindow::areTeamsLockedButton, &GameOptions::areTeamsLocked, kSettingLastSelectedAreTeamsLocked},
    {&GameOptionsDialogWindow::arePiratesActiveButton, &GameOptions::arePiratesActive,
     kSettingLastSelectedArePiratesActive},
    {&GameOptionsDialogWindow::useQuickStartButton, &GameOptions::useQuickStart, kSettingLastSelectedUseQuickStart},
};
// The position in this table is the link to LevelStates and LevelButtons, and nothing checks it at
// compile time. Entry 5, for example, is the fleet supply in all three, so a new or moved level
// option must change all of them alike.
constexpr LevelOption kLevelOptions[] = {
    {&GameOptions::buildSpeed, kSettingLastSelectedBuildSpeed},
    {&GameOptions::cultureSpeed, kSettingLastSelectedCultureSpeed},
    {&GameOptions::researchSpeed, kSettingLastSelectedResearchSpeed},
    {&GameOptions::incomeSpeed, kSettingLastSelectedIncomeSpeed},
    {&GameOptions::shipPhysicsSpeed, kSettingLastSelectedShipPhysicsSpeed},
    {&GameOptions::fleetSupplyScalar, kSettingLastSelectedFleetSupply},
};

// The six level buttons' states, in kLevelOptions' order.
template <class Dialog>
auto LevelStates(Dialog& dialog)
{
    // The array's type is deduced, which requires the states of both button types to have the same
    // type. A const dialog yields pointers to const, so GetOptions can share this with SetOptions.
    return std::array{&dialog.buildSpeedButton.state,       &dialog.cultureSpeedButton.state,
                      &dialog.researchSpeedButton.state,    &dialog.incomeSpeedButton.state,
                      &dialog.shipPhysicsSpeedButton.state, &dialog.fleetSupplyScalarButton.state};
}

// The same six buttons as base pointers, in kLevelOptions' order, for work that does not depend on
// the button's enumeration.
std::array<ScreenButton*, 6> LevelButtons(GameOptionsDialogWindow& dialog)
{
    return std::array<ScreenButton*, 6>{&dialog.buildSpeedButton,    &dialog.cultureSpeedButton,
                                        &dialog.researchSpeedButton, &dialog.incomeSpeedButton,
                                        &dialog.shipPhysicsSpeedButton, &dialog.fleetSupplyScalarButton};
}

} // namespace

// The tables decide the child order: the three on/off buttons first, then the six level buttons.
GameOptionsDialogWindow::GameOptionsDialogWindow(GameOptionsDialogWindowCallback& owner)
    : DialogWindow(u"GameOptionsDialogWindow", kDialogCancelAndAccept), callback(owner)
{
    for (const BoolOption& option : kBoolOptions)
        AddChild(this->*option.button);
    for (ScreenButton* button : LevelButtons(*this))
        AddChild(*button);
}

GameOptions GameOptionsDialogWindow::GetOptions() const
{
    GameOptions options;
    for (const BoolOption& option : kBoolOptions)
        options.*option.value = (this->*option.button).state;
    const auto states = LevelStates(*this);
    for (size_t i = 0; i < states.size(); ++i)
        options.*kLevelOptions[i].value = *states[i];
    return options;
}

// Copies the record into the buttons and runs the dialog's own change handler for each. The owner
// is not told, since OnOptionsChanged is called only when the player accepts.
void GameOptionsDialogWindow::SetOptions(const GameOptions& options)
{
    for (const BoolOption& option : kBoolOptions) {
        StatefulBoolScreenButton& button = this->*option.button;
        button.state = options.*option.value;
        OnStatefulButtonChanged(button);
    }
    const auto states = LevelStates(*this);
    const auto buttons = LevelButtons(*this);
    for (size_t i = 0; i < states.size(); ++i) {
        *states[i] = options.*kLevelOptions[i].value;
        OnStatefulButtonChanged(*buttons[i]);
    }
}

// Runs at each opening through OnOpened. With a remembering owner, edits that were never accepted
// are therefore replaced by the stored values; with another owner the buttons keep the states they
// had.
void GameOptionsDialogWindow::LoadRememberedOptions()
{
    if (!callback.UsesRememberedOptions())
        return;
    const Settings& settings = GetSettings();
    GameOptions options;
    for (const BoolOption& option : kBoolOptions)
        options.*option.value = settings.GetBool(option.setting);
    for (const LevelOption& option : kLevelOptions)
        options.*option.value = settings.GetInt(option.setting);
    SetOptions(options);
}

void GameOptionsDialogWindow::StoreRememberedOptions()
{
    if (!callback.UsesRememberedOptions())
        return;
    Settings& settings = GetSettings();
    const GameOptions options = GetOptions();
    // The setters tell the listeners only of values that change.
    for (const BoolOption& option : kBoolOptions)
        settings.SetBool(option.setting, options.*option.value);
    for (const LevelOption& option : kLevelOptions)
        settings.SetInt(option.setting, options.*option.value);
    // Saved once, after all the values are set, rather than once for each option.
    settings.Save();
}

const char16_t* GameOptionsDialogWindow::GetTitleText()
{
    return LookUpText(titleStringId.View());
}

bool GameOptionsDialogWindow::OnAccept()
{
    // The owner hears of the change before the settings are written, so during this call it must
    // take the new values from GetOptions and not from the remembered settings.
    callback.OnOptionsChanged();
    StoreRememberedOptions();
    return true;
}

bool GameOptionsDialogWindow::IsOptionButton(const Window& window)
{
    for (const BoolOption& option : kBoolOptions) {
        if (&window == &(this->*option.button))
            return true;
    }
    for (ScreenButton* button : LevelButtons(*this)) {
        if (&window == button)
            return true;
    }
    return false;
}

// Locking reaches the option buttons alone. Other children, such as the dialog's own buttons,
// follow the base class, so a locked dialog can still be looked at and closed by its usual rules.
bool GameOptionsDialogWindow::IsWindowEnabled(Window& window)
{
    if (IsOptionButton(window))
        return !callback.AreOptionsLocked();
    return DialogWindow::IsWindowEnabled(window);
}

void GameOptionsDialogWindow::Read(Archive& archive)
{
    DialogWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"titleStringId", titleStringId);
    // Each button's name doubles as its field name in the definition, so renaming a button in the
    // class also changes the data it reads.
    for (const BoolOption& option : kBoolOptions)
        fields((this->*option.button).name, this->*option.button);
    for (ScreenButton* button : LevelButtons(*this))
        fields(button->name, *button);
}

void GameOptionsDialogWindow::OnAreaChanged()
{
    // The base class goes first because the content rectangle read next belongs to the new area.
    DialogWindow::OnAreaChanged();
    const IntRect content = GetContentArea();
    const Point origin{content.left, content.top};
    auto place = [&](ScreenButton& button) {
        // The button's area is relative to the content rectangle. With the content starting at
        // (100, 50), a button at left 10, top 20 is placed at left 110, top 70.
        button.SetArea(OffsetRect(button.Internals().area, origin));
        button.layoutFromDef = false;
    };
    for (const BoolOption& option : kBoolOptions)
        place(this->*option.button);
    for (ScreenButton* button : LevelButtons(*this))
        place(*button);
}

} // namespace Tarv
