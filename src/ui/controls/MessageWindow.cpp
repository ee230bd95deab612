#include "ui/controls/MessageWindow.h"

#include "media/render/Font.h"
#include "ui/MainWindow.h"
#include "ui/WindowPainter.h"

namespace Tarv {

namespace {

constexpr TextFormat kMessageTextFormat{2, 0, 1, 1, 1};

} // namespace

MessageWindow::MessageWindow() : DialogWindow(u"MessageWindow", kDialogAcceptOnly) {}

void MessageWindow::ShowMessage(std::u16string_view titleText, std::u16string_view messageText, int32_t fontId)
{
    if (!parent)
        return;
    title = titleText;
    text = messageText;
    textFontId = fontId;
    Open();
}

void MessageWindow::Render(const Point& cursor)
{
    DialogWindow::Render(cursor);
    GetWindowPainter().QueueTextItem(
        WindowPainter::InitTextItem(text.View(), WindowColor(), GetContentArea(), textFontId, kMessageTextFormat));
}

MessageWindow& GetMessageWindow()
{
    // The main window is made first, so it outlives the box that may still
    // be its child at exit.
    GetMainWindow();
    static MessageWindow window;
    return window;
}

} // namespace Tarv
