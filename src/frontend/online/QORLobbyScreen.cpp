/*
 * Builds the online lobby out of its tab pages and connects them to the tab window. The
 * constructor does most of the work: it lists the parts, takes the pages' dialogs as children,
 * registers the definitions and adds the tabs. Afterwards the screen mainly passes events on,
 * giving the selected page its OnTabSelected call when the screen is shown and its keys when they
 * arrive.
 */
#include "frontend/online/QORLobbyScreen.h"

#include "frontend/online/OnlineFrontEnd.h"
#include "net/setup/GameSetupSession.h"
#include "net/system/NetworkSystem.h"
#include "ui/WindowDefs.h"

namespace Tarv {

// Members are constructed in the order of their declaration, not of this list. The entry and check
// box definitions must stay declared before the pages, which receive them by reference.
QORLobbyScreen::QORLobbyScreen(OnlineFrontEnd& owner, WindowDefs& defs)
    : OnlineScreen(u"QORLobbyScreen"), frontEnd(owner), chatContentWindow(owner, chatEntryDef, textEntryDef),
      manageFriendsContentWindow(owner, textEntryDef), hostNewGameContentWindow(owner, textEntryDef),
      hostSavedGameContentWindow(owner, textEntryDef),
      joinGameContentWindow(owner, textEntryDef), hostSetupContentWindow(owner.lobby, checkBoxDef),
      playerSetupContentWindow(owner.network)
{
    parts.Add(*this, {{u"tabWindow", tabWindow},
                      {u"textEntryDef", textEntryDef},
                      {u"chatEntryDef", chatEntryDef},
                      {u"checkBoxDef", checkBoxDef},
                      {u"chatContentWindow", chatContentWindow},
                      {u"manageFriendsContentWindow", manageFriendsContentWindow},
                      {u"hostNewGameContentWindow", hostNewGameContentWindow},
                      {u"hostSavedGameContentWindow", hostSavedGameContentWindow},
                      {u"joinGameContentWindow", joinGameContentWindow},
                      {u"hostSetupContentWindow", hostSetupContentWindow},
                      {u"playerSetupContentWindow", playerSetupContentWindow},
                      {u"galaxyRandomizer", galaxyRandomizer}});
    // These dialogs are members of their pages but children of the screen. The join tab's password
    // dialog is missing here because that tab adds it to itself.
    AddChild(chatContentWindow.changeChannelDialog);
    AddChild(chatContentWindow.playerInfoDialog);
    AddChild(manageFriendsContentWindow.addFriendDialog);
    AddChild(hostNewGameContentWindow.galaxySetupWindow.gameOptionsDialog);
    AddChild(playerSetupContentWindow.themePicker);
    AddChild(playerSetupContentWindow.changeNameDialog);
    AddChild(galaxyRandomizer.galaxyRandomizerWindow.renameFileDialog);
    AddChild(galaxyRandomizer.galaxyRandomizerWindow.selectEntityTypeDialog);
    RegisterDef(defs, kDefName);
    RegisterDialogDef(chatContentWindow.changeChannelDialog, ChangeChannelDialogWindow::kDefName);
    RegisterDialogDef(chatContentWindow.playerInfoDialog, QORPlayerInfoDialogWindow::kDefName);
    RegisterDialogDef(manageFriendsContentWindow.addFriendDialog, AddFriendDialogWindow::kDefName);
    hostNewGameContentWindow.RegisterDefs(defs);
    hostSavedGameContentWindow.RegisterDefs(defs);
    RegisterDialogDef(joinGameContentWindow.passwordDialog, EnterPasswordDialogWindow::kDefName);
    playerSetupContentWindow.RegisterDefs(defs);
    galaxyRandomizer.RegisterDefs(defs);
    galaxyRandomizer.galaxyRandomizerWindow.network = &owner.network;
    // The eight tabs match kTabCount, which the tab window is constructed with; change both
    // together.
    tabWindow.AddTab(chatContentWindow);
    tabWindow.AddTab(manageFriendsContentWindow);
    tabWindow.AddTab(hostNewGameContentWindow);
    tabWindow.AddTab(hostSavedGameContentWindow);
    tabWindow.AddTab(joinGameContentWindow);
    tabWindow.AddTab(hostSetupContentWindow);
    tabWindow.AddTab(playerSetupContentWindow);
    tabWindow.AddTab(galaxyRandomizer);
    // Online, the player's name is the lobby player's.
    playerSetupContentWindow.changeNameButton.SetVisible(false);
}

void QORLobbyScreen::OnShown()
{
    if (TabContentWindow* selected = tabWindow.GetSelectedContent()) {
        // The selected tab has not changed when the screen is opened again, so it is told here.
        // The join tab, for one, then requests a new game list.
        selected->OnTabSelected();
        tabWindow.ShowSelectedTab();
    }
}

void QORLobbyScreen::ShowJoinTab(std::u16string_view gameName)
{
    // The name is in place before the tab is selected. The game list requested by the selection
    // leaves it alone, since RefreshGames does not write to the entry.
    joinGameContentWindow.gameNameTextEntry.textEntry.SetText(gameName);
    tabWindow.SelectTabByContent(joinGameContentWindow);
}

void QORLobbyScreen::OnTabWindowCloseRequested()
{
    // The lobby is told first, then the network is shut down. There is no Disconnect here, unlike
    // on closing the login screen, so the login remains for the screen opened next.
    frontEnd.lobby.LeaveCustomGame();
    frontEnd.lobby.LeaveLobby();
    frontEnd.network.Shutdown();
    frontEnd.OpenScreen(FrontEndScreenId::OnlineLogin);
}

bool QORLobbyScreen::OnFocusKey(const WindowKeyEvent& event)
{
    // Not every tab is an online page.
    auto* page = dynamic_cast<OnlineTabPage*>(tabWindow.GetSelectedContent());
    // With no tab selected the cast also gives null, and the key counts as not handled.
    return page != nullptr && page->OnPageKey(event);
}

} // namespace Tarv
