/*
 * Sends the typed name to the lobby as a friend request on accept, then clears the entry; text
 * left by cancelling is not cleared here.
 */
#include "frontend/online/AddFriendDialogWindow.h"

#include "net/lobby/QORClient.h"

namespace Tarv {

AddFriendDialogWindow::AddFriendDialogWindow(QORClient& lobby, ScreenTextEntryDef& entryDef)
    : OneEntryDialogWindow(u"AddFriendDialogWindow", kDialogCancelAndAccept, u"friendNameTextEntry", entryDef,
                           kNameLength),
      lobby_(lobby)
{
}

bool AddFriendDialogWindow::OnAccept()
{
    lobby_.AddFriend(Text());
    entry.textEntry.SetText(u"");
    return true;
}

} // namespace Tarv
