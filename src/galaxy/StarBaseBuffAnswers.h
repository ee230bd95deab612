#pragma once
// What buffs and abilities ask of star bases and capital-ship levels, and
// the instant actions that work on debris and on a ship's lost levels
// (AttractDebris, ConvertNearbyDebrisToHull, ResurrectCapitalShip). Forwarded
// from the galaxy's answerer (GalaxyBuffActions.cpp).

#include "entity/model/DefinitionEnums.h"

#include <cstdint>

namespace Tarv {

class BuffInstantAction;
struct BuffInstantActionContext;
class Entity;

// The owner's star-base total of the property rounded down, less 1; -1
// for an owner that is no star base.
int32_t GetStarBaseUpgradeLevelOf(const Entity& owner, StarBaseUpgradePropertyType property);
// The player's star bases at the orbit body, as the player's record of the
// body files them; 0 without a player or record.
int32_t CountStarBasesAt(const Entity& player, const Entity& orbitBody);

// Performs the action when it is one of the three; whether anything was
// done (1) or not (0), or -1 for any other type.
int32_t PerformDebrisOrLevelAction(const BuffInstantAction& action, const BuffInstantActionContext& context);

} // namespace Tarv
