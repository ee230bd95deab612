/*
 * Feeds input events from a first-in, first-out queue: the test's calls append to its end and
 * PollEvent takes from its front. Click, TapKey and Type are built from the simpler events, so a
 * reader cannot tell them from separate calls.
 */
#include "platform/RecordingInputSource.h"

namespace Tarv::Platform {

bool RecordingInputSource::PollEvent(InputEvent& event)
{
    // With nothing queued, the caller's event is left as it was.
    if (pending_.empty())
        return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

void RecordingInputSource::MoveCursor(int32_t x, int32_t y)
{
    Queue(InputEvent{.kind = InputEventKind::CursorMove, .x = x, .y = y});
}

void RecordingInputSource::PressButton(int32_t button)
{
    Queue(InputEvent{.kind = InputEventKind::ButtonDown, .button = button});
}

void RecordingInputSource::ReleaseButton(int32_t button)
{
    Queue(InputEvent{.kind = InputEventKind::ButtonUp, .button = button});
}

void RecordingInputSource::Click(int32_t x, int32_t y, int32_t button)
{
    // The move comes first so that the press is read with the cursor already in place.
    MoveCursor(x, y);
    PressButton(button);
    ReleaseButton(button);
}

void RecordingInputSource::TurnWheel(float notches)
{
    Queue(InputEvent{.kind = InputEventKind::Wheel, .wheel = notches});
}

void RecordingInputSource::PressKey(InputKey key, int32_t repeatCount)
{
    Queue(InputEvent{.kind = InputEventKind::KeyDown, .key = key, .repeatCount = repeatCount});
}

void RecordingInputSource::ReleaseKey(InputKey key)
{
    Queue(InputEvent{.kind = InputEventKind::KeyUp, .key = key});
}

void RecordingInputSource::TapKey(InputKey key)
{
    PressKey(key);
    ReleaseKey(key);
}

void RecordingInputSource::Type(std::u16string_view text)
{
    // This walks UTF-16 units, so a character outside the basic plane queues two events, one per
    // surrogate.
    for (const char16_t character : text)
        Queue(InputEvent{.kind = InputEventKind::Character, .character = character});
}

} // namespace Tarv::Platform
