/*
 * Runs the two account changes from one dialog: typed text enables the matching button, and a
 * press sends the request to the lobby client and closes the dialog. Accept is not offered, so
 * those two buttons and cancel are the ways to act. Closing wipes both password entries.
 */
#include "frontend/online/ManageAccountDialogWindow.h"

#include "archive/ArchiveFields.h"
#include "frontend/online/QORLoginScreen.h"
#include "net/lobby/QORClient.h"

namespace Tarv {

ManageAccountDialogWindow::ManageAccountDialogWindow(QORClient& lobby, ScreenTextEntryDef& entryDef)
    : FixedTitleDialogWindow(u"ManageAccountDialogWindow", kDialogCancelOnly),
      passwordTextEntry(u"passwordTextEntry", entryDef, nullptr, kPasswordLength),
      confirmPasswordTextEntry(u"confirmPasswordTextEntry", entryDef, nullptr, kPasswordLength),
      emailTextEntry(u"emailTextEntry", entryDef, nullptr, kEmailLength), lobby_(lobby)
{
    passwordTextEntry.textEntry.isPassword = true;
    confirmPasswordTextEntry.textEntry.isPassword = true;
    // The three entries share one entry definition, so its area is switched off and OnAreaChanged
    // places each entry instead.
    for (ScreenTextEntry* entry : {&passwordTextEntry, &confirmPasswordTextEntry, &emailTextEntry}) {
        entry->useDefArea = false;
        AddChild(*entry);
    }
    AddChild(changePasswordButton);
    AddChild(changeEmailButton);
}

bool ManageAccountDialogWindow::IsWindowEnabled(Window& window)
{
    // Two blank entries would also match, hence the test for empty text first: "abc" with "abc"
    // enables the button, "abc" with "abd" does not.
    if (&window == &changePasswordButton)
        return !passwordTextEntry.textEntry.Text().empty() &&
               passwordTextEntry.textEntry.Text() == confirmPasswordTextEntry.textEntry.Text();
    if (&window == &changeEmailButton)
        return !emailTextEntry.textEntry.Text().empty();
    return DialogWindow::IsWindowEnabled(window);
}

void ManageAccountDialogWindow::OnScreenButtonPressed(ScreenButton& button, int32_t pressKind)
{
    if (&button == &changePasswordButton) {
        // The request must go out before Close, because closing wipes the entry it is read from.
        lobby_.ChangePassword(passwordTextEntry.textEntry.Text());
        Close();
    } else if (&button == &changeEmailButton) {
        lobby_.ChangeEmail(emailTextEntry.textEntry.Text());
        Close();
    } else {
        DialogWindow::OnScreenButtonPressed(button, pressKind);
    }
}

// The e-mail entry is left as it is; only the passwords are cleared.
void ManageAccountDialogWindow::OnClosed()
{
    WipeEntryText(passwordTextEntry.textEntry);
    WipeEntryText(confirmPasswordTextEntry.textEntry);
}

void ManageAccountDialogWindow::Read(Archive& archive)
{
    DialogWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"titleTextId", titleId);
    fields(u"passwordTextEntry", passwordTextEntry);
    fields(u"confirmPasswordTextEntry", confirmPasswordTextEntry);
    fields(u"emailTextEntry", emailTextEntry);
    fields(u"changePasswordButton", changePasswordButton);
    fields(u"changeEmailButton", changeEmailButton);
}

void ManageAccountDialogWindow::OnAreaChanged()
{
    // The base handles the new area first, so that the origin taken next belongs to the moved box.
    DialogWindow::OnAreaChanged();
    const Point origin = BoxOrigin();
    for (ScreenTextEntry* entry : {&passwordTextEntry, &confirmPasswordTextEntry, &emailTextEntry})
        PlaceInBox(*entry, origin);
    PlaceInBox(changePasswordButton, origin);
    PlaceInBox(changeEmailButton, origin);
}

} // namespace Tarv
