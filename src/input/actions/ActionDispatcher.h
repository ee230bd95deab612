#pragma once
// Turns a user-input action (identifiers 17 to 312) into its effect: the
// commands of a unit order, production or setting sent, a targeting mode
// begun, a HUD screen toggled, a setting toggled, the selection changed or
// the camera moved. Actions arrive from key and mouse bindings (through
// the user-input system, as its callback), from the HUD's action grid and
// windows, and from the tutorial.
//
// An action is blocked (nothing happens, false) while a text entry takes
// the keyboard, a debug menu or the profiler card is shown (key-bound
// actions only, the escape, pause and screenshot actions aside), while the
// front end shows a screen, and whenever the action is not available for
// the selection or not enabled now. Otherwise its handler runs, the
// button-press sound plays (but for the screen, camera and selection
// actions) and the tutorial hears of it.

#include "input/ActionAvailability.h"
#include "input/UserInputSystem.h"
#include "input/actions/ActionContext.h"
#include "input/actions/GlobalActions.h"
#include "input/actions/ProductionActions.h"
#include "input/actions/UnitOrders.h"
#include "input/actions/UnitSettingActions.h"

#include <cstdint>

namespace Tarv {

class ActionDispatcher final : public UserInputCallback {
public:
    ActionDispatcher(Selection& selection, Galaxy& galaxy, CommandGameCallback& commands, PlayerActionHost& host,
                     const UserInputSystem& input);
    ActionDispatcher(const ActionDispatcher&) = delete;
    ActionDispatcher& operator=(const ActionDispatcher&) = delete;

    // False when the action was blocked.
    bool DispatchUserInputAction(int32_t id, bool fromDevice) override;
    bool IsUserInputActionBlocked(int32_t id, bool fromDevice);
    // True, remembering the input stamp, when it differs from the one
    // remembered: a page opens or closes once per key press.
    bool TakePageChangeStamp();

    ActionGridState& Grid() { return context_.grid; }
    ActionAvailability& Availability();
    UnitOrders& Orders() { return orders_; }
    ProductionActions& Production() { return production_; }
    UnitSettingActions& UnitSettings() { return settings_; }
    GlobalActions& Global() { return global_; }

private:
    // False when the case plays no sound.
    bool RunCase(int32_t id, bool fromDevice);
    bool RunScreenOrCameraCase(int32_t id, bool fromDevice);
    void RunUnitCase(int32_t id);
    void ChangePage(int32_t page, bool stamped);
    void ToggleSetting(int32_t index);
    void DispatchGridSlot(int32_t id);

    ActionContext context_;
    ActionAvailability availability_;
    UnitOrders orders_;
    ProductionActions production_;
    UnitSettingActions settings_;
    GlobalActions global_;
};

} // namespace Tarv
