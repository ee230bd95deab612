/*
 * Declares the message kinds as one macro list, from which TARV_NAMED_ENUM makes the enum together
 * with its names. Each kind is written once, so value and name cannot drift apart. Because text
 * identifiers carry the kind's name, renaming an entry here means renaming its string-table
 * entries for each race as well.
 */
#pragma once
// The kinds of message a computer player sends another player. A race's
// taunt texts are string-table entries whose identifiers carry the race
// and the kind's name.

#include "archive/EnumNameField.h"

namespace Tarv {

// The first twenty names are four answers (accept, offer, reject, break), each over the same five
// treaties in the same order: cease-fire, peace, trade, internal vision, external vision. A new
// treaty therefore needs four entries. Each line but the last must end in a backslash, or the list
// stops there.
#define TARV_TAUNT_TYPE_NAMES(X)                                                                                       \
    X(AllianceAcceptCeaseFire) X(AllianceAcceptPeaceTreaty) X(AllianceAcceptTrade) X(AllianceAcceptInternalVision)     \
    X(AllianceAcceptExternalVision) X(AllianceOfferCeaseFire) X(AllianceOfferPeaceTreaty) X(AllianceOfferTrade)        \
    X(AllianceOfferInternalVision) X(AllianceOfferExternalVision) X(AllianceRejectCeaseFire)                           \
    X(AllianceRejectPeaceTreaty) X(AllianceRejectTrade) X(AllianceRejectInternalVision)                                \
    X(AllianceRejectExternalVision) X(AllianceBreakCeaseFire) X(AllianceBreakPeaceTreaty) X(AllianceBreakTrade)        \
    X(AllianceBreakInternalVision) X(AllianceBreakExternalVision) X(AllyBackUpArrived) X(AllyBackUpEnRoute)            \
    X(AllyCapitalShipLost) X(AllyPlanetLost) X(AllyPlanetUnderAttack) X(BountyIncreasedOther)                          \
    X(AllyResourcesReceived) X(HostileFleetArrived) X(HostilePlanetDestroyed) X(PlayerDetectedEnroute)                 \
    X(HostileFleetEnroute) X(HostileFleetEnrouteForAttack) X(RandomThreat) X(RandomFriendly) X(AllyDefenseRequest)     \
    X(AllyAttackRequest) X(AllyTradeportRequest) X(AllyRequestAccept) X(AllyRequestRejectionHasBetterOffer)            \
    X(AllyRequestRejectionNotHappyEnough) X(AllyRequestRejectionAttackingFriend)                                       \
    X(AllyRequestRejectionDefendingEnemy) X(AllyRequestRejectionNoPath) X(AllyRequestOverridden)                       \
    X(AllyRequestFinished) X(PirateRaidStart)
TARV_NAMED_ENUM(TauntType, TARV_TAUNT_TYPE_NAMES)

} // namespace Tarv
