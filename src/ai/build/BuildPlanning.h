#pragma once
// What the build planners share: the draws from the shared random stream
// (an index among n is floor(r × n), clamped to n - 1), the prototypes a
// race names, and the player's free ship slots. Every list is walked in its
// stored order, so every peer plans alike.

#include "entity/model/DefinitionEnums.h"
#include "facets/constants/PlayerAISharedDef.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class EntityDefName;
class GroupedEntityDefNames;
class PlayerFacet;
class ResearchPrerequisites;
class Price;

namespace BuildPlanning {

int32_t DrawIndex(int32_t n);
// A random entry; null for an empty list.
Entity* DrawEntity(const EntityList& list);
// The prototype of the name stamped for the player; null for none.
Entity* Prototype(const EntityDefName& name, int32_t playerIndex);
// The race's frigates of a role, and its capital ships (its first page).
const GroupedEntityDefNames* FrigatesOfRole(const PlayerFacet& player, FrigateRoleType role);
const GroupedEntityDefNames* CapitalShips(const PlayerFacet& player);
const GroupedEntityDefNames* ModulesOfType(const PlayerFacet& player, PlanetModuleRoleType type);
// The entry of the player's style table (the Aggressive table beyond the
// ten normal players).
int32_t StyleCount(const PlayerFacet& player, AIBuildType type);
AIStyle Style(const PlayerFacet& player);
// The first research subject the prerequisites still lack; null for none.
Entity* FirstUnmetResearch(const PlayerFacet& player, const ResearchPrerequisites& prerequisites);
// The prerequisites of a ship or module prototype; null for anything else.
const ResearchPrerequisites* PrerequisitesOf(const Entity& prototype);
// A ship or module passes when it lacks no research, or the research it
// lacks has its labs (counting queued ones) or a level already.
bool PassesResearchTest(const PlayerFacet& player, const Entity& prototype);
// Slots: the free supply (total minus ships and queued ships), and the
// slot cost of a ship prototype.
float FreeSupply(const PlayerFacet& player);
float UsedSupply(const PlayerFacet& player);
float SlotCost(const Entity& prototype);
// No capital-ship slot is free and the supply is mostly used: a capital
// ship factory exists and the used slots are two thirds of all.
bool IsCapitalShipSlotFree(const PlayerFacet& player);
bool IsSupplyMostlyUsed(const PlayerFacet& player);
// A subject of the player by name; null for none.
Entity* ResearchSubjectNamed(PlayerFacet& player, const EntityDefName& name);

} // namespace BuildPlanning
} // namespace Tarv
