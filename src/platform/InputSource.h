#pragma once
// What the input layers read of the input devices: whether a keyboard,
// mouse and joystick exist, the joystick's state, the product names, and
// the state of each of four game controllers.
//
// This build opens no input device: NullInputSource has none and answers
// every controller as not connected. FedInputSource (tests) answers the
// states its test puts in it.

#include "foundation/containers/FixedArray.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv::Platform {

inline constexpr int32_t kJoystickButtonCount = 128;
inline constexpr int32_t kControllerCount = 4;

struct KeyboardState {
    FixedArray<uint8_t, 256> keys{};
};

struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    FixedArray<uint8_t, 4> buttons{};
};

// The joystick's axes, sliders, point-of-view hats (hundredths of degrees;
// centred reads as none of the eight directions) and buttons.
struct JoystickState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t rotationX = 0;
    int32_t rotationY = 0;
    int32_t rotationZ = 0;
    FixedArray<int32_t, 2> sliders{};
    FixedArray<uint32_t, 4> pointOfView{};
    FixedArray<uint8_t, kJoystickButtonCount> buttons{};
};

// One game controller: a packet number that changes with every change of
// state, the button mask, two triggers (0 to 255) and two sticks.
struct ControllerState {
    uint32_t packetNumber = 0;
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

// The last state of each controller and whether it is known connected.
struct ControllerStates {
    FixedArray<bool, kControllerCount> connected{};
    FixedArray<ControllerState, kControllerCount> lastState{};
};

enum class InputDeviceKind : int32_t { Keyboard, Mouse, Joystick };

// The keys the interface acts on by their meaning; typed characters come
// as text. Modifier is the shift key, whose state every modifier test reads.
enum class InputKey : int32_t {
    None,
    Backspace,
    Enter,
    Escape,
    Tab,
    Up,
    Down,
    Left,
    Right,
    Delete,
    Home,
    End,
    Space,
    Cut,
    Copy,
    Paste,
    Modifier,
};

enum class InputEventKind : int32_t { CursorMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Character };

// One pointer or keyboard event. Only the fields of its kind mean anything:
// the position of a move, the button (0 primary, 1 secondary, 2 middle) of
// a press or release, the wheel's turn in notches (positive away from the
// user), the key and its repeat count (1 or more) of a key press, the
// character typed.
struct InputEvent {
    InputEventKind kind = InputEventKind::CursorMove;
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = 0;
    float wheel = 0.0f;
    InputKey key = InputKey::None;
    int32_t repeatCount = 1;
    char16_t character = 0;
};

// A joystick the platform found.
struct JoystickInstance {
    std::u16string instanceName;
    std::u16string productName;
};

class InputSource {
public:
    virtual ~InputSource() = default;

    virtual bool HasDevice(InputDeviceKind kind) const = 0;
    // A zeroed state when the read fails.
    virtual JoystickState ReadJoystick() = 0;
    // False, with a zeroed state, when the controller is not connected.
    virtual bool ReadController(int32_t index, ControllerState& state) = 0;
    // Empty for a device that does not exist.
    virtual std::u16string ProductName(InputDeviceKind kind) const = 0;
    virtual std::vector<JoystickInstance> EnumerateJoysticks() const = 0;
    // The oldest event not yet taken; false when none is waiting.
    virtual bool PollEvent(InputEvent& /*event*/) { return false; }
};

class NullInputSource final : public InputSource {
public:
    bool HasDevice(InputDeviceKind) const override { return false; }
    JoystickState ReadJoystick() override { return {}; }
    bool ReadController(int32_t, ControllerState& state) override
    {
        state = {};
        return false;
    }
    std::u16string ProductName(InputDeviceKind) const override { return {}; }
    std::vector<JoystickInstance> EnumerateJoysticks() const override { return {}; }
};

// The states a test feeds: a device exists when its flag is set, a
// controller is connected when its flag is set. It delivers no events.
class FedInputSource final : public InputSource {
public:
    bool HasDevice(InputDeviceKind kind) const override
    {
        return kind == InputDeviceKind::Keyboard ? hasKeyboard : kind == InputDeviceKind::Mouse ? hasMouse : hasJoystick;
    }
    JoystickState ReadJoystick() override { return hasJoystick ? joystick : JoystickState{}; }
    bool ReadController(int32_t index, ControllerState& state) override
    {
        const bool ok = index >= 0 && index < kControllerCount && connected[index];
        state = ok ? controllers[index] : ControllerState{};
        return ok;
    }
    std::u16string ProductName(InputDeviceKind kind) const override
    {
        return HasDevice(kind) ? productName : std::u16string();
    }
    std::vector<JoystickInstance> EnumerateJoysticks() const override { return joysticks; }

    bool hasKeyboard = false;
    bool hasMouse = false;
    bool hasJoystick = false;
    JoystickState joystick;
    FixedArray<bool, kControllerCount> connected{};
    FixedArray<ControllerState, kControllerCount> controllers{};
    std::u16string productName;
    std::vector<JoystickInstance> joysticks;
};

} // namespace Tarv::Platform
