/*
 * Compares freshly read device states with the last ones and sends the differences to a receiver
 * as input events. The joystick's history lives in the one DirectInputDevices object, while the
 * game controllers' history lives in the engine core and their code is static. Each Update reads
 * through the shared input source and passes the state to a dispatch method, which sends the
 * events and then stores what the next call compares against. Both need calling once per frame for
 * changes to be noticed.
 */
#include "media/display/InputDevices.h"

#include "foundation/Core.h"
#include "foundation/DebugTextRender.h"

#include <cmath>
#include <iterator>

namespace Tarv {

namespace {

// Used while no source is set, so the Source methods can return a reference and their callers need
// no null check.
Platform::NullInputSource g_noInput;

struct DirectionPadEntry {
    uint16_t mask;
    int32_t x;
    int32_t y;
};

constexpr DirectionPadEntry kDirectionPad[] = {{1, 0, -1}, {2, 0, 1}, {4, -1, 0}, {8, 1, 0}};
// Controller buttons 0 to 9 by their bits.
constexpr uint16_t kButtons[] = {16, 32, 64, 128, 256, 512, 4096, 8192, 16384, 32768};

struct HatEntry {
    uint32_t value;
    Point direction;
};

// Values run clockwise from up in steps of 4500, with y growing downwards: 4500 is up and right,
// (1, -1).
constexpr HatEntry kHatDirections[] = {{0, {0, -1}},     {4500, {1, -1}},  {9000, {1, 0}},   {13500, {1, 1}},
                                       {18000, {0, 1}},  {22500, {-1, 1}}, {27000, {-1, 0}}, {31500, {-1, -1}}};

// The zone is a square with its edges included, and both axes must lie inside it. With zone 7848,
// (7848, 0) is inside, but (8000, 100) is outside and keeps its small y as well.
bool InDeadZone(int32_t x, int32_t y, int32_t zone)
{
    return x >= -zone && x <= zone && y >= -zone && y <= zone;
}

} // namespace

DirectInputDevices& GetDirectInputDevices()
{
    static DirectInputDevices devices;
    return devices;
}

bool IsModifierHeld()
{
    // Just the value 1 counts as held, so code that writes this entry directly must store 1 and
    // not another nonzero value.
    return GetDirectInputDevices().keyboardState.keys[0] == 1;
}

void SetModifierHeld(bool held)
{
    GetDirectInputDevices().keyboardState.keys[0] = held ? 1 : 0;
}

Platform::InputSource& DirectInputDevices::Source() const
{
    return source ? *source : g_noInput;
}

void DirectInputDevices::Update(UserInputReceiver& receiver)
{
    Platform::InputSource& input = Source();
    // The flag is set here and not cleared again when the device is no longer reported.
    if (input.HasDevice(Platform::InputDeviceKind::Keyboard) && !keyboardAcquired)
        keyboardAcquired = true;
    if (input.HasDevice(Platform::InputDeviceKind::Mouse) && !mouseAcquired)
        mouseAcquired = true;
    if (input.HasDevice(Platform::InputDeviceKind::Joystick)) {
        joystickState = input.ReadJoystick();
        DispatchJoystick(joystickState, receiver);
    }
    ++frameCount;
}

void DirectInputDevices::DispatchJoystick(const Platform::JoystickState& state, UserInputReceiver& receiver)
{
    for (int32_t i = 0; i < Platform::kJoystickButtonCount; ++i) {
        const uint8_t now = state.buttons[i];
        // Compared as pressed or not, so a change between two nonzero values sends no event.
        if ((lastButtons[i] == 0) != (now == 0))
            receiver.OnJoystickButton(0, i, now != 0);
        lastButtons[i] = now;
    }
    const int32_t axes[kJoystickAxisCount] = {state.x,         state.y,         state.z,         state.rotationX,
                                              state.rotationY, state.rotationZ, state.sliders[0]};
    for (int32_t i = 0; i < kJoystickAxisCount; ++i) {
        // A raw 150 becomes 0.15, which is inside the dead zone and goes out as 0; a raw -250 goes
        // out as -0.25.
        float value = static_cast<float>(axes[i]) / kJoystickAxisScale;
        if (std::fabs(value) < kJoystickDeadZone)
            value = 0.0f;
        receiver.OnJoystickAxis(0, i, value);
        // The raw value is kept, before scaling and dead zone.
        lastAxes[i] = axes[i];
    }
    // Raw values are compared, so a move between two values missing from the table sends (0, 0)
    // again.
    if (state.pointOfView[0] != lastPointOfView) {
        receiver.OnJoystickHat(0, 0, HatDirection(state.pointOfView[0]));
        lastPointOfView = state.pointOfView[0];
    }
}

FixedString<256> DirectInputDevices::GetDeviceProductName(Platform::InputDeviceKind kind) const
{
    return FixedString<256>(std::u16string_view(Source().ProductName(kind)));
}

void DirectInputDevices::EnumerateJoysticks()
{
    joysticks.Clear();
    for (const Platform::JoystickInstance& joystick : Source().EnumerateJoysticks())
        joysticks.PushBack(joystick);
}

Point HatDirection(uint32_t pointOfView)
{
    // The match is exact: 4600 is not rounded to 4500 but gives (0, 0).
    for (const HatEntry& entry : kHatDirections) {
        if (entry.value == pointOfView)
            return entry.direction;
    }
    return Point{0, 0};
}

Platform::InputSource& GameControllers::Source()
{
    DirectInputDevices& devices = GetDirectInputDevices();
    return devices.source ? *devices.source : g_noInput;
}

void GameControllers::Update(UserInputReceiver& receiver)
{
    Platform::ControllerStates& states = GetCore().Controllers();
    for (int32_t c = 0; c < Platform::kControllerCount; ++c) {
        Platform::ControllerState state;
        const bool answered = Source().ReadController(c, state);
        // A controller is skipped only if it has not been marked connected, is not controller 0
        // and did not answer. Once marked it stays in the loop, as nothing here clears the mark.
        if (!states.connected[c] && c != 0 && !answered)
            continue;
        Dispatch(c, state, receiver);
        states.connected[c] = true;
    }
}

Point GameControllers::DirectionOf(uint16_t buttons)
{
    Point direction;
    // Bits add up: mask 9 holds 1 and 8 and gives (1, -1), while opposite bits such as 1 and 2
    // cancel to 0.
    for (const DirectionPadEntry& entry : kDirectionPad) {
        if (buttons & entry.mask) {
            direction.x += entry.x;
            direction.y += entry.y;
        }
    }
    return direction;
}

void GameControllers::Dispatch(int32_t controller, const Platform::ControllerState& state, UserInputReceiver& receiver)
{
    if (controller < 0 || controller >= Platform::kControllerCount)
        return;
    // A reference into the core's record, so writing to it below changes what the next call
    // compares against.
    Platform::ControllerState& last = GetCore().Controllers().lastState[controller];
    if (state.packetNumber == last.packetNumber)
        return;
    const Point direction = DirectionOf(state.buttons);
    // Directions are compared rather than bits, so pressing two opposite bits together sends
    // nothing.
    if (!(direction == DirectionOf(last.buttons)))
        receiver.OnControllerDirectionPad(controller, 0, direction.x, direction.y);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kButtons)); ++i) {
        const bool pressed = (state.buttons & kButtons[i]) != 0;
        if (pressed != ((last.buttons & kButtons[i]) != 0))
            receiver.OnControllerButton(controller, i, pressed);
    }
    // Stored only after the pad and button comparisons, which need the old state. The dead zones
    // below then alter this stored copy and leave the caller's state as it was.
    last = state;
    if (InDeadZone(last.thumbLX, last.thumbLY, kLeftStickDeadZone))
        last.thumbLX = last.thumbLY = 0;
    if (InDeadZone(last.thumbRX, last.thumbRY, kRightStickDeadZone))
        last.thumbRX = last.thumbRY = 0;
    // The threshold itself passes: 29 becomes 0, while 30 is kept and goes out as 30 / 255, about
    // 0.12.
    if (last.leftTrigger < kTriggerThreshold)
        last.leftTrigger = 0;
    if (last.rightTrigger < kTriggerThreshold)
        last.rightTrigger = 0;
    const float axes[] = {last.thumbLX / 32767.0f,    last.thumbLY / 32767.0f,    last.thumbRX / 32767.0f,
                          last.thumbRY / 32767.0f,    last.leftTrigger / 255.0f, last.rightTrigger / 255.0f};
    // All six axes go out on each new packet, changed or not, so a stick back in its dead zone is
    // reported as 0.
    for (int32_t axis = 0; axis < static_cast<int32_t>(std::size(axes)); ++axis)
        receiver.OnControllerAxis(controller, axis, axes[axis]);
}

void GameControllers::ShowControllerState()
{
    // Reads the state as Dispatch stored it, so sticks and triggers inside their dead zones show
    // as 0 and not as raw readings.
    const Platform::ControllerState& state = GetCore().Controllers().lastState[0];
    DebugTextRender::StringList lines;
    DebugTextRender::Print(lines, u"wButtons:%d", state.buttons);
    DebugTextRender::Print(lines, u"bLeftTrigger:%d", state.leftTrigger);
    DebugTextRender::Print(lines, u"bRightTrigger:%d", state.rightTrigger);
    DebugTextRender::Print(lines, u"sThumbLX:%d", state.thumbLX);
    DebugTextRender::Print(lines, u"sThumbLY:%d", state.thumbLY);
    DebugTextRender::Print(lines, u"sThumbRX:%d", state.thumbRX);
    DebugTextRender::Print(lines, u"sThumbRY:%d", state.thumbRY);
    DebugTextRender::DrawStrings(Point{5, 5}, lines, DebugTextRender::kAlignLeft, false, u':');
}

} // namespace Tarv
