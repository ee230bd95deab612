/*
 * Feeds made-up device states to the input code and compares the events it sends with an expected
 * list of text lines. Joystick, keyboard and mouse go through DirectInputDevices, game controllers
 * through GameControllers; both compare a new state with the last one they kept. Those last states
 * live in shared objects, so the fixture clears them around each test. Order is part of what is
 * checked: buttons come before axes, a controller's direction pad before its buttons and a
 * joystick's hat after its axes.
 */
#include "media/display/InputDevices.h"

#include "foundation/Core.h"
#include "support/DebugTextCapture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// Writes each event as a line: "button 0 3 down", "axis 0 1 0.5", ...
class EventJournal final : public UserInputReceiver {
public:
    void OnControllerButton(int32_t controller, int32_t button, bool pressed) override
    {
        Add("button " + std::to_string(controller) + " " + std::to_string(button) + (pressed ? " down" : " up"));
    }
    void OnControllerAxis(int32_t controller, int32_t axis, float value) override
    {
        Add("axis " + std::to_string(controller) + " " + std::to_string(axis) + " " + Number(value));
    }
    void OnControllerDirectionPad(int32_t controller, int32_t pad, int32_t x, int32_t y) override
    {
        Add("pad " + std::to_string(controller) + " " + std::to_string(pad) + " " + std::to_string(x) + "," +
            std::to_string(y));
    }
    void OnJoystickButton(int32_t joystick, int32_t button, bool pressed) override
    {
        Add("joystick button " + std::to_string(joystick) + " " + std::to_string(button) + (pressed ? " down" : " up"));
    }
    void OnJoystickAxis(int32_t joystick, int32_t axis, float value) override
    {
        Add("joystick axis " + std::to_string(joystick) + " " + std::to_string(axis) + " " + Number(value));
    }
    void OnJoystickHat(int32_t joystick, int32_t hat, const Point& direction) override
    {
        Add("hat " + std::to_string(joystick) + " " + std::to_string(hat) + " " + std::to_string(direction.x) + "," +
            std::to_string(direction.y));
    }

    // Returns the lines and empties the list, so the next check sees just what the following
    // update sent.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;

private:
    // Six significant digits keep small values readable: 100 / 32767 becomes 0.00305185, where
    // std::to_string would stop at 0.003052.
    static std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.6g", static_cast<double>(value));
        return text;
    }
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// The program's input devices read from a fed source, with the controllers'
// and joystick's last states cleared before and after.
class InputDevicesTest : public testing::Test {
protected:
    InputDevicesTest() { Reset(); }
    ~InputDevicesTest() override { Reset(); }

    void Reset()
    {
        DirectInputDevices& devices = GetDirectInputDevices();
        // The assignment wipes the source along with the last states, so the source has to be set
        // after it.
        devices = DirectInputDevices{};
        devices.source = &source;
        GetCore().Controllers() = Platform::ControllerStates{};
    }

    // Joystick axes are sent on every update, changed or not. Leaving them out lets a test check
    // that nothing else was repeated.
    std::vector<std::string> JoystickAxesExcept(const std::vector<std::string>& events) const
    {
        std::vector<std::string> others;
        for (const std::string& event : events) {
            if (!event.starts_with("joystick axis"))
                others.push_back(event);
        }
        return others;
    }

    Platform::FedInputSource source;
    EventJournal journal;
};

TEST_F(InputDevicesTest, JoystickButtonsAxesAndHat)
{
    DirectInputDevices& devices = GetDirectInputDevices();
    source.hasJoystick = true;
    // Axis values are divided by 1000, and those below 200 in size are cut to 0. So 150 and -199
    // give 0, 200 gives 0.2 and 500 gives 0.5. The x, y and z axes are numbered 0 to 2, the
    // rotations follow, and the first slider is 6.
    source.joystick.x = 150;        // inside the dead zone
    source.joystick.y = 500;
    source.joystick.z = -1000;
    source.joystick.rotationX = -199;
    source.joystick.sliders[0] = 200; // 0.2 is outside it
    source.joystick.buttons[3] = 0x80;
    source.joystick.pointOfView[0] = 13500;
    devices.Update(journal);
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"joystick button 0 3 down", "joystick axis 0 0 0", "joystick axis 0 1 0.5",
                                        "joystick axis 0 2 -1", "joystick axis 0 3 0", "joystick axis 0 4 0",
                                        "joystick axis 0 5 0", "joystick axis 0 6 0.2", "hat 0 0 1,1"}));
    EXPECT_EQ(devices.frameCount, 1);
    // The kept value is the raw 500, not the 0.5 that was sent.
    EXPECT_EQ(devices.lastAxes[1], 500);

    // The same state again: only the axes, which go out every frame.
    devices.Update(journal);
    EXPECT_TRUE(JoystickAxesExcept(journal.Take()).empty());

    source.joystick.buttons[3] = 0;
    // 127 is the last button of the joystick state. Its value of 1 counts as pressed just as 0x80
    // does above, so the test is for nonzero, not for the high bit.
    source.joystick.buttons[127] = 1;
    source.joystick.pointOfView[0] = 65535; // centred
    devices.Update(journal);
    EXPECT_EQ(JoystickAxesExcept(journal.Take()),
              (std::vector<std::string>{"joystick button 0 3 up", "joystick button 0 127 down", "hat 0 0 0,0"}));
}

// Angles are hundredths of a degree, clockwise from up, and y grows downwards: 9000 is right,
// 18000 is down. Just the eight exact directions count, so 4501 gives no direction, the same as
// the centred 65535.
TEST(InputDevices, HatDirections)
{
    struct Case {
        uint32_t value;
        Point direction;
    };
    const Case cases[] = {{0, {0, -1}},     {4500, {1, -1}},  {9000, {1, 0}},    {13500, {1, 1}},
                          {18000, {0, 1}},  {22500, {-1, 1}}, {27000, {-1, 0}},  {31500, {-1, -1}},
                          {65535, {0, 0}},  {4501, {0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(HatDirection(c.value), c.direction) << c.value;
}

TEST_F(InputDevicesTest, KeyboardAndMouseAreMarkedAcquiredWhenTheyExist)
{
    DirectInputDevices& devices = GetDirectInputDevices();
    devices.Update(journal);
    EXPECT_FALSE(devices.keyboardAcquired);
    source.hasKeyboard = true;
    source.hasMouse = true;
    source.productName = u"Desk Keys";
    devices.Update(journal);
    EXPECT_TRUE(devices.keyboardAcquired);
    EXPECT_TRUE(devices.mouseAcquired);
    EXPECT_TRUE(journal.Take().empty()); // no joystick, no events
    EXPECT_EQ(devices.GetDeviceProductName(Platform::InputDeviceKind::Keyboard), u"Desk Keys");
    // The source has a product name to give, but an absent joystick does not get it.
    EXPECT_EQ(devices.GetDeviceProductName(Platform::InputDeviceKind::Joystick), u"");
}

TEST_F(InputDevicesTest, ControllerEventsComeInTheirOrder)
{
    Platform::ControllerState state;
    state.packetNumber = 1;
    // Up and right become one pad event with x 1 and y -1, while the two buttons are sent
    // separately.
    state.buttons = 1 | 8 | 16 | 4096; // up, right, button 0 and button 6
    state.thumbLX = 7000;
    state.thumbLY = -7000;              // both inside 7848: cut
    state.thumbRX = 9000;
    state.thumbRY = 100;                // one outside 8688: kept
    // Sticks are cut as a pair, so the small 100 on the right stick survives beside 9000. Sticks
    // are divided by 32767, as in 9000 / 32767 = 0.274667, and triggers by 255.
    state.leftTrigger = 29;             // below 30: cut
    state.rightTrigger = 255;
    GameControllers::Dispatch(0, state, journal);
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"pad 0 0 1,-1", "button 0 0 down", "button 0 6 down", "axis 0 0 0",
                                        "axis 0 1 0", "axis 0 2 0.274667",
                                        "axis 0 3 0.00305185", "axis 0 4 0", "axis 0 5 1"}));
    const Platform::ControllerState& kept = GetCore().Controllers().lastState[0];
    // The state is kept after the dead zones have been applied, so later readers see the cut
    // values.
    EXPECT_EQ(kept.thumbLX, 0);
    EXPECT_EQ(kept.thumbRX, 9000);
    EXPECT_EQ(kept.leftTrigger, 0);

    // The same packet number: nothing, whatever the values.
    state.buttons = 0;
    state.thumbLX = 30000;
    GameControllers::Dispatch(0, state, journal);
    EXPECT_TRUE(journal.Take().empty());

    // The left stick just past its dead zone on one axis is kept whole.
    state.packetNumber = 2;
    state.buttons = 16;
    state.thumbLX = 7000;
    state.thumbLY = 8000;
    GameControllers::Dispatch(0, state, journal);
    const std::vector<std::string> events = journal.Take();
    // One pad event, one button event and six axes make 8. Button 0 is still held and sends
    // nothing.
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0], "pad 0 0 0,0");
    EXPECT_EQ(events[1], "button 0 6 up");
    // 7000 alone would be cut, but 8000 on the other axis is past 7848, so both values stay.
    EXPECT_EQ(GetCore().Controllers().lastState[0].thumbLX, 7000);
    EXPECT_EQ(GetCore().Controllers().lastState[0].thumbLY, 8000);
}

TEST_F(InputDevicesTest, ControllerZeroIsAlwaysReadAndOthersOnceConnected)
{
    Platform::ControllerStates& states = GetCore().Controllers();
    GameControllers::Update(journal);
    // Controller 0 answers a zeroed state, packet 0 as before: no events.
    EXPECT_TRUE(journal.Take().empty());
    // Controller 0 counts as connected although the source has none plugged in.
    EXPECT_TRUE(states.connected[0]);
    EXPECT_FALSE(states.connected[2]);

    source.connected[2] = true;
    // The kept packet number starts at 0, so a fed state needs another number to be noticed.
    source.controllers[2].packetNumber = 5;
    source.controllers[2].buttons = 32768;
    GameControllers::Update(journal);
    const std::vector<std::string> events = journal.Take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "button 2 9 down");
    EXPECT_TRUE(states.connected[2]);

    // Unplugged: read as a zeroed state, so the button comes up.
    source.connected[2] = false;
    GameControllers::Update(journal);
    // The zeroed state carries packet 0, which differs from the 5 kept before, so it is dispatched
    // and releases the button. Axis events follow it, hence the check of the first line alone.
    EXPECT_EQ(journal.Take()[0], "button 2 9 up");
}

TEST_F(InputDevicesTest, TheControllerPageShowsControllerZero)
{
    Platform::ControllerState state;
    state.packetNumber = 3;
    state.buttons = 4096;
    state.rightTrigger = 200;
    state.thumbRY = -20000;
    // The page shows the state kept by Dispatch, so this call has to come first. The numbers
    // appear unscaled, and -20000 is well past the dead zone, so it is not cut.
    GameControllers::Dispatch(0, state, journal);
    TestKit::DebugTextCapture capture;
    GameControllers::ShowControllerState();
    ASSERT_EQ(capture.blocks.size(), 1u);
    EXPECT_EQ(capture.blocks[0].position, (Point{5, 5}));
    EXPECT_FALSE(capture.blocks[0].split);
    EXPECT_EQ(capture.blocks[0].Texts(),
              (std::vector<std::string>{"wButtons:4096", "bLeftTrigger:0", "bRightTrigger:200", "sThumbLX:0",
                                        "sThumbLY:0", "sThumbRX:0", "sThumbRY:-20000"}));
}

} // namespace
} // namespace Tarv
