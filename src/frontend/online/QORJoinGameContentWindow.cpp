/*
 * Lists the lobby's custom games, filters them and sends join requests by game name. Selecting a
 * row copies its name into the name entry, and the join uses that entry, so a name can also be
 * typed without selecting a row. The list is rebuilt from the lobby client's records by
 * RefreshGames, with isRebuilding_ telling OnSelectionChanged to ignore the changes this causes. A
 * selected game with a password takes a detour through the password dialog, which comes back
 * through SubmitPassword.
 */
#include "frontend/online/QORJoinGameContentWindow.h"

#include "foundation/text/Format.h"
#include "frontend/online/OnlineFrontEnd.h"
#include "frontend/online/OnlineLists.h"
#include "ui/InterfaceColors.h"

namespace Tarv {

namespace {

// Decimal digits; anything else, or nothing, counts as 0.
int32_t ParsePlayerCount(std::u16string_view text)
{
    // For example "12" gives 1, then 1 * 10 + 2 = 12, while "1a" gives 0 and not 1. There is no
    // overflow check: the callers pass entries created with a length of two, so the count stays at
    // 99 or below.
    int32_t count = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        count = count * 10 + (c - u'0');
    }
    return count;
}

} // namespace

QORJoinGameContentWindow::QORJoinGameContentWindow(OnlineFrontEnd& owner, ScreenTextEntryDef& entryDef)
    : OnlineTabPage(u"QORJoinGameContentWindow"), frontEnd(owner),
      gameNameTextEntry(u"gameNameTextEntry", entryDef, nullptr, kNameLength),
      minPlayerCountTextEntry(u"minPlayerCountTextEntry", entryDef, nullptr, kPlayerCountLength),
      maxPlayerCountTextEntry(u"maxPlayerCountTextEntry", entryDef, nullptr, kPlayerCountLength),
      passwordDialog(*this, entryDef)
{
    for (ScreenTextEntry* count : {&minPlayerCountTextEntry, &maxPlayerCountTextEntry})
        count->textEntry.isDigitsOnly = true;
    // The filter starts as 1 to 10 players, so the first request already has a range.
    minPlayerCountTextEntry.textEntry.SetText(u"1");
    maxPlayerCountTextEntry.textEntry.SetText(u"10");
    gameNameTextList.callback = this;
    // The filter's button, entries and label draw over the custom game
    // facts.
    parts.Add(*this, {{u"gamesAvailableToJoinCountLabel", gamesAvailableToJoinCountLabel},
                      {u"gamesStartedCountLabel", gamesStartedCountLabel},
                      {u"joinGameButton", joinGameButton},
                      {u"refreshButton", refreshButton},
                      {u"gameNameTextListLabel", gameNameTextListLabel},
                      {u"gameNameTextList", gameNameTextList},
                      {u"gameNameTextEntryLabel", gameNameTextEntryLabel},
                      {u"gameNameTextEntry", gameNameTextEntry},
                      {u"friendsOnlyButton", friendsOnlyButton, 1},
                      {u"minPlayerCountTextEntry", minPlayerCountTextEntry, 1},
                      {u"maxPlayerCountTextEntry", maxPlayerCountTextEntry, 1},
                      {u"filtersLabel", filtersLabel, 1},
                      {u"customGameInfoWindow", customGameInfoWindow}});
    // The dialog is a child of this tab, but its definition is registered by the lobby screen.
    AddChild(passwordDialog);
}

bool QORJoinGameContentWindow::CanUseLobby() const
{
    return frontEnd.lobby.IsReadyForLobby();
}

// selectedGameName_ outlives the rows. If the list is emptied and later filled again, the
// selection is lost in the first rebuild, yet the name is still there to be found in the second.
void QORJoinGameContentWindow::RefreshGames()
{
    // The reselection is not the user's choice: it asks nothing more.
    isRebuilding_ = true;
    RebuildKeepingSelection(gameNameTextList, CustomGameRows(frontEnd.lobby), false);
    // A list sent afresh (emptied, then filled) keeps the user's game.
    for (int32_t i = 0; gameNameTextList.GetSelectedIndex() < 0 && i < gameNameTextList.items.Count(); ++i) {
        // The loop stops once a row is selected, so the first row with the remembered name wins
        // when names repeat.
        if (!selectedGameName_.empty() && gameNameTextList.items[i].text.View() == selectedGameName_)
            gameNameTextList.SetItemSelected(i, true);
    }
    isRebuilding_ = false;
    // OnSelectionChanged returned early during the rebuild, so the facts are brought up to date
    // here.
    customGameInfoWindow.Show(SelectedGame());
}

// The row's value1 is the index of its record in CustomGames. It is checked against the present
// size because the rows date from the last rebuild. The result points into the lobby's own vector,
// so use it at once and do not keep it across a change of the games.
const QORCustomGameInfo* QORJoinGameContentWindow::SelectedGame() const
{
    const int32_t selected = gameNameTextList.GetSelectedIndex();
    if (selected < 0 || selected >= gameNameTextList.items.Count())
        return nullptr;
    const int32_t record = gameNameTextList.items[selected].value1;
    const std::vector<QORCustomGameInfo>& games = frontEnd.lobby.CustomGames();
    return record >= 0 && record < static_cast<int32_t>(games.size()) ? &games[static_cast<size_t>(record)] : nullptr;
}

QORCustomGameFilter QORJoinGameContentWindow::Filter() const
{
    QORCustomGameFilter filter;
    filter.anyHost = friendsOnlyButton.IsFriendsOnly() ? 0 : 1;
    // An empty entry is sent as 0.
    filter.minPlayers = ParsePlayerCount(minPlayerCountTextEntry.textEntry.Text());
    filter.maxPlayers = ParsePlayerCount(maxPlayerCountTextEntry.textEntry.Text());
    // The tab has no controls for these three options, so each request carries the same values.
    filter.options.arePiratesActive = true;
    filter.options.areTeamsLocked = false;
    filter.options.useQuickStart = false;
    return filter;
}

void QORJoinGameContentWindow::RequestGameList()
{
    frontEnd.lobby.FindCustomGames(Filter());
}

void QORJoinGameContentWindow::JoinSelectedGame()
{
    const QORCustomGameInfo* game = SelectedGame();
    // The request waits for the dialog here. Without a selected game nothing is known of a
    // password, and the typed name goes out with an empty one.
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
    // Each of the two labels has its own string because the returned pointer must stay valid after
    // the call; with a shared one, the second label would overwrite the first one's text.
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
    // A reselection let through here would replace a name the user has typed and send another
    // request.
    if (isRebuilding_)
        return;
    selectedGameName_ = SelectedText(gameNameTextList);
    const QORCustomGameInfo* game = SelectedGame();
    customGameInfoWindow.Show(game);
    if (!game)
        return;
    gameNameTextEntry.textEntry.SetText(game->gameName);
    frontEnd.lobby.FindCustomGames(game->gameName);
}

void QORJoinGameContentWindow::OnChildActivated(Window& child)
{
    // Activating a row does not pass through the join button, so the button's conditions are
    // checked here.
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
