#pragma once
// A track with a draggable thumb and an arrow at each end, horizontal or
// vertical, over an integer range. It takes presses, drags, the wheel, the
// arrow keys and pad directions itself, repeats a held press after a delay,
// and tells its callback after every change of position. Its look and the
// length of its arrows come from the window implementation (WindowImpl.h):
// the arrows are as long as the backdrop brush's content margins.
//
// The position is kept within minimum .. maximum - pageSize by every
// change; the owner sets the range and page size. Whatever the numbers (an
// empty or inverted range, a page larger than the range), the geometry and
// the steps stay finite: a drag over a thumb that cannot move does nothing.

#include "ui/Window.h"
#include "ui/WindowImpl.h"

#include <cstdint>

namespace Tarv {

class ScrollBar;

class ScrollBarCallback {
public:
    virtual void OnScrollBarChanged(ScrollBar& bar) = 0;

protected:
    ~ScrollBarCallback() = default;
};

enum ScrollBarPart : int32_t {
    kScrollBarPartNone = -1,
    kScrollBarBeginArrow = 0,
    kScrollBarEndArrow = 1,
    kScrollBarThumb = 2,
    kScrollBarTrackBefore = 3,
    kScrollBarTrackAfter = 4,
};

struct ScrollBarGeometry {
    IntRect track;
    IntRect beginArrow;
    IntRect endArrow;
    IntRect thumb;
};

class ScrollBar : public Window {
public:
    // A held press repeats after this delay, at this interval, and catches
    // up at most this many steps in one frame.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.02f;
    static constexpr int32_t kMaxRepeatSteps = 11;
    // A line is this share of the range, at least one position.
    static constexpr double kLineShare = 0.05;

    ScrollBar(const char16_t* windowName, int32_t barOrientation);
    ~ScrollBar() override;

    // By a page (when one is set) or by a line, then the callback.
    void ScrollBack(bool byPage);
    void ScrollForward(bool byPage);
    void ScrollByWheel(float amount);
    // The thumb moved by pixels along the bar.
    void DragBy(int32_t pixels);
    // The part under the point, by its coordinate along the bar.
    int32_t HitTest(const Point& point) const;
    ScrollBarGeometry Geometry() const;
    // Within the range, without the callback.
    void SetPosition(int32_t value);
    void NotifyChanged();

    void OnAnyCursorUp(const Point& cursor, int32_t button) override;
    bool OnCursorDown(const Point& cursor, int32_t button) override;
    bool OnScrollWheel(const Point& cursor, float amount) override;
    bool OnKey(const WindowKeyEvent& event) override;
    bool OnPadDirection(const WindowPadEvent& event) override;
    void Render(const Point& cursor) override;
    void OnAddedToWindowTree() override { JoinFocusWindow(); }

    ScrollBarCallback* callback = nullptr;
    int32_t orientation;
    // The width of a vertical (height of a horizontal) bar, for the owner's
    // layout.
    int32_t thickness = 0;
    int32_t wheelStep = 0;
    int32_t lineStep = 1;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t position = 0;
    int32_t pageSize = 0;
    bool isDragging = false;
    Point dragCursor;
    float dragRemainder = 0.0f;
    int32_t pressedPart = kScrollBarPartNone;
    float pressTime = 0.0f;
    float repeatTime = 0.0f;

private:
    bool IsVertical() const { return orientation == kScrollBarVertical; }
    int32_t Along(const Point& point) const { return IsVertical() ? point.y : point.x; }
    int64_t Range() const { return int64_t{maximum} - minimum; }
    int32_t LineStep() const;
    // Takes one step of the held part.
    void Step(int32_t part);
    void AutoRepeat();
    // The position limited to minimum .. maximum - pageSize, the minimum
    // winning when the two cross.
    void Place(int64_t value);
};

} // namespace Tarv
