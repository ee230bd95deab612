#pragma once
// The engine's switch menu: 20 typed switches (bool, integer or float)
// under 14 collapsible branches, drawn as debug text at (5, 30) with each
// line split at its ':' and changed by four navigation inputs (next,
// previous, increase, decrease) that repeat while held: at once, then
// after 0.2 s, then every 0.05 s. With the modifier held an increase or a
// decrease is applied ten times (so a bool or a branch is left as it was).
//
// Other systems read and overwrite the items' values in place; the game's
// debug overlay acts on the one-shot triggers and turns them off.

#include "foundation/Timer.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/containers/Variant.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

enum DebugMenuItemIndex : int32_t {
    kDebugHideSkybox = 0,
    kDebugHideStars = 1,
    kDebugShowPlanetElevatorConnections = 2,
    kDebugShowSensorSystemStatus = 3,
    kDebugApplyBuffSelectType = 4,
    kDebugApplyBuffDoAction = 5,
    kDebugEnableAutoAttack = 6,
    kDebugEnableAutoCast = 7,
    kDebugTranslateForward = 8,
    kDebugTranslateUp = 9,
    kDebugTranslateCross = 10,
    kDebugTranslateDist = 11,
    kDebugRotateObjectsAngle = 12,
    kDebugLensFlareOverrideAlpha = 13,
    kDebugShowMoveToRenderer = 14,
    kDebugTakeScreenshotsWithAllSkyboxes = 15,
    kDebugTogglePlanetHasRings = 16,
    kDebugLockCamera = 17,
    kDebugIgnoreWinLostConditions = 18,
    kDebugEnableScreenshotToggleWhenHUDDisabled = 19,
    kDebugItemCount = 20,
};

inline constexpr int32_t kDebugBranchCount = 14;

class DebugMenu {
public:
    using Value = Variant<256>;
    using NameFormatter = FixedString<256> (*)(int32_t value);

    struct ItemInfo {
        Value value;
        bool wrap = false;
        int32_t minimum = -1;
        int32_t maximum = -1;
        NameFormatter formatter = nullptr;
        float step = -1.0f;
    };
    struct BranchInfo {
        int32_t indent = 0;
        bool expanded = false;
        FixedVector<int32_t, 25> items;
    };
    struct NavigationInput {
        bool held = false;
        bool repeating = false;
        Timer<kRealTimeClock> timer;

        // Whether the held input acts this frame.
        bool Fires();
    };
    enum Navigation : int32_t { kNext = 0, kPrevious = 1, kIncrease = 2, kDecrease = 3 };

    static constexpr int32_t kTextLeft = 5;
    static constexpr int32_t kTextTop = 30;

    DebugMenu();

    // Once a frame: nothing while hidden; otherwise the held inputs act,
    // then the branches and the items of the expanded ones are drawn.
    void UpdateAndDraw();

    void SelectNext();
    void SelectPrevious();
    // -1 while a branch line is selected.
    int32_t GetSelectedItem() const;
    void ChangeSelected(bool increase);

    // "*error*" outside the table.
    static std::u16string_view GetItemName(int32_t index);
    // Empty outside 0 .. 13.
    static std::u16string_view GetBranchName(int32_t index);

    // The value of an item; the zero value outside the table.
    bool GetBool(int32_t index) const;
    int32_t GetInt(int32_t index) const;
    float GetFloat(int32_t index) const;
    Value& Item(int32_t index) { return items[ClampIndex(index)].value; }

    bool shown = false;
    int32_t selectedBranch = 0;
    int32_t selectedPosition = -1;
    FixedArray<BranchInfo, kDebugBranchCount> branches;
    FixedArray<ItemInfo, kDebugItemCount> items;
    FixedArray<NavigationInput, 4> inputs;

private:
    static int32_t ClampIndex(int32_t index) { return index >= 0 && index < kDebugItemCount ? index : 0; }
    void ChangeOnce(bool increase);
    FixedString<256> ItemText(int32_t index) const;
};

// The engine's one menu.
DebugMenu& GetDebugMenu();

// The entity definition name at the value's position in the entity
// system's definitions (the value taken modulo their count); empty without
// definitions.
FixedString<256> DefinitionNameAtPosition(int32_t value);

} // namespace Tarv
