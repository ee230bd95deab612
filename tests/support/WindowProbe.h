/*
 * Appends each handled operation to the shared log, then answers from public flags, so a test
 * steers how an event travels and reads the order back. By default clicks go on to Window's own
 * handling, while wheel, keys and cursor queries are declined. The log is held by reference and
 * must outlive the probes.
 */
#pragma once
// A window that logs the operations it receives, for tests of the window
// tree: "<name>:<operation>" lines, in order, into a log the test shares
// between its windows.

#include "support/TestSupport.h"
#include "ui/Window.h"

#include <string>
#include <vector>

namespace Tarv::TestKit {

class WindowProbe : public Window {
public:
    WindowProbe(const char16_t* windowName, std::vector<std::string>& sharedLog)
        : Window(windowName), log(sharedLog)
    {
    }
    // Runs while this is still a WindowProbe, so a virtual call made during the removal still
    // finds the overrides, the log and the flags.
    ~WindowProbe() override { RemoveAllChildren(); }

    bool OnCursorDown(const Point& cursor, int32_t button) override
    {
        Note("CursorDown");
        // With takesClicks off, the base handler isn't called at all.
        return takesClicks && Window::OnCursorDown(cursor, button);
    }
    bool OnCursorUp(const Point& cursor, int32_t button) override
    {
        Note("CursorUp");
        return takesClicks && Window::OnCursorUp(cursor, button);
    }
    void OnAnyCursorUp(const Point&, int32_t) override { Note("AnyCursorUp"); }
    void OnPreCursorQuery() override { Note("PreCursorQuery"); }
    bool OnCursorQuery(const Point&) override
    {
        Note("CursorQuery");
        return claimsCursor;
    }
    bool OnScrollWheel(const Point&, float) override
    {
        Note("Wheel");
        return takesWheel;
    }
    bool OnKey(const WindowKeyEvent& event) override
    {
        // The kind is logged as its number, such as "Key2".
        Note("Key" + std::to_string(event.kind));
        return takesKeys;
    }
    void Render(const Point&) override { Note("Render"); }
    void RenderOverChildren(const Point&) override { Note("RenderOver"); }
    void OnAreaChanged() override { Note("AreaChanged"); }
    void Relayout() override { Note("Relayout"); }
    void OnAddedToWindowTree() override
    {
        Note("Added");
        // Read only at this moment, so focusable must be set before the probe is added.
        if (focusable)
            JoinFocusWindow();
    }

    void Note(const std::string& what) { log.push_back(Narrow(name) + ":" + what); }

    std::vector<std::string>& log;
    bool takesClicks = true;
    bool claimsCursor = false;
    bool takesWheel = false;
    bool takesKeys = false;
    bool focusable = false;
};

} // namespace Tarv::TestKit
