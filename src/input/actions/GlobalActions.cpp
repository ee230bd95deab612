/*
 * Turns trades, bounties, pausing and pinning into commands or calls on the host. Trades and
 * bounties take their size from the host's step amounts, the modifier key choosing between two
 * values, and go out as commands carrying the local player's index. Pausing depends on the
 * connection state, and pinning works on the host and the selection without a command.
 */
#include "input/actions/GlobalActions.h"

#include "entity/model/Entity.h"
#include "facets/AllianceType.h"
#include "galaxy/Galaxy.h"
#include "game/commands/DiplomacyCommands.h"
#include "game/commands/SessionCommands.h"
#include "input/Selection.h"
#include "media/display/InputDevices.h"
#include "player/PlayerFacet.h"

#include <vector>

namespace Tarv {

float GlobalActions::AmountOf(ActionAmountKind kind) const
{
    const ActionAmount amount = context_.host.GetActionAmount(kind);
    return IsModifierHeld() ? amount.withModifier : amount.plain;
}

void GlobalActions::SendMarket(int32_t action, int32_t resource, float value)
{
    ChangeMarketCommand command;
    command.action = action;
    command.playerIndex = context_.LocalPlayerIndex();
    command.resource = resource;
    command.value = value;
    context_.Send(command);
}

void GlobalActions::BuyResource(int32_t resource)
{
    SendMarket(kBuy, resource, AmountOf(ActionAmountKind::Buy));
}

void GlobalActions::SellResource(int32_t resource)
{
    SendMarket(kSell, resource, AmountOf(ActionAmountKind::Sell));
    context_.host.PlayEffect(u"EFFECT_COINDROP");
}

void GlobalActions::ChangeMarketBucketAmount(int32_t resource, bool raise)
{
    const float amount = AmountOf(ActionAmountKind::BucketQuantity);
    // The direction travels in the sign: lowering by a step of 10 is sent as -10.
    SendMarket(kBucketAmount, resource, raise ? amount : -amount);
}

void GlobalActions::ChangeMarketBucketPrice(int32_t resource, bool raise)
{
    const float amount = AmountOf(ActionAmountKind::BucketPrice);
    SendMarket(kBucketPrice, resource, raise ? amount : -amount);
}

// The local player is used without a null test, so check LocalPlayer before calling this, as
// FindHighestBountyEnemy does. The test of player must stay ahead of IsOutOfGame, which is called
// through it.
bool GlobalActions::IsBountyCandidate(int32_t playerIndex) const
{
    const Galaxy& galaxy = context_.galaxy;
    const PlayerFacet* local = context_.LocalPlayer();
    const PlayerFacet* player = GetPlayerFacet(galaxy.GetPlayerEntity(playerIndex));
    return playerIndex != context_.LocalPlayerIndex() &&
           galaxy.Players().GetPlayerSetup().slots[playerIndex].IsOccupied() && player &&
           !local->HasMutualAlliance(playerIndex, AllianceType::PeaceTreaty, true) && !player->IsOutOfGame();
}

int32_t GlobalActions::FindHighestBountyEnemy() const
{
    Galaxy& galaxy = context_.galaxy;
    if (!context_.LocalPlayer() || !galaxy.gameOptions.arePiratesActive)
        return -1;
    const Entity* wanted = galaxy.PirateRaids().currentTargetPlayer;
    int32_t chosen = -1;
    float best = 0.0f;
    for (int32_t index = 0; index < PlayerSetup::kSlotCount; ++index) {
        if (!IsBountyCandidate(index))
            continue;
        const float total = galaxy.Players().GetTotalBountyOnPlayer(index, true);
        // Strictly greater, so of two equal bounties the lower index is kept: totals of 300, 500
        // and 500 at indices 0, 1 and 2 choose 1.
        if (total > best) {
            chosen = index;
            best = total;
        } else if (total == 0.0f && (chosen == -1 || galaxy.GetPlayerEntity(index) == wanted)) {
            chosen = index;
        }
    }
    return chosen;
}

void GlobalActions::RaiseBounty(int32_t playerIndex)
{
    // -1 is FindHighestBountyEnemy's answer for nobody.
    if (playerIndex == -1)
        return;
    ChangePlayerBountyCommand command;
    command.playerChangingBounty = context_.LocalPlayerIndex();
    command.bountyPlayerIndex = playerIndex;
    command.delta = AmountOf(ActionAmountKind::ChangeBounty);
    context_.Send(command);
}

void GlobalActions::TogglePaused()
{
    // Without a server the pause flips here at once; while a connection is being made the press
    // does nothing.
    switch (context_.host.GetClientConnection()) {
    case ClientConnection::Disconnected:
        context_.host.SetGamePaused(!context_.host.IsGamePaused());
        break;
    case ClientConnection::Connected: {
        // The server decides.
        TogglePausedCommand command;
        command.playerIndex = context_.LocalPlayerIndex();
        context_.Send(command);
        break;
    }
    case ClientConnection::Connecting:
        break;
    }
}

void GlobalActions::TogglePinned()
{
    // The selection changes as entities are unpinned: work on a copy.
    const std::vector<Entity*> entities(context_.selection.Entities().begin(), context_.selection.Entities().end());
    // One unpinned entity is enough to make the press pin them all. With one of two pinned, both
    // end up pinned, and the next press unpins both and drops them from the selection. The answer
    // is settled before the second loop changes a pin; with an empty selection neither loop does
    // anything.
    bool allPinned = true;
    for (const Entity* entity : entities)
        allPinned = allPinned && context_.host.IsEntityPinned(*entity);
    for (Entity* entity : entities) {
        context_.host.SetEntityPinned(*entity, !allPinned);
        if (allPinned)
            context_.selection.Remove(entity);
    }
}

} // namespace Tarv
