/*
 * Connects the game setup session to the three online screens. The constructor builds them hidden
 * under the parent window and then registers with the session, whose calls arrive here and are
 * passed on to the page or dialog concerned. Apart from the identifier of the screen last opened,
 * which also steers chat lines, little is decided here.
 */
#include "frontend/online/OnlineFrontEnd.h"

#include "frontend/online/QORGameLobbyScreen.h"
#include "frontend/online/QORLobbyScreen.h"
#include "frontend/online/QORLoginScreen.h"
#include "net/setup/GameSetupSession.h"
#include "ui/controls/MessageWindow.h"
#include "ui/debug/ProfilerCard.h"

namespace Tarv {

OnlineFrontEnd::OnlineFrontEnd(Window& parent, WindowDefs& defs, GameSetupSession& setupSession,
                               NetworkSystem& networkSystem, QORClient& lobbyClient)
    : session(setupSession), network(networkSystem), lobby(lobbyClient), parent_(parent)
{
    // The screens receive this object while it is still being constructed; the references and the
    // chat members they may use are already set up, as members are initialised before the body
    // runs.
    login_ = std::make_unique<QORLoginScreen>(*this, defs);
    lobbyScreen_ = std::make_unique<QORLobbyScreen>(*this, defs);
    gameLobby_ = std::make_unique<QORGameLobbyScreen>(*this, defs);
    for (Window* screen : std::initializer_list<Window*>{login_.get(), lobbyScreen_.get(), gameLobby_.get()}) {
        screen->SetVisible(false);
        parent_.AddChild(*screen);
    }
    // Registering comes last, so that no event from the session can reach a screen pointer that is
    // still null.
    session.SetScreens(this);
}

OnlineFrontEnd::~OnlineFrontEnd()
{
    // The session lets go first, then the screens leave the parent; the body runs before the
    // members are destroyed, so the parent never keeps a child that is gone.
    session.SetScreens(nullptr);
    for (Window* screen : std::initializer_list<Window*>{login_.get(), lobbyScreen_.get(), gameLobby_.get()})
        parent_.RemoveChild(*screen);
}

void OnlineFrontEnd::ShowMessage(std::u16string_view titleId, std::u16string_view textId, int32_t)
{
    const char16_t* title = LookUpText(titleId);
    const char16_t* text = LookUpText(textId);
    // An id without a text gives an empty string, so the box still opens.
    GetMessageWindow().ShowMessage(title ? title : u"", text ? text : u"", kMessageFont);
}

// Hides two screens and shows the third; an identifier that matches none of them hides all three.
void OnlineFrontEnd::OpenScreen(int32_t screen)
{
    shown_ = screen;
    login_->SetVisible(screen == FrontEndScreenId::OnlineLogin);
    lobbyScreen_->SetVisible(screen == FrontEndScreenId::OnlineLobby);
    gameLobby_->SetVisible(screen == FrontEndScreenId::OnlineGameLobby);
    if (screen == FrontEndScreenId::OnlineLobby)
        lobbyScreen_->OnShown();
    if (screen == FrontEndScreenId::OnlineLogin)
        login_->loginContentWindow.RefreshPlayerControls();
}

void OnlineFrontEnd::OnLobbyConnected()
{
    login_->loginContentWindow.OnLobbyConnected();
}

void OnlineFrontEnd::OnLobbyDisconnected()
{
    login_->loginContentWindow.OnLobbyDisconnected();
}

void OnlineFrontEnd::OnLoginResult(int32_t code)
{
    login_->loginContentWindow.OnLoginResult(code);
}

void OnlineFrontEnd::OnPlayerListChanged()
{
    login_->loginContentWindow.playerList.Refresh(lobby);
}

void OnlineFrontEnd::OnChannelJoined(std::u16string_view channel)
{
    // Both chat lists record the join, whichever screen is showing.
    lobbyScreen_->chatContentWindow.AddJoinedChannelLine(channel);
    gameLobby_->AddJoinedChannelLine(channel);
}

void OnlineFrontEnd::OnChannelPlayersChanged(std::u16string_view name, bool added)
{
    lobbyScreen_->chatContentWindow.RefreshChannelPlayers(name, added);
}

void OnlineFrontEnd::OnChatLine(std::u16string_view sender, std::u16string_view text, int32_t kind)
{
    // A chat line goes to one list only: the game lobby's while that screen is open, otherwise the
    // chat tab's, even when the login screen is showing.
    if (shown_ == FrontEndScreenId::OnlineGameLobby)
        gameLobby_->AddChatMessageLine(sender, text, kind);
    else
        lobbyScreen_->chatContentWindow.AddChatMessageLine(sender, text, kind);
}

void OnlineFrontEnd::OnCustomGameListChanged()
{
    lobbyScreen_->joinGameContentWindow.RefreshGames();
}

void OnlineFrontEnd::ShowGalaxySetup(const GalaxySetup& setup)
{
    gameLobby_->OnSetupChanged(setup);
}

void OnlineFrontEnd::ResetProfilerCard()
{
    GetProfilerCard().currentNode = nullptr;
}

void OnlineFrontEnd::OnFriendListChanged()
{
    lobbyScreen_->manageFriendsContentWindow.RefreshFriends();
}

void OnlineFrontEnd::OnPlayerInfo(const QORPlayerInfo& info)
{
    // The information goes to all three receivers, since nothing here records which of them asked
    // for it.
    lobbyScreen_->chatContentWindow.playerInfoDialog.OnPlayerInfo(info);
    lobbyScreen_->manageFriendsContentWindow.OnPlayerInfo(info);
    gameLobby_->playerInfoDialog.OnPlayerInfo(info);
}

void OnlineFrontEnd::HostPendingGame(int32_t pendingKind, bool useRelay)
{
    // Both hosting pages hear the result, each with the same pending kind.
    lobbyScreen_->hostNewGameContentWindow.OnCreateGameResult(pendingKind, useRelay);
    lobbyScreen_->hostSavedGameContentWindow.OnCreateGameResult(pendingKind, useRelay);
}

} // namespace Tarv
