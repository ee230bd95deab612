/*
 * Carries out what one player does towards the others. Each Execute first turns the acting
 * player's index into a PlayerFacet through FindSenderPlayer and does nothing when that gives
 * null, then hands the change to the player's alliance or economy, the galaxy's market or the
 * target's ping facet. Offers, gifts and bounties also have a reservation, which LocalActor ties
 * to the local player: applying it puts an entry on the pending lists concerned, and undoing it
 * removes the oldest entry from them. The two must therefore pass the same tests and reach the
 * same lists.
 */
#include "game/commands/DiplomacyCommands.h"

#include "entity/model/Entity.h"
#include "facets/AllianceType.h"
#include "facets/ModifierRule.h"
#include "facets/display/IPing.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandGameCallback.h"
#include "game/commands/CommandTargets.h"
#include "game/commands/LocalReservation.h"
#include "player/ComputerDiplomacyCallback.h"
#include "player/PlayerFacet.h"

#include <algorithm>

namespace Tarv {

// The requester is the sender: a player changes only its own offers.
void RequestAllianceChangeCommand::Execute(Galaxy* galaxy)
{
    PlayerFacet* requester = galaxy ? FindSenderPlayer(*galaxy, requesterPlayerIndex, senderPlayerIndex) : nullptr;
    if (!requester || !IsPlayerIndex(requesteePlayerIndex) || requesteePlayerIndex == requesterPlayerIndex)
        return;
    PlayerAlliance& alliance = requester->alliance;
    // Action 0 flips one offer: a standing offer is withdrawn and a missing one is made, in both
    // directions only when the answer is Allowed. Action 1 needs an existing treaty to break. The
    // default action of -1 matches neither branch.
    if (action == 0 && allianceType >= 0) {
        const auto type = static_cast<AllianceType>(allianceType);
        if (alliance.GetCanChangeAllianceStatus(requesteePlayerIndex, type, false) == CanChangeAllianceStatus::Allowed)
            alliance.SetAllianceStatus(requesteePlayerIndex, type, !alliance.IsOffering(requesteePlayerIndex, type, false));
    } else if (action == 1 && alliance.HasTreatyWith(requesteePlayerIndex)) {
        alliance.BreakAllAlliancesWith(requesteePlayerIndex);
    }
}

// The trader is the sender, and gives only what it holds.
void TradeResourceCommand::Execute(Galaxy* galaxy)
{
    PlayerFacet* trader = galaxy ? FindSenderPlayer(*galaxy, traderPlayerIndex, senderPlayerIndex) : nullptr;
    if (trader)
        trader->economy.GiveResources(resource, tradeePlayerIndex, delta);
}

// The bounty is paid by the sender from its own credits.
void ChangePlayerBountyCommand::Execute(Galaxy* galaxy)
{
    PlayerFacet* player = galaxy ? FindSenderPlayer(*galaxy, playerChangingBounty, senderPlayerIndex) : nullptr;
    if (player)
        player->economy.PlaceBounty(bountyPlayerIndex, delta, true);
}

// --- Reservations ---------------------------------------------------------------------------

namespace {

// The local player when it is the one the command names.
PlayerFacet* LocalActor(Galaxy& galaxy, int32_t playerIndex)
{
    // With the local index passed as the sender, the sender test asks whether the command is the
    // local player's own. For another player's command the result is null and no pending list is
    // touched.
    return FindSenderPlayer(galaxy, playerIndex, galaxy.Players().localPlayerIndex);
}

PlayerAlliance::AllianceStatus* OfferOf(PlayerFacet& player, int32_t other, int32_t type)
{
    PlayerAlliance& alliance = player.alliance;
    if (!IsPlayerIndex(other) || other == player.index || type >= RequestAllianceChangeCommand::kAllianceTypeCount)
        return nullptr;
    return alliance.EditStatus(other, type);
}

// Follows the numbering of a trade's resource field: 0 credits, 1 metal, 2 crystal. For the
// default of -1 the reservation enters nothing and its undo takes nothing back.
DynamicVector<float>* PendingResource(PlayerFacet& player, int32_t resource)
{
    PlayerEconomy& economy = player.economy;
    switch (resource) {
    case 0: return &economy.credits.changes;
    case 1: return &economy.metal.changes;
    case 2: return &economy.crystal.changes;
    default: return nullptr;
    }
}

// What a gift gives: what is held of it, never a taking, and nothing to
// oneself or to no player.
float GiftAmount(PlayerFacet& trader, int32_t receiver, int32_t resource, float delta)
{
    PlayerFacet* other = trader.GetOtherPlayer(receiver);
    if (!other || other == &trader || !PendingResource(trader, resource))
        return 0.0f;
    // With 300 held, a delta of 500 gives 300 and a delta of 120 gives 120, while a negative delta
    // becomes 0. Pending changes are left out of the held amount, unlike in the bounty payment
    // below.
    return std::max(std::min(trader.economy.GetResource(resource, false), delta), 0.0f);
}

// The bounty a payment buys, by the player's research.
float BountyBought(const PlayerFacet& player, float paid)
{
    return paid * ModifierToMultiplier(player.GetResearchFloatModifier(ResearchFloatModifier::BountyBoughtAdjustment));
}

} // namespace

// The offer shown is the one execution will give: switched when the rules
// allow it, unchanged otherwise.
void RequestAllianceChangeCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    PlayerFacet* requester = galaxy && action == 0 ? LocalActor(*galaxy, requesterPlayerIndex) : nullptr;
    PlayerAlliance::AllianceStatus* offer = requester ? OfferOf(*requester, requesteePlayerIndex, allianceType)
                                                      : nullptr;
    if (!offer)
        return;
    // An offer's pending entry holds the state the offer will have, not a difference, so the
    // neutral entry is the present state itself. If the offer is off and the change is allowed,
    // true is entered; a second allowed request starts from that true and enters false.
    const bool base = offer->IsOffering(true);
    const bool allowed = requester->alliance.GetCanChangeAllianceStatus(
                             requesteePlayerIndex, static_cast<AllianceType>(allianceType), true) ==
                         CanChangeAllianceStatus::Allowed;
    offer->pendingChanges.PushBack(allowed ? !base : base);
}

// Repeats the reservation's tests. An action of 1 entered nothing, so taking an entry back for it
// would remove one that belongs to another command.
void RequestAllianceChangeCommand::UndoLocalReservation(Galaxy* galaxy)
{
    PlayerFacet* requester = galaxy && action == 0 ? LocalActor(*galaxy, requesterPlayerIndex) : nullptr;
    if (PlayerAlliance::AllianceStatus* offer =
            requester ? OfferOf(*requester, requesteePlayerIndex, allianceType) : nullptr)
        TakeBackOldest(offer->pendingChanges);
}

void TradeResourceCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    PlayerFacet* trader = galaxy ? LocalActor(*galaxy, traderPlayerIndex) : nullptr;
    // An entry is made even when the gift comes to 0, so that the undo has one to remove. The
    // minus sign shows the gift as already gone from the trader; the receiver's lists are left
    // alone.
    if (DynamicVector<float>* pending = trader ? PendingResource(*trader, resource) : nullptr)
        pending->PushBack(-GiftAmount(*trader, tradeePlayerIndex, resource, delta));
}

void TradeResourceCommand::UndoLocalReservation(Galaxy* galaxy)
{
    PlayerFacet* trader = galaxy ? LocalActor(*galaxy, traderPlayerIndex) : nullptr;
    if (DynamicVector<float>* pending = trader ? PendingResource(*trader, resource) : nullptr)
        TakeBackOldest(*pending);
}

// The payment counts the credits other commands hold back already.
void ChangePlayerBountyCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    PlayerFacet* player = galaxy ? LocalActor(*galaxy, playerChangingBounty) : nullptr;
    if (!player || !IsPlayerIndex(bountyPlayerIndex))
        return;
    PlayerEconomy& economy = player->economy;
    // With 1000 credits of which earlier commands hold back 400, a delta of 800 pays 600. The
    // floor of 0 covers a negative delta as well as credits already reserved below zero.
    const float paid = std::max(std::min(economy.GetResource(0, true), delta), 0.0f);
    economy.credits.changes.PushBack(-paid);
    // Computed from paid and not from delta, so the bounty shown matches the credits withheld.
    // Both lists get an entry even for a payment of 0, because the undo takes one from each.
    economy.bounty.pendingChanges[bountyPlayerIndex].PushBack(BountyBought(*player, paid));
}

void ChangePlayerBountyCommand::UndoLocalReservation(Galaxy* galaxy)
{
    PlayerFacet* player = galaxy ? LocalActor(*galaxy, playerChangingBounty) : nullptr;
    if (!player || !IsPlayerIndex(bountyPlayerIndex))
        return;
    TakeBackOldest(player->economy.credits.changes);
    TakeBackOldest(player->economy.bounty.pendingChanges[bountyPlayerIndex]);
}

// --- The market -----------------------------------------------------------------------------

// A player trades only for itself; a purchase or sale of no amount, or of
// a negative one, is none.
void ChangeMarketCommand::Execute(Galaxy* galaxy)
{
    PlayerFacet* player = galaxy ? FindSenderPlayer(*galaxy, playerIndex, senderPlayerIndex) : nullptr;
    if (!player)
        return;
    // Actions 0 and 1 adjust the player's own market bucket, by amount or by price percentage, and
    // pass value on with its sign. Actions 2 and 3 trade with the galaxy's market and need a value
    // above 0. The default action of -1 does nothing.
    switch (action) {
    case 0: player->economy.marketBucket.AdjustAmount(resource, value, true); break;
    case 1: player->economy.marketBucket.AdjustPricePerc(resource, value); break;
    case 2:
        if (value > 0.0f)
            galaxy->GetMarket().Sell(playerIndex, resource, value);
        break;
    case 3:
        if (value > 0.0f)
            galaxy->GetMarket().Buy(playerIndex, resource, value);
        break;
    default: break;
    }
}

// --- Pings and requests to allies -------------------------------------------------------------

namespace {

// Without the interface's services a ping marks its target and says
// nothing.
class QuietPing final : public PingCallback {
public:
    bool IsDetectedByLocalPlayer(const Entity&) const override { return false; }
    std::u16string_view GetPlayerName(int32_t) const override { return {}; }
    std::u16string_view GetDisplayName(const Entity&) const override { return {}; }
    void PlayPingEffect(Entity&) override {}
};

// Gives a usable reference in either case: the interface's services if there are some, otherwise a
// static object that lives until the program ends.
PingCallback& PingServices()
{
    static QuietPing quiet;
    PingCallback* services = GetCommandGameCallback().PingServices();
    return services ? *services : quiet;
}

} // namespace

// The pinger is the sender; the ping shows on its own peer and on its
// friends'.
void PingCommand::Execute(Galaxy* galaxy)
{
    PlayerFacet* pinger = galaxy ? FindSenderPlayer(*galaxy, playerID, senderPlayerIndex) : nullptr;
    Entity* entity = pinger ? FindCommandEntity(*galaxy, entityID) : nullptr;
    IPing* ping = entity ? entity->GetIPing() : nullptr;
    const int32_t local = galaxy ? galaxy->Players().localPlayerIndex : -1;
    // The result depends on the local player and so differs between peers. ping is tested first:
    // it is set only if pinger was found, which makes the use of pinger after it valid.
    if (ping && IsPlayerIndex(local) && pinger->alliance.IsFriendlyToPlayerIndex(local))
        ping->Ping(*entity, playerID, true, PingServices());
}

// The requester is the sender.
void PingAllyRequestCommand::Execute(Galaxy* galaxy)
{
    PlayerFacet* requester = galaxy ? FindSenderPlayer(*galaxy, requesterPlayerID, senderPlayerIndex) : nullptr;
    PlayerFacet* requestee = requester && IsPlayerIndex(requesteePlayerID) && requesteePlayerID != requesterPlayerID
                                 ? GetPlayerFacet(galaxy->Players().GetPlayer(requesteePlayerID))
                                 : nullptr;
    if (!requestee || requestType < 0)
        return;
    // Type 0 asks for an attack, 1 for a defence, and 2 withdraws. A withdrawal may come without a
    // target, so it still works once the entity is gone; the other two are dropped.
    constexpr int32_t kWithdraw = 2;
    Entity* target = FindCommandEntity(*galaxy, targetEntityID);
    if (!target && requestType != kWithdraw)
        return;
    // Stands before the local test below, so it does not depend on whose peer this is. For a
    // withdrawal the target handed over may be null.
    if (requestee->ai.isPlayerAIControlActive)
        GetComputerDiplomacy().HandleAllyRequest(requesteePlayerID, requesterPlayerID, requestType, target);
    // What follows is display for the requestee alone. Returning on a withdrawal also guarantees
    // that target is set from here on, where it is used untested.
    if (requestType == kWithdraw || requesteePlayerID != galaxy->Players().localPlayerIndex)
        return;
    PingCallback& services = PingServices();
    const bool attack = requestType == 0;
    const auto text = FormatGameMessage(attack ? u"IDS_GAMEMESSAGE_ALLYREQUESTATTACKPLANET"
                                               : u"IDS_GAMEMESSAGE_ALLYREQUESTDEFENDPLANET",
                                        services.GetDisplayName(*target));
    PostGameEvent(GameEvent::ConstructWithFocusEntity(
        attack ? GameEventType::AllyRequestAttackPlanet : GameEventType::AllyRequestDefendPlanet, text.View(), target));
    if (IPing* ping = target->GetIPing())
        ping->Ping(*target, requesterPlayerID, false, services);
}

} // namespace Tarv
