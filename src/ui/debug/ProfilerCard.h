#pragma once
// The card that shows one node of the profiler's tree over the screen, as
// debug text: the node's children with their time, share of the node's
// time and calls per call of the node, then the children with the worst
// single times. A child's key letter descends into it (when it has
// children of its own) and ',' climbs to the parent. The card is a window
// on the main window while shown, over the whole interface, and takes
// every key meanwhile (its own focus container looks at each key first);
// it keeps its node while hidden.
//
// Without profiler data (no root) the card shows only its header and
// ignores keys.

#include "foundation/DebugTextRender.h"
#include "foundation/containers/DynamicVector.h"
#include "ui/FocusWindow.h"
#include "ui/Window.h"

namespace Tarv {

struct ProfilerNode;

class ProfilerCard final : public Window, public FocusWindowCallback {
public:
    // Where the lines are drawn.
    static constexpr Point kTextPosition{10, 10};
    // The worst times listed at most.
    static constexpr int32_t kWorstTimesShown = 6;

    // Hidden at first.
    ProfilerCard();

    // Shows the card on the main window (at the root the first time), or
    // hides it and takes it off; nothing when it already is so.
    void SetShown(bool show);

    // Every key is the card's.
    bool OnKey(const WindowKeyEvent& event) override;
    bool PreviewKey(const WindowKeyEvent& event) override { return OnKey(event); }
    void Render(const Point& cursor) override;

    const ProfilerNode* currentNode = nullptr;

private:
    void AddChildLines(DebugTextRender::StringList& lines);
    void AddWorstTimes(DebugTextRender::StringList& lines);

    FocusWindow focus_{*this, this};
    DynamicVector<const ProfilerNode*, 1> worstList_;
    DebugTextRender::StringList lines_;
};

// The engine's one card.
ProfilerCard& GetProfilerCard();

} // namespace Tarv
