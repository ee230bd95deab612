/*
 * Sends the setting and stance commands of the selected units. Most actions either collect the
 * entities of a capability kind into one command through SendForKind, or resolve a single entity
 * and send its id, doing nothing when none is found. Launching and docking also share a stamp in
 * the grid state that limits them to one command per input stamp. Nothing is changed on the
 * entities here; the effect is left to the commands.
 */
#include "input/actions/UnitSettingActions.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefName.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "game/commands/CommandIdList.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "game/commands/UnitSettingCommands.h"
#include "input/CapabilityKinds.h"
#include "input/Selection.h"

namespace Tarv {

namespace {

// Null when the holder has no ability container or the container returns nothing for the index.
Entity* AbilityAt(const Entity& holder, int32_t index)
{
    const IAbilityContainer* container = holder.GetIAbilityContainer();
    return container ? container->GetAbility(index) : nullptr;
}

} // namespace

// The id list's field name differs between commands, so it is picked at compile time: entityIDs
// first, then moverIDs, otherwise shipIDs. A command with none of the three does not compile. With
// unlessEmpty false the command is sent even with an empty list.
template <class Command>
void UnitSettingActions::SendForKind(int32_t kind, bool unlessEmpty)
{
    EntityList entities;
    // Collect must stay the left operand: it fills the list used below, and short-circuiting would
    // skip it whenever unlessEmpty is false.
    if (context_.Collect(entities, kind).IsEmpty() && unlessEmpty)
        return;
    Command command;
    if constexpr (requires { command.entityIDs; })
        command.entityIDs = MakeIdList(entities);
    else if constexpr (requires { command.moverIDs; })
        command.moverIDs = MakeIdList(entities);
    else
        command.shipIDs = MakeIdList(entities);
    context_.Send(command);
}

void UnitSettingActions::ChangeAutoAttackRange()
{
    SendForKind<ChangeAutoAttackRangeCommand>(kCapabilityRetreat, true);
}

void UnitSettingActions::ChangeCohesionRange()
{
    SendForKind<ChangeCohesionRangeCommand>(kCapabilityFleetLeader, true);
}

void UnitSettingActions::ToggleAutoAttack()
{
    SendForKind<ToggleAutoAttackCommand>(kCapabilityAttack, true);
}

void UnitSettingActions::ToggleAutoJoinFleet()
{
    SendForKind<ToggleAutoJoinFleetCommand>(kCapabilityFleet, true);
}

void UnitSettingActions::DisbandFleet()
{
    SendForKind<DisbandFleetCommand>(kCapabilityFleet, false);
}

void UnitSettingActions::Retreat()
{
    SendForKind<SetShipsRetreatCommand>(kCapabilityRetreat, false);
}

void UnitSettingActions::Stop()
{
    SendForKind<SetCapitalShipsStopCommand>(kCapabilityMoveOrCannon, false);
}

void UnitSettingActions::ToggleGroupHyperspace()
{
    // Enabled unless every formation member has it already.
    const bool enable = context_.selection.GetFormationToggleState() != 2;
    EntityList members;
    SetGroupHyperspaceStateCommand command;
    command.entityIDs = MakeIdList(context_.Collect(members, kCapabilityFormation));
    command.isEnabled = enable;
    context_.Send(command);
}

void UnitSettingActions::CreateFleet()
{
    // The leader and the members come from the same capability kind; without a leader no fleet is
    // requested.
    Entity* leader = context_.Resolve(kCapabilityFleet);
    if (!leader)
        return;
    EntityList members;
    CreateFleetCommand command;
    command.leaderID = leader->id;
    command.shipIDs = MakeIdList(context_.Collect(members, kCapabilityFleet));
    context_.Send(command);
}

void UnitSettingActions::SendLaunchOrDock(int32_t kind, int32_t squadType, bool launch)
{
    const int32_t stamp = context_.InputStamp();
    // The stamp is shared by both public launch and dock methods, whatever the squad type or
    // direction. If one call has already sent at stamp 57, a second call at 57 is dropped, and the
    // next is accepted once the stamp differs.
    if (context_.grid.launchOrDockStamp == stamp)
        return;
    context_.grid.launchOrDockStamp = stamp;
    EntityList entities;
    LaunchOrDockSquadCommand command;
    command.entityIDs = MakeIdList(context_.Collect(entities, kind));
    command.squadTypeIndex = squadType;
    command.isLaunch = launch;
    command.stopAllOrders = ActionContext::StopAllOrders();
    context_.Send(command);
}

void UnitSettingActions::LaunchOrDockAllSquads(int32_t squadType, bool launch)
{
    SendLaunchOrDock(kCapabilityHoldSquads, squadType, launch);
}

void UnitSettingActions::LaunchOrDockSelectedSquads(bool launch)
{
    // The squads themselves are collected here rather than their holders, so no squad type applies
    // and -1 is sent.
    SendLaunchOrDock(kCapabilitySquad, -1, launch);
}

// The resolved caster's ability is the reference for the whole group. An ability without a
// definition, or one that does not offer auto-cast, ends the call.
void UnitSettingActions::ToggleAbilityAutoCast(int32_t index)
{
    const Entity* caster = context_.Resolve(kCapabilityAbilities);
    const Entity* reference = caster ? AbilityAt(*caster, index) : nullptr;
    const IAbility* ability = reference ? reference->GetIAbility() : nullptr;
    const IAbilityDefinition* definition = ability ? ability->Definition() : nullptr;
    if (!definition || !definition->isAutoCastAvailable)
        return;
    SetAbilityAutoCastCommand command;
    EntityList casters;
    for (const Entity* holder : context_.Collect(casters, kCapabilityAbilities)) {
        const Entity* same = AbilityAt(*holder, index);
        // The same slot can hold different abilities on different units, so only those with the
        // reference's definition name are included.
        if (same && same->definition->name.Equals(reference->definition->name))
            command.abilityEntityIDs.PushBack(EntityIdOf(*same));
    }
    // The new state is the opposite of the reference's and applies to all listed abilities, so a
    // mixed group ends up uniform: with the reference on and two others off, all three are sent
    // false.
    command.isAutoCastEnabled = !ability->IsAutoCastEnabled(true);
    context_.Send(command);
}

void UnitSettingActions::IncreaseAbilityLevel(int32_t index)
{
    const Entity* ship = context_.Resolve(kCapabilityCapitalShip);
    // Only the presence of an ability at the index is checked here, not whether its level can
    // rise.
    if (!ship || !AbilityAt(*ship, index))
        return;
    IncreaseCapitalAbilityLevelCommand command;
    command.capitalShipID = ship->id;
    command.abilityIndex = index;
    context_.Send(command);
}

void UnitSettingActions::ToggleAutoSpendAbilityPoints()
{
    const Entity* ship = context_.Resolve(kCapabilityCapitalShip);
    if (!ship)
        return;
    ToggleCapitalShipItemCommand command;
    command.shipID = ship->id;
    // The command is shared by several ship toggles in form, so the item selects which one; no
    // target state is sent.
    command.item = ToggleCapitalShipItemCommand::kAutoSpendAbilityPoints;
    context_.Send(command);
}

void UnitSettingActions::ChangeQueuedPurchasedLevel(bool increase)
{
    const Entity* ship = context_.Resolve(kCapabilityCapitalShip);
    if (!ship)
        return;
    ChangeCapitalShipQueuedPurchasedLevelCommand command;
    command.capitalShipID = ship->id;
    command.doIncrease = increase;
    context_.Send(command);
}

void UnitSettingActions::ToggleScuttle()
{
    // Only the id is sent, so one button serves both to start and to cancel.
    const Entity* entity = context_.Resolve(kCapabilityScuttle);
    if (!entity)
        return;
    ToggleScuttleCapitalShipCommand command;
    command.entityID = entity->id;
    context_.Send(command);
}

} // namespace Tarv
