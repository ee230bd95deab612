/*
 * Hosts a saved game through the same request and answer steps as the new game tab, with
 * RequestHostedGame and HostAcceptedGame doing the shared work. The save type chosen fills the
 * file list, and the list's selection feeds the galaxy info window, whose state in turn helps to
 * enable the host button. The selected save supplies both the galaxy setup and, read from its
 * file, the players' seats. The selection is read at the press and again at the answer.
 */
#include "frontend/online/QORHostSavedGameContentWindow.h"

#include "frontend/online/OnlineFrontEnd.h"
#include "frontend/online/QORHostNewGameContentWindow.h"
#include "game/save/SavedGame.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "net/setup/GameSetupSession.h"
#include "ui/WindowDefs.h"

namespace Tarv {

QORHostSavedGameContentWindow::QORHostSavedGameContentWindow(OnlineFrontEnd& owner, ScreenTextEntryDef& entryDef)
    : OnlineTabPage(u"QORHostSavedGameContentWindow"), frontEnd(owner),
      gameNameAndPasswordEntryWindow(owner.network, entryDef), testGameHostingStatusWindow(owner.lobby)
{
    // Makes the list report its selection to this tab, so that OnFileNameSelectionChanged can keep
    // the info window in step.
    fileNameList.callback = this;
    parts.Add(*this, {{u"gameNameAndPasswordEntryWindow", gameNameAndPasswordEntryWindow},
                      {u"hostSavedGameButton", hostSavedGameButton},
                      {u"friendsOnlyButton", friendsOnlyButton},
                      {u"testGameHostingStatusWindow", testGameHostingStatusWindow},
                      {u"fileNameListLabel", fileNameListLabel},
                      {u"fileNameList", fileNameList},
                      {u"selectGameSaveTypeWindow", selectGameSaveTypeWindow},
                      {u"galaxyInfoWindow", galaxyInfoWindow}});
}

void QORHostSavedGameContentWindow::RegisterDefs(WindowDefs& defs)
{
    gameNameAndPasswordEntryWindow.RegisterDef(defs);
    defs.Register(selectGameSaveTypeWindow, &selectGameSaveTypeWindow, SelectGameSaveTypeWindow::kDefName);
    galaxyInfoWindow.RegisterDef(defs);
}

// Answers nothing when no save is selected, and both callers test for that before they use the
// setup.
std::optional<GalaxySetup> QORHostSavedGameContentWindow::MakeGalaxySetup() const
{
    const std::optional<SavedFileChoice> save = fileNameList.SelectedSave();
    if (!save)
        return std::nullopt;
    // A save plays its own options: the setup's stay at their defaults,
    // the normal ones the service is told of.
    GalaxySetup setup;
    setup.savedGameType = save->kind;
    setup.savedGameFileName = save->name.View();
    return setup;
}

PlayerSetup QORHostSavedGameContentWindow::BuildPlayerSetup() const
{
    PlayerSetup players;
    players.Reset(PlayerSlotStatus::Available);
    const std::optional<SavedFileChoice> save = fileNameList.SelectedSave();
    // An empty list or a missing selection gives the plain setup from the reset above, with no
    // seats taken from a save.
    if (fileNameList.fileNameList.items.Count() == 0 || !save)
        return players;
    GameSaveInfo info;
    PlayerSetup saved;
    // If the file cannot be read, the plain setup is returned just as without a selection.
    // Otherwise the seats come from the save, and the friends-only button decides the status for
    // open ones. The info record is needed for the call but not used afterwards.
    if (ReadSavedGamePlayerSetup(save->kind, save->name.View(), info, saved))
        players.InitHostedSavedGame(saved, PlayerSetupType::OnlineHostSavedGame, friendsOnlyButton.OpenSlotStatus());
    return players;
}

bool QORHostSavedGameContentWindow::IsWindowEnabled(Window& child)
{
    if (&child != &hostSavedGameButton)
        return true;
    // The info window must be showing a saved game and find it valid; a name in the list is not
    // enough to enable the button.
    return CanRequestHostedGame(frontEnd) && gameNameAndPasswordEntryWindow.HasValidGameName() &&
           galaxyInfoWindow.shown == GalaxyInfoWindow::kSavedGame && galaxyInfoWindow.IsValid();
}

void QORHostSavedGameContentWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    const std::optional<GalaxySetup> galaxy = MakeGalaxySetup();
    if (&button != &hostSavedGameButton || !galaxy)
        return;
    QORCustomGameInfo info;
    info.settings = GameSetupSession::HostedGameSettings(BuildPlayerSetup(), GameOptions{}, false);
    // In a game info window, a record with false here has its name labelled as a load file and its
    // option rows left unpainted.
    info.isNewGame = false;
    info.scenarioName = galaxy->savedGameFileName.View();
    info.savedGameType = galaxy->savedGameType;
    requestedName_ = RequestHostedGame(frontEnd, gameNameAndPasswordEntryWindow, info, PendingHostKind::SavedGame);
}

void QORHostSavedGameContentWindow::OnCreateGameResult(int32_t pendingRequest, bool hostOnProxy)
{
    // The answer to a new game request is ignored here and left to the other host tab.
    if (pendingRequest != PendingHostKind::SavedGame)
        return;
    const std::optional<GalaxySetup> galaxy = MakeGalaxySetup();
    // The list may have changed while the request was pending. Without a save to host, the game
    // the service has just created is left again.
    if (fileNameList.fileNameList.items.Count() == 0 || !galaxy) {
        frontEnd.lobby.LeaveCustomGame();
        return;
    }
    // A save plays its own options; the service hears the normal ones.
    HostAcceptedGame(frontEnd, *galaxy, requestedName_, BuildPlayerSetup(), GameSetupMode::OnlineHostSaved, hostOnProxy,
                     GameOptions{});
}

void QORHostSavedGameContentWindow::ShowFilesOfCurrentKind()
{
    // The list has to be filled first, because the info window takes its entry from the list's
    // selection. In the other order it would show an entry of the previous kind.
    fileNameList.ShowFilesOfKind(selectGameSaveTypeWindow.currentKind, true);
    galaxyInfoWindow.ShowSelectedEntry(fileNameList);
}

void QORHostSavedGameContentWindow::OnTabSelected()
{
    ShowFilesOfCurrentKind();
    gameNameAndPasswordEntryWindow.FillDefaultGameName();
}

void QORHostSavedGameContentWindow::OnSaveKindChanged(SelectGameSaveTypeWindow&)
{
    // Refreshes the files and the info as selecting the tab does, but leaves the game name alone,
    // so a name already typed survives a change of kind.
    ShowFilesOfCurrentKind();
}

const char16_t* QORHostSavedGameContentWindow::GetLabelText(ScreenLabel&)
{
    // The label follows the kind of save chosen, so its text changes together with the files
    // listed.
    return selectGameSaveTypeWindow.GetKindText();
}

void QORHostSavedGameContentWindow::OnFileNameSelectionChanged(FileNameListWindow& list)
{
    galaxyInfoWindow.ShowSelectedEntry(list);
}

} // namespace Tarv
