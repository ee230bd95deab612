#pragma once
// The user-input identifiers: every action a player can trigger from a
// device is an integer 0 to 312 with a fixed name (its label in the
// key-binding file), a display-text identifier ("IDS_UIMAPPINGNAME_..."),
// and a category of the key-binding list. Identifiers without a display
// text (the pointer and overlay inputs, 22 and 23) are not offered for
// rebinding. The devices a binding names are stored by name as well.

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

constexpr int32_t kUserInputIdCount = 313;
constexpr int32_t kUserInputCategoryCount = 20;

// Identifiers the dispatch treats apart.
enum UserInputId : int32_t {
    kInputCursorMoveX = 0,
    kInputCursorMoveY = 1,
    kInputCursorButton0 = 2,
    kInputCursorButton1 = 3,
    kInputCursorButton2 = 4,
    kInputScrollWheel = 5,
    kInputToggleFullScreen = 12,
    kInputToggleHud = 13,
    kInputToggleQuickNpcWindow = 14,
    kInputTakeScreenShot = 15,
    kInputEnableZOffset = 16,
    kInputFirstAction = 17,
    kInputAttack = 68,
    kInputMove = 72,
    kInputStop = 78,
    kInputUseAbility0 = 79,
    kInputUseAbility4 = 83,
    kInputToggleAutoSpendAbilityPoints = 113,
    kInputToggleShowInfoCards = 223,
    kInputMapHotKeyGroup0 = 251,
    kInputSelectHotKeyGroup0 = 261,
    kInputSelectHotKeyGroup9 = 270,
    kInputLastAction = 312,
};

enum UserInputDevice : int32_t {
    kDeviceInvalid = -1,
    kDeviceMouseButtons = 0,
    kDeviceMouseAxis = 1,
    kDeviceKeyboard = 2,
    kDeviceGamepadButtons = 3,
    kDeviceGamepadAxis = 4,
    kDeviceGamepadPad = 5,
    kDeviceCount = 6,
};

// "Invalid" for -1 and for anything outside 0 to 312.
std::u16string_view GetUserInputName(int32_t id);
// Null for 0 to 11, 22, 23 and anything out of range.
const char16_t* GetUserInputDisplayTextId(int32_t id);
// -1 for none.
int32_t GetUserInputCategory(int32_t id);
// Null for anything but 0 to 19.
const char16_t* GetUserInputCategoryTextId(int32_t category);
// The identifier of the name; -1 for none.
int32_t FindUserInputByName(std::u16string_view name);

// The devices' names, in value order.
std::span<const std::u16string_view> GetUserInputDeviceNames();
// "Invalid" for -1, null outside -1 to 5.
const char16_t* GetUserInputDeviceName(int32_t device);
// Exact names; "Invalid" gives -1 silently, any other text -1 with a
// report.
int32_t GetUserInputDeviceByName(std::u16string_view name);

} // namespace Tarv
