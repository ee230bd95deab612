#include "frontend/online/EnterPasswordDialogWindow.h"

#include "archive/ArchiveFields.h"
#include "frontend/online/QORLoginScreen.h"

namespace Tarv {

EnterPasswordDialogWindow::EnterPasswordDialogWindow(EnterPasswordDialogWindowCallback& owner,
                                                     ScreenTextEntryDef& entryDef)
    : FixedTitleDialogWindow(u"EnterPasswordDialogWindow", kDialogCancelAndAccept), callback(owner),
      passwordTextEntry(u"passwordTextEntry", entryDef, nullptr, kPasswordLength)
{
    passwordTextEntry.textEntry.isPassword = true;
    passwordTextEntry.useDefArea = false;
    AddChild(passwordTextEntry);
}

void EnterPasswordDialogWindow::Read(Archive& archive)
{
    DialogWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"titleTextId", titleId);
    fields(u"passwordTextEntry", passwordTextEntry);
}

void EnterPasswordDialogWindow::OnAreaChanged()
{
    DialogWindow::OnAreaChanged();
    passwordTextEntry.SetArea(OffsetRect(passwordTextEntry.own.area, BoxOrigin()));
}

bool EnterPasswordDialogWindow::OnAccept()
{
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
