/*
 * Masks the typed password and passes it to the owner on accept, or tells the owner of a cancel.
 */
#include "frontend/online/EnterPasswordDialogWindow.h"

#include "frontend/online/QORLoginScreen.h"

namespace Tarv {

EnterPasswordDialogWindow::EnterPasswordDialogWindow(EnterPasswordDialogWindowCallback& owner,
                                                     ScreenTextEntryDef& entryDef)
    : OneEntryDialogWindow(u"EnterPasswordDialogWindow", kDialogCancelAndAccept, u"passwordTextEntry", entryDef,
                           kPasswordLength),
      callback(owner)
{
    passwordTextEntry.textEntry.isPassword = true;
}

bool EnterPasswordDialogWindow::OnAccept()
{
    // The owner receives a view, so the wipe has to follow the call, and an owner needing the
    // password later must copy it during the call.
    callback.SubmitPassword(passwordTextEntry.textEntry.Text());
    WipeEntryText(passwordTextEntry.textEntry);
    return true;
}

bool EnterPasswordDialogWindow::OnCancel()
{
    callback.CancelPassword();
    WipeEntryText(passwordTextEntry.textEntry);
    return true;
}

} // namespace Tarv
