#pragma once
// The tactics, squadron and internals pages' actions: the standing
// settings of the selected units (auto-attack and its range, fleet
// cohesion, joining fleets, group hyperspace, ability auto-cast), fleets
// formed and disbanded, retreat and stop, strike craft launched and
// docked, scuttling, and a capital ship's levels. Each sends one command
// for the entities of its capability kind; the commands that cycle or
// toggle a setting carry only the list, their execution applies the
// change to each.

#include "input/actions/ActionContext.h"

#include <cstdint>

namespace Tarv {

class UnitSettingActions {
public:
    explicit UnitSettingActions(ActionContext& context) : context_(context) {}

    void ChangeAutoAttackRange();
    void ChangeCohesionRange();
    void ToggleAutoAttack();
    void ToggleAutoJoinFleet();
    void ToggleGroupHyperspace();
    void CreateFleet();
    void DisbandFleet();
    void Retreat();
    void Stop();
    // Once per key press: a second dispatch for the same press does nothing.
    void LaunchOrDockAllSquads(int32_t squadType, bool launch);
    void LaunchOrDockSelectedSquads(bool launch);
    void ToggleAbilityAutoCast(int32_t index);
    void IncreaseAbilityLevel(int32_t index);
    void ToggleAutoSpendAbilityPoints();
    void ChangeQueuedPurchasedLevel(bool increase);
    void ToggleScuttle();

private:
    template <class Command>
    void SendForKind(int32_t kind, bool unlessEmpty);
    void SendLaunchOrDock(int32_t kind, int32_t squadType, bool launch);

    ActionContext& context_;
};

} // namespace Tarv
