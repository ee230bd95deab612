#pragma once
// The user-input system: for each of the 313 identifiers (UserInputIds.h)
// its input state and up to two bindings to device inputs, kept in the
// per-user key-binding file "uimappings.setting", and the routing of device
// events to the identifiers they are bound to.
//
// A button event reaches, in identifier order, the identifiers whose first
// binding of that device names that input; a press needs the binding's
// modifiers to match, a release always passes, and the first identifier
// whose effect takes the event ends the walk. Axis and direction-pad
// events reach every identifier bound to them. What an identifier does is
// asked of the layers above through UserInputCallback: the action
// dispatcher, the game's mouse handlers, the HUD.
//
// The key-binding file is a user's to edit: an identifier whose entry is
// missing, damaged or names an unknown device or an input the device
// cannot have keeps the bindings it had (the defaults at start-up), and
// the entry is reported.
//
// Keyboard bindings name the device layer's key codes (the values of
// Platform::InputKey); the defaults bind key code 0, which no key sends.

#include "archive/Archivable.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "input/UserInputCatalog.h"
#include "input/UserInputIds.h"
#include "media/display/InputDevices.h"
#include "platform/InputSource.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

// The state of one identifier.
struct UserInput {
    int32_t id = -1;
    bool pressed = false;
    int32_t padX = 0;
    int32_t padY = 0;
    float mouseAxisValue = 0.0f;
    float padAxisValue = 0.0f;
};

// One binding: a device input and the modifiers it needs.
struct MappingInfo final : Archivable {
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // Whether the device is one of 0 to 5 and the input one it can have.
    bool IsValid() const;
    bool NeedsModifier() const { return isAltDown || isCtrlDown || isShiftDown; }
    // The same input and modifiers.
    friend bool operator==(const MappingInfo& a, const MappingInfo& b)
    {
        return a.device == b.device && a.deviceInputID == b.deviceInputID && a.isAltDown == b.isAltDown &&
               a.isCtrlDown == b.isCtrlDown && a.isShiftDown == b.isShiftDown;
    }

    int32_t device = kDeviceInvalid;
    int32_t deviceInputID = -1;
    bool isAltDown = false;
    bool isCtrlDown = false;
    bool isShiftDown = false;
    // Set by Read when the device's name was none of the devices' (nor
    // "Invalid").
    bool unknownDevice = false;
};

// The bindings of one identifier.
struct UserInputMappings final : Archivable {
    static constexpr int32_t kMaxMappings = 2;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // The same bindings in the same order.
    friend bool operator==(const UserInputMappings& a, const UserInputMappings& b)
    {
        if (a.count != b.count)
            return false;
        for (int32_t i = 0; i < a.count; ++i) {
            if (!(a.mappings[i] == b.mappings[i]))
                return false;
        }
        return true;
    }

    int32_t count = 0;
    FixedArray<MappingInfo, kMaxMappings> mappings;
    // Set by Read when "NumMappings" was missing or negative.
    bool damagedCount = false;
};

// What identifiers do beyond the input system: the layers above implement
// it. The defaults do nothing and take nothing.
class UserInputCallback {
public:
    virtual ~UserInputCallback() = default;

    // The action dispatcher, for identifiers 17 to 312 (but 113 and 223).
    virtual bool DispatchUserInputAction(int32_t /*id*/, bool /*flag*/) { return false; }
    virtual void OnCursorMoveX(float /*amount*/) {}
    virtual void OnCursorMoveY(float /*amount*/) {}
    // The user interface's button: 0 left, 1 right, 2 middle.
    virtual void OnMouseButtonDown(int32_t /*button*/) {}
    virtual void OnMouseButtonUp(int32_t /*button*/) {}
    virtual void OnScrollWheel(float /*amount*/) {}
    virtual bool IsGalaxyActive() const { return false; }
    virtual void ToggleHud() {}
    virtual void ToggleQuickNpcWindow() {}
    virtual void RequestScreenShot() {}
    virtual void ToggleFullScreen() {}
    // A bound input was released while a galaxy is active: the local
    // player's count of inputs grows by one.
    virtual void CountInputRelease() {}
};

class UserInputSystem final : public UserInputCatalog, public UserInputReceiver {
public:
    static constexpr int32_t kFileVersion = 127;
    static constexpr std::u16string_view kFileName = u"uimappings.setting";

    // Every identifier with its id, no binding, no capture.
    UserInputSystem();

    // --- The catalog of the key-binding list ---
    int32_t GetCategory(int32_t inputId) override { return GetUserInputCategory(inputId); }
    const char16_t* GetDisplayTextId(int32_t inputId) override { return GetUserInputDisplayTextId(inputId); }
    const char16_t* GetCategoryTextId(int32_t category) override { return GetUserInputCategoryTextId(category); }
    // The bindings joined by ", ": each one's modifiers as "<key>+", then
    // the key's name, or "<device>:<input>" for another device. Empty for
    // none or an identifier out of range.
    void GetMappingText(int32_t inputId, FixedString<kBindingTextCapacity>& text) override;

    // --- Bindings ---
    // Appends a binding; a third replaces the second. Ignored out of range.
    void AddMapping(int32_t id, int32_t device, int32_t deviceInputID, bool alt, bool ctrl, bool shift);
    void ClearMappings(int32_t id);
    void SetDefaultMappings();
    const UserInputMappings& Mappings(int32_t id) const { return bindings_[ClampId(id)]; }
    bool HasSameBindings(const UserInputSystem& other) const;

    // The defaults, then the file over them (rewritten first when missing
    // or of another version). False when the file could not be read.
    bool LoadMappings();
    bool SaveMappings();
    // Per-user folder "Setting" by default.
    void SetFilePath(std::u16string_view path) { path_ = path; }
    const FixedString<260>& FilePath() const { return path_; }
    // The number of identifiers whose entry the last load refused.
    int32_t RefusedEntryCount() const { return refusedEntries_; }

    // The next button released is bound to the identifier.
    void BeginCapture(int32_t id) { captureId_ = id >= 0 && id < kUserInputIdCount ? id : -1; }
    int32_t CaptureId() const { return captureId_; }
    // Changes with every device event, so that an action dispatched more
    // than once for one press can take effect once.
    int32_t InputStamp() const { return static_cast<int32_t>(inputStamp_); }
    bool IsPressed(int32_t id) const { return id >= 0 && id < kUserInputIdCount && inputs_[id].pressed; }
    const UserInput& Input(int32_t id) const { return inputs_[ClampId(id)]; }

    // --- Device events ---
    // Every waiting event of the source, in order.
    void Update(Platform::InputSource& source);
    // A pointer or keyboard event: buttons and keys as buttons of their
    // device, cursor moves as the mouse's x and y axes (the distance
    // moved), the wheel as its axis 2. The modifier key also sets the
    // keyboard state's modifier entry.
    void HandleEvent(const Platform::InputEvent& event);
    bool OnButton(int32_t device, int32_t inputID, bool pressed);
    bool OnMouseAxis(int32_t inputID, float value);
    bool OnPadAxis(int32_t inputID, float value);
    bool OnPad(int32_t inputID, const Point& direction);
    // Fires one identifier's effect.
    bool Dispatch(UserInput& input);
    bool MatchesModifiers(int32_t id, const MappingInfo& binding) const;

    // Game controllers and the joystick report as the game pad.
    void OnControllerButton(int32_t controller, int32_t button, bool pressed) override;
    void OnControllerAxis(int32_t controller, int32_t axis, float value) override;
    void OnControllerDirectionPad(int32_t controller, int32_t pad, int32_t x, int32_t y) override;
    void OnJoystickButton(int32_t joystick, int32_t button, bool pressed) override;
    void OnJoystickAxis(int32_t joystick, int32_t axis, float value) override;
    void OnJoystickHat(int32_t joystick, int32_t hat, const Point& direction) override;

    // Not owned; null: none.
    UserInputCallback* callback = nullptr;

private:
    class MappingsFile;

    static int32_t ClampId(int32_t id) { return id >= 0 && id < kUserInputIdCount ? id : 0; }
    UserInputCallback& Callback();
    // The identifier's first binding of the device input; null for none.
    const MappingInfo* FindBinding(int32_t id, int32_t device, int32_t inputID) const;
    bool DispatchAction(const UserInput& input);
    bool DispatchPointer(const UserInput& input);
    void ClickButton(const UserInput& input, int32_t button);

    FixedArray<UserInput, kUserInputIdCount> inputs_;
    FixedArray<UserInputMappings, kUserInputIdCount> bindings_;
    int32_t captureId_ = -1;
    uint32_t inputStamp_ = 0;
    FixedString<260> path_;
    int32_t refusedEntries_ = 0;
    Point cursor_{};
    bool cursorKnown_ = false;
};

// The name of a keyboard key code of the device layer; "" for none.
std::u16string_view GetKeyName(int32_t keyCode);

// The one system, installed as the key-binding list's catalog.
UserInputSystem& GetUserInputSystem();

} // namespace Tarv
