#pragma once
// Why a player's credits, metal or crystal changed. Every change of a
// resource is recorded under one of these in the player's resource-change
// totals, which the end-of-game economy summary lists by name; Invalid
// records nothing.

#include "archive/EnumNameField.h"

#include <cstdint>

namespace Tarv {

#define TARV_RESOURCE_CHANGE_CONTEXT_NAMES(X)                                                                          \
    X(GainedFromDebug) X(GainedFromPlayerTransfer) X(GainedFromPlanetIncome) X(GainedFromBuff)                         \
    X(GainedFromStealing) X(GainedFromBountyRewarded) X(GainedFromRefund) X(GainedFromCargoShip)                      \
    X(GainedFromCargoShipKilling) X(GainedFromSalvage) X(GainedFromResourceAsteroid)                                  \
    X(GainedFromCreditTransferDerivatives) X(GainedFromStockMarketPurchase) X(GainedFromStockMarketBucketPurchase)   \
    X(GainedFromGameSetup) X(GainedFromTutorial) X(GainedFromQuest) X(LostToPlanetIncome) X(LostToPlayerTransfer)    \
    X(LostToBountyIncrease) X(LostToStealing) X(LostToStockMarketPurchase) X(LostToStockMarketBucket)                 \
    X(LostToCapitalShipLevelPurchase) X(LostToResearchSubjectPurchase) X(LostToShipPurchase)                         \
    X(LostToModulePurchase) X(LostToPlanetUpgradePurchase) X(LostToStarBaseUpgradePurchase)
TARV_NAMED_ENUM(ResourceChangeContext, TARV_RESOURCE_CHANGE_CONTEXT_NAMES)

constexpr int32_t kResourceChangeContextCount = EnumCount<ResourceChangeContext>();

// The three resources a player holds, in the order prices list them.
constexpr int32_t kResourceCredits = 0;
constexpr int32_t kResourceMetal = 1;
constexpr int32_t kResourceCrystal = 2;
constexpr int32_t kResourceCount = 3;

} // namespace Tarv
