#pragma once
// The player-setup tab: the local player's name, theme, colour and
// picture, kept as settings and used when the player joins a game. It
// shows the name and emblem large, the picture as each of the first three
// races would show it, and three buttons: change name (a dialog with one
// entry), change theme (the theme picker) and change picture (a step of
// the picture index). It keeps no copy of the choices: every paint and
// every dialog reads the settings.
//
// Definition "PlayerSetupContentWindow": "tabButtonIcon", "tabButtonText",
// "picturePreviewWindow", "changeNameButton", "changeThemeButton",
// "changePictureButton", "bigNameAndIconWindow", read as part of the
// owning screen's definition. The picker and the name dialog are the
// owning screen's to place.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedVector.h"
#include "frontend/setup/PlayerThemePickerWindow.h"
#include "media/brushes/BrushRef.h"
#include "ui/TextEntry.h"
#include "ui/controls/DialogWindow.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenTextEntry.h"
#include "ui/controls/ScreenWindow.h"
#include "ui/controls/TabContentWindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tarv {

class NetworkSystem;
class WindowDefs;

class PlayerSetupContentWindow final : public FixedIconAndTextTabContentWindow,
                                       public PlayerThemePickerWindowCallback,
                                       public TextEntryCallback,
                                       public ScreenButtonCallback {
public:
    static constexpr std::u16string_view kDefName = u"PlayerSetupContentWindow";

    // The large name and emblem: a backdrop chosen by the theme, the theme's
    // picture in the player's colour, and the name.
    class BigNameAndIconWindow final : public ScreenWindow {
    public:
        static constexpr int32_t kMaxBackdrops = 3;

        // The backdrop of the themes from start to stop.
        struct IconBackdropDef final : ArchivedRecord<IconBackdropDef> {
            BrushRef backdropBrush;
            int32_t themeIndexStart = 0;
            int32_t themeIndexStop = 0;

            template <class Fields>
            void ArchiveFields(Fields& fields)
            {
                fields(u"backdropBrush", backdropBrush);
                fields(u"themeIndexStart", themeIndexStart);
                fields(u"themeIndexStop", themeIndexStop);
            }
        };

        explicit BigNameAndIconWindow(PlayerSetupContentWindow& owner);

        void Read(Archive& archive) override;
        void Render(const Point& cursor) override;

        IntRect iconBackdropArea;
        IntRect iconArea;
        IntRect nameArea;
        int32_t nameFont = -1;
        FixedVector<IconBackdropDef, kMaxBackdrops> backdrops;

    private:
        PlayerSetupContentWindow& owner_;
    };

    // The picture of the first three races over a backdrop, under an overlay.
    class PlayerPicturePreviewWindow final : public ScreenWindow {
    public:
        static constexpr int32_t kRaceCount = 3;

        PlayerPicturePreviewWindow() : ScreenWindow(u"PlayerPicturePreviewWindow") {}

        void Read(Archive& archive) override;
        void Render(const Point& cursor) override;

        BrushRef backdrop;
        BrushRef overlay;
        std::array<IntRect, kRaceCount> racePictureAreas;
    };

    // The name entry of at most 20 characters; accepting stores it.
    class ChangePlayerNameDialogWindow final : public FixedTitleDialogWindow {
    public:
        static constexpr std::u16string_view kDefName = u"ChangePlayerNameDialog";
        static constexpr int32_t kNameLength = 20;

        explicit ChangePlayerNameDialogWindow(PlayerSetupContentWindow& owner);

        bool IsAcceptEnabled() override { return !nameTextEntry.textEntry.Text().empty(); }
        bool OnAccept() override;
        void OnOpened() override;
        void Read(Archive& archive) override;
        void OnAreaChanged() override;

        ScreenTextEntryDef textEntryDef;
        ScreenTextEntry nameTextEntry;

    private:
        PlayerSetupContentWindow& owner_;
    };

    explicit PlayerSetupContentWindow(NetworkSystem& network);
    ~PlayerSetupContentWindow() override;

    // The picker's two definitions and the name dialog's (the tab's own is
    // part of its screen's); they leave the registry with the tab.
    void RegisterDefs(WindowDefs& defs);

    // The lobby service's player while logged in with one, else the
    // "PlayerName" setting.
    std::u16string CurrentPlayerName() const;

    void Read(Archive& archive) override;
    void Write(Archive&) override {}
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    void GetThemeAndColor(int32_t& themeIndex, int32_t& colorIndex) override;
    void SetThemeAndColor(int32_t themeIndex, int32_t colorIndex) override;
    bool IsColorAvailable(int32_t) override { return true; }

    NetworkSystem& network;
    PlayerThemePickerWindow themePicker{this};
    PlayerPicturePreviewWindow picturePreviewWindow;
    FixedIconAndTextScreenButton changePictureButton{u"changePictureButton", this};
    FixedIconAndTextScreenButton changeThemeButton{u"changeThemeButton", this};
    FixedIconAndTextScreenButton changeNameButton{u"changeNameButton", this};
    BigNameAndIconWindow bigNameAndIconWindow{*this};
    ChangePlayerNameDialogWindow changeNameDialog{*this};

private:
    WindowDefs* defs_ = nullptr;
};

} // namespace Tarv
