#pragma once
// The culture rules of an orbit body: the rate it sends down its phase
// lanes, what it opposes to a player's culture, the culture its lanes
// carry toward a player on average, and the build-rate penalty of foreign
// culture here. They keep the body's culture record (IOrbitBody::
// cultureInfo) and read the connections' ends.

#include "facets/PerNormalPlayerArray.h"

#include <cstdint>

namespace Tarv {

class Entity;

// A source's rate at the body: the raw value, through the planet's
// "AdditiveCultureSpreadPerc" bonus and the source owner's
// "CultureSpreadRateAdjustment"; 0 for a dead source.
float GetCultureSourceRate(const Entity& body, const Entity* source, int32_t ownerIndex, float raw);
// Recomputes the body's rates from its sources: its finished culture
// modules, its players' star bases and its buffs' "CultureSpread".
void UpdateCultureRates(Entity& body);
// The body's rates from the sources' rates per player: divided among the
// phase lanes, and only the strongest player's kept (ties to the lower
// slot), less the rates of each rival without a treaty with it.
void SetCultureRates(Entity& body, const FloatPerNormalPlayerArray& sourceRates);
// The foreign leaders' penalties on building at an owned body, and their
// sum.
void UpdateEnemyCultureBuildRatePenalty(Entity& body);
// Whether the player leads the culture at either end of one of the body's
// phase lanes.
bool LeadsCultureOnAnyLane(const Entity& body, int32_t playerIndex);
// The owner's "CultureResistPercent" x rate against a foreign player, and
// the repel rate of every capital ship and star base at the body.
float GetCultureResistance(const Entity& body, int32_t playerIndex, float rate);
// A repeller's rate: its base rate, the owner's research, and the body
// it is at (neutral or enemy multipliers).
float GetCultureRepelRate(const Entity& repeller);
// 0 when the repeller's owner is friendly to the player.
float GetCultureRepelRateAgainst(const Entity& repeller, int32_t playerIndex);

} // namespace Tarv
