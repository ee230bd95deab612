#pragma once
// Front-end screen 11, the lobby of one online custom game before it
// starts: the player setup grid of the game's slots (with its theme picker
// and its player info dialog, which offers no join), the galaxy's facts
// with the game options the host's setup last brought and the options
// dialog (the host edits the options, the others see them), the chat of
// the game's channel with its name and its change-channel dialog, and the
// back and start buttons. A report that changes the options is announced
// in the chat, except the first after the screen opens.

#include "facets/constants/GameOptions.h"
#include "frontend/online/ChangeChannelDialogWindow.h"
#include "frontend/online/ChannelNameWindow.h"
#include "frontend/online/OnlineScreenParts.h"
#include "frontend/online/QORPlayerInfoDialogWindow.h"
#include "frontend/setup/GalaxyInfoWindow.h"
#include "frontend/setup/GameOptionsDialogWindow.h"
#include "frontend/setup/PlayerSetupWindow.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "media/brushes/BrushRef.h"
#include "net/chat/QORChatEntry.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenTextEntry.h"
#include "ui/controls/ScreenTextList.h"

#include <string_view>

namespace Tarv {

class OnlineFrontEnd;

class QORGameLobbyScreen final : public OnlineScreen,
                                 public ScreenButtonCallback,
                                 public GameOptionsDialogWindowCallback,
                                 public PlayerSetupWindowCallback {
public:
    static constexpr std::u16string_view kDefName = u"QORGameLobbyScreen";
    static constexpr int32_t kChatFont = 3;

    QORGameLobbyScreen(OnlineFrontEnd& frontEnd, WindowDefs& defs);

    void AddChatMessageLine(std::u16string_view sender, std::u16string_view text, int32_t kind);
    void AddJoinedChannelLine(std::u16string_view channel);
    // The game's galaxy setup was set or changed: its options are kept and,
    // when they differ from those kept before, announced unless quiet.
    void OnSetupChanged(const GalaxySetup& setup);

    // "area", "backdrop", then the parts.
    void Read(Archive& archive) override;
    bool IsWindowEnabled(Window& child) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    bool OnFocusKey(const WindowKeyEvent& event) override;
    void OnVisibilityChanged() override;
    void Render(const Point& cursor) override;
    bool UsesRememberedOptions() override { return false; }
    // Only the host's setup types edit the options.
    bool AreOptionsLocked() override;
    void OnOptionsChanged() override;
    void ShowPlayerInfo(std::u16string_view name) override { playerInfoDialog.ShowPlayer(name); }

    OnlineFrontEnd& frontEnd;
    QORChatEntry chat;
    BrushRef backdrop;
    ScreenTextEntryDef textEntryDef;
    FixedIconAndTextScreenButton backButton{u"backButton", this};
    FixedIconAndTextScreenButton startGameButton{u"startGameButton", this};
    FixedIconAndTextScreenButton openGameOptionsDialogButton{u"openGameOptionsDialogButton", this};
    ScreenTextList chatReceivedTextList{u"chatReceivedTextList", kChatFont};
    ScreenTextEntry chatEntry;
    PlayerSetupWindow playerSetupWindow;
    GalaxyInfoWindow galaxyInfoWindow{false};
    ChannelNameWindow channelNameWindow;
    FixedIconAndTextScreenButton changeChannelButton{u"changeChannelButton", this};
    ChangeChannelDialogWindow changeChannelDialog;
    QORPlayerInfoDialogWindow playerInfoDialog;
    GameOptionsDialogWindow gameOptionsDialog{*this};
    // The next setup change is not announced.
    bool setupChangeQuiet = true;
};

} // namespace Tarv
