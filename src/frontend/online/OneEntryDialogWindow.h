#pragma once
// A dialog of one text entry under its title. Definition: the dialog's labels, "titleTextId", then the
// entry under the name it is built with.

#include "ui/controls/DialogWindow.h"
#include "ui/controls/ScreenTextEntry.h"

#include <string_view>

namespace Tarv {

class OneEntryDialogWindow : public FixedTitleDialogWindow {
public:
    OneEntryDialogWindow(const char16_t* windowName, int32_t buttonStyle, const char16_t* entryName,
                         ScreenTextEntryDef& entryDef, int32_t length);

    std::u16string_view Text() const { return entry.textEntry.Text(); }
    bool IsAcceptEnabled() override { return !Text().empty(); }
    void OnOpened() override { entry.Focus(); }
    void Read(Archive& archive) override;
    void OnAreaChanged() override;

    ScreenTextEntry entry;
};

} // namespace Tarv
