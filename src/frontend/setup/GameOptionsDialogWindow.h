#pragma once
// The game options dialog: nine stateful buttons that edit one GameOptions
// record (locked teams, pirates, quick start, and the six speed settings).
// A press only changes its button's state; the record is built from the
// states when asked. Its owner decides whether the options may be edited,
// hears when the player accepts, and may have the dialog remember the
// accepted options in the settings and bring them back when it opens.
//
// Definition "GameOptionsDialog": the dialog's own fields, "titleStringId",
// then one button per child, each placed by its area measured from the
// dialog's content rectangle.

#include "archive/EnumNameField.h"
#include "facets/constants/GameOptions.h"
#include "foundation/text/FixedString.h"
#include "ui/controls/DialogWindow.h"
#include "ui/controls/StatefulScreenButton.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

#define TARV_GAME_SPEED_NAMES(X) X(Slow) X(Normal) X(Fast)
TARV_NAMED_ENUM(GameSpeedSetting, TARV_GAME_SPEED_NAMES)
#define TARV_FLEET_SUPPLY_NAMES(X) X(Small) X(Normal) X(Large)
TARV_NAMED_ENUM(FleetSupplySetting, TARV_FLEET_SUPPLY_NAMES)

class GameOptionsDialogWindowCallback {
public:
    // Asked by nobody; kept for the owners' answer.
    virtual bool IsUnusedQuery() { return false; }
    // Whether the dialog loads and stores the remembered-option settings.
    virtual bool UsesRememberedOptions() = 0;
    // Whether the option buttons are disabled.
    virtual bool AreOptionsLocked() = 0;
    // The player accepted the dialog.
    virtual void OnOptionsChanged() = 0;

protected:
    ~GameOptionsDialogWindowCallback() = default;
};

class GameOptionsDialogWindow final : public DialogWindow, public StatefulScreenButtonCallback {
public:
    static constexpr std::u16string_view kDefName = u"GameOptionsDialog";
    static constexpr int32_t kTextCapacity = 256;

    explicit GameOptionsDialogWindow(GameOptionsDialogWindowCallback& owner);

    GameOptions GetOptions() const;
    void SetOptions(const GameOptions& options);
    // Only for an owner that uses remembered options.
    void LoadRememberedOptions();
    void StoreRememberedOptions();

    const char16_t* GetTitleText() override;
    bool IsAcceptEnabled() override { return true; }
    bool OnAccept() override;
    void OnOpened() override { LoadRememberedOptions(); }
    bool IsWindowEnabled(Window& window) override;
    void OnStatefulButtonChanged(ScreenButton&) override {}
    void Read(Archive& archive) override;
    void OnAreaChanged() override;

    GameOptionsDialogWindowCallback& callback;
    FixedString<kTextCapacity> titleStringId;
    StatefulBoolScreenButton areTeamsLockedButton{u"areTeamsLockedButton", this};
    StatefulBoolScreenButton arePiratesActiveButton{u"arePiratesActiveButton", this};
    StatefulBoolScreenButton useQuickStartButton{u"useQuickStartButton", this};
    StatefulEnumScreenButton<GameSpeedSetting> buildSpeedButton{u"buildSpeedButton", this};
    StatefulEnumScreenButton<GameSpeedSetting> cultureSpeedButton{u"cultureSpeedButton", this};
    StatefulEnumScreenButton<GameSpeedSetting> researchSpeedButton{u"researchSpeedButton", this};
    StatefulEnumScreenButton<GameSpeedSetting> incomeSpeedButton{u"incomeSpeedButton", this};
    StatefulEnumScreenButton<GameSpeedSetting> shipPhysicsSpeedButton{u"shipPhysicsSpeedButton", this};
    StatefulEnumScreenButton<FleetSupplySetting> fleetSupplyScalarButton{u"fleetSupplyScalarButton", this};

private:
    bool IsOptionButton(const Window& window);
};

} // namespace Tarv
