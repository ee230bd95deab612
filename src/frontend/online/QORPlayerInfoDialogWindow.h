#pragma once
// The dialog about one player of the lobby, by name: it asks the service
// for the player's record, shows it as it arrives, and offers to add the
// player as a friend, join the player's channel or game, or whisper to
// the player. Definition "QORPlayerInfoDialog": the dialog's labels,
// "addFriendButton", "joinChannelButton", "joinGameButton",
// "sendWhisperButton", "playerInfoWindow" (areas from the dialog's box).

#include "frontend/online/QORPlayerInfoWindow.h"
#include "ui/controls/DialogWindow.h"

#include <string>
#include <string_view>

namespace Tarv {

class OnlineFrontEnd;

class QORPlayerInfoDialogWindow final : public DialogWindow, public QORPlayerInfoWindowCallback {
public:
    static constexpr std::u16string_view kDefName = u"QORPlayerInfoDialog";
    static constexpr size_t kNameLength = 20;

    QORPlayerInfoDialogWindow(OnlineFrontEnd& frontEnd, bool allowJoinGame);

    // Forgets the record shown, asks for the player's and opens.
    void ShowPlayer(std::u16string_view name);
    // Takes a record the service sent when it is the shown player's.
    void OnPlayerInfo(const QORPlayerInfo& info);

    const QORPlayerInfo& GetPlayerInfo() override { return playerInfo; }
    const char16_t* GetTitleText() override;
    bool IsWindowEnabled(Window& window) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    void Read(Archive& archive) override;
    void OnAreaChanged() override;

    const bool allowJoinGame;
    QORPlayerInfo playerInfo;
    QORPlayerInfoWindow playerInfoWindow{*this};
    FixedIconAndTextScreenButton addFriendButton{u"addFriendButton", this};
    FixedIconAndTextScreenButton joinChannelButton{u"joinChannelButton", this};
    FixedIconAndTextScreenButton joinGameButton{u"joinGameButton", this};
    FixedIconAndTextScreenButton sendWhisperButton{u"sendWhisperButton", this};

private:
    OnlineFrontEnd& frontEnd_;
    std::u16string title_;
};

} // namespace Tarv
