/*
 * Turns device events into effects: an event becomes a device number, an input number and a value
 * or press, and these are looked up in a table of bindings per identifier. Matching identifiers
 * store the new state first and are then dispatched to the installed callback, which reads that
 * state. The same table is filled from built-in defaults, overlaid by the key-binding file,
 * extended by capture and written back. A loaded entry is built and checked aside before it
 * replaces anything, so the table never holds half of an entry read from the file.
 */
#include "input/UserInputSystem.h"

#include "archive/Archive.h"
#include "archive/EnumNameField.h"
#include "archive/VersionedFileArchive.h"
#include "files/FolderTable.h"
#include "files/Settings.h"
#include "foundation/ErrorReport.h"
#include "foundation/text/Format.h"

namespace Tarv {

namespace {

// Indexed by key code, so the position of a name is its meaning: inserting one in the middle would
// rename the codes after it. The first entry is empty because code 0 has no name.
constexpr std::u16string_view kKeyNames[] = {
    u"",     u"Backspace", u"Enter", u"Escape", u"Tab", u"Up",  u"Down", u"Left",  u"Right",
    u"Delete", u"Home",    u"End",   u"Space",  u"Cut", u"Copy", u"Paste", u"Shift",
};
// Codes 0 to 255 are accepted in a binding, although only the first 17 have a table entry; the
// others show an empty name.
constexpr int32_t kKeyCodeCount = 256;
constexpr int32_t kMouseButtonCount = 4;
constexpr int32_t kMouseAxisCount = 3;
constexpr int32_t kGamepadAxisCount = DirectInputDevices::kJoystickAxisCount;
constexpr int32_t kGamepadPadCount = 4;
// HandleEvent reports the wheel under this number and SetDefaultMappings binds it, so both must
// use the same one. It is the last of the three mouse axes; 0 and 1 are the cursor's x and y.
constexpr int32_t kWheelAxis = 2;

// How many inputs each device has.
constexpr int32_t kDeviceInputCounts[kDeviceCount] = {
    kMouseButtonCount, kMouseAxisCount, kKeyCodeCount, Platform::kJoystickButtonCount, kGamepadAxisCount,
    kGamepadPadCount};

// Identifiers that fire whatever the modifiers: the cursor buttons, the
// unit orders that queue with the modifier, the hot-key group selections.
bool IgnoresModifiers(int32_t id)
{
    return (id >= kInputCursorButton0 && id <= kInputCursorButton2) || id == kInputAttack || id == kInputMove ||
           (id >= kInputStop && id <= kInputUseAbility4) ||
           (id >= kInputSelectHotKeyGroup0 && id <= kInputSelectHotKeyGroup9);
}

// These identifiers carry an amount and have no press or release, so Dispatch must not take their
// unset pressed flag for a release.
bool IsPointerAxis(int32_t id)
{
    return id == kInputCursorMoveX || id == kInputCursorMoveY || id == kInputScrollWheel;
}

// Both ends of a run are included: {17, 20} covers four identifiers, and a run of one repeats its
// number.
struct DefaultKeys {
    int32_t first;
    int32_t last;
    bool alt;
    bool ctrl;
    bool shift;
};

// The default keyboard bindings, runs of identifiers with their modifiers;
// 6 to 11 get two bindings each.
constexpr DefaultKeys kDefaultKeys[] = {
    {6, 11, false, false, false},    {12, 14, false, true, true},    {15, 15, false, false, false},
    {17, 20, false, false, false},   {21, 21, false, false, true},   {22, 25, false, false, false},
    {32, 34, false, false, false},   {35, 35, false, true, false},   {36, 36, false, false, false},
    {41, 41, false, true, false},    {42, 42, false, false, false},  {47, 53, false, false, false},
    {55, 58, false, false, false},   {60, 60, false, false, false},  {67, 67, false, false, true},
    {75, 75, false, false, true},    {77, 77, false, false, true},   {112, 112, false, false, true},
    {222, 222, false, false, false}, {223, 223, true, false, false}, {224, 224, false, false, false},
    {225, 226, true, false, false},  {227, 228, false, false, false}, {230, 230, false, true, false},
    {231, 231, false, false, false}, {232, 232, false, true, false}, {233, 233, false, false, false},
    {234, 235, true, false, false},  {236, 236, false, false, false}, {242, 250, true, false, false},
    {251, 260, false, true, false},  {261, 280, false, false, false}, {281, 290, false, true, false},
};

} // namespace

// --- Records -----------------------------------------------------------------

void MappingInfo::Read(Archive& archive)
{
    EnumNameText name;
    ReadEnumName(archive, u"Device", GetUserInputDeviceNames(), device, &name);
    // An unknown name and a written "Invalid" both leave the device at -1; the name text is kept
    // to tell the two apart. IsValid refuses either.
    unknownDevice = device == kDeviceInvalid && name.View() != kInvalidEnumName;
    archive.ReadInt(u"DeviceInputID", deviceInputID);
    archive.ReadBool(u"isAltDown", isAltDown);
    archive.ReadBool(u"isCtrlDown", isCtrlDown);
    archive.ReadBool(u"isShiftDown", isShiftDown);
}

void MappingInfo::Write(Archive& archive)
{
    WriteEnumField(archive, u"Device", GetUserInputDeviceNames(), device);
    archive.WriteInt(u"DeviceInputID", deviceInputID);
    archive.WriteBool(u"isAltDown", isAltDown);
    archive.WriteBool(u"isCtrlDown", isCtrlDown);
    archive.WriteBool(u"isShiftDown", isShiftDown);
}

bool MappingInfo::IsValid() const
{
    // The device is tested before it indexes the table of input counts. Mouse axis 2 passes and 3
    // does not, as that device has three inputs; keyboard code 255 passes and 256 does not.
    return device >= 0 && device < kDeviceCount && deviceInputID >= 0 && deviceInputID < kDeviceInputCounts[device];
}

// Keeps the first two bindings and reads the others into a throwaway object. With 5 announced, the
// first two fill the slots, three are read and dropped, and count ends at 2.
void UserInputMappings::Read(Archive& archive)
{
    count = 0;
    int32_t announced = -1;
    damagedCount = !archive.ReadInt(u"NumMappings", announced) || announced < 0;
    if (damagedCount)
        return;
    if (announced > kMaxMappings)
        ReportError(u"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger number is needed "
                    u"bug a programmer!\n",
                    u"NumMappings", announced, kMaxMappings);
    // Every announced binding is read, so the next identifier is found; a
    // count beyond the file ends where its bindings do.
    for (int32_t i = 0; i < announced && !archive.HasError(); ++i) {
        MappingInfo extra;
        MappingInfo& target = count < kMaxMappings ? mappings[count] : extra;
        // Clears what an earlier binding may have left in the slot, including its unknownDevice
        // flag.
        target = MappingInfo{};
        if (!archive.ReadObject(u"Mapping", target)) {
            // A binding that cannot be read marks the whole set as damaged, even when the
            // announced number was good, so ReadEntry refuses it and does not accept the bindings
            // read so far.
            damagedCount = true;
            return;
        }
        if (&target != &extra)
            ++count;
    }
}

void UserInputMappings::Write(Archive& archive)
{
    archive.WriteInt(u"NumMappings", count);
    for (int32_t i = 0; i < count; ++i)
        archive.WriteObject(u"Mapping", mappings[i]);
}

// --- The file ------------------------------------------------------------------

class UserInputSystem::MappingsFile final : public VersionedFileArchive {
public:
    // Keeps a reference to the system and takes its path at construction, so a path set later
    // needs a new object. LoadMappings and SaveMappings each build one for a single call.
    explicit MappingsFile(UserInputSystem& system)
        : VersionedFileArchive(system.path_.View(), false, kFileVersion), system_(system)
    {
    }

private:
    void ReadBody(Archive& archive, int32_t) override
    {
        system_.refusedEntries_ = 0;
        // Entries are read in identifier order, the order WriteBody writes them in. An archive
        // error ends the loop, and the identifiers not reached keep their bindings.
        for (int32_t id = 0; id < kUserInputIdCount && !archive.HasError(); ++id)
            ReadEntry(archive, id);
    }
    void WriteBody(Archive& archive) override
    {
        for (int32_t id = 0; id < kUserInputIdCount; ++id)
            archive.WriteObject(GetUserInputName(id), system_.bindings_[id]);
    }

    // An entry read whole, naming known devices and inputs they have,
    // replaces the bindings; any other keeps them and is reported.
    void ReadEntry(Archive& archive, int32_t id)
    {
        // The archive's damage counts run on from entry to entry, so only a difference from this
        // snapshot shows damage in this one.
        const ReadDamage before = archive.Damage();
        UserInputMappings read;
        const bool found = archive.ReadObject(GetUserInputName(id), read);
        // A set of zero bindings passes, as the loop below has nothing to refuse. That is how the
        // file can leave an identifier unbound although it has a default.
        bool sound = found && !read.damagedCount && archive.Damage().counts == before.counts;
        for (int32_t i = 0; sound && i < read.count; ++i)
            sound = read.mappings[i].IsValid();
        if (sound) {
            system_.bindings_[id] = read;
            return;
        }
        ++system_.refusedEntries_;
        ReportError(u"%s: the bindings of '%s' are missing or damaged; they stay as they were.\n", kFileName,
                    GetUserInputName(id));
        // What is left of a damaged entry is passed over to the next entry
        // found among the three that follow, so one damaged entry costs no
        // more than itself.
        const int32_t next = id + 1;
        // Near the end some labels run past the last identifier: for 310 the third would be 313,
        // for which the name is "Invalid". Identifier 312 has no successor, so nothing is skipped
        // after it.
        if (found && next < kUserInputIdCount)
            archive.SkipToLabel({GetUserInputName(next), GetUserInputName(next + 1), GetUserInputName(next + 2)});
    }

    UserInputSystem& system_;
};

// --- The system ------------------------------------------------------------------

UserInputSystem::UserInputSystem()
{
    // Dispatch chooses the effect by the id inside the state, not by its index, so the two must
    // agree before the first event.
    for (int32_t id = 0; id < kUserInputIdCount; ++id)
        inputs_[id].id = id;
    path_ = GetFolderPath(kFolderSetting).View();
    path_.Append(u"/");
    path_.Append(kFileName);
}

UserInputCallback& UserInputSystem::Callback()
{
    // A shared do-nothing object stands in while no callback is installed, which spares the
    // callers a null test.
    static UserInputCallback none;
    return callback ? *callback : none;
}

void UserInputSystem::GetMappingText(int32_t inputId, FixedString<kBindingTextCapacity>& text)
{
    text.Clear();
    if (inputId < 0 || inputId >= kUserInputIdCount)
        return;
    const UserInputMappings& mappings = bindings_[inputId];
    const std::u16string_view modifier = GetKeyName(static_cast<int32_t>(Platform::InputKey::Modifier));
    for (int32_t i = 0; i < mappings.count; ++i) {
        const MappingInfo& binding = mappings.mappings[i];
        if (i > 0)
            text.Append(u", ");
        // All three flags show the same key name, because the keyboard has one modifier key. A
        // binding with ctrl and shift therefore shows that name twice.
        for (const bool held : {binding.isAltDown, binding.isCtrlDown, binding.isShiftDown}) {
            if (held) {
                text.Append(modifier);
                text.Append(u"+");
            }
        }
        if (binding.device == kDeviceKeyboard) {
            text.Append(GetKeyName(binding.deviceInputID));
        } else {
            const char16_t* device = GetUserInputDeviceName(binding.device);
            // A device number without a name gives an empty text before the colon, so the null
            // never reaches the format.
            text.Append(FormatString(u"%s:%d", device ? device : u"", binding.deviceInputID));
        }
    }
}

bool UserInputSystem::HasSameBindings(const UserInputSystem& other) const
{
    for (int32_t id = 0; id < kUserInputIdCount; ++id) {
        if (!(bindings_[id] == other.bindings_[id]))
            return false;
    }
    return true;
}

void UserInputSystem::AddMapping(int32_t id, int32_t device, int32_t deviceInputID, bool alt, bool ctrl, bool shift)
{
    if (id < 0 || id >= kUserInputIdCount)
        return;
    UserInputMappings& mappings = bindings_[id];
    // The increment yields the old count: the first call fills slot 0, the second slot 1. From
    // then on count stays at 2 and slot 1 is overwritten.
    MappingInfo& binding = mappings.mappings[mappings.count < UserInputMappings::kMaxMappings
                                                 ? mappings.count++
                                                 : UserInputMappings::kMaxMappings - 1];
    binding = MappingInfo{};
    binding.device = device;
    binding.deviceInputID = deviceInputID;
    binding.isAltDown = alt;
    binding.isCtrlDown = ctrl;
    binding.isShiftDown = shift;
}

void UserInputSystem::ClearMappings(int32_t id)
{
    // Only the count is reset. The old slots keep their contents, but readers stop at count and
    // AddMapping clears a slot before reusing it.
    if (id >= 0 && id < kUserInputIdCount)
        bindings_[id].count = 0;
}

void UserInputSystem::SetDefaultMappings()
{
    // Without this, AddMapping would append to the present bindings or overwrite the second one.
    for (int32_t id = 0; id < kUserInputIdCount; ++id)
        bindings_[id].count = 0;
    AddMapping(kInputCursorMoveX, kDeviceMouseAxis, 0, false, false, false);
    AddMapping(kInputCursorMoveY, kDeviceMouseAxis, 1, false, false, false);
    for (int32_t button = 0; button < 3; ++button)
        AddMapping(kInputCursorButton0 + button, kDeviceMouseButtons, button, false, false, false);
    AddMapping(kInputScrollWheel, kDeviceMouseAxis, kWheelAxis, false, false, false);
    for (const DefaultKeys& run : kDefaultKeys) {
        for (int32_t id = run.first; id <= run.last; ++id) {
            // Only the run 6 to 11 has identifiers this low, so 6 gets two equal bindings and 12
            // gets one.
            const int32_t times = id <= 11 ? 2 : 1;
            for (int32_t i = 0; i < times; ++i)
                AddMapping(id, kDeviceKeyboard, 0, run.alt, run.ctrl, run.shift);
        }
    }
}

bool UserInputSystem::LoadMappings()
{
    // Must come before the load: a refused entry keeps what the table holds, which would otherwise
    // be left from an earlier load or edit.
    SetDefaultMappings();
    return MappingsFile(*this).Load();
}

bool UserInputSystem::SaveMappings()
{
    // Despite the name of the call, WriteBody writes the bindings held now, so captured and edited
    // ones are saved too.
    return MappingsFile(*this).WriteDefaults();
}

// --- Routing ---------------------------------------------------------------------

void UserInputSystem::Update(Platform::InputSource& source)
{
    Platform::InputEvent event;
    // An event is handled completely before the next is polled, so a modifier press already counts
    // for the key that follows it.
    while (source.PollEvent(event))
        HandleEvent(event);
}

void UserInputSystem::HandleEvent(const Platform::InputEvent& event)
{
    using Platform::InputEventKind;
    switch (event.kind) {
    case InputEventKind::CursorMove: {
        // The first move has no earlier position to compare with and counts as no movement. Later,
        // going from (100, 50) to (110, 45) gives 10 on axis 0 and -5 on axis 1.
        const Point moved = cursorKnown_ ? Point{event.x - cursor_.x, event.y - cursor_.y} : Point{0, 0};
        cursor_ = Point{event.x, event.y};
        cursorKnown_ = true;
        OnMouseAxis(0, static_cast<float>(moved.x));
        OnMouseAxis(1, static_cast<float>(moved.y));
        break;
    }
    case InputEventKind::ButtonDown:
    case InputEventKind::ButtonUp:
        OnButton(kDeviceMouseButtons, event.button, event.kind == InputEventKind::ButtonDown);
        break;
    case InputEventKind::Wheel:
        OnMouseAxis(kWheelAxis, event.wheel);
        break;
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp: {
        const bool down = event.kind == InputEventKind::KeyDown;
        // The modifier state changes before the key is routed, so the modifier's own press already
        // sees it held and its own release sees it free. Capturing that key alone thus stores a
        // binding without modifiers.
        if (event.key == Platform::InputKey::Modifier)
            SetModifierHeld(down);
        OnButton(kDeviceKeyboard, static_cast<int32_t>(event.key), down);
        break;
    }
    case InputEventKind::Character:
        break;
    }
}

// Does not check the identifier, which must be 0 to 312, and does not compare modifiers; OnButton
// does that for presses. The result points into the table and shows later changes to that slot.
const MappingInfo* UserInputSystem::FindBinding(int32_t id, int32_t device, int32_t inputID) const
{
    const UserInputMappings& mappings = bindings_[id];
    for (int32_t i = 0; i < mappings.count; ++i) {
        const MappingInfo& binding = mappings.mappings[i];
        if (binding.device == device && binding.deviceInputID == inputID)
            return &binding;
    }
    return nullptr;
}

bool UserInputSystem::OnButton(int32_t device, int32_t inputID, bool pressed)
{
    ++inputStamp_;
    // Waiting for the release lets the user hold the modifier and press a key before the
    // combination is taken. The release is used up here and reaches no identifier.
    if (captureId_ != -1 && !pressed) {
        const bool modifier = IsModifierHeld();
        // One modifier state fills all three flags, which is enough because NeedsModifier asks
        // whether any is set.
        AddMapping(captureId_, device, inputID, modifier, modifier, modifier);
        captureId_ = -1;
        SaveMappings();
        return true;
    }
    for (int32_t id = 0; id < kUserInputIdCount; ++id) {
        const MappingInfo* binding = FindBinding(id, device, inputID);
        UserInput& input = inputs_[id];
        // Drops repeated presses of a held key, and also a release whose press was refused for its
        // modifiers, since that press never set the flag.
        if (!binding || input.pressed == pressed)
            continue;
        // Modifiers are tested on the press alone, so letting go of the modifier before the key
        // still lets the release through.
        if (pressed && !MatchesModifiers(id, *binding))
            continue;
        input.pressed = pressed;
        // For an action identifier a press only sets the flag and returns false, so the walk goes
        // on. The cursor buttons take both press and release and end it.
        if (Dispatch(input))
            return true;
    }
    return false;
}

bool UserInputSystem::OnMouseAxis(int32_t inputID, float value)
{
    ++inputStamp_;
    bool taken = false;
    for (int32_t id = 0; id < kUserInputIdCount; ++id) {
        if (FindBinding(id, kDeviceMouseAxis, inputID)) {
            inputs_[id].mouseAxisValue = value;
            // Dispatch stands on the left so that it runs for all bound identifiers; with taken
            // first, the walk would stop dispatching after the first success.
            taken = Dispatch(inputs_[id]) || taken;
        }
    }
    return taken;
}

bool UserInputSystem::OnPadAxis(int32_t inputID, float value)
{
    ++inputStamp_;
    bool taken = false;
    for (int32_t id = 0; id < kUserInputIdCount; ++id) {
        if (FindBinding(id, kDeviceGamepadAxis, inputID)) {
            // Kept apart from the mouse value, so a pad axis does not overwrite the last mouse
            // movement of an identifier bound to both.
            inputs_[id].padAxisValue = value;
            taken = Dispatch(inputs_[id]) || taken;
        }
    }
    return taken;
}

bool UserInputSystem::OnPad(int32_t inputID, const Point& direction)
{
    ++inputStamp_;
    bool taken = false;
    for (int32_t id = 0; id < kUserInputIdCount; ++id) {
        if (FindBinding(id, kDeviceGamepadPad, inputID)) {
            // Both parts are stored before dispatching, so an effect that looks at the state sees
            // one complete direction.
            inputs_[id].padX = direction.x;
            inputs_[id].padY = direction.y;
            taken = Dispatch(inputs_[id]) || taken;
        }
    }
    return taken;
}

bool UserInputSystem::MatchesModifiers(int32_t id, const MappingInfo& binding) const
{
    // The keyboard has one modifier key: a binding that names any modifier
    // fires while it is held, one that names none while it is not.
    return IgnoresModifiers(id) || binding.NeedsModifier() == IsModifierHeld();
}

// Actions fire on release, cursor buttons on press and release, and pointer axes on any value. The
// state must be updated before the call, as it alone decides which case applies.
bool UserInputSystem::Dispatch(UserInput& input)
{
    const bool released = !IsPointerAxis(input.id) && !input.pressed;
    // Cursor buttons pass through here on release as well, but DispatchAction returns false for
    // numbers below 17 that it does not name, so they have no second effect.
    bool taken = released && DispatchAction(input);
    if (IsPointerAxis(input.id) || (input.id >= kInputCursorButton0 && input.id <= kInputCursorButton2))
        taken = DispatchPointer(input);
    else if (!taken)
        return false;
    // Reached by a release only if its effect was taken or it belongs to a cursor button. The
    // galaxy is asked about after the effect has run, so a change made by the effect counts.
    if (released && Callback().IsGalaxyActive())
        Callback().CountInputRelease();
    return taken;
}

bool UserInputSystem::DispatchAction(const UserInput& input)
{
    UserInputCallback& effects = Callback();
    switch (input.id) {
    case kInputToggleFullScreen:
        effects.ToggleFullScreen();
        return true;
    case kInputToggleHud:
        // Returning false leaves the release untaken, so another identifier bound to the same key
        // can still use it.
        if (!effects.IsGalaxyActive())
            return false;
        effects.ToggleHud();
        return true;
    case kInputToggleQuickNpcWindow:
        if (!effects.IsGalaxyActive())
            return false;
        effects.ToggleQuickNpcWindow();
        return true;
    case kInputTakeScreenShot:
        effects.RequestScreenShot();
        return true;
    // Named here to keep 113 and 223 from the default case, which would hand them to the action
    // dispatcher.
    case kInputToggleAutoSpendAbilityPoints:
    case kInputToggleShowInfoCards:
    case kInputEnableZOffset:
        return false;
    default:
        // The range test comes first, so 6 to 11 end here without a call to the dispatcher.
        return input.id >= kInputFirstAction && effects.DispatchUserInputAction(input.id, true);
    }
}

bool UserInputSystem::DispatchPointer(const UserInput& input)
{
    UserInputCallback& effects = Callback();
    switch (input.id) {
    case kInputCursorMoveX:
        effects.OnCursorMoveX(input.mouseAxisValue);
        break;
    case kInputCursorMoveY:
        effects.OnCursorMoveY(input.mouseAxisValue);
        break;
    case kInputScrollWheel:
        effects.OnScrollWheel(input.mouseAxisValue);
        break;
    default: {
        // Dispatch sends only identifiers 2 to 4 to this case. With the setting on, 2 becomes
        // button 1, 3 becomes button 0 and 4 stays button 2; the setting is read at each event, so
        // a change needs no reload.
        const bool swapped = GetSettings().GetBool(kSettingAreMouseButtonsSwapped);
        const int32_t button = input.id == kInputCursorButton0   ? (swapped ? 1 : 0)
                               : input.id == kInputCursorButton1 ? (swapped ? 0 : 1)
                                                                 : 2;
        ClickButton(input, button);
        break;
    }
    }
    return true;
}

void UserInputSystem::ClickButton(const UserInput& input, int32_t button)
{
    if (input.pressed)
        Callback().OnMouseButtonDown(button);
    else
        Callback().OnMouseButtonUp(button);
}

void UserInputSystem::OnControllerButton(int32_t, int32_t button, bool pressed)
{
    // The controller's number is dropped, so all controllers act as one pad. Joystick buttons
    // arrive under the same device, and a binding cannot tell the two apart.
    OnButton(kDeviceGamepadButtons, button, pressed);
}

void UserInputSystem::OnControllerAxis(int32_t, int32_t axis, float value)
{
    OnPadAxis(axis, value);
}

void UserInputSystem::OnControllerDirectionPad(int32_t, int32_t pad, int32_t x, int32_t y)
{
    OnPad(pad, Point{x, y});
}

void UserInputSystem::OnJoystickButton(int32_t, int32_t button, bool pressed)
{
    OnButton(kDeviceGamepadButtons, button, pressed);
}

void UserInputSystem::OnJoystickAxis(int32_t, int32_t axis, float value)
{
    OnPadAxis(axis, value);
}

void UserInputSystem::OnJoystickHat(int32_t, int32_t hat, const Point& direction)
{
    OnPad(hat, direction);
}

std::u16string_view GetKeyName(int32_t keyCode)
{
    // Codes outside the table give an empty text, so a binding to code 200, though valid, shows no
    // key name.
    return keyCode >= 0 && keyCode < static_cast<int32_t>(std::size(kKeyNames)) ? kKeyNames[keyCode] : u"";
}

UserInputSystem& GetUserInputSystem()
{
    // The initializer runs once, on the first call, so the catalog is set a single time and only
    // after the system is built. Other UserInputSystem objects can exist without becoming the
    // catalog.
    static UserInputSystem& system = [] () -> UserInputSystem& {
        static UserInputSystem built;
        SetUserInputCatalog(&built);
        return built;
    }();
    return system;
}

} // namespace Tarv
