#pragma once
// The login screen's dialog that removes the selected player of the
// account once its name is typed again, letter for letter. Definition
// "QORRemovePlayerDialog": the dialog's labels, "titleTextId",
// "confirmNameTextEntry".

#include "frontend/online/OneEntryDialogWindow.h"

namespace Tarv {

class QORClient;
class QORPlayerList;

class RemovePlayerDialogWindow final : public OneEntryDialogWindow {
public:
    static constexpr std::u16string_view kDefName = u"QORRemovePlayerDialog";
    static constexpr int32_t kNameLength = 19;

    RemovePlayerDialogWindow(QORClient& lobby, const QORPlayerList& players, ScreenTextEntryDef& entryDef);

    bool IsAcceptEnabled() override;
    bool OnAccept() override;
    void OnOpened() override;

private:
    QORClient& lobby_;
    const QORPlayerList& players_;
};

} // namespace Tarv
