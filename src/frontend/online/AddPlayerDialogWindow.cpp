/*
 * Asks the lobby for a new player with the typed name on accept. The entry is cleared then and
 * again on opening, so text from a cancelled attempt does not reappear.
 */
#include "frontend/online/AddPlayerDialogWindow.h"

#include "net/lobby/QORClient.h"

namespace Tarv {

AddPlayerDialogWindow::AddPlayerDialogWindow(QORClient& lobby, ScreenTextEntryDef& entryDef)
    : OneEntryDialogWindow(u"AddPlayerDialogWindow", kDialogCancelAndAccept, u"nameTextEntry", entryDef, kNameLength),
      lobby_(lobby)
{
}

bool AddPlayerDialogWindow::OnAccept()
{
    lobby_.AddPlayer(Text());
    entry.textEntry.SetText(u"");
    return true;
}

void AddPlayerDialogWindow::OnOpened()
{
    entry.textEntry.SetText(u"");
    OneEntryDialogWindow::OnOpened();
}

} // namespace Tarv
