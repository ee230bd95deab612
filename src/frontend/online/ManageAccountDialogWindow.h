#pragma once
// The login screen's dialog that changes the account's password (typed
// twice, drawn masked) or its e-mail address. Both passwords are wiped
// from their entries whenever the dialog closes, so a password typed is
// kept no longer than its request. Definition "QORManageAccountDialog":
// the dialog's labels, "titleTextId", "passwordTextEntry",
// "confirmPasswordTextEntry", "emailTextEntry", "changePasswordButton",
// "changeEmailButton".

#include "frontend/online/OneEntryDialogWindow.h"

namespace Tarv {

class QORClient;

class ManageAccountDialogWindow final : public FixedTitleDialogWindow {
public:
    static constexpr std::u16string_view kDefName = u"QORManageAccountDialog";
    static constexpr int32_t kPasswordLength = 20;
    static constexpr int32_t kEmailLength = 100;

    ManageAccountDialogWindow(QORClient& lobby, ScreenTextEntryDef& entryDef);

    bool IsWindowEnabled(Window& window) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    void OnOpened() override { passwordTextEntry.Focus(); }
    void OnClosed() override;
    void Read(Archive& archive) override;
    void OnAreaChanged() override;

    ScreenTextEntry passwordTextEntry;
    ScreenTextEntry confirmPasswordTextEntry;
    ScreenTextEntry emailTextEntry;
    FixedIconAndTextScreenButton changePasswordButton{u"changePasswordButton", this};
    FixedIconAndTextScreenButton changeEmailButton{u"changeEmailButton", this};

private:
    QORClient& lobby_;
};

} // namespace Tarv
