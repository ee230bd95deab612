/*
 * Draws a label and the lobby client's current channel name, in places and fonts read from a
 * definition. Nothing about the channel is stored here: Render asks the client afresh at every
 * paint, so a change of channel needs no notice to this window.
 */
#include "frontend/online/ChannelNameWindow.h"

#include "archive/ArchiveFields.h"
#include "media/render/Font.h"
#include "net/lobby/QORClient.h"
#include "ui/InterfaceColors.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowPainter.h"

namespace Tarv {

void ChannelNameWindow::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"area", own.area);
    fields(u"labelArea", labelArea);
    fields(u"valueArea", valueArea);
    fields.EnumName(u"labelFontId", FontUsageNames(), labelFontId);
    fields.EnumName(u"valueFontId", FontUsageNames(), valueFontId);
    fields(u"labelStringId", labelStringId);
}

void ChannelNameWindow::Render(const Point&)
{
    WindowPainter& painter = GetWindowPainter();
    const IntRect label = RelativeTo(*this, labelArea);
    const IntRect value = RelativeTo(*this, valueArea);
    // An id without a text gives null, which drops the label but not the channel name below it.
    if (const char16_t* text = LookUpText(labelStringId.View()))
        painter.PaintText(text, label, WindowColor(), labelFontId, 0, 0);
    // Outside a channel the name is empty and its place stays blank, with the label still showing.
    if (!lobby_.Channel().empty())
        painter.PaintText(lobby_.Channel(), value, FadedBy(GetInterfaceColor(u"highlight"), alpha), valueFontId, 0, 0);
    if (GetWindowDebugSwitches().showWindowAreas) {
        painter.PaintRectangleBorder(Color::Named(static_cast<NamedColor>(135)), area, 1);
        painter.PaintRectangleBorder(Color::Named(static_cast<NamedColor>(9)), label, 1);
        painter.PaintRectangleBorder(Color::Named(static_cast<NamedColor>(10)), value, 1);
    }
}

} // namespace Tarv
