/*
 * Decides which planet modules a computer player wants and places them at its planets. One class
 * serves three kinds of module, told apart by buildType_, which selects the state in the build
 * record. RefreshBuildLists rebuilds a short priority list, and RefillWhenEmpty fills a larger
 * extra list when the priority one is empty; both hold module prototypes, not built modules.
 * TryBuild hands the two lists to the build AI, which works them through ListStep: it checks the
 * front entry's research and slots, then picks a site and builds. A refusal that is not about
 * money leaves the planet in the record, where LacksSlotFor and PlanetToUpgrade read it.
 */
#include "ai/build/BuildPlanetModulesAI.h"

#include "ai/build/BuildAI.h"
#include "ai/build/BuildPlanning.h"
#include "ai/missions/MissionManagement.h"
#include "ai/missions/TargetOrdering.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/Price.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/combat/IAttacker.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IMission.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/space/GalaxyPosition.h"
#include "player/ModulePlacement.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/FleetInfo.h"
#include "player/knowledge/PlanetPredicates.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "player/race/PlayerDefEntities.h"

#include <algorithm>
#include <limits>

namespace Tarv {

namespace {

using namespace BuildPlanning;
using Role = PlanetModuleRoleType;

// Four planets give 1.71, so a second frigate factory is wanted beside one; five give 2.14, so a
// third is wanted beside two.
constexpr float kPlanetsPerFrigateFactory = 2.3333333f;
constexpr float kTacticalOutmatch = 0.5f;
constexpr float kCivilianOutmatch = 1.25f;
constexpr int32_t kHighestTier = 7;

const IPlanetModuleDefinition* DefinitionOf(const Entity& module)
{
    return module.definition->GetIPlanetModuleDefinition();
}

PlanetModules* ModulesAt(Entity& planet)
{
    IPlanet* facet = planet.GetIPlanet();
    return facet ? facet->GetModules() : nullptr;
}

// Cannons take a tactical slot but are sited like civilian modules: they need no border planet.
bool IsTacticalSite(const Entity& module)
{
    const IPlanetModuleDefinition* definition = DefinitionOf(module);
    return definition->planetUpgradeSlotType == PlanetUpgradeSlotType::Tactical &&
           definition->planetModuleRoleType != Role::CANNON;
}

// The target of the player's first attack-planet mission whose target is
// hostile to it; null for none.
Entity* FirstHostileAttackTarget(PlayerFacet& player)
{
    EntityList attacks;
    MissionManagement(player.Self()).CollectMissionsOfType(attacks, MissionType::AttackPlanet);
    for (Entity* mission : attacks) {
        const IMission* facet = mission->GetIMission();
        if (facet && facet->target && player.IsHostileToEntity(facet->target))
            return facet->target;
    }
    return nullptr;
}

bool IsBorderPlanet(const PlayerFacet& player, Entity& planet)
{
    EntityList found;
    return FindNearestAttackablePlanets(&player.Self(), planet, found) && !found.IsEmpty();
}

// The player's forces there outmatch what it saw of the enemy by more than
// the threshold; always when it saw no enemy.
bool OutmatchesEnemy(const PlayerFacet& player, Entity& planet, float threshold)
{
    const IOrbitBody* body = planet.GetIOrbitBody();
    const PlayerOrbitBodyInfo* record = body ? body->Knowledge().GetPlayerInfo(player.index) : nullptr;
    // A missing record and a detected enemy force without any damage output both count as no
    // enemy.
    if (!record || !record->lastDetectedFleetInfoOfEnemyEntities.HasAnyDps())
        return true;
    return FleetInfo::IsOutmatchedBy(record->lastDetectedFleetInfoOfEnemyEntities,
                                     record->lastDetectedFleetInfoOfOwnedEntities, threshold);
}

int32_t CountAt(Entity& planet, Role type)
{
    PlanetModules* modules = ModulesAt(planet);
    return modules ? modules->CountModulesOfType(type) : 0;
}

bool HasFreeAsteroid(Entity& planet, ResourceType resource)
{
    PlanetFeatures* features = planet.GetIPlanet() ? planet.GetIPlanet()->GetFeatures() : nullptr;
    return features && features->resources.FindFreeAsteroid(resource);
}

bool HasAsteroids(Entity& planet)
{
    PlanetFeatures* features = planet.GetIPlanet() ? planet.GetIPlanet()->GetFeatures() : nullptr;
    return features && !features->resources.ResourceAsteroids().IsEmpty();
}

// The planet's slot path of that kind is below its last stage.
bool CanGrowPath(Entity& planet, PlanetUpgradePathType type)
{
    PlanetUpgrade* upgrade = planet.GetIPlanet() ? planet.GetIPlanet()->GetPlanetUpgrade() : nullptr;
    if (!upgrade)
        return false;
    const PlanetUpgradePath& path = upgrade->GetPath(type);
    // Stages count from 0, so a path of four stages can grow at stages 0 to 2 and is full at 3.
    return path.currentStage < path.GetStageCount() - 1;
}

// Weapon defences (finished or not) fill less than half the planet's
// tactical slots, counting queued stages, bonuses and research.
bool HasWeaponDefenceRoom(Entity& planet)
{
    PlanetModules* modules = ModulesAt(planet);
    PlanetUpgrade* upgrade = planet.GetIPlanet() ? planet.GetIPlanet()->GetPlanetUpgrade() : nullptr;
    if (!modules || !upgrade)
        return false;
    EntityList weapons;
    CollectModulesOfType(modules->AllModules(), weapons, Role::WEAPONDEFENSE, false);
    float used = 0.0f;
    for (Entity* weapon : weapons)
        used += DefinitionOf(*weapon)->planetUpgradeSlotCount;
    const float slots =
        upgrade->GetMaxModuleSlotCount(static_cast<int32_t>(PlanetUpgradeSlotType::Tactical), true);
    // Only the slots already used are tested, not the size of the next weapon. With 10 slots and 4
    // used there is room, and a two-slot weapon then brings the use to 6.
    return used < slots * 0.5f;
}

// Shuffles the proposals in place and appends at most n of them, so which ones make it into the
// list is left to chance. With n at zero or below nothing is added.
void AppendShuffled(EntityList& list, EntityList& side, int32_t n)
{
    ShuffleEntities(side);
    for (Entity* module : side) {
        if (n-- <= 0)
            break;
        list.PushBack(module);
    }
}

} // namespace

PlayerFacet& BuildPlanetModulesAI::Player() const
{
    return ai_.Player();
}

BuildModulesState& BuildPlanetModulesAI::State() const
{
    return ai_.Record().buildPlanetModulesAI[buildType_];
}

bool& BuildPlanetModulesAI::StateSkipped()
{
    return State().stateSkipped;
}

// Returns a reference into the build record, so edits last beyond this planner object, which is
// made afresh for each step. ListStep also relies on the address to tell the two lists apart.
EntityList& BuildPlanetModulesAI::List(bool priority)
{
    return priority ? State().priorityBuildList : State().extraBuildList;
}

Entity* BuildPlanetModulesAI::PlanetToUpgrade()
{
    return State().planetToUpgrade;
}

Entity* BuildPlanetModulesAI::ChooseModule(Role type, bool priority)
{
    const GroupedEntityDefNames* names = ModulesOfType(Player(), type);
    if (!names)
        return nullptr;
    EntityList found;
    for (const EntityDefName& name : names->names) {
        Entity* prototype = Prototype(name, Player().index);
        // The priority list takes modules whose research is still missing. ListStep then stops at
        // such an entry, and GetFirstUnmetResearch names the subject it waits for.
        if (prototype && DefinitionOf(*prototype) && (priority || PassesResearchTest(Player(), *prototype)))
            found.PushBack(prototype);
    }
    return DrawEntity(found);
}

// The site found here is only proof that one exists and is thrown away. ListStep chooses again
// when it builds, because the planets may have changed by then.
void BuildPlanetModulesAI::AddIfSite(EntityList& list, Entity* module)
{
    if (module && ChooseSite(*module))
        list.PushBack(module);
}

// Factories and extractors go straight into the list, in a fixed order, and only for the priority
// list. Trade ports, refineries, culture and phase gates are gathered as side proposals, of which
// at most n are kept. As ListStep works from the front, the direct entries come before the side
// ones.
void BuildPlanetModulesAI::BuildCivilian(EntityList& list, bool priority, int32_t n)
{
    PlayerFacet& player = Player();
    const PlayerEntities& owned = player.entities;
    const int32_t planets = owned.ownedPlanets.Count();
    if (priority) {
        const int32_t factories = owned.CountPlanetModulesOfType(Role::FRIGATEFACTORY, false);
        if (factories == 0 || static_cast<float>(planets) / kPlanetsPerFrigateFactory > static_cast<float>(factories))
            AddIfSite(list, ChooseModule(Role::FRIGATEFACTORY, true));
        if (owned.CountPlanetModulesOfType(Role::CAPITALSHIPFACTORY, false) == 0)
            AddIfSite(list, ChooseModule(Role::CAPITALSHIPFACTORY, true));
        const auto anyFree = [&](ResourceType resource) {
            for (Entity* planet : owned.ownedPlanets)
                if (HasFreeAsteroid(*planet, resource))
                    return true;
            return false;
        };
        if (anyFree(ResourceType::Metal))
            AddIfSite(list, ChooseModule(Role::METALEXTRACTOR, true));
        if (anyFree(ResourceType::Crystal))
            AddIfSite(list, ChooseModule(Role::CRYSTALEXTRACTOR, true));
    }
    EntityList side;
    // Nothing is built between rounds, so the counts stay the same and a type wanted once is
    // wanted in each round. The repeats give fresh draws and let one type fill several places.
    for (int32_t repeat = 0; repeat < n; ++repeat) {
        // Trade ports: one at least, then one a planet and trading partner.
        const int32_t ports = owned.CountPlanetModulesOfType(Role::TRADEPORT, false);
        int32_t partners = 0;
        for (int32_t other = 0; other < kNormalPlayerCount; ++other)
            if (other != player.index && player.HasMutualAlliance(other, AllianceType::Trade, false))
                ++partners;
        Entity* port = ChooseModule(Role::TRADEPORT, priority);
        // With 3 planets and 1 partner, ports are wanted until there are 4. A single port always
        // asks for a second, but ChooseSite accepts only a planet without one, so a player with
        // one planet and a port on it gets no entry.
        if (!(priority && !port) &&
            ((priority && ports == 0 && partners > 0) || ports == 1 || ports < planets + partners))
            AddIfSite(side, port);
        // Refineries: one for every two planets with asteroids.
        Entity* refinery = ChooseModule(Role::REFINERY, priority);
        int32_t withAsteroids = 0;
        for (Entity* planet : owned.ownedPlanets)
            withAsteroids += HasAsteroids(*planet) ? 1 : 0;
        // The division drops the remainder: 5 planets with asteroids allow 2 refineries, and a
        // single one allows none.
        if (!(priority && !refinery) && withAsteroids / 2 > owned.CountPlanetModulesOfType(Role::REFINERY, false))
            AddIfSite(side, refinery);
        // The extra list proposes culture in each round. The priority list does so only when an
        // owned planet without a culture module has a negative average culture on its connections.
        bool wantsCulture = !priority;
        for (Entity* planet : owned.ownedPlanets)
            if (priority && GetAverageConnectionCulture(*planet, player.index) < 0.0f && CountAt(*planet, Role::CULTURE) == 0)
                wantsCulture = true;
        if (wantsCulture)
            AddIfSite(side, ChooseModule(Role::CULTURE, priority));
        if (!priority)
            AddIfSite(side, ChooseModule(Role::PHASEGATE, priority));
    }
    AppendShuffled(list, side, n);
}

// The priority list holds a lab only for the field the research planner reports as short of labs;
// with no such field it stays empty, which lets RefillWhenEmpty fill the extra list. The extra
// list instead keeps the three fields in balance and stops at the lab count of the highest tier.
void BuildPlanetModulesAI::BuildResearch(EntityList& list, bool priority, int32_t n)
{
    PlayerFacet& player = Player();
    const auto labs = [&](ResearchField field) {
        return player.research.GetFieldInfo(field).builtAndQueuedModuleCount;
    };
    const int32_t needed = GetGameplayConstants().research.GetTierLabCount(kHighestTier);
    const AIStyle style = Style(player);
    const bool normal = IsNormalPlayerIndex(player.index);
    const std::optional<ResearchField> shortField = ai_.Research().GetLabShortField(true);
    const auto factorFor = [&](AIStyle a, AIStyle b) {
        // A field that suits the player's style may run further ahead of the others. Fields with a
        // single matching style pass it twice.
        return normal && (style == a || style == b) ? 2.0f : 1.5f;
    };
    struct Lab {
        ResearchField field;
        ResearchField otherA;
        ResearchField otherB;
        float factor;
    };
    const Lab kinds[] = {
        {ResearchField::NonCombat, ResearchField::Combat, ResearchField::Defense,
         factorFor(AIStyle::Research, AIStyle::Economic)},
        {ResearchField::Combat, ResearchField::Defense, ResearchField::NonCombat,
         factorFor(AIStyle::Aggressive, AIStyle::Aggressive)},
        {ResearchField::Defense, ResearchField::Combat, ResearchField::NonCombat,
         factorFor(AIStyle::Defensive, AIStyle::Defensive)},
    };
    const auto labOf = [&](ResearchField field) {
        if (field == ResearchField::NonCombat)
            return ChooseModule(Role::RESEARCHNONCOMBAT, priority);
        // Fleet research is not tied to one lab type here, so one of the two is drawn.
        if (field == ResearchField::Fleet)
            return ChooseModule(DrawIndex(2) == 0 ? Role::RESEARCHCOMBAT : Role::RESEARCHNONCOMBAT, priority);
        // Combat and defence research share the same lab type, so a shortage in either asks for
        // the same module.
        return ChooseModule(Role::RESEARCHCOMBAT, priority);
    };
    EntityList side;
    for (int32_t repeat = 0; repeat < n; ++repeat) {
        for (const Lab& lab : kinds) {
            // With a factor of 1.5 and the other fields at 2 and 1 labs, a field qualifies while
            // it has 3 or fewer. When all stand at 0 the test is 0 <= 0, so the first lab is
            // allowed. An empty shortField equals no field.
            const bool wanted =
                priority ? shortField == lab.field
                         : labs(lab.field) < needed && static_cast<float>(labs(lab.field)) <=
                                                           lab.factor * static_cast<float>(std::max(
                                                                            labs(lab.otherA), labs(lab.otherB)));
            if (wanted)
                AddIfSite(side, labOf(lab.field));
        }
        if (priority && shortField == ResearchField::Fleet)
            AddIfSite(side, labOf(ResearchField::Fleet));
    }
    AppendShuffled(list, side, n);
}

// The priority list is left empty, so defences come from the extra list alone. The number of
// entries is capped by the armed ships: capital ships all count, frigates only when armed. A
// player without any gets no defences at all, not even a cannon.
void BuildPlanetModulesAI::BuildDefense(EntityList& list, bool priority, int32_t n)
{
    PlayerFacet& player = Player();
    int32_t armed = player.entities.ownedCapitalShips.Count();
    for (Entity* frigate : player.entities.ownedFrigates)
        if (IsArmedEntity(*frigate))
            ++armed;
    n = std::min(n, armed);
    if (priority)
        return;
    bool border = false;
    for (Entity* planet : player.entities.ownedPlanets)
        border = border || IsBorderPlanet(player, *planet);
    EntityList side;
    for (int32_t repeat = 0; border && repeat < n; ++repeat) {
        EntityList choices;
        // Three rounds weight the draw towards the basic defences. If each type yields a module,
        // there are 14 choices: 3 each for weapons, hangars and mines, and 1 for each of the five
        // support types.
        for (int32_t round = 0; round < 3; ++round)
            for (Role type : {Role::WEAPONDEFENSE, Role::HANGARDEFENSE, Role::SPACEMINE})
                if (Entity* module = ChooseModule(type, false))
                    choices.PushBack(module);
        for (Role type : {Role::ANTIMATTERRECHARGER, Role::JUMPBLOCKER, Role::NANOWEAPONJAMMER, Role::REPAIRPLATFORM,
                          Role::SHIELDGENERATOR})
            if (Entity* module = ChooseModule(type, false))
                choices.PushBack(module);
        AddIfSite(side, DrawEntity(choices));
    }
    AppendShuffled(list, side, n);
    // The cannon is added beyond the cap of n and without a border planet.
    if (armed > 0)
        AddIfSite(list, ChooseModule(Role::CANNON, false));
}

void BuildPlanetModulesAI::BuildList(bool priority)
{
    EntityList& list = List(priority);
    list.Clear();
    // Indexed by buildType_, so the order must match that of the build record's array and
    // AIModuleBuildType.
    static constexpr AIBuildType kStyleEntries[] = {AIBuildType::BuildModuleResearch, AIBuildType::BuildModuleCivilian,
                                                    AIBuildType::BuildModuleTactical};
    const int32_t n = priority ? 1 : StyleCount(Player(), kStyleEntries[buildType_]);
    switch (static_cast<AIModuleBuildType>(buildType_)) {
    case AIModuleBuildType::Research: BuildResearch(list, priority, n); break;
    case AIModuleBuildType::Civilian: BuildCivilian(list, priority, n); break;
    default: BuildDefense(list, priority, n); break;
    }
    // The priority list keeps its order because its front entry carries meaning: it is what the
    // research and slot checks look at. The extra list is mixed, so that a cannon does not always
    // come last.
    if (!priority)
        ShuffleEntities(list);
}

Entity* BuildPlanetModulesAI::ChooseSite(Entity& module)
{
    // Planets with room first; else those whose slot path can still grow.
    for (bool fallback : {false, true})
        if (Entity* site = ChooseSite(module, fallback))
            return site;
    return nullptr;
}

// Filters the owned planets down to those that can take the module, then applies rules by role.
// Modules for tactical slots, cannons aside, need a border planet; the rest need one where the
// player is not too weak against the enemy it saw, and then follow the role's own preference.
Entity* BuildPlanetModulesAI::ChooseSite(Entity& module, bool fallback)
{
    PlayerFacet& player = Player();
    const IPlanetModuleDefinition* definition = DefinitionOf(module);
    EntityDefName name = module.definition->name;
    const PlanetUpgradePathType slotPath = definition->planetUpgradeSlotType == PlanetUpgradeSlotType::Civilian
                                               ? PlanetUpgradePathType::CivilianModules
                                               : PlanetUpgradePathType::TacticalModules;
    EntityList candidates;
    for (Entity* planet : player.entities.ownedPlanets) {
        PlanetModules* modules = ModulesAt(*planet);
        // This check passes other flags than the one in BuildAt, so a planet accepted here can
        // still be refused there; ListStep deals with that refusal.
        if (!modules || modules->ModuleConstructors().IsEmpty() ||
            modules->GetCanBuildModuleStatus(name, false, true, true, false, nullptr) != CanBuildModuleStatus::CanBuild)
            continue;
        const bool room = modules->HasFreeModuleSlot(name, true, true, true, false, nullptr);
        if (fallback ? CanGrowPath(*planet, slotPath) : room)
            candidates.PushBack(planet);
    }
    const Role type = definition->planetModuleRoleType;
    if (IsTacticalSite(module)) {
        EntityList sites;
        for (Entity* planet : candidates) {
            if (!IsBorderPlanet(player, *planet) || !OutmatchesEnemy(player, *planet, kTacticalOutmatch))
                continue;
            const int32_t defences = CountAt(*planet, Role::WEAPONDEFENSE) + CountAt(*planet, Role::HANGARDEFENSE);
            // Support modules wait for four weapon or hangar defences in total, mines not counted,
            // and stop at two of their type. Three weapons and one hangar thus admit a first and a
            // second shield generator.
            const bool allowed = type == Role::WEAPONDEFENSE                                 ? HasWeaponDefenceRoom(*planet)
                                 : type == Role::HANGARDEFENSE || type == Role::SPACEMINE ? true
                                                                                          : defences >= 4 &&
                                                                                                CountAt(*planet, type) < 2;
            if (allowed)
                sites.PushBack(planet);
        }
        return DrawEntity(sites);
    }
    // Without the shuffle, firstWhere would keep favouring the planets that come early in the
    // owned list.
    ShuffleEntities(candidates);
    EntityList kept;
    for (Entity* planet : candidates)
        if (OutmatchesEnemy(player, *planet, kCivilianOutmatch))
            kept.PushBack(planet);
    const auto firstWhere = [&](auto test) -> Entity* {
        for (Entity* planet : kept)
            if (test(*planet))
                return planet;
        return nullptr;
    };
    switch (type) {
    case Role::TRADEPORT: return firstWhere([](Entity& planet) { return CountAt(planet, Role::TRADEPORT) == 0; });
    case Role::REFINERY:
        return firstWhere(
            [](Entity& planet) { return CountAt(planet, Role::REFINERY) == 0 && HasAsteroids(planet); });
    case Role::PHASEGATE: {
        Entity* site = firstWhere([](Entity& planet) {
            return CountAt(planet, Role::PHASEGATE) == 0 && CountAt(planet, Role::FRIGATEFACTORY) > 0;
        });
        // When no planet has a frigate factory and lacks a gate, any kept planet will do, even one
        // that already has a gate.
        return site ? site : DrawEntity(kept);
    }
    case Role::CULTURE: {
        Entity* lowest = nullptr;
        float lowestCulture = std::numeric_limits<float>::max();
        for (Entity* planet : kept) {
            const float culture = GetAverageConnectionCulture(*planet, player.index);
            // The strict comparison leaves ties to the first planet in the shuffled order.
            if (culture < lowestCulture) {
                lowest = planet;
                lowestCulture = culture;
            }
        }
        return lowest;
    }
    case Role::FRIGATEFACTORY: {
        // Ships are built nearest where the player attacks.
        Entity* target = FirstHostileAttackTarget(player);
        Entity* site = target ? FindNearestByPath(player, kept, *target, false, nullptr, [](Entity&) { return true; })
                              : nullptr;
        // Without a hostile attack target, or when the path search finds no planet, the site is
        // drawn.
        return site ? site : DrawEntity(kept);
    }
    case Role::METALEXTRACTOR:
    case Role::CRYSTALEXTRACTOR:
    case Role::CAPITALSHIPFACTORY:
    case Role::RESEARCHCOMBAT:
    case Role::RESEARCHNONCOMBAT:
    case Role::CANNON: return DrawEntity(kept);
    // A role not handled above gets no site, so AddIfSite keeps it off the lists.
    default: return nullptr;
    }
}

// The result tells ListStep what to do with the entry. kBuilt means drop it, which covers a
// finished order as well as a planet with no position, no constructor or a failed creation; other
// values are the refusal status of the planet.
int32_t BuildPlanetModulesAI::BuildAt(Entity& planet, Entity& module)
{
    PlanetModules* modules = ModulesAt(planet);
    const IPlanetModuleDefinition* definition = DefinitionOf(module);
    EntityDefName name = module.definition->name;
    GalaxyPosition position;
    // Modules that extract a resource skip the placement search and pass on the position as it was
    // default-constructed.
    if (definition->resourceExtractionType == ResourceType::Invalid) {
        position = ModulePlacement::FindModulePositionForDefinition(planet, name);
        if (!ModulePlacement::AdjustModulePosition(planet, name, position))
            return kBuilt;
    }
    if (!modules || modules->ModuleConstructors().IsEmpty())
        return kBuilt;
    // Topping up comes before the status check, so that resources gained by it can prevent a
    // refusal for lack of money.
    ai_.TopUpResourcesForPrice(modules->GetModulePrice(name));
    const CanBuildModuleStatus status = modules->GetCanBuildModuleStatus(name, false, false, false, false, nullptr);
    if (status != CanBuildModuleStatus::CanBuild)
        return static_cast<int32_t>(status);
    // Read before the module is created, so the spending recorded below is the price as it stood
    // at the purchase. Only the credits are recorded, and only after creation succeeds.
    const Price price = modules->GetModulePrice(name);
    if (!modules->CreateModule(position, nullptr, name, false, false, true, false))
        return kBuilt;
    ai_.AddSpending(definition->planetUpgradeSlotType == PlanetUpgradeSlotType::Tactical
                        ? AISpendingType::PlanetModuleTactical
                        : AISpendingType::PlanetModuleLogistics,
                    price.credits);
    return kBuilt;
}

// Looks at the front entry alone, since that is the one ListStep stops at. Null means an empty
// list or nothing left to research for that entry.
Entity* BuildPlanetModulesAI::GetFirstUnmetResearch(bool priority)
{
    EntityList& list = List(priority);
    const IPlanetModuleDefinition* definition = list.IsEmpty() ? nullptr : DefinitionOf(*list.Front());
    return definition ? FirstUnmetResearch(Player(), definition->prerequisites) : nullptr;
}

bool BuildPlanetModulesAI::LacksSlotFor(PlanetUpgradeSlotType slotType, bool priority)
{
    EntityList& list = List(priority);
    const IPlanetModuleDefinition* definition = list.IsEmpty() ? nullptr : DefinitionOf(*list.Front());
    if (!definition || definition->planetUpgradeSlotType != slotType)
        return false;
    EntityDefName name = list.Front()->definition->name;
    const auto hasRoom = [&name](Entity& planet) {
        PlanetModules* modules = ModulesAt(planet);
        return modules && modules->HasFreeModuleSlot(name, true, true, true, false, nullptr);
    };
    // While a planet is remembered, room elsewhere does not count: the front module is held back
    // until that planet has a slot.
    if (Entity* planet = State().planetToUpgrade)
        return !hasRoom(*planet);
    for (Entity* planet : Player().entities.ownedPlanets)
        if (hasRoom(*planet))
            return false;
    // Also reached when the player owns no planets.
    return true;
}

// The skip mark is cleared only when the front entry changes. An entry that was skipped therefore
// does not pre-empt the rotation again at each step just because the list was rebuilt. The old
// front is only compared, never read, after the rebuild.
void BuildPlanetModulesAI::RefreshBuildLists()
{
    EntityList& list = List(true);
    Entity* first = list.IsEmpty() ? nullptr : list.Front();
    BuildList(true);
    if ((list.IsEmpty() ? nullptr : list.Front()) != first)
        StateSkipped() = false;
}

void BuildPlanetModulesAI::RefillWhenEmpty()
{
    if (List(true).IsEmpty())
        BuildList(false);
}

bool BuildPlanetModulesAI::HasPriorityBuild()
{
    return !List(true).IsEmpty() && !StateSkipped();
}

bool BuildPlanetModulesAI::TryBuild()
{
    return ai_.WorkLists(List(true), List(false), [this](EntityList& list) { return ListStep(list); });
}

// Works the list from the front: entries without a site and those BuildAt is done with are erased,
// so one call can order several modules. It ends at the first entry that is refused. True gives up
// the turn, false keeps it.
bool BuildPlanetModulesAI::ListStep(EntityList& list)
{
    // The list is recognised by its address, so the caller must pass the record's own list and not
    // a copy.
    const bool priority = &list == &List(true);
    if (GetFirstUnmetResearch(priority) || LacksSlotFor(PlanetUpgradeSlotType::Civilian, priority) ||
        LacksSlotFor(PlanetUpgradeSlotType::Tactical, priority))
        return true;
    // Getting here means the front module has its research and a slot, so the remembered planet
    // has served its purpose. It must be cleared before the loop, which sets it again on a new
    // refusal.
    State().planetToUpgrade = nullptr;
    for (auto it = list.Begin(); it != list.End();) {
        Entity* module = *it;
        Entity* planet = DefinitionOf(*module) ? ChooseSite(*module) : nullptr;
        if (!planet) {
            // Erase returns the next entry, which is why the loop header has no increment.
            it = list.Erase(it);
            continue;
        }
        const int32_t status = BuildAt(*planet, *module);
        if (status == kBuilt) {
            it = list.Erase(it);
            continue;
        }
        // Shortage of money passes with time, so the entry stays in the list and the turn is kept.
        if (status == static_cast<int32_t>(CanBuildModuleStatus::NotEnoughCredits) ||
            status == static_cast<int32_t>(CanBuildModuleStatus::NotEnoughMetal) ||
            status == static_cast<int32_t>(CanBuildModuleStatus::NotEnoughCrystal))
            return false;
        // Other refusals are not cured by waiting. The entry stays, and the remembered planet
        // makes the next LacksSlotFor call test that planet alone.
        State().planetToUpgrade = planet;
        return true;
    }
    return true;
}

} // namespace Tarv
