/*
 * Turns upgrade path types into queued planet stages in two phases. BuildList asks ChoosePlanet,
 * type by type, whether some planet would take a stage and keeps only the type; ListStep asks
 * again at the moment of buying, because planets and queues may have changed since. A refresh
 * rebuilds the priority list, while the extra list is filled only when the priority list is empty.
 * Both lists and the skip flag live in the build AI's record. Index and artifact draws come from
 * the synchronised random stream, so adding, dropping or reordering one shifts every later draw.
 */
#include "ai/build/BuildPlanetUpgradesAI.h"

#include "ai/build/BuildAI.h"
#include "ai/build/BuildPlanning.h"
#include "ai/missions/TargetOrdering.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityType.h"
#include "facets/OwnedByPlayer.h"
#include "facets/Price.h"
#include "facets/PerNormalPlayerArray.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/features/PlanetResources.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "player/PlayerAIQueries.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlanetPredicates.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <algorithm>

namespace Tarv {

namespace {

using namespace BuildPlanning;
using Path = PlanetUpgradePathType;

// Artifact levels go to the extra list only. HasPlayerReachedPlanetCount must accept the first two
// values, and each repeat in BuildList must then draw at most 0.5.
constexpr int32_t kArtifactPlanets = 6;
constexpr float kArtifactMinutes = 90.0f;
constexpr float kArtifactDraw = 0.5f;

// Null when the entity has no planet facet or the planet has no upgrade state. The pointer leads
// into the planet's own upgrade, so queueing through it changes the planet.
PlanetUpgradePath* PathAt(Entity& planet, Path type)
{
    IPlanet* facet = planet.GetIPlanet();
    PlanetUpgrade* upgrade = facet ? facet->GetPlanetUpgrade() : nullptr;
    return upgrade ? &upgrade->GetPath(type) : nullptr;
}

// The next stage counting the queued ones, at most the last.
Price NextStagePrice(const PlanetUpgradePath& path)
{
    // With 5 stages (0 to 4), stage 1 and one stage queued give min(3, 4) = 3. At stage 4 the sum
    // is 5 and the cap keeps the index at 4, inside the price table.
    const int32_t next = std::min(path.currentStage + path.GetQueuedStageCount(false) + 1, path.GetStageCount() - 1);
    return path.GetStagePrice(next);
}

bool IsBorder(const PlayerFacet& player, Entity& planet)
{
    EntityList found;
    return FindNearestAttackablePlanets(&player.Self(), planet, found) && !found.IsEmpty();
}

// Null when no candidate is a border planet; DrawEntity then takes no number from the random
// stream.
Entity* RandomBorder(const PlayerFacet& player, const EntityList& candidates)
{
    EntityList border;
    for (Entity* planet : candidates)
        if (IsBorder(player, *planet))
            border.PushBack(planet);
    return DrawEntity(border);
}

// A bomber of a normal player is among the enemies the player last saw at
// some orbit body.
bool SeesPlanetBombers(const PlayerFacet& player)
{
    const EntityGalaxyCallback* galaxy = player.Self().galaxy;
    if (!galaxy)
        return false;
    // Goes by the player's own records of stars and planets, not by where the enemy ships really
    // are. A body without a record for this player is passed over.
    for (EntityType kind : {EntityType::Star, EntityType::Planet})
        for (Entity* body : galaxy->EntitiesOfType(kind)) {
            const IOrbitBody* orbitBody = body->GetIOrbitBody();
            const PlayerOrbitBodyInfo* record = orbitBody ? orbitBody->Knowledge().GetPlayerInfo(player.index) : nullptr;
            if (!record)
                continue;
            for (Entity* enemy : record->attackableEnemyChildren)
                if (enemy->GetIFrigate() && IsNormalPlayerIndex(GetEntityPlayerIndex(enemy)) && IsPlanetBomber(enemy))
                    return true;
        }
    return false;
}

// A full list or a repeated type is ignored without a report, so a type stands in the list once at
// most, however many repeats BuildList makes.
void Add(BuildPlanetUpgradesAI::PathList& list, Path type)
{
    if (list.Count() >= BuildPlanetUpgradesAI::PathList::Capacity())
        return;
    for (Path listed : list)
        if (listed == type)
            return;
    list.PushBack(type);
}

// Shifts the rest one place forward, which keeps the order. The list must hold at least one entry,
// since PopBack runs unconditionally.
void DropFirst(BuildPlanetUpgradesAI::PathList& list)
{
    for (int32_t i = 1; i < list.Count(); ++i)
        list[i - 1] = list[i];
    list.PopBack();
}

} // namespace

PlayerFacet& BuildPlanetUpgradesAI::Player() const
{
    return ai_.Player();
}

bool& BuildPlanetUpgradesAI::StateSkipped()
{
    return ai_.Record().buildPlanetUpgradesAI.stateSkipped;
}

BuildPlanetUpgradesAI::PathList& BuildPlanetUpgradesAI::List(bool priority)
{
    BuildPlanetUpgradesState& state = ai_.Record().buildPlanetUpgradesAI;
    return priority ? state.priorityBuildList : state.extraBuildList;
}

// The last stage is the stage count minus one: with 5 stages a planet at stage 3 qualifies and one
// at stage 4 does not. A single queued stage also rules a planet out, so one path is never queued
// twice over by this planner.
void BuildPlanetUpgradesAI::CollectCandidates(Path type, EntityList& out)
{
    for (Entity* planet : Player().entities.ownedPlanets) {
        const PlanetUpgradePath* path = PathAt(*planet, type);
        if (path && path->currentStage < path->GetStageCount() - 1 && path->GetQueuedStageCount(false) == 0)
            out.PushBack(planet);
    }
    ShuffleEntities(out);
}

// Compares the resource value of the next stage. Only a strictly lower worth replaces the choice,
// so among equal prices the shuffled order decides. PathAt is dereferenced unchecked: the
// candidates must have been collected for this same type.
Entity* BuildPlanetUpgradesAI::Cheapest(Path type, const EntityList& candidates)
{
    Entity* cheapest = nullptr;
    float lowest = 0.0f;
    for (Entity* planet : candidates) {
        const float worth = Player().economy.GetResourceValue(NextStagePrice(*PathAt(*planet, type)));
        if (!cheapest || worth < lowest) {
            cheapest = planet;
            lowest = worth;
        }
    }
    return cheapest;
}

// Walks the module planners in index order and serves the first one that lacks a slot of this kind
// and yields a planet. Null means that no planner is short of slots or that no suitable planet
// exists.
Entity* BuildPlanetUpgradesAI::ModuleSlotPlanet(Path type, const EntityList& candidates)
{
    const PlanetUpgradeSlotType slot =
        type == Path::CivilianModules ? PlanetUpgradeSlotType::Civilian : PlanetUpgradeSlotType::Tactical;
    for (int32_t index = 0; index < PlayerBuildAI::kModulePlannerCount; ++index) {
        BuildPlanetModulesAI& modules = ai_.Modules(index);
        if (!modules.LacksSlotFor(slot, true) && !modules.LacksSlotFor(slot, false))
            continue;
        // The planet the module planner remembers comes first, but only while it is still a
        // candidate; it may have been lost, fully upgraded or given a queued stage since.
        Entity* remembered = modules.PlanetToUpgrade();
        if (remembered && candidates.Contains(remembered))
            return remembered;
        // Civilian slots go where they cost least, tactical ones to a random border planet.
        // Without a border planet the result is null and the next planner gets its turn.
        Entity* planet =
            type == Path::CivilianModules ? Cheapest(type, candidates) : RandomBorder(Player(), candidates);
        if (planet)
            return planet;
    }
    return nullptr;
}

// Called both to test whether a type is worth listing and to pick the buyer, so the two answers
// can name different planets. Null drops the type in either case.
Entity* BuildPlanetUpgradesAI::ChoosePlanet(Path type, bool priority)
{
    PlayerFacet& player = Player();
    EntityList candidates;
    CollectCandidates(type, candidates);
    if (candidates.IsEmpty())
        return nullptr;
    switch (type) {
    case Path::Population: {
        if (!priority)
            return Cheapest(type, candidates);
        // Priority population serves only planets whose tax income is negative. The loop keeps the
        // last match; as the candidates are shuffled, that is a random one without a further draw.
        Entity* last = nullptr;
        for (Entity* planet : candidates) {
            PlanetFeatures* features = planet->GetIPlanet()->GetFeatures();
            if (features && PlanetResources::ComputeTaxIncome(features->resources.GetTaxIncomeInfo()) < 0.0f)
                last = planet;
        }
        return last;
    }
    case Path::CivilianModules:
    case Path::TacticalModules: return ModuleSlotPlanet(type, candidates);
    // Wanted only while the player has no home planet, and never from the extra list.
    case Path::Home: return priority && !player.entities.homePlanet ? Cheapest(type, candidates) : nullptr;
    case Path::ArtifactLevel:
        return !priority && HasPlayerReachedPlanetCount(player, kArtifactPlanets, kArtifactMinutes)
                   ? Cheapest(type, candidates)
                   : nullptr;
    case Path::Infrastructure: {
        // As an extra, infrastructure needs a sighted enemy bomber and goes to a border planet; as
        // a priority it goes to a planet that was recently bombed.
        if (!priority)
            return SeesPlanetBombers(player) ? RandomBorder(player, candidates) : nullptr;
        // Bombed within the time that holds population growth back.
        EntityList bombed;
        for (Entity* planet : candidates)
            if (planet->GetIPlanet()->IsRecentlyBombed(false))
                bombed.PushBack(planet);
        return DrawEntity(bombed);
    }
    default: return nullptr;
    }
}

// Tries the types in enum order. The style's counts apply to three types of the extra list, and a
// count of 0 keeps the type out; in the other cases a type is tried once.
void BuildPlanetUpgradesAI::BuildList(bool priority)
{
    PathList& list = List(priority);
    list.Clear();
    PlayerFacet& player = Player();
    for (int32_t index = 0; index < EnumCount<Path>(); ++index) {
        const auto type = static_cast<Path>(index);
        int32_t n = 1;
        if (!priority && type == Path::Population)
            n = StyleCount(player, AIBuildType::UpgradePlanetPopulation);
        else if (!priority && type == Path::ArtifactLevel)
            n = StyleCount(player, AIBuildType::UpgradePlanetArtifactLevel);
        else if (!priority && type == Path::Infrastructure)
            n = StyleCount(player, AIBuildType::UpgradePlanetInfastructure);
        for (int32_t repeat = 0; repeat < n; ++repeat) {
            if (!ChoosePlanet(type, priority))
                continue;
            // Home throws out what earlier types have added and so takes the front. The break ends
            // only the repeats, so types later in the enum can still follow it.
            if (type == Path::Home) {
                list.Clear();
                list.PushBack(type);
                break;
            }
            // Each repeat draws anew. With a count of 2 and draws of 0.8 and 0.3 the first fails
            // and the second lists the type.
            if (type == Path::ArtifactLevel) {
                if (GetCore().SynchronisedRandom().NextFloat() <= kArtifactDraw)
                    Add(list, type);
                continue;
            }
            Add(list, type);
        }
    }
    // Only the extra list is shuffled; the priority list keeps its enum order.
    if (!priority)
        for (int32_t i = list.Count() - 1; i > 0; --i) {
            // The same draw per element as the entity shuffle: each place
            // takes one of the types left.
            const int32_t drawn = DrawIndex(i + 1);
            std::swap(list[i], list[drawn]);
        }
}

// The skip flag belongs to the entry at the front. It is lifted only when the rebuild puts another
// type there, with Invalid standing for an empty list.
void BuildPlanetUpgradesAI::RefreshBuildLists()
{
    PathList& list = List(true);
    const Path first = list.Count() > 0 ? list[0] : Path::Invalid;
    BuildList(true);
    if ((list.Count() > 0 ? list[0] : Path::Invalid) != first)
        StateSkipped() = false;
}

void BuildPlanetUpgradesAI::RefillWhenEmpty()
{
    if (List(true).Count() == 0)
        BuildList(false);
}

bool BuildPlanetUpgradesAI::HasPriorityBuild()
{
    return List(true).Count() > 0 && !StateSkipped();
}

bool BuildPlanetUpgradesAI::TryBuild()
{
    // The step learns which list it works on by comparing addresses, so WorkLists has to hand on
    // the lists themselves and not copies.
    return ai_.WorkLists(List(true), List(false),
                         [this](PathList& list) { return ListStep(list, &list == &List(true)); });
}

// Buys from the front until a stage cannot be queued. True comes back when the list runs out or
// when something other than resources blocks the front entry.
bool BuildPlanetUpgradesAI::ListStep(PathList& list, bool priority)
{
    while (list.Count() > 0) {
        const Path type = list[0];
        Entity* planet = ChoosePlanet(type, priority);
        PlanetUpgradePath* path = planet ? PathAt(*planet, type) : nullptr;
        // No planet wants the type any more, so it leaves the list and the next one is tried.
        if (!path) {
            DropFirst(list);
            continue;
        }
        // Comes before the status check, so that the check sees the resources after the top-up.
        ai_.TopUpResourcesForPrice(NextStagePrice(*path));
        const PlanetUpgradeCanQueueStatus status = path->GetCanQueueStatus(false, false);
        if (status == PlanetUpgradeCanQueueStatus::CanQueue) {
            // The price is read before QueueNextStage, because a queued stage moves NextStagePrice
            // on to the stage after it.
            ai_.AddSpending(AISpendingType::PlanetUpgrade, NextStagePrice(*path).credits);
            path->QueueNextStage();
            DropFirst(list);
            continue;
        }
        // The list still holds this entry, so the result is false and the type waits at the front
        // for a later try.
        if (status == PlanetUpgradeCanQueueStatus::NotEnoughCredits ||
            status == PlanetUpgradeCanQueueStatus::NotEnoughMetal ||
            status == PlanetUpgradeCanQueueStatus::NotEnoughCrystal)
            return list.Count() == 0;
        return true;
    }
    return true;
}

} // namespace Tarv
