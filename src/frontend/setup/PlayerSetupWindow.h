#pragma once
// The ten slots of a game lobby's player setup as ten rows of controls:
// name, theme, race, slot status, readiness, team, computer difficulty and
// style, and the button of the online player-info dialog. The window never
// changes the setup: every edit is a request for the whole changed slot,
// which the host's setup decides on, and what a row shows and lets the
// local player change comes from the setup's slot permissions each frame.
//
// Definition "PlayerSetup": "rowSize", "startTopLeft" (the first row's
// offset from the window's corner), then one row's control definitions,
// shared by the ten rows. The window's own area comes from its owner's
// definition; the theme picker is its owner's to place.

#include "frontend/setup/PlayerThemePickerWindow.h"
#include "player/setup/PlayerSetup.h"
#include "ui/WindowDef.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenLabel.h"
#include "ui/controls/ScreenWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tarv {

class NetworkSystem;
class PlayerSetupWindow;

// What the owner does for the grid: open the online player-info dialog.
class PlayerSetupWindowCallback {
public:
    virtual void ShowPlayerInfo(std::u16string_view name) = 0;

protected:
    ~PlayerSetupWindowCallback() = default;
};

// The looks of one row's controls; each button's area is measured from the
// row's corner.
struct PlayerSetupRowDef final : WindowDef {
    static constexpr int32_t kTextCapacity = 256;
    static constexpr int32_t kStatusCount = 5;
    static constexpr int32_t kDifficultyCount = 4;
    static constexpr int32_t kStyleCount = 5;
    static constexpr int32_t kTeamCount = 10;

    struct NameLabelDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        ScreenLabelInternals label;
        Color activeHumanColor;
        Color humanColor;
        Color nonHumanColor;
        FixedString<kTextCapacity> aiNameFormat;
    };
    struct RaceButtonDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        ScreenButtonInternals look;
        FixedString<kTextCapacity> randomRaceNameStringId;
        BrushRef randomRacePictureIcon;
    };
    // A button's look, then one brush per value under the label's format
    // and the value names.
    template <int32_t N>
    struct IconsButtonDef final : Archivable {
        IconsButtonDef(std::u16string_view format, const std::array<std::u16string_view, N>& names)
            : iconFormat(format), valueNames(names)
        {
        }
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        ScreenButtonInternals look;
        std::array<BrushRef, N> icons;
        std::u16string_view iconFormat;
        std::array<std::u16string_view, N> valueNames;
    };
    struct ReadyButtonDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        ScreenButtonInternals look;
        FixedString<kTextCapacity> readyToStartBrushAnimationTrue;
        FixedString<kTextCapacity> readyToStartBrushAnimationFalse;
    };
    struct TeamButtonDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        ScreenButtonInternals look;
        FixedString<kTextCapacity> teamTextFormatId;
        std::array<BrushRef, kTeamCount> teamIcons;
    };
    struct IconButtonDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        ScreenButtonInternals look;
        BrushRef icon;
    };

    PlayerSetupRowDef();
    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    Point rowSize;
    Point startTopLeft;
    NameLabelDef nameLabelDef;
    ScreenButtonInternals themeButtonDef;
    RaceButtonDef raceButtonDef;
    IconsButtonDef<kStatusCount> statusButtonDef;
    ReadyButtonDef readyToStartButtonDef;
    TeamButtonDef teamButtonDef;
    IconsButtonDef<kDifficultyCount> aiDifficultyButtonDef;
    IconsButtonDef<kStyleCount> aiStyleButtonDef;
    IconButtonDef qorPlayerInfoButtonDef;
};

class PlayerSetupWindow final : public ScreenWindow, public ScreenButtonCallback, public ScreenLabelCallback {
public:
    static constexpr std::u16string_view kDefName = u"PlayerSetup";

    // One slot's controls, in child order.
    class PlayerWindowGroup final : public Window {
    public:
        PlayerWindowGroup(PlayerSetupWindow& owner, int32_t slot);

        // The permissions of this frame decide which controls show.
        void Render(const Point& cursor) override;

        enum class RowControl : int32_t;
        class RowButton;
        // The eight buttons, in child order after the name label.
        std::array<RowButton*, 8> Buttons();

        int32_t slotIndex;
        ScreenLabel nameLabel;
        std::unique_ptr<RowButton> themeButton;
        std::unique_ptr<RowButton> raceButton;
        std::unique_ptr<RowButton> statusButton;
        std::unique_ptr<RowButton> readyToStartButton;
        std::unique_ptr<RowButton> teamButton;
        std::unique_ptr<RowButton> aiDifficultyButton;
        std::unique_ptr<RowButton> aiStyleButton;
        std::unique_ptr<RowButton> qorPlayerInfoButton;
        ~PlayerWindowGroup() override;
    };

    // The setup shown, the network that carries the requests and removes
    // players, and the owner that opens the player-info dialog (may be null).
    PlayerSetupWindow(const PlayerSetup& setup, NetworkSystem& network, PlayerSetupWindowCallback* owner);
    ~PlayerSetupWindow() override;

    // "PlayerSetup", then the picker's two definitions; they leave the
    // registry with the window.
    void RegisterDefs(WindowDefs& defs);

    void OnAreaChanged() override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    const char16_t* GetLabelText(ScreenLabel& label) override;
    Color GetLabelTextColor(ScreenLabel& label) override;

    // What the local player may see and change of the slot, as this
    // window's network sees it.
    PlayerSetupSlotPermissions Permissions(int32_t slotIndex) const;
    // The request for the slot changed to the copy.
    void RequestChange(int32_t slotIndex, const PlayerSetupSlot& slot);
    // Whether the slot is the local player's own.
    bool IsLocalSlot(int32_t slotIndex) const;
    // Free, or held first by a computer player or the local player.
    bool IsColorAvailable(int32_t colorIndex) const;
    // The slot's status stepped through the selectable ones; false when
    // nothing is to be requested (not changeable, or a human removed).
    bool StepStatus(int32_t slotIndex, PlayerSetupSlot& slot, int32_t step);

    const PlayerSetup& setup;
    NetworkSystem& network;
    PlayerSetupWindowCallback* callback;
    PlayerThemePickerWindow themePicker{nullptr};
    PlayerSetupRowDef def;
    std::array<std::unique_ptr<PlayerWindowGroup>, PlayerSetup::kSlotCount> rows;

private:
    std::u16string nameText_;
    WindowDefs* defs_ = nullptr;
};

} // namespace Tarv
