// The user-input identifiers, their bindings and the key-binding file, and
// the routing of injected device events to the identifiers.
#include "files/Settings.h"
#include "input/UserInputIds.h"
#include "input/UserInputSystem.h"
#include "media/display/InputDevices.h"
#include "platform/RecordingInputSource.h"
#include "support/ScopedSetting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using Platform::InputKey;
using Platform::RecordingInputSource;
using TestKit::Narrow;

// AddMapping takes the device input as a plain integer, hence the casts from the key enumeration.
constexpr int32_t kHome = static_cast<int32_t>(InputKey::Home);
constexpr int32_t kSpace = static_cast<int32_t>(InputKey::Space);
constexpr int32_t kEnd = static_cast<int32_t>(InputKey::End);

// What the identifiers did, one line an effect.
class RecordedEffects final : public UserInputCallback {
public:
    // The second argument is not logged. The result tells the system whether the action was taken;
    // with the default true, the first identifier on a key keeps the release from the next.
    bool DispatchUserInputAction(int32_t id, bool) override
    {
        log.push_back("action " + std::to_string(id));
        return takesActions;
    }
    // The amount is cut to its whole part, so -8.0 logs "y -8" but 0.5 logs "x 0". Tests that need
    // the fraction must read it from the system instead.
    void OnCursorMoveX(float amount) override { log.push_back("x " + std::to_string(static_cast<int>(amount))); }
    void OnCursorMoveY(float amount) override { log.push_back("y " + std::to_string(static_cast<int>(amount))); }
    void OnMouseButtonDown(int32_t button) override { log.push_back("down " + std::to_string(button)); }
    void OnMouseButtonUp(int32_t button) override { log.push_back("up " + std::to_string(button)); }
    void OnScrollWheel(float amount) override { log.push_back("wheel " + std::to_string(static_cast<int>(amount))); }
    bool IsGalaxyActive() const override { return galaxyActive; }
    void ToggleHud() override { log.push_back("hud"); }
    void RequestScreenShot() override { log.push_back("screenshot"); }
    // Kept apart from the log, so that expected effect lists need not mention releases.
    void CountInputRelease() override { ++counted; }

    std::vector<std::string> log;
    bool takesActions = true;
    bool galaxyActive = false;
    int32_t counted = 0;
};

// Gives a test a system with no bindings, a recorder as its callback and a mapping file inside a
// scratch folder. Nothing is loaded or bound here; tests choose between AddMapping,
// SetDefaultMappings and LoadMappings.
class UserInputTest : public ::testing::Test {
protected:
    UserInputTest()
    {
        system.callback = &effects;
        system.SetFilePath(scratch.WideFile("uimappings.setting"));
        // The modifier state is shared beyond this object, so it is cleared on the way in and
        // again in the destructor.
        SetModifierHeld(false);
    }
    ~UserInputTest() override { SetModifierHeld(false); }

    // Clears the log first, so the returned copy holds just what this one update caused, even when
    // a test runs several sources in turn.
    std::vector<std::string> Run(RecordingInputSource& source)
    {
        effects.log.clear();
        system.Update(source);
        return effects.log;
    }
    // Reads the fixture's own system. Tests with a second system have to ask that one themselves.
    std::string MappingText(int32_t id)
    {
        FixedString<UserInputCatalog::kBindingTextCapacity> text;
        system.GetMappingText(id, text);
        return Narrow(text.View());
    }

    TestKit::ScratchFolder scratch;
    UserInputSystem system;
    RecordedEffects effects;
};

// --- Identifiers ---------------------------------------------------------------

struct NamingCase {
    int32_t id;
    const char* name;
    const char* textId; // null: none
    int32_t category;
};

TEST(UserInputIds, NamesTextsAndCategoriesOfTheIdentifiers)
{
    // The text ids are spelled out because they can't be derived from the names: 52 drops
    // "ActionCamera", and 216 ends in MODULE where its name ends in Modules. For the grid buttons
    // the digits are column then row, so 276, five after 271, is the first column one row down.
    // The last three rows step just outside the range at both ends.
    const NamingCase cases[] = {
        {0, "CURSOR_MOVE_X", nullptr, -1},
        {11, "ShowPlanetConnections", nullptr, -1},
        {12, "TOGGLE_FULLSCREEN", "IDS_UIMAPPINGNAME_TOGGLE_FULLSCREEN", 2},
        {22, "ActionDoEscapeAction", nullptr, 2},
        {23, "ActionOpenGameMenuScreen", nullptr, 0},
        {28, "ActionOpenResearchNonCombatScreen", "IDS_UIMAPPINGNAME_OPENRESEARCHNONCOMBATSCREEN", 0},
        {45, "ActionIncreaseMarketBucketPriceCrystal", "IDS_UIMAPPINGNAME_ACTIONINCREASEMARKETBUCKETPRICECRYSTAL", 4},
        {52, "ActionCameraZoomInstant2", "IDS_UIMAPPINGNAME_ZOOMINSTANT2", 6},
        {88, "ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_4", "IDS_UIMAPPINGNAME_TOGGLEAUTOCASTABILITY4", 10},
        {109, "ActionSquadOwnerDockAll3", "IDS_UIMAPPINGNAME_DOCKALLSQUADS3", 13},
        {125, "ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1", "IDS_UIMAPPINGNAME_CLOSEORBITMANAGEMENT1", 16},
        {185, "ActionPlanetBuildPlanetModule19", "IDS_UIMAPPINGNAME_BUILDPLANETMODULE19", 16},
        {208, "ActionPlanetUpgradePopulation", "IDS_UIMAPPINGNAME_PLANETUPGRADEPOPULATION", 17},
        {216, "ActionPlanetCancelUpgradeCivilianModules", "IDS_UIMAPPINGNAME_PLANETCANCELUPGRADECIVILIANMODULE", 17},
        {219, "ActionPlanetCancelUpgradeArtifactLevel", "IDS_UIMAPPINGNAME_PLANETCANCELUPGRADEARTIFACTLEVEL", 17},
        {224, "ActionToggleIsAutoPlaceModuleActive", "IDS_UIMAPPINGNAME_TOGGLEISAUTOPLACEMODULEACTIVE", 16},
        {239, "ActionPingAllyStop", "IDS_UIMAPPINGNAME_ACTIONPINGALLYSTOP", 18},
        {250, "SelectPlanetsWithArtifacts", "IDS_UIMAPPINGNAME_SELECTPLANETSWITHARTIFACTS", 7},
        {270, "ActionSelectHotKeyGroup9", "IDS_UIMAPPINGNAME_SELECTHOTKEYGROUP9", 8},
        // Column, then row.
        {271, "LeftClickActionGridButton00", "IDS_UIMAPPINGNAME_LEFTCLICKACTIONGRIDBUTTON00", 1},
        {276, "LeftClickActionGridButton01", "IDS_UIMAPPINGNAME_LEFTCLICKACTIONGRIDBUTTON01", 1},
        {290, "RightClickActionGridButton41", "IDS_UIMAPPINGNAME_RIGHTCLICKACTIONGRIDBUTTON41", 1},
        {312, "ActionStarBaseCancelBuildUpgrade9", "IDS_UIMAPPINGNAME_STARBASECANCELBUILDUPGRADE9", 19},
        {313, "Invalid", nullptr, -1},
        {-1, "Invalid", nullptr, -1},
        {-2, "Invalid", nullptr, -1},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Narrow(GetUserInputName(c.id)), c.name);
        const char16_t* text = GetUserInputDisplayTextId(c.id);
        // A missing text is turned into "(none)" on both sides, so strings are compared by content
        // and no string is built from a null pointer.
        EXPECT_EQ(text ? Narrow(text) : std::string("(none)"), c.textId ? c.textId : "(none)");
        EXPECT_EQ(GetUserInputCategory(c.id), c.category);
    }
}

// The mapping file identifies an entry by its name, so two identifiers with one name could not be
// told apart on reading. The lookup checks the way back from name to number, and the set's size
// shows that no name was swallowed as a duplicate.
TEST(UserInputIds, EveryIdentifierHasItsOwnName)
{
    std::set<std::u16string> names;
    for (int32_t id = 0; id < kUserInputIdCount; ++id) {
        names.insert(std::u16string(GetUserInputName(id)));
        EXPECT_EQ(FindUserInputByName(GetUserInputName(id)), id);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kUserInputIdCount));
}

TEST(UserInputIds, DevicesByName)
{
    TestKit::ReportCapture reports;
    EXPECT_EQ(GetUserInputDeviceByName(u"GAMEPAD_PAD"), 5);
    // "Invalid" is a known name that stands for -1, so it passes without a report. The lower-case
    // "keyboard" below also gives -1 but is reported, which means the report, not the result,
    // tells the two apart.
    EXPECT_EQ(GetUserInputDeviceByName(u"Invalid"), -1);
    // Has to come before the failing lookup, which adds a message to the same capture.
    EXPECT_TRUE(reports.Messages().empty());
    EXPECT_EQ(GetUserInputDeviceByName(u"keyboard"), -1);
    EXPECT_TRUE(reports.Contains("Failed to convert 'keyboard' to an enum value."));
    EXPECT_EQ(Narrow(GetUserInputDeviceName(-1)), "Invalid");
    // One past the last device gives null, unlike -1, which has the name "Invalid".
    EXPECT_EQ(GetUserInputDeviceName(6), nullptr);
}

// --- Bindings --------------------------------------------------------------------

TEST_F(UserInputTest, BindingTexts)
{
    EXPECT_EQ(MappingText(30), "");
    system.AddMapping(30, kDeviceMouseButtons, 0, false, false, false);
    system.AddMapping(30, kDeviceMouseButtons, 1, false, false, false);
    EXPECT_EQ(MappingText(30), "MOUSE_BUTTONS:0, MOUSE_BUTTONS:1");
    // The text does not show which modifier was asked for: a binding with all three flags prints
    // "Shift+" three times, as the capture test below expects.
    system.AddMapping(31, kDeviceKeyboard, kHome, false, false, true);
    EXPECT_EQ(MappingText(31), "Shift+Home");
    // An identifier outside the range gives an empty text, the same as one without bindings.
    EXPECT_EQ(MappingText(313), "");
}

// An identifier has two slots. Home takes the first, End the second, and Space then overwrites End
// while Home stays.
TEST_F(UserInputTest, AThirdBindingReplacesTheSecond)
{
    system.AddMapping(30, kDeviceKeyboard, kHome, false, false, false);
    system.AddMapping(30, kDeviceKeyboard, kEnd, false, false, false);
    system.AddMapping(30, kDeviceKeyboard, kSpace, false, false, false);
    EXPECT_EQ(MappingText(30), "Home, Space");
}

TEST_F(UserInputTest, DefaultBindings)
{
    system.SetDefaultMappings();
    EXPECT_EQ(MappingText(0), "MOUSE_AXIS:0");
    EXPECT_EQ(MappingText(3), "MOUSE_BUTTONS:1");
    EXPECT_EQ(MappingText(5), "MOUSE_AXIS:2");
    // Two keyboard bindings of key code 0, which has no name.
    EXPECT_EQ(system.Mappings(6).count, 2);
    EXPECT_EQ(system.Mappings(16).count, 0);
    // Ctrl and Shift for the full-screen toggle; Ctrl for mapping a group.
    const MappingInfo& fullScreen = system.Mappings(12).mappings[0];
    EXPECT_EQ(fullScreen.device, kDeviceKeyboard);
    EXPECT_FALSE(fullScreen.isAltDown);
    EXPECT_TRUE(fullScreen.isCtrlDown && fullScreen.isShiftDown);
    EXPECT_TRUE(system.Mappings(251).mappings[0].isCtrlDown);
    EXPECT_TRUE(system.Mappings(250).mappings[0].isAltDown);
    EXPECT_EQ(system.Mappings(229).count, 0);
    EXPECT_EQ(system.Mappings(280).count, 1);
}


TEST_F(UserInputTest, TheDefaultsAreWrittenAndReadBackUnchanged)
{
    // No file yet: the defaults are written, then read back.
    ASSERT_TRUE(system.LoadMappings());
    const std::string written = TestKit::ReadFileBytes(scratch.File("uimappings.setting"));
    EXPECT_NE(written.find("Version 127"), std::string::npos);
    // A second system starts without the first one's bindings, so what it holds after loading must
    // have come from the file.
    UserInputSystem reader;
    reader.SetFilePath(system.FilePath().View());
    ASSERT_TRUE(reader.LoadMappings());
    EXPECT_EQ(reader.RefusedEntryCount(), 0);
    EXPECT_TRUE(system.HasSameBindings(reader));
    // Two systems that read the same file could agree on a wrong result; comparing with defaults
    // that never went through a file rules that out.
    UserInputSystem defaults;
    defaults.SetDefaultMappings();
    EXPECT_TRUE(defaults.HasSameBindings(reader));
    // Saving what was read must give the same bytes again, so neither the order of entries nor
    // their formatting may drift from one save to the next.
    ASSERT_TRUE(reader.SaveMappings());
    EXPECT_EQ(TestKit::ReadFileBytes(scratch.File("uimappings.setting")), written);
}

// An identifier's block as the file holds it, with one keyboard binding.
std::string KeyBlock(int32_t id, const std::string& count, const std::string& device, const std::string& input,
                     const std::string& alt = "FALSE")
{
    // The text has to match the written file byte for byte, tabs and CRLF line ends included,
    // because the test below searches for it to replace it. A change to the file's layout must be
    // made here too.
    return Narrow(GetUserInputName(id)) + "\r\n\tNumMappings " + count + "\r\n\tMapping\r\n\t\tDevice \"" + device +
           "\"\r\n\t\tDeviceInputID " + input + "\r\n\t\tisAltDown " + alt +
           "\r\n\t\tisCtrlDown FALSE\r\n\t\tisShiftDown FALSE\r\n";
}

// Saves ten known bindings, damages some of them in the file text and loads the result into a
// fresh system. Identifiers 25, 31 and 33 are left whole right behind damaged or missing entries,
// which shows that reading picks up again at the next name.
TEST_F(UserInputTest, AnUnknownOrDamagedEntryKeepsItsDefaultAndIsReported)
{
    system.SetDefaultMappings();
    // With exactly one plain Home binding each, all ten blocks have the form KeyBlock builds, so
    // damage can find them. Home also differs from the defaults, so a kept default can't be
    // mistaken for a value read from the file.
    for (int32_t id = 24; id <= 33; ++id) {
        system.ClearMappings(id);
        system.AddMapping(id, kDeviceKeyboard, kHome, false, false, false);
    }
    ASSERT_TRUE(system.SaveMappings());
    std::string file = TestKit::ReadFileBytes(scratch.File("uimappings.setting"));
    const std::string home = std::to_string(kHome);
    // Swaps the identifier's whole block, name line included, for the given text; an empty text
    // removes the entry.
    const auto damage = [&](int32_t id, const std::string& to) {
        file = TestKit::Replaced(file, KeyBlock(id, "1", "KEYBOARD", home), to);
    };
    damage(24, KeyBlock(24, "1", "KEYBORD", home));         // an unknown device
    damage(26, KeyBlock(26, "1", "KEYBOARD", "9999"));      // no such key
    damage(27, KeyBlock(27, "-1", "KEYBOARD", home));       // a negative count
    damage(29, KeyBlock(29, "1", "KEYBOARD", home, "MAYBE")); // not a bool
    damage(30, KeyBlock(30, "1", "MOUSE_BUTTONS", "7"));    // a button the mouse has not
    damage(32, "");                                         // the entry is gone
    // Three bindings: the first two are kept, the third read past.
    const std::string second = "\tMapping\r\n\t\tDevice \"KEYBOARD\"\r\n\t\tDeviceInputID " + std::to_string(kEnd) +
                               "\r\n\t\tisAltDown FALSE\r\n\t\tisCtrlDown FALSE\r\n\t\tisShiftDown FALSE\r\n";
    const std::string third = TestKit::Replaced(second, "DeviceInputID " + std::to_string(kEnd),
                                                "DeviceInputID " + std::to_string(kSpace));
    damage(28, KeyBlock(28, "3", "KEYBOARD", home) + second + third);
    TestKit::WriteFileBytes(scratch.File("uimappings.setting"), file);

    // Must exist before the load, whose messages the checks below look for.
    TestKit::ReportCapture reports;
    UserInputSystem reader;
    reader.SetFilePath(system.FilePath().View());
    // Loading succeeds in spite of the damage; refused entries show up in the count and the
    // reports.
    ASSERT_TRUE(reader.LoadMappings());
    // 24, 25, 32 and 33 have the default key code 0, 26 to 31 no default.
    const auto text = [&](int32_t id) {
        // Same as MappingText, but for the reader rather than the fixture's system.
        FixedString<UserInputCatalog::kBindingTextCapacity> out;
        reader.GetMappingText(id, out);
        return Narrow(out.View());
    };
    EXPECT_EQ(reader.Mappings(24).count, 1);
    // Key code 0 is the default. Home here would mean that the entry with the unknown device had
    // been accepted.
    EXPECT_EQ(reader.Mappings(24).mappings[0].deviceInputID, 0);
    EXPECT_EQ(text(25), "Home");
    for (int32_t id : {26, 27, 29, 30}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(reader.Mappings(id).count, 0);
    }
    EXPECT_EQ(reader.Mappings(32).mappings[0].deviceInputID, 0);
    EXPECT_EQ(text(28), "Home, End");
    EXPECT_EQ(text(31), "Home");
    EXPECT_EQ(text(33), "Home");
    // These are 24, 26, 27, 29, 30 and the missing 32. Identifier 28 is not among them: its
    // surplus binding is reported, but its first two are used.
    EXPECT_EQ(reader.RefusedEntryCount(), 6);
    EXPECT_TRUE(reports.Contains("Failed to convert 'KEYBORD' to an enum value."));
    EXPECT_TRUE(reports.Contains("NumMappings exceeds the maximum allowed. 3 requested but only 2 allowed."));
    for (int32_t id : {24, 26, 27, 29, 30, 32}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(reports.Contains("uimappings.setting: the bindings of '" + Narrow(GetUserInputName(id)) +
                                     "' are missing or damaged; they stay as they were."));
    }
}

TEST_F(UserInputTest, ARebindingCapturedFromInjectedInputIsSavedAndReadBack)
{
    ASSERT_TRUE(system.LoadMappings());
    system.AddMapping(24, kDeviceKeyboard, kSpace, false, false, false);
    // From here the system waits for an input to bind to 26 rather than acting on it.
    system.BeginCapture(26);
    RecordingInputSource source;
    // The modifier is pressed before Space and let go after it, so it is held at the moment Space
    // is released and becomes part of the binding.
    source.PressKey(InputKey::Modifier);
    source.TapKey(InputKey::Space);
    source.ReleaseKey(InputKey::Modifier);
    // The press still reaches identifier 24 (which waits for the release);
    // the release is the capture's alone.
    EXPECT_TRUE(Run(source).empty());
    // The capture ends by itself with the first binding it takes, and -1 means that none is
    // running.
    EXPECT_EQ(system.CaptureId(), -1);
    EXPECT_TRUE(system.IsPressed(24) == false);
    // One modifier key stands for alt, ctrl and shift together. The capture sets all three flags,
    // and each adds its own "Shift+" to the text.
    EXPECT_EQ(MappingText(26), "Shift+Shift+Shift+Space");

    // The test never calls SaveMappings, so finding the new binding here shows that finishing the
    // capture wrote the file.
    UserInputSystem reader;
    reader.SetFilePath(system.FilePath().View());
    ASSERT_TRUE(reader.LoadMappings());
    const MappingInfo& captured = reader.Mappings(26).mappings[0];
    EXPECT_EQ(reader.Mappings(26).count, 1);
    EXPECT_EQ(captured.device, kDeviceKeyboard);
    EXPECT_EQ(captured.deviceInputID, kSpace);
    EXPECT_TRUE(captured.isAltDown && captured.isCtrlDown && captured.isShiftDown);
}

// Modifiers have to match in both directions: the plain binding stays silent while the modifier is
// held, and the ctrl binding stays silent without it. The modifier key satisfies a binding that
// asks for ctrl alone.
TEST_F(UserInputTest, TwoIdentifiersOnOneKeyWithDifferentModifiersFireApart)
{
    system.AddMapping(24, kDeviceKeyboard, kHome, false, false, false);
    system.AddMapping(25, kDeviceKeyboard, kHome, false, true, false);
    RecordingInputSource plain;
    plain.TapKey(InputKey::Home);
    EXPECT_EQ(Run(plain), std::vector<std::string>{"action 24"});
    RecordingInputSource modified;
    modified.PressKey(InputKey::Modifier);
    modified.TapKey(InputKey::Home);
    // Comes after the tap because the action fires on Home's release; letting go earlier would
    // make that release a plain one.
    modified.ReleaseKey(InputKey::Modifier);
    EXPECT_EQ(Run(modified), std::vector<std::string>{"action 25"});
}

// One row: the bindings made, the modifier held or not around the events,
// the events, and the effects.
struct RoutingCase {
    const char* name;
    // Runs on a new system, so a row has no bindings but the ones made here.
    std::function<void(UserInputSystem&)> bind;
    bool modifier;
    std::function<void(RecordingInputSource&)> events;
    // Compared as a whole and in order; an empty list means that the events must cause nothing.
    std::vector<std::string> effects;
};

TEST_F(UserInputTest, InjectedEventsReachTheirIdentifiers)
{
    const auto defaults = [](UserInputSystem& s) { s.SetDefaultMappings(); };
    // Builds the bind step for a row: Home alone for the identifier, or Home with ctrl.
    const auto homeFor = [](int32_t id, bool ctrl) {
        return [id, ctrl](UserInputSystem& s) { s.AddMapping(id, kDeviceKeyboard, kHome, false, ctrl, false); };
    };
    // Cursor effects are distances, not positions. The first move has nothing to be measured from
    // and gives 0 and 0; going from (10, 20) to (15, 12) then gives 5 and -8. A click also places
    // the cursor, which is why "x 0" and "y 0" come before "down 0". Keyboard actions fire on
    // release, so the row with a press alone expects nothing.
    const RoutingCase cases[] = {
        {"left click", defaults, false, [](auto& s) { s.Click(10, 20, 0); }, {"x 0", "y 0", "down 0", "up 0"}},
        {"right click", defaults, false, [](auto& s) { s.PressButton(1); s.ReleaseButton(1); }, {"down 1", "up 1"}},
        // The cursor buttons fire whatever the modifier.
        {"middle click with the modifier", defaults, true, [](auto& s) { s.PressButton(2); s.ReleaseButton(2); },
         {"down 2", "up 2"}},
        {"cursor moves by the distance", defaults, false, [](auto& s) { s.MoveCursor(10, 20); s.MoveCursor(15, 12); },
         {"x 0", "y 0", "x 5", "y -8"}},
        {"wheel", defaults, false, [](auto& s) { s.TurnWheel(-2.0f); }, {"wheel -2"}},
        {"action on release", homeFor(17, false), false, [](auto& s) { s.TapKey(InputKey::Home); }, {"action 17"}},
        {"a press alone fires nothing", homeFor(17, false), false, [](auto& s) { s.PressKey(InputKey::Home); }, {}},
        {"plain binding, modifier held", homeFor(24, false), true, [](auto& s) { s.TapKey(InputKey::Home); }, {}},
        {"modifier binding, modifier held", homeFor(251, true), true, [](auto& s) { s.TapKey(InputKey::Home); },
         {"action 251"}},
        {"modifier binding, no modifier", homeFor(251, true), false, [](auto& s) { s.TapKey(InputKey::Home); }, {}},
        // Group selections fire with and without the modifier.
        {"group selection, modifier held", homeFor(261, false), true, [](auto& s) { s.TapKey(InputKey::Home); },
         {"action 261"}},
        {"screenshot", homeFor(15, false), false, [](auto& s) { s.TapKey(InputKey::Home); }, {"screenshot"}},
        // The HUD toggles only while a galaxy is active.
        {"hud without a galaxy", homeFor(13, false), false, [](auto& s) { s.TapKey(InputKey::Home); }, {}},
        {"auto-spend points do nothing", homeFor(113, false), false, [](auto& s) { s.TapKey(InputKey::Home); }, {}},
        {"typed text reaches nothing", defaults, false, [](auto& s) { s.Type(u"ab"); }, {}},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new system for each row, since bindings, pressed keys and the last cursor position
        // would otherwise carry over; the zeros of a first move depend on this.
        UserInputSystem fresh;
        fresh.callback = &effects;
        c.bind(fresh);
        RecordingInputSource source;
        if (c.modifier)
            source.PressKey(InputKey::Modifier);
        c.events(source);
        if (c.modifier)
            source.ReleaseKey(InputKey::Modifier);
        // Run can't be used here because it updates the fixture's system, so the log shared by the
        // rows is cleared by hand.
        effects.log.clear();
        fresh.Update(source);
        EXPECT_EQ(effects.log, c.effects);
        SetModifierHeld(false);
    }
}

TEST_F(UserInputTest, SwappedMouseButtonsSwapTheLeftAndRightButtons)
{
    // Stays in force to the end of the test, so it covers both the making of the default bindings
    // and the routing of the events.
    TestKit::ScopedSetting swapped(kSettingAreMouseButtonsSwapped, true);
    system.SetDefaultMappings();
    RecordingInputSource source;
    source.PressButton(0);
    source.ReleaseButton(0);
    // The source sends button 0, the left one, and the effects name button 1.
    EXPECT_EQ(Run(source), (std::vector<std::string>{"down 1", "up 1"}));
}

// The press marks both identifiers as pressed. On the release, 24 comes first and its action is
// taken, so the release goes no further: 25 neither fires nor loses its pressed state.
TEST_F(UserInputTest, AReleaseTakenByOneIdentifierLeavesTheNextPressed)
{
    system.AddMapping(24, kDeviceKeyboard, kHome, false, false, false);
    system.AddMapping(25, kDeviceKeyboard, kHome, false, false, false);
    RecordingInputSource source;
    source.TapKey(InputKey::Home);
    EXPECT_EQ(Run(source), std::vector<std::string>{"action 24"});
    EXPECT_FALSE(system.IsPressed(24));
    EXPECT_TRUE(system.IsPressed(25));
}

TEST_F(UserInputTest, ReleasesAreCountedWhileAGalaxyIsActive)
{
    // The system asks the callback for this, so it must be set before the update.
    effects.galaxyActive = true;
    system.SetDefaultMappings();
    // The default of 24 is a single binding, so Home goes into its second slot.
    system.AddMapping(24, kDeviceKeyboard, kHome, false, false, false);
    RecordingInputSource source;
    source.TapKey(InputKey::Home);
    source.Click(5, 5, 0);
    source.TurnWheel(1.0f);
    // The effects themselves don't matter here, so the returned log is dropped.
    Run(source);
    // The key's release and the button's; not the wheel nor the moves.
    EXPECT_EQ(effects.counted, 2);
}

// Controller events are handed straight to the system rather than queued in a source, and they
// take effect at once without Update. That is why the log is read directly.
TEST_F(UserInputTest, ControllerEventsReachTheGamePadBindings)
{
    system.AddMapping(24, kDeviceGamepadButtons, 3, false, false, false);
    system.AddMapping(0, kDeviceGamepadAxis, 1, false, false, false);
    system.OnControllerButton(0, 3, true);
    system.OnControllerButton(0, 3, false);
    system.OnControllerAxis(0, 1, 0.5f);
    // Nothing is bound to the direction pad, so this call must leave no line in the log.
    system.OnControllerDirectionPad(0, 0, 1, -1);
    EXPECT_EQ(effects.log, (std::vector<std::string>{"action 24", "x 0"}));
    // The log shows "x 0" because the recorder cuts 0.5 to a whole number; the stored axis value
    // proves that the fraction arrived.
    EXPECT_FLOAT_EQ(system.Input(0).padAxisValue, 0.5f);
}

} // namespace
} // namespace Tarv
