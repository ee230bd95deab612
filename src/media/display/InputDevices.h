#pragma once
// Two small device layers that turn raw device state into input events for
// the input system: the keyboard, mouse and one joystick (its buttons,
// axes and point-of-view hat become events), and up to four game
// controllers (buttons, direction pad, two sticks and two triggers).
// Reading the devices is the platform's (platform/InputSource.h); this
// fixes the change detection, the dead zones, the scaling and the order of
// the events.
//
// Joystick axes go out every frame, divided by 1000 with a dead zone of
// 0.2; controller axes go out whenever a controller's packet number
// changes, its sticks and triggers cut to 0 inside their dead zones.

#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "platform/InputSource.h"

#include <cstdint>

namespace Tarv {

// The input system's receiver of device events; it sits above and
// implements this.
class UserInputReceiver {
public:
    virtual void OnControllerButton(int32_t controller, int32_t button, bool pressed) = 0;
    // Axes 0 to 3 are the sticks (left x, left y, right x, right y) in -1 to
    // 1; 4 and 5 the triggers in 0 to 1.
    virtual void OnControllerAxis(int32_t controller, int32_t axis, float value) = 0;
    virtual void OnControllerDirectionPad(int32_t controller, int32_t pad, int32_t x, int32_t y) = 0;
    virtual void OnJoystickButton(int32_t joystick, int32_t button, bool pressed) = 0;
    virtual void OnJoystickAxis(int32_t joystick, int32_t axis, float value) = 0;
    virtual void OnJoystickHat(int32_t joystick, int32_t hat, const Point& direction) = 0;

protected:
    ~UserInputReceiver() = default;
};

// The keyboard, the mouse and one joystick.
class DirectInputDevices {
public:
    static constexpr int32_t kJoystickAxisCount = 7;
    static constexpr float kJoystickAxisScale = 1000.0f;
    static constexpr float kJoystickDeadZone = 0.2f;

    // Once per frame: marks the keyboard and mouse acquired when they exist,
    // reads and dispatches the joystick.
    void Update(UserInputReceiver& receiver);
    // Buttons that changed, every axis, the hat when it moved.
    void DispatchJoystick(const Platform::JoystickState& state, UserInputReceiver& receiver);
    // The device's product name, cut to 255 characters.
    FixedString<256> GetDeviceProductName(Platform::InputDeviceKind kind) const;
    void EnumerateJoysticks();

    // The devices are read here; the build's source has none.
    Platform::InputSource* source = nullptr;
    int32_t frameCount = 0;
    Platform::KeyboardState keyboardState;
    Platform::MouseState mouseState;
    Platform::JoystickState joystickState;
    bool keyboardAcquired = false;
    bool mouseAcquired = false;
    DynamicVector<Platform::JoystickInstance, 1> joysticks;
    // The joystick's last buttons, raw axes and hat.
    FixedArray<uint8_t, Platform::kJoystickButtonCount> lastButtons{};
    FixedArray<int32_t, kJoystickAxisCount> lastAxes{};
    uint32_t lastPointOfView = 0;

private:
    Platform::InputSource& Source() const;
};

DirectInputDevices& GetDirectInputDevices();

// The modifier (shift) is held while entry 0 of the keyboard state table
// is 1; every modifier test of the interface reads that entry.
bool IsModifierHeld();
void SetModifierHeld(bool held);

// The hat's direction for a point-of-view value: the eight directions at
// every 45 degrees, (0, 0) for anything else (centred).
Point HatDirection(uint32_t pointOfView);

// Game controllers; their last states are the engine core's.
class GameControllers {
public:
    static constexpr int32_t kLeftStickDeadZone = 7848;
    static constexpr int32_t kRightStickDeadZone = 8688;
    static constexpr int32_t kTriggerThreshold = 30;

    // Reads every connected controller, and controller 0 always, and
    // dispatches what changed. A controller that answers connected joins
    // the ones read.
    static void Update(UserInputReceiver& receiver);
    // Nothing when the packet number is the last one; else the direction
    // pad when it moved, the buttons that changed, then the six axes of the
    // new state with its dead zones applied.
    static void Dispatch(int32_t controller, const Platform::ControllerState& state, UserInputReceiver& receiver);
    // The direction-pad bits of a button mask as (x, y), up being -1.
    static Point DirectionOf(uint16_t buttons);
    // The debug page: controller 0's last state at (5, 5).
    static void ShowControllerState();

    // Read through the same source as the joystick.
    static Platform::InputSource& Source();
};

} // namespace Tarv
