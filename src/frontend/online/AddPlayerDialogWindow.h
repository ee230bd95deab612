#pragma once
// The login screen's dialog that asks the service for a new player of
// the account. Definition "QORAddPlayerDialog": the dialog's labels,
// "titleTextId", "nameTextEntry".

#include "frontend/online/OneEntryDialogWindow.h"

namespace Tarv {

class QORClient;

class AddPlayerDialogWindow final : public OneEntryDialogWindow {
public:
    static constexpr std::u16string_view kDefName = u"QORAddPlayerDialog";
    static constexpr int32_t kNameLength = 19;

    AddPlayerDialogWindow(QORClient& lobby, ScreenTextEntryDef& entryDef);

    bool OnAccept() override;
    void OnOpened() override;

private:
    QORClient& lobby_;
};

} // namespace Tarv
