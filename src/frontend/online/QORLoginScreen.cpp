/*
 * Takes the player from an account name and password to a chosen lobby player. The login button
 * only opens the connection and sets pendingLogin; OnLobbyConnected then sends the login, and
 * OnLoginResult either shows the player controls or disconnects so that another attempt can be
 * made. Choosing a player from the list opens the lobby screen. The screen class around the page
 * holds its single tab, hands it the keys and drops the connection when closed.
 */
#include "frontend/online/QORLoginScreen.h"

#include "files/Settings.h"
#include "media/sound/SoundSystem.h"
#include "frontend/online/OnlineFrontEnd.h"
#include "net/setup/GameSetupSession.h"
#include "net/sockets/SocketSystem.h"
#include "ui/WindowDefs.h"

#include <algorithm>
#include <iterator>

namespace Tarv {

void WipeEntryText(TextEntry& entry)
{
    // The fill covers the whole array, not just the length of the present text, so no characters
    // remain behind the new end. SetText then makes the entry itself empty.
    std::fill(std::begin(entry.text.text), std::end(entry.text.text), u'\0');
    entry.SetText(u"");
}

namespace {

// Its sound, then its action, as a click gives.
void PressAsClick(ScreenButton& button)
{
    // Nothing here checks whether the button is enabled; callers do that first.
    GetSoundSystem().PlayUISound(static_cast<int32_t>(UISoundEvent::BUTTONPRESS));
    button.callback->OnScreenButtonPressed(button, kPressEnter);
}

} // namespace

QORLoginContentWindow::QORLoginContentWindow(OnlineFrontEnd& owner, ScreenTextEntryDef& entryDef)
    : OnlineTabPage(u"QORLoginContentWindow"), frontEnd(owner),
      accountNameTextEntry(u"accountNameTextEntry", entryDef, nullptr, kEntryLength),
      accountPasswordTextEntry(u"accountPasswordTextEntry", entryDef, nullptr, kEntryLength),
      isAccountNameSavedCheckBox(u"isAccountNameSavedCheckBox", isAccountNameSavedCheckBoxDef,
                                 kSettingQorIsAccountNameSaved),
      manageAccountDialog(owner.lobby, entryDef), addPlayerDialog(owner.lobby, entryDef),
      removePlayerDialog(owner.lobby, playerList, entryDef)
{
    accountPasswordTextEntry.textEntry.isPassword = true;
    // The account and player buttons draw over the use-player button and
    // under the check box, though the definition lists them before it.
    parts.Add(*this, {{u"accountNameTextEntry", accountNameTextEntry},
                      {u"accountPasswordTextEntry", accountPasswordTextEntry},
                      {u"loginButton", loginButton},
                      {u"playerListLabel", playerListLabel},
                      {u"playerList", playerList},
                      {u"manageAccountButton", manageAccountButton, 1},
                      {u"addPlayerButton", addPlayerButton, 1},
                      {u"removePlayerButton", removePlayerButton, 1},
                      {u"usePlayerButton", usePlayerButton},
                      {u"isAccountNameSavedCheckBoxDef", isAccountNameSavedCheckBoxDef},
                      {u"isAccountNameSavedCheckBox", isAccountNameSavedCheckBox, 1}});
    // The player controls start out matching the login state, hidden unless the lobby is already
    // logged in.
    RefreshPlayerControls();
}

void QORLoginContentWindow::OnLobbyConnected()
{
    // A connection that the login button did not ask for sends no login.
    if (!pendingLogin)
        return;
    pendingLogin = false;
    // The entries are read now, not when the button was pressed, so the login carries what they
    // hold once the connection is up. The password is wiped after the call that needs it, and
    // another attempt requires typing it again.
    frontEnd.lobby.Login(accountNameTextEntry.textEntry.Text(), accountPasswordTextEntry.textEntry.Text());
    WipeEntryText(accountPasswordTextEntry.textEntry);
}

void QORLoginContentWindow::OnLoginResult(int32_t code)
{
    // Any code but 0 is a refusal. The login button requires a disconnected lobby, so dropping the
    // connection is what makes a retry possible. The flag is set before Disconnect so that it
    // already stands when the disconnection is handled.
    if (code != 0) {
        frontEnd.session.isLobbyDisconnectExpected = true;
        frontEnd.lobby.Disconnect();
    } else if (GetSettings().GetBool(kSettingQorIsAccountNameSaved)) {
        // The name is stored only after an accepted login, cut to 255 characters, and written out
        // at once by Save.
        GetSettings().SetString(kSettingQorAccountName, accountNameTextEntry.textEntry.Text().substr(0, 255));
        GetSettings().Save();
    }
    RefreshPlayerControls();
}

void QORLoginContentWindow::OnLobbyDisconnected()
{
    // A login still waiting for its connection is dropped, or a later connection would send it.
    // The dialogs act through the lobby connection, so they close with it.
    pendingLogin = false;
    for (DialogWindow* dialog : std::initializer_list<DialogWindow*>{&addPlayerDialog, &removePlayerDialog,
                                                                     &manageAccountDialog})
        dialog->Close();
    RefreshPlayerControls();
}

// Visibility follows the login state and is set only when this runs, so it must be called after
// each change of that state.
void QORLoginContentWindow::RefreshPlayerControls()
{
    const bool loggedIn = frontEnd.lobby.LoginState() == QORLoginState::LoggedIn;
    for (Window* child : std::initializer_list<Window*>{&playerListLabel, &playerList, &usePlayerButton,
                                                        &manageAccountButton, &addPlayerButton, &removePlayerButton})
        child->SetVisible(loggedIn);
}

bool QORLoginContentWindow::IsWindowEnabled(Window& child)
{
    // Requiring both a disconnected lobby and no login keeps a second press from starting another
    // connection while one is under way.
    if (&child == &loginButton)
        return frontEnd.lobby.ConnectionState() == QORConnectionState::Disconnected &&
               frontEnd.lobby.LoginState() == QORLoginState::NotLoggedIn &&
               !accountNameTextEntry.textEntry.Text().empty() && !accountPasswordTextEntry.textEntry.Text().empty();
    // Only the selection counts here; whether the player is logged in shows in the button's
    // visibility instead.
    if (&child == &usePlayerButton || &child == &removePlayerButton)
        return playerList.HasSelection();
    return true;
}

void QORLoginContentWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    if (&button == &loginButton) {
        const Settings& settings = GetSettings();
        // This starts the connection and nothing more. The account name and password stay in their
        // entries until OnLobbyConnected reads them.
        frontEnd.lobby.Connect(settings.GetInt(kSettingQorServerPort),
                               SocketSystem::ResolveHostAddress(settings.GetString(kSettingQorServerAddress)));
        pendingLogin = true;
    } else if (&button == &usePlayerButton) {
        // The player is selected before the lobby screen opens, so the lobby client already has
        // the choice when that screen is shown.
        frontEnd.lobby.SelectPlayer(playerList.GetSelectedName());
        frontEnd.OpenScreen(FrontEndScreenId::OnlineLobby);
    } else if (&button == &manageAccountButton) {
        manageAccountDialog.Open();
    } else if (&button == &addPlayerButton) {
        addPlayerDialog.Open();
    } else if (&button == &removePlayerButton) {
        removePlayerDialog.Open();
    }
}

void QORLoginContentWindow::OnChildActivated(Window& child)
{
    // The list is hidden together with the button, so checking that the button is enabled is
    // enough.
    if (&child == &playerList && IsWindowEnabled(usePlayerButton))
        PressAsClick(usePlayerButton);
}

// Enter logs in when that is possible and otherwise uses the selected player. The second case also
// checks visibility, because the button stays enabled while hidden if the list has a selection.
// The result is false even after a press, so the key is not reported as handled.
bool QORLoginContentWindow::OnPageKey(const WindowKeyEvent& event)
{
    if (event.kind != kWindowKeyEnter)
        return false;
    if (IsWindowEnabled(loginButton))
        PressAsClick(loginButton);
    else if (IsWindowEnabled(usePlayerButton) && usePlayerButton.visible)
        PressAsClick(usePlayerButton);
    return false;
}

void QORLoginContentWindow::Render(const Point& cursor)
{
    // The list catches up with the lobby just before drawing, so a changed set of players appears
    // in the same frame.
    playerList.RefreshIfChanged(frontEnd.lobby);
    OnlineTabPage::Render(cursor);
}

void QORLoginContentWindow::OnTabSelected()
{
    // The saved name is filled in on the first showing alone, so that coming back does not replace
    // a name typed since. The focus goes to the first thing left to type: the password when names
    // are saved, otherwise the account name.
    const bool saved = GetSettings().GetBool(kSettingQorIsAccountNameSaved);
    if (firstShow && saved)
        accountNameTextEntry.textEntry.SetText(GetSettings().GetString(kSettingQorAccountName));
    firstShow = false;
    (saved ? accountPasswordTextEntry : accountNameTextEntry).Focus();
}

QORLoginScreen::QORLoginScreen(OnlineFrontEnd& owner, WindowDefs& defs)
    : OnlineScreen(u"QORLoginScreen"), frontEnd(owner), loginContentWindow(owner, textEntryDef)
{
    parts.Add(*this, {{u"tabWindow", tabWindow},
                      {u"textEntryDef", textEntryDef},
                      {u"loginContentWindow", loginContentWindow}});
    QORLoginContentWindow& page = loginContentWindow;
    // The page owns these dialogs, but they become children of the screen, which also registers
    // their definitions.
    for (DialogWindow* dialog : std::initializer_list<DialogWindow*>{&page.manageAccountDialog, &page.addPlayerDialog,
                                                                     &page.removePlayerDialog})
        AddChild(*dialog);
    RegisterDef(defs, kDefName);
    RegisterDialogDef(page.manageAccountDialog, ManageAccountDialogWindow::kDefName);
    RegisterDialogDef(page.addPlayerDialog, AddPlayerDialogWindow::kDefName);
    RegisterDialogDef(page.removePlayerDialog, RemovePlayerDialogWindow::kDefName);
    tabWindow.AddTab(loginContentWindow);
}

void QORLoginScreen::OnTabWindowCloseRequested()
{
    // As after a refused login, the flag goes up before the connection is dropped.
    frontEnd.session.isLobbyDisconnectExpected = true;
    frontEnd.lobby.Disconnect();
    frontEnd.OpenScreen(FrontEndScreenId::MainMenu);
}

bool QORLoginScreen::OnFocusKey(const WindowKeyEvent& event)
{
    // There is a single tab, so the key goes straight to its page without asking the tab window
    // for the selected one.
    return loginContentWindow.OnPageKey(event);
}

} // namespace Tarv
