#pragma once
// The root of the window tree. Its first child, the proxy, carries the
// game's top-level windows (front end, HUD, message window, load screen);
// windows added to the main window after the proxy (the profiler card)
// paint over and take input before the whole game interface. Neither takes
// clicks for itself, so a click on empty screen reaches the game view.

#include "ui/Window.h"

namespace Tarv {

class MainWindow final : public Window {
public:
    MainWindow();
    ~MainWindow() override;

    // The proxy covers the main window.
    void OnAreaChanged() override;

    Window& Proxy() { return proxy_; }

private:
    Window proxy_;
};

// The game sets its area to the display, sends it the routed input and
// paints it each rendered frame.
MainWindow& GetMainWindow();

} // namespace Tarv
