/*
 * Asks for the selected player's name as confirmation and sends the removal to the lobby client.
 */
#include "frontend/online/RemovePlayerDialogWindow.h"

#include "frontend/online/QORPlayerList.h"
#include "net/lobby/QORClient.h"

namespace Tarv {

RemovePlayerDialogWindow::RemovePlayerDialogWindow(QORClient& lobby, const QORPlayerList& players,
                                                   ScreenTextEntryDef& entryDef)
    : OneEntryDialogWindow(u"RemovePlayerDialogWindow", kDialogCancelAndAccept, u"confirmNameTextEntry", entryDef,
                           kNameLength),
      lobby_(lobby), players_(players)
{
}

bool RemovePlayerDialogWindow::IsAcceptEnabled()
{
    // The selection is tested first, because GetSelectedName reads the first selected row without
    // a check.
    return players_.HasSelection() && Text() == players_.GetSelectedName();
}

bool RemovePlayerDialogWindow::OnAccept()
{
    lobby_.RemovePlayer(Text());
    return true;
}

void RemovePlayerDialogWindow::OnOpened()
{
    // Cleared at each opening, so a name typed earlier cannot already enable the accept button.
    entry.textEntry.SetText(u"");
    OneEntryDialogWindow::OnOpened();
}

} // namespace Tarv
