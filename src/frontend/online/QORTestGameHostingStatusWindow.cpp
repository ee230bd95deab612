/*
 * Paints a note while the lobby client reports a hosting test, asking it again on every draw, so
 * the note goes without any call to this window.
 */
#include "frontend/online/QORTestGameHostingStatusWindow.h"

#include "archive/ArchiveFields.h"
#include "media/render/Font.h"
#include "net/lobby/QORClient.h"
#include "ui/InterfaceColors.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowPainter.h"

namespace Tarv {

bool IsHostTestRunning(const QORClient& lobby)
{
    // Both states count, so the note covers a test that is requested but not yet running.
    return lobby.IsGameHostTestRequested() || lobby.IsGameHostTestRunning();
}

void QORTestGameHostingStatusWindow::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"area", own.area);
    fields.EnumName(u"fontId", FontUsageNames(), fontId);
    fields(u"isTestingStringId", isTestingStringId);
}

void QORTestGameHostingStatusWindow::Render(const Point&)
{
    WindowPainter& painter = GetWindowPainter();
    if (IsHostTestRunning(lobby_)) {
        // A text id without a text leaves the note unpainted.
        if (const char16_t* text = LookUpText(isTestingStringId.View()))
            painter.PaintText(text, area, FadedBy(GetInterfaceColor(u"negative"), alpha), fontId, 0, 1);
    }
    if (GetWindowDebugSwitches().showWindowAreas)
        painter.PaintRectangleBorder(Color::Named(static_cast<NamedColor>(135)), area, 1);
}

} // namespace Tarv
