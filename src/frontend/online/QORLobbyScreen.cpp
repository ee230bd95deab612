#include "frontend/online/QORLobbyScreen.h"

#include "frontend/online/OnlineFrontEnd.h"
#include "net/setup/GameSetupSession.h"
#include "net/system/NetworkSystem.h"
#include "ui/WindowDefs.h"

namespace Tarv {

QORLobbyScreen::QORLobbyScreen(OnlineFrontEnd& owner, WindowDefs& defs)
    : OnlineScreen(u"QORLobbyScreen"), frontEnd(owner), chatContentWindow(owner, chatEntryDef, textEntryDef),
      manageFriendsContentWindow(owner, textEntryDef), hostNewGameContentWindow(owner, textEntryDef),
      joinGameContentWindow(owner, textEntryDef), hostSetupContentWindow(owner.lobby, checkBoxDef), defs_(defs)
{
    parts.Add(*this, {{u"tabWindow", tabWindow},
                      {u"textEntryDef", textEntryDef},
                      {u"chatEntryDef", chatEntryDef},
                      {u"checkBoxDef", checkBoxDef},
                      {u"chatContentWindow", chatContentWindow},
                      {u"manageFriendsContentWindow", manageFriendsContentWindow},
                      {u"hostNewGameContentWindow", hostNewGameContentWindow},
                      {u"joinGameContentWindow", joinGameContentWindow},
                      {u"hostSetupContentWindow", hostSetupContentWindow}});
    AddChild(chatContentWindow.changeChannelDialog);
    AddChild(chatContentWindow.playerInfoDialog);
    AddChild(manageFriendsContentWindow.addFriendDialog);
    RegisterDef(defs, kDefName);
    defs.Register(chatContentWindow.changeChannelDialog, &chatContentWindow.changeChannelDialog,
                  ChangeChannelDialogWindow::kDefName);
    defs.Register(chatContentWindow.playerInfoDialog, &chatContentWindow.playerInfoDialog,
                  QORPlayerInfoDialogWindow::kDefName);
    defs.Register(manageFriendsContentWindow.addFriendDialog, &manageFriendsContentWindow.addFriendDialog,
                  AddFriendDialogWindow::kDefName);
    defs.Register(joinGameContentWindow.passwordDialog, &joinGameContentWindow.passwordDialog,
                  EnterPasswordDialogWindow::kDefName);
    tabWindow.AddTab(chatContentWindow);
    tabWindow.AddTab(manageFriendsContentWindow);
    tabWindow.AddTab(hostNewGameContentWindow);
    tabWindow.AddTab(joinGameContentWindow);
    tabWindow.AddTab(hostSetupContentWindow);
}

QORLobbyScreen::~QORLobbyScreen()
{
    defs_.Unregister(chatContentWindow.changeChannelDialog);
    defs_.Unregister(chatContentWindow.playerInfoDialog);
    defs_.Unregister(manageFriendsContentWindow.addFriendDialog);
    defs_.Unregister(joinGameContentWindow.passwordDialog);
}

void QORLobbyScreen::OnShown()
{
    if (TabContentWindow* selected = tabWindow.GetSelectedContent()) {
        selected->OnTabSelected();
        tabWindow.ShowSelectedTab();
    }
}

void QORLobbyScreen::ShowJoinTab(std::u16string_view gameName)
{
    joinGameContentWindow.gameNameTextEntry.textEntry.SetText(gameName);
    tabWindow.SelectTabByContent(joinGameContentWindow);
}

void QORLobbyScreen::OnTabWindowCloseRequested()
{
    frontEnd.lobby.LeaveCustomGame();
    frontEnd.lobby.LeaveLobby();
    frontEnd.network.Shutdown();
    frontEnd.OpenScreen(FrontEndScreenId::OnlineLogin);
}

bool QORLobbyScreen::OnFocusKey(const WindowKeyEvent& event)
{
    auto* page = static_cast<OnlineTabPage*>(tabWindow.GetSelectedContent());
    return page != nullptr && page->OnPageKey(event);
}

} // namespace Tarv
