#include "game/commands/DiplomacyCommands.h"

#include "facets/AllianceType.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandTargets.h"
#include "player/PlayerFacet.h"

namespace Tarv {

// The requester is the sender: a player changes only its own offers.
void RequestAllianceChangeCommand::Execute(Galaxy* galaxy)
{
    PlayerFacet* requester = galaxy ? FindSenderPlayer(*galaxy, requesterPlayerIndex, senderPlayerIndex) : nullptr;
    if (!requester || !IsPlayerIndex(requesteePlayerIndex) || requesteePlayerIndex == requesterPlayerIndex)
        return;
    PlayerAlliance& alliance = requester->alliance;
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

// Left for the market buckets, pings and requests to allies, which have no
// command operations yet; they change nothing.
void ChangeMarketCommand::Execute(Galaxy*) {}
void PingCommand::Execute(Galaxy*) {}
void PingAllyRequestCommand::Execute(Galaxy*) {}

} // namespace Tarv
