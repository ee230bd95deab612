#pragma once
// The dialog that asks for a game's password before joining it; its owner
// decides what submitting means. The typed password is handed to the
// owner and wiped from the entry as the dialog closes either way.
// Definition "EnterPasswordDialog": the dialog's labels, "titleTextId",
// "passwordTextEntry" (its area relative to the dialog's box).

#include "frontend/online/OneEntryDialogWindow.h"

#include <string_view>

namespace Tarv {

class EnterPasswordDialogWindowCallback {
public:
    virtual bool CanSubmitPassword() = 0;
    virtual void SubmitPassword(std::u16string_view password) = 0;
    virtual void CancelPassword() = 0;

protected:
    ~EnterPasswordDialogWindowCallback() = default;
};

class EnterPasswordDialogWindow final : public OneEntryDialogWindow {
public:
    static constexpr std::u16string_view kDefName = u"EnterPasswordDialog";
    static constexpr int32_t kPasswordLength = 20;

    EnterPasswordDialogWindow(EnterPasswordDialogWindowCallback& callback, ScreenTextEntryDef& entryDef);

    bool IsAcceptEnabled() override { return callback.CanSubmitPassword(); }
    bool OnAccept() override;
    bool OnCancel() override;

    EnterPasswordDialogWindowCallback& callback;
    ScreenTextEntry& passwordTextEntry = entry;
};

} // namespace Tarv
