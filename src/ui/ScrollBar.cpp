/*
 * Turns presses, drags, wheel, keys and pad input into a new position, which Place limits before
 * NotifyChanged tells the callback. OnCursorDown records the pressed part, the times and the drag
 * state, and Render acts on them frame by frame until OnAnyCursorUp clears them, so repeats and
 * drags advance only while the bar is rendered. Hit testing, dragging and drawing share the
 * rectangles of Geometry, which are worked out anew from the range, page size and position on each
 * call.
 */
#include "ui/ScrollBar.h"

#include "foundation/Timer.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

// The length of a brush's image along the bar; 0 without a brush.
int64_t ImageLength(const Brush* brush, bool vertical)
{
    if (!brush)
        return 0;
    const IntSize size = RectSize(brush->states[kBrushStateNormal].pixelBox);
    return std::max<int64_t>(0, vertical ? size.height : size.width);
}

} // namespace

ScrollBar::ScrollBar(const char16_t* windowName, int32_t barOrientation)
    : Window(windowName), orientation(barOrientation)
{
    tabStop = true;
}

ScrollBar::~ScrollBar()
{
    RemoveAllChildren();
}

void ScrollBar::Place(int64_t value)
{
    // Worked out in 64 bits, because maximum - pageSize can leave the 32-bit range.
    const int64_t highest = int64_t{maximum} - pageSize;
    if (value > highest)
        value = highest;
    // Tested after the upper limit so that it has the last word: with minimum 0, maximum 10 and
    // pageSize 15, highest is -5 and the position still ends at 0.
    if (value < minimum)
        value = minimum;
    position = SaturateToInt(value);
}

void ScrollBar::SetPosition(int32_t value)
{
    Place(value);
}

void ScrollBar::NotifyChanged()
{
    if (callback)
        callback->OnScrollBarChanged(*this);
}

int32_t ScrollBar::LineStep() const
{
    // A range of 200 gives 10. A range of 10 gives 0.5, which is raised to 1 so that an arrow
    // press still moves; an empty or inverted range also gives 1.
    return std::max(1, SaturateToInt(static_cast<double>(Range()) * kLineShare));
}

void ScrollBar::ScrollBack(bool byPage)
{
    // Without a page size a page step becomes a line step. The callback runs even when the
    // position was already at its limit.
    const int64_t step = byPage && pageSize != 0 ? pageSize : LineStep();
    Place(int64_t{position} - step);
    NotifyChanged();
}

void ScrollBar::ScrollForward(bool byPage)
{
    const int64_t step = byPage && pageSize != 0 ? pageSize : LineStep();
    Place(int64_t{position} + step);
    NotifyChanged();
}

void ScrollBar::ScrollByWheel(float amount)
{
    // A positive amount moves towards the minimum. With wheelStep at its default of 0 the position
    // stays put, though the callback still runs.
    Place(int64_t{position} - SaturateToInt(static_cast<double>(amount) * wheelStep));
    NotifyChanged();
}

ScrollBarGeometry ScrollBar::Geometry() const
{
    WindowImpl& impl = GetWindowImpl();
    const Brush* backdrop = impl.GetScrollBarBackdropBrush(orientation);
    const Brush::Margins margins = backdrop ? backdrop->contentMargins : Brush::Margins{};
    const bool vertical = IsVertical();
    ScrollBarGeometry g;
    g.track = margins.Inset(area);
    g.beginArrow = area;
    g.endArrow = area;
    if (vertical) {
        g.beginArrow.bottom = WrappingAdd(area.top, margins.top);
        g.endArrow.top = WrappingSubtract(area.bottom, margins.bottom);
    } else {
        g.beginArrow.right = WrappingAdd(area.left, margins.left);
        g.endArrow.left = WrappingSubtract(area.right, margins.right);
    }

    // The thumb starts out as the whole track and stays so when the range is empty or one page
    // covers it.
    g.thumb = g.track;
    const int64_t trackStart = vertical ? g.track.top : g.track.left;
    const int64_t trackEnd = vertical ? g.track.bottom : g.track.right;
    const int64_t range = Range();
    const int64_t page = std::max(0, pageSize);
    // Requiring page < range also keeps the divisors below, range and range - page, above zero.
    if (range > 0 && page < range) {
        const double trackLength = static_cast<double>(trackEnd - trackStart);
        const int64_t overlay = ImageLength(impl.GetScrollBarThumbOverlayBrush(orientation, false), vertical);
        // The thumb takes the page's share of the track but is never shorter than its overlay
        // image. With a 200 pixel track, a range of 100 and a page of 25 it is 50 pixels long, if
        // the image is no longer than that.
        const int64_t length =
            std::max<int64_t>(SaturateToInt(std::ceil(trackLength * static_cast<double>(page) / range)), overlay);
        // The share of the way scrolled. In the same example, with minimum 0, position 30 gives 30
        // / 75 = 0.4, and the thumb starts 0.4 * 150 = 60 pixels into the track. The clamp below
        // keeps it on the track if the range was changed without placing the position again.
        const double t = static_cast<double>(int64_t{position} - minimum) / static_cast<double>(range - page);
        const int64_t start =
            trackStart + SaturateToInt(static_cast<double>(trackEnd - length - trackStart) * std::clamp(t, 0.0, 1.0));
        int32_t& thumbStart = vertical ? g.thumb.top : g.thumb.left;
        int32_t& thumbEnd = vertical ? g.thumb.bottom : g.thumb.right;
        thumbStart = SaturateToInt(start);
        thumbEnd = SaturateToInt(start + length);
    }
    return g;
}

int32_t ScrollBar::HitTest(const Point& point) const
{
    const ScrollBarGeometry g = Geometry();
    const bool vertical = IsVertical();
    const int32_t p = Along(point);
    const int32_t thumbStart = vertical ? g.thumb.top : g.thumb.left;
    const int32_t thumbEnd = vertical ? g.thumb.bottom : g.thumb.right;
    // Only the coordinate along the bar counts, so a point beyond either end still yields an
    // arrow. Callers that need the point to be inside must test the area themselves, as Render
    // does.
    if (p < thumbStart)
        return p > (vertical ? g.beginArrow.bottom : g.beginArrow.right) ? kScrollBarTrackBefore
                                                                          : kScrollBarBeginArrow;
    if (p <= thumbEnd)
        return kScrollBarThumb;
    return p < (vertical ? g.endArrow.top : g.endArrow.left) ? kScrollBarTrackAfter : kScrollBarEndArrow;
}

void ScrollBar::DragBy(int32_t pixels)
{
    const ScrollBarGeometry g = Geometry();
    const bool vertical = IsVertical();
    const int64_t track = vertical ? int64_t{g.track.bottom} - g.track.top : int64_t{g.track.right} - g.track.left;
    const int64_t thumb = vertical ? int64_t{g.thumb.bottom} - g.thumb.top : int64_t{g.thumb.right} - g.thumb.left;
    const int64_t movable = track - thumb;
    // A thumb that cannot move is dragged nowhere.
    const float moved = movable > 0 ? static_cast<float>(pixels) / static_cast<float>(movable) : 0.0f;
    const float held = dragRemainder + moved;
    const int64_t span = int64_t{maximum} - pageSize - minimum;
    // Only whole positions can be applied, so the rest is carried in dragRemainder as a fraction
    // of the span. With a span of 75 and 150 movable pixels, 3 pixels are 0.02 of the way, or 1.5
    // steps: the position moves by 1 and about 0.0067 is kept. Without this, slow drags would lose
    // movement. Rounding down makes a backward drag step early and keep a positive rest.
    const double steps = std::floor(static_cast<double>(span) * held);
    const int64_t whole = SaturateToInt(steps);
    Place(int64_t{position} + whole);
    NotifyChanged();
    if (whole != 0 && span != 0)
        dragRemainder = held - static_cast<float>(whole) / static_cast<float>(span);
    else
        dragRemainder += moved;
}

void ScrollBar::Step(int32_t part)
{
    switch (part) {
    case kScrollBarBeginArrow:
        ScrollBack(false);
        break;
    case kScrollBarEndArrow:
        ScrollForward(false);
        break;
    case kScrollBarTrackBefore:
        ScrollBack(true);
        break;
    case kScrollBarTrackAfter:
        ScrollForward(true);
        break;
    // The thumb and kScrollBarPartNone take no step.
    default:
        break;
    }
}

bool ScrollBar::OnCursorDown(const Point& cursor, int32_t)
{
    pressedPart = HitTest(cursor);
    pressTime = RealTimer::Now();
    repeatTime = pressTime;
    if (pressedPart == kScrollBarThumb) {
        isDragging = true;
        dragCursor = cursor;
        // A fraction left from an earlier drag must not move this one.
        dragRemainder = 0.0f;
    } else {
        // The first step is taken at once; AutoRepeat adds the later ones.
        Step(pressedPart);
    }
    return true;
}

void ScrollBar::OnAnyCursorUp(const Point&, int32_t)
{
    pressedPart = kScrollBarPartNone;
    isDragging = false;
}

bool ScrollBar::OnScrollWheel(const Point&, float amount)
{
    ScrollByWheel(amount);
    return true;
}

bool ScrollBar::OnKey(const WindowKeyEvent& event)
{
    if (!IsFocused())
        return false;
    if (event.kind == kWindowKeyUp) {
        ScrollBack(true);
        return true;
    }
    if (event.kind == kWindowKeyDown) {
        ScrollForward(true);
        return true;
    }
    return false;
}

bool ScrollBar::OnPadDirection(const WindowPadEvent& event)
{
    if (!padNavigation || event.source != 0)
        return false;
    // dy wins over dx: it scrolls by pages, and dx, by lines, counts only when dy is 0.
    if (event.dy < 0)
        ScrollForward(true);
    else if (event.dy > 0)
        ScrollBack(true);
    else if (event.dx < 0)
        ScrollBack(false);
    else if (event.dx > 0)
        ScrollForward(false);
    return true;
}

void ScrollBar::AutoRepeat()
{
    const float now = RealTimer::Now();
    if (now - pressTime <= kRepeatDelay) {
        // Moving repeatTime along during the delay keeps the delay itself from being caught up as
        // a burst of steps when it ends.
        repeatTime = now;
        return;
    }
    // If 0.05 s have passed since repeatTime, three steps are taken and repeatTime ends 0.01 s
    // ahead of now, which keeps the average rate steady across uneven frames.
    for (int32_t i = 0; i < kMaxRepeatSteps; ++i) {
        if (!(now > repeatTime))
            return;
        Step(pressedPart);
        repeatTime += kRepeatInterval;
    }
    // Reached only when the step limit was used up; the remaining backlog is dropped.
    repeatTime = now;
}

void ScrollBar::Render(const Point& cursor)
{
    // The part under the cursor is tested again each frame, so paging through the track stops once
    // the thumb arrives under the cursor.
    if (!isDragging && pressedPart != kScrollBarPartNone && RectContains(area, cursor) &&
        HitTest(cursor) == pressedPart)
        AutoRepeat();
    if (isDragging && area.bottom > area.top && Range() > 0) {
        DragBy(WrappingSubtract(Along(cursor), Along(dragCursor)));
        // DragBy takes the movement since the last frame, so the reference point must follow the
        // cursor or the same pixels would count again.
        dragCursor = cursor;
    }
    // Taken after the steps above so that the thumb is drawn at its new position.
    const ScrollBarGeometry g = Geometry();
    GetWindowImpl().DrawScrollBar(*this, isDragging, g.thumb, g.beginArrow, g.endArrow);
}

} // namespace Tarv
