/*
 * Forwards the requests of the action classes to the selection, galaxy, commands and input they
 * work on, and reads the modifier key to choose between queueing and replacing orders, or between
 * a small and a large build count.
 */
#include "input/actions/ActionContext.h"

#include "facets/constants/GameplayConstants.h"
#include "galaxy/Galaxy.h"
#include "game/commands/Command.h"
#include "game/commands/CommandGameCallback.h"
#include "input/Selection.h"
#include "input/UserInputSystem.h"
#include "media/display/InputDevices.h"
#include "player/PlayerFacet.h"

namespace Tarv {

void ActionContext::Send(Command& command) const
{
    commands.SendCommand(command);
}

EntityList& ActionContext::Collect(EntityList& out, int32_t kind) const
{
    return selection.CollectEntitiesWithCapabilityKind(out, kind);
}

Entity* ActionContext::Resolve(int32_t kind) const
{
    return selection.ResolvePrimary(kind);
}

int32_t ActionContext::LocalPlayerIndex() const
{
    return galaxy.GetLocalPlayerIndex();
}

// The result can be null, so callers such as TypeOf and FindHighestBountyEnemy test it before use.
PlayerFacet* ActionContext::LocalPlayer() const
{
    return GetPlayerFacet(galaxy.GetPlayerEntity(LocalPlayerIndex()));
}

int32_t ActionContext::InputStamp() const
{
    return input.InputStamp();
}

bool ActionContext::StopAllOrders()
{
    return !IsModifierHeld();
}

int32_t ActionContext::BuildCount()
{
    const EconomyData& constants = GetGameplayConstants().economy;
    return IsModifierHeld() ? constants.buildCountLargePerButtonPress : constants.buildCountSmallPerButtonPress;
}

} // namespace Tarv
