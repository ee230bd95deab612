#pragma once
// The friends tab's dialog that asks the service to add a friend by name;
// what was typed last stays for the next opening. Definition
// "QORAddFriendDialog": the dialog's labels, "titleTextId",
// "friendNameTextEntry".

#include "frontend/online/OneEntryDialogWindow.h"

namespace Tarv {

class QORClient;

class AddFriendDialogWindow final : public OneEntryDialogWindow {
public:
    static constexpr std::u16string_view kDefName = u"QORAddFriendDialog";
    static constexpr int32_t kNameLength = 19;

    AddFriendDialogWindow(QORClient& lobby, ScreenTextEntryDef& entryDef);

    bool OnAccept() override;

private:
    QORClient& lobby_;
};

} // namespace Tarv
