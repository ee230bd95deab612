#pragma once
// An input source that a test drives: it has a keyboard and a mouse, and
// delivers the events its test queued, in order, as a real device would
// deliver what the user did between two frames. Nothing else is read from
// it (no joystick, no controller).

#include "platform/InputSource.h"

#include <cstdint>
#include <deque>
#include <string_view>

namespace Tarv::Platform {

class RecordingInputSource final : public InputSource {
public:
    bool HasDevice(InputDeviceKind kind) const override { return kind != InputDeviceKind::Joystick; }
    JoystickState ReadJoystick() override { return {}; }
    bool ReadController(int32_t, ControllerState& state) override
    {
        state = {};
        return false;
    }
    std::u16string ProductName(InputDeviceKind) const override { return {}; }
    std::vector<JoystickInstance> EnumerateJoysticks() const override { return {}; }
    bool PollEvent(InputEvent& event) override;

    void MoveCursor(int32_t x, int32_t y);
    void PressButton(int32_t button);
    void ReleaseButton(int32_t button);
    // Moves there, presses and releases.
    void Click(int32_t x, int32_t y, int32_t button = 0);
    void TurnWheel(float notches);
    void PressKey(InputKey key, int32_t repeatCount = 1);
    void ReleaseKey(InputKey key);
    // Presses and releases.
    void TapKey(InputKey key);
    // One character event per character.
    void Type(std::u16string_view text);

    // Events queued and not yet taken.
    int32_t PendingCount() const { return static_cast<int32_t>(pending_.size()); }

private:
    void Queue(const InputEvent& event) { pending_.push_back(event); }

    std::deque<InputEvent> pending_;
};

} // namespace Tarv::Platform
