#pragma once
// The program's one message box: a dialog with an accept button that shows
// a title and a text, which any code raises with ShowMessage (the game's
// save, load and network failures). It is laid out from the definition
// "MessageDialog" and must be in the window tree to show anything.

#include "foundation/text/FixedString.h"
#include "ui/controls/DialogWindow.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class MessageWindow final : public DialogWindow {
public:
    static constexpr int32_t kTextCapacity = 256;
    static constexpr std::u16string_view kDefName = u"MessageDialog";

    MessageWindow();

    // Opens the box with the title and the text (each cut to 255
    // characters) in the font; nothing while the box is not in the tree.
    void ShowMessage(std::u16string_view titleText, std::u16string_view messageText, int32_t fontId);

    const char16_t* GetTitleText() override { return title.c_str(); }
    bool IsAcceptEnabled() override { return true; }
    bool OnAccept() override { return true; }
    bool OnCancel() override { return true; }
    // The text over the box's content rectangle.
    void Render(const Point& cursor) override;

    FixedString<kTextCapacity> title;
    FixedString<kTextCapacity> text;
    int32_t textFontId = -1; // a font usage
};

MessageWindow& GetMessageWindow();

} // namespace Tarv
