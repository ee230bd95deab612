#include "frontend/online/QORJoinGameContentWindow.h"

#include "foundation/text/Format.h"
#include "frontend/online/OnlineFrontEnd.h"
#include "frontend/online/OnlineLists.h"
#include "ui/InterfaceColors.h"

namespace Tarv {

QORJoinGameContentWindow::QORJoinGameContentWindow(OnlineFrontEnd& owner, ScreenTextEntryDef& entryDef)
    : OnlineTabPage(u"QORJoinGameContentWindow"), frontEnd(owner),
      gameNameTextEntry(u"gameNameTextEntry", entryDef, nullptr, kNameLength), passwordDialog(*this, entryDef)
{
    gameNameTextList.callback = this;
    parts.Add(*this, {{u"gamesAvailableToJoinCountLabel", gamesAvailableToJoinCountLabel},
                      {u"gamesStartedCountLabel", gamesStartedCountLabel},
                      {u"joinGameButton", joinGameButton},
                      {u"refreshButton", refreshButton},
                      {u"gameNameTextListLabel", gameNameTextListLabel},
                      {u"gameNameTextList", gameNameTextList},
                      {u"gameNameTextEntryLabel", gameNameTextEntryLabel},
                      {u"gameNameTextEntry", gameNameTextEntry}});
    AddChild(passwordDialog);
}

bool QORJoinGameContentWindow::CanUseLobby() const
{
    return frontEnd.lobby.IsReadyForLobby();
}

void QORJoinGameContentWindow::RefreshGames()
{
    // The reselection is not the user's choice: it asks nothing more.
    isRebuilding_ = true;
    RebuildKeepingSelection(gameNameTextList, CustomGameRows(frontEnd.lobby), false);
    // A list sent afresh (emptied, then filled) keeps the user's game.
    for (int32_t i = 0; gameNameTextList.GetSelectedIndex() < 0 && i < gameNameTextList.items.Count(); ++i) {
        if (!selectedGameName_.empty() && gameNameTextList.items[i].text.View() == selectedGameName_)
            gameNameTextList.SetItemSelected(i, true);
    }
    isRebuilding_ = false;
}

const QORCustomGameInfo* QORJoinGameContentWindow::SelectedGame() const
{
    const int32_t selected = gameNameTextList.GetSelectedIndex();
    if (selected < 0 || selected >= gameNameTextList.items.Count())
        return nullptr;
    const int32_t record = gameNameTextList.items[selected].value1;
    const std::vector<QORCustomGameInfo>& games = frontEnd.lobby.CustomGames();
    return record >= 0 && record < static_cast<int32_t>(games.size()) ? &games[static_cast<size_t>(record)] : nullptr;
}

void QORJoinGameContentWindow::RequestGameList()
{
    QORCustomGameFilter filter;
    filter.anyHost = 1;
    filter.minPlayers = 1;
    filter.maxPlayers = 10;
    filter.options.arePiratesActive = true;
    filter.options.areTeamsLocked = false;
    filter.options.useQuickStart = false;
    frontEnd.lobby.FindCustomGames(filter);
}

void QORJoinGameContentWindow::JoinSelectedGame()
{
    const QORCustomGameInfo* game = SelectedGame();
    if (game && !game->password.empty()) {
        passwordDialog.Open();
        return;
    }
    frontEnd.lobby.JoinCustomGame(gameNameTextEntry.textEntry.Text(), u"");
}

bool QORJoinGameContentWindow::IsWindowEnabled(Window& child)
{
    if (&child == &joinGameButton)
        return !gameNameTextEntry.textEntry.Text().empty() && frontEnd.lobby.CanJoinCustomGame();
    if (&child == &refreshButton || &child == &gameNameTextList || &child == &gameNameTextEntry)
        return CanUseLobby();
    return true;
}

void QORJoinGameContentWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    if (&button == &joinGameButton)
        JoinSelectedGame();
    else if (&button == &refreshButton)
        RequestGameList();
}

const char16_t* QORJoinGameContentWindow::GetLabelText(ScreenLabel& label)
{
    const bool available = &label == &gamesAvailableToJoinCountLabel;
    const char16_t* format = LookUpText(available ? u"IDSQORLobbyScreenGamesAvailableToJoinCountLabelFormat"
                                                  : u"IDSQORLobbyScreenGamesStartedCountLabelFormat");
    std::u16string& text = countText_[available ? 0 : 1];
    text = FormatStringChecked(format ? format : u"", u"%d",
                               available ? frontEnd.lobby.GamesAvailable() : frontEnd.lobby.GamesStarted());
    return text.c_str();
}

Color QORJoinGameContentWindow::GetLabelTextColor(ScreenLabel&)
{
    return FadedBy(Color::Named(static_cast<NamedColor>(135)), alpha);
}

void QORJoinGameContentWindow::OnSelectionChanged(TextList&)
{
    if (isRebuilding_)
        return;
    selectedGameName_ = SelectedText(gameNameTextList);
    const QORCustomGameInfo* game = SelectedGame();
    if (!game)
        return;
    gameNameTextEntry.textEntry.SetText(game->gameName);
    frontEnd.lobby.FindCustomGames(game->gameName);
}

void QORJoinGameContentWindow::OnChildActivated(Window& child)
{
    if (&child == &gameNameTextList && IsWindowEnabled(joinGameButton))
        JoinSelectedGame();
}

bool QORJoinGameContentWindow::CanSubmitPassword()
{
    return CanUseLobby();
}

void QORJoinGameContentWindow::SubmitPassword(std::u16string_view password)
{
    frontEnd.lobby.JoinCustomGame(gameNameTextEntry.textEntry.Text(), password);
}

} // namespace Tarv
