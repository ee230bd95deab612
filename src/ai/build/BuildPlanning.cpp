/*
 * Stateless helpers that turn player, race and prototype data into the answers the build planners
 * need. Draws go through DrawIndex, which advances the synchronised random stream once per call.
 * The research helpers build on each other: PrerequisitesOf finds the list, FirstUnmetResearch its
 * first gap, and PassesResearchTest judges that gap. The supply helpers likewise rest on
 * UsedSupply, which counts requested ships as if they already flew. Returned pointers lead into
 * race, definition or player data and are not the caller's to free.
 */
#include "ai/build/BuildPlanning.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/production/IResearchSubject.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/IFrigateDefinition.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "player/PlayerAIQueries.h"
#include "player/PlayerFacet.h"
#include "player/race/IPlayerDef.h"

#include <algorithm>

namespace Tarv::BuildPlanning {

// With n = 4, a draw of 0.6 gives 2.4 and so index 2. The clamp catches a product that reaches n
// itself. n must be at least 1, since the clamp range would otherwise be reversed.
int32_t DrawIndex(int32_t n)
{
    const float r = GetCore().SynchronisedRandom().NextFloat();
    return std::clamp(static_cast<int32_t>(r * static_cast<float>(n)), 0, n - 1);
}

Entity* DrawEntity(const EntityList& list)
{
    // An empty list leaves the random stream untouched, while a list of one entry still uses up a
    // draw.
    if (list.IsEmpty())
        return nullptr;
    const int32_t drawn = DrawIndex(list.Count());
    auto it = list.Begin();
    for (int32_t i = 0; i < drawn; ++i)
        ++it;
    return *it;
}

Entity* Prototype(const EntityDefName& name, int32_t playerIndex)
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    if (!definitions || !name.IsSet())
        return nullptr;
    // The lookup works on a copy, so the caller's name stays as it was.
    EntityDefName copy = name;
    return definitions->GetPrototypeEntity(copy, playerIndex);
}

const GroupedEntityDefNames* FrigatesOfRole(const PlayerFacet& player, FrigateRoleType role)
{
    // The role is checked against the enum's size because it indexes an array directly. A player
    // without a race gets null as well.
    const auto index = static_cast<int32_t>(role);
    if (!player.Race() || index < 0 || index >= EnumCount<FrigateRoleType>())
        return nullptr;
    return &player.Race()->entities.frigateInfo.frigatesByRole[index];
}

const GroupedEntityDefNames* CapitalShips(const PlayerFacet& player)
{
    return player.Race() ? &player.Race()->entities.capitalShipInfo.pages[0] : nullptr;
}

const GroupedEntityDefNames* ModulesOfType(const PlayerFacet& player, PlanetModuleRoleType type)
{
    const auto index = static_cast<int32_t>(type);
    if (!player.Race() || index < 0 || index >= EnumCount<PlanetModuleRoleType>())
        return nullptr;
    return &player.Race()->entities.planetModuleInfo.modulesByType[index];
}

AIStyle Style(const PlayerFacet& player)
{
    return GetPlayerAIStyle(player);
}

int32_t StyleCount(const PlayerFacet& player, AIBuildType type)
{
    return GetGameplayConstants().playerAISharedDef.GetCount(Style(player), type);
}

Entity* FirstUnmetResearch(const PlayerFacet& player, const ResearchPrerequisites& prerequisites)
{
    // Goes through the entries in stored order. An entry counts only when the check returns true
    // and also names the blocking subject.
    for (const ResearchPrerequisite& prerequisite : prerequisites.entries) {
        Entity* blocking = nullptr;
        if (player.research.CheckPrerequisite(prerequisite, true, &blocking) && blocking)
            return blocking;
    }
    return nullptr;
}

const ResearchPrerequisites* PrerequisitesOf(const Entity& prototype)
{
    // The kinds are tried one after another, and the first definition facet found supplies the
    // list. The prototype must have a definition.
    EntityDef* definition = prototype.definition;
    if (const IFrigateDefinition* frigate = definition->GetIFrigateDefinition())
        return &frigate->prerequisites;
    if (const ICapitalShipDefinition* capital = definition->GetICapitalShipDefinition())
        return &capital->prerequisites;
    if (const IPlanetModuleDefinition* module = definition->GetIPlanetModuleDefinition())
        return &module->prerequisites;
    return nullptr;
}

// Judges the first lacking subject only; further gaps show up once that one is filled. Something
// lacking that is no research subject does not block.
bool PassesResearchTest(const PlayerFacet& player, const Entity& prototype)
{
    const ResearchPrerequisites* prerequisites = PrerequisitesOf(prototype);
    Entity* lacking = prerequisites ? FirstUnmetResearch(player, *prerequisites) : nullptr;
    const IResearchSubject* subject = lacking ? lacking->GetIResearchSubject() : nullptr;
    if (!subject)
        return true;
    // Artifact research does not go by labs: it passes when at least one such artifact is owned
    // and the subject has a level to research.
    if (subject->GetResearchField() == ResearchField::Artifact)
        return subject->GetArtifactOwnershipCount() > 0 && subject->GetMaxResearchLevels() >= 1;
    return subject->HasEnoughTierLabs(true) || subject->GetCurrentLevel() >= 1;
}

// Requests count as used, so several planners cannot spend the same free slots on ships that are
// still waiting to be built.
float UsedSupply(const PlayerFacet& player)
{
    const PlayerEconomyShipSlots& slots = player.economy.shipSlots;
    return slots.GetSupplySlotsUsedByShips(false) + slots.supplySlotsUsedByFrigateRequests.value +
           slots.supplySlotsUsedByCapitalShipRequests.value;
}

// Can be negative when ships and requests together exceed the maximum.
float FreeSupply(const PlayerFacet& player)
{
    return player.economy.shipSlots.maxSupplySlots - UsedSupply(player);
}

float SlotCost(const Entity& prototype)
{
    EntityDef* definition = prototype.definition;
    if (const IFrigateDefinition* frigate = definition->GetIFrigateDefinition())
        return frigate->slotCount;
    if (const ICapitalShipDefinition* capital = definition->GetICapitalShipDefinition())
        return capital->slotCount;
    // Anything that is neither frigate nor capital ship takes no supply.
    return 0.0f;
}

// Requested capital ships occupy a slot too: with a maximum of 3, two in use and one requested
// leave none free.
bool IsCapitalShipSlotFree(const PlayerFacet& player)
{
    const PlayerEconomyShipSlots& slots = player.economy.shipSlots;
    return slots.usedCapitalShipSlots.value + slots.numCapitalShipRequests.value < slots.maxCapitalShipSlots;
}

bool IsSupplyMostlyUsed(const PlayerFacet& player)
{
    if (player.entities.CountPlanetModulesOfType(PlanetModuleRoleType::CAPITALSHIPFACTORY, false) < 1)
        return false;
    const float used = UsedSupply(player);
    const float free = FreeSupply(player);
    // Used plus free is the maximum, so with 300 slots the line lies at about 200: 210 used
    // passes, 190 does not.
    return used >= (used + free) * (2.0f / 3.0f);
}

Entity* ResearchSubjectNamed(PlayerFacet& player, const EntityDefName& name)
{
    EntityDefName copy = name;
    // An unset name gives null without a lookup.
    return name.IsSet() ? player.research.FindResearchSubject(copy) : nullptr;
}

} // namespace Tarv::BuildPlanning
