/*
 * Builds the root window with its proxy child and hands out the single instance, made on first
 * use.
 */
#include "ui/MainWindow.h"

namespace Tarv {

MainWindow::MainWindow() : Window(u"MainWindow"), proxy_(u"ProxyTopLevelChild")
{
    consumesCursorClicks = false;
    proxy_.consumesCursorClicks = false;
    AddChild(proxy_);
}

// Detaches proxy_ before it is destroyed as a member.
MainWindow::~MainWindow()
{
    RemoveAllChildren();
}

void MainWindow::OnAreaChanged()
{
    proxy_.SetArea(area);
}

MainWindow& GetMainWindow()
{
    static MainWindow window;
    return window;
}

} // namespace Tarv
