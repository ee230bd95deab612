/*
 * Chooses research subjects for the computer player and queues their upgrades. BuildList gathers
 * what colonising, the ship and module planners, slot limits, travel and star base missions call
 * for, and pulls missing prerequisites to the front; the extra list also gets weighted random
 * picks. ListStep then buys from the front and stops at the first subject it cannot queue.
 * Subjects are sorted once into groups by what they unlock, and these groups, the lists and the
 * skip flag are kept in the build AI's record. The extra list is filled only while the priority
 * list is empty.
 */
#include "ai/build/BuildResearchAI.h"

#include "ai/build/BuildAI.h"
#include "ai/build/BuildPlanning.h"
#include "ai/missions/MissionManagement.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityType.h"
#include "facets/Price.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IMission.h"
#include "facets/planets/IPlanetDefinition.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/units/ISquadDefinition.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "foundation/RandomStream.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlanetPredicates.h"
#include "player/race/IPlayerDef.h"
#include "player/race/PlayerDefEntities.h"

namespace Tarv {

namespace {

using namespace BuildPlanning;

// Appends the subject unless listed.
void Add(EntityList& list, Entity* subject)
{
    if (subject)
        list.PushBackUnique(subject);
}

// Past this game time travel research is wanted whatever the home system.
constexpr float kTravelSeconds = 2700.0f;
// Compared with GetHomeSystemShare: three friendly bodies against four colonisable planets give
// 0.75 and just pass.
constexpr float kSettledHomeShare = 0.75f;
// A population subject for a planet type the player owns is worth this.
constexpr float kOwnedPopulationWorth = 5.0f;

bool HasFloatModifier(const IResearchSubjectDefinition& definition, ResearchFloatModifier type)
{
    for (const ResearchFloatModifierTable& entry : definition.floatModifiers)
        if (entry.modifierType == type)
            return true;
    return false;
}

bool HasBoolModifier(const IResearchSubjectDefinition& definition, ResearchBoolModifier type)
{
    for (const ResearchBoolModifierTable& entry : definition.boolModifiers)
        if (entry.modifierType == type)
            return true;
    return false;
}

// Does not look for duplicates, so a subject named by two abilities enters the group twice. That
// does no harm to the lists, because Add takes each subject once. Names the player has no subject
// for are skipped.
void AddNamed(PlayerFacet& player, EntityList& group, const ResearchPrerequisites& prerequisites)
{
    for (const ResearchPrerequisite& prerequisite : prerequisites.entries)
        if (Entity* subject = ResearchSubjectNamed(player, prerequisite.subject))
            group.PushBack(subject);
}

// For each ability of the owner whose instant action is the kind: the
// research the ability names, then (when given) what the owner names.
void AddAbilityResearch(PlayerFacet& player, EntityList& group, Entity* owner, BuffInstantActionType kind,
                        const ResearchPrerequisites* ownerPrerequisites)
{
    IAbilityContainer* container = owner ? owner->GetIAbilityContainer() : nullptr;
    if (!container)
        return;
    // Every matching ability adds the owner's prerequisites again; an owner with no matching
    // ability adds nothing at all.
    for (EntityDefName& name : container->GetAbilityDefNames()) {
        Entity* ability = name.IsSet() ? Prototype(name, player.index) : nullptr;
        IAbility* facet = ability ? ability->GetIAbility() : nullptr;
        if (!facet || !facet->Definition() || facet->GetInstantActionType() != kind)
            continue;
        AddNamed(player, group, facet->Definition()->researchPrerequisites);
        if (ownerPrerequisites)
            AddNamed(player, group, *ownerPrerequisites);
    }
}

} // namespace

PlayerFacet& BuildResearchAI::Player() const
{
    return ai_.Player();
}

bool& BuildResearchAI::StateSkipped()
{
    return ai_.Record().buildResearchAI.stateSkipped;
}

EntityList& BuildResearchAI::List(bool priority)
{
    BuildResearchState& state = ai_.Record().buildResearchAI;
    return priority ? state.priorityBuildList : state.extraBuildList;
}

bool BuildResearchAI::IsComplete(const IResearchSubject& subject)
{
    return subject.GetEffectiveLevel() >= subject.GetMaxResearchLevels();
}

// False for null, so callers can pass a lookup's result straight in. One queued level is enough to
// refuse a subject, which keeps the planner from stacking levels of the same research.
bool BuildResearchAI::IsTakeable(const Entity* subject)
{
    const IResearchSubject* facet = subject ? const_cast<Entity*>(subject)->GetIResearchSubject() : nullptr;
    return facet && GetOwnerPlayerFacet(subject) && !IsComplete(*facet) && facet->GetQueuedLevels() == 0;
}

// Kept apart from IsTakeable, which does not look at artifacts. Callers whose subjects may be
// artifact research have to ask both.
bool BuildResearchAI::IsAvailable(const Entity* subject)
{
    const IResearchSubject* facet = subject ? const_cast<Entity*>(subject)->GetIResearchSubject() : nullptr;
    return facet && !facet->IsUnavailableArtifact();
}

// Filled on the first call and then returned as it stands; subjects the player gains later do not
// join. The flag is set before the race check, so a player without a race keeps the star base
// group empty and the mine group too.
BuildResearchGroups& BuildResearchAI::Groups()
{
    BuildResearchGroups& groups = ai_.Record().researchGroups;
    if (groups.built)
        return groups;
    groups.Clear();
    groups.built = true;
    PlayerFacet& player = Player();
    for (Entity* subject : player.research.subjects) {
        const IResearchSubject* facet = SubjectOf(subject);
        // Artifact subjects stay out of the modifier groups. The tests below are independent, so
        // one subject can join several groups.
        if (!facet || facet->GetResearchField() == ResearchField::Artifact)
            continue;
        const IResearchSubjectDefinition& definition = facet->GetDefinition();
        if (HasFloatModifier(definition, ResearchFloatModifier::ShipMaxSlots))
            groups.supply.PushBack(subject);
        if (HasFloatModifier(definition, ResearchFloatModifier::CapitalShipMaxSlots))
            groups.capitalSlots.PushBack(subject);
        if (HasBoolModifier(definition, ResearchBoolModifier::AllowGalaxyTravel))
            groups.galaxyTravel.PushBack(subject);
        if (HasFloatModifier(definition, ResearchFloatModifier::PlanetPopulationCapAdjustment))
            groups.population.PushBack(subject);
        if (HasBoolModifier(definition, ResearchBoolModifier::AllowWormHoleTravel))
            groups.wormhole.PushBack(subject);
    }
    if (!player.Race())
        return groups;
    PlayerDefEntities& race = player.Race()->entities;
    // Star base research is found through the ships: a frigate with an ability that creates a star
    // base brings in the ability's prerequisites and its own.
    for (EntityDefName& name : race.frigateInfo.allFrigates) {
        Entity* frigate = Prototype(name, player.index);
        AddAbilityResearch(player, groups.starBase, frigate, BuffInstantActionType::CreateStarBase,
                           frigate ? PrerequisitesOf(*frigate) : nullptr);
    }
    for (EntityDefName& name : race.frigateInfo.allFrigates) {
        Entity* frigate = Prototype(name, player.index);
        AddAbilityResearch(player, groups.mine, frigate, BuffInstantActionType::CreateSpaceMine,
                           frigate ? PrerequisitesOf(*frigate) : nullptr);
    }
    // Mines can also come from squads that convert their members, so the mine group draws on
    // frigates and squads alike.
    for (EntityDefName& name : race.squads) {
        Entity* squad = Prototype(name, player.index);
        ISquadDefinition* definition = squad ? squad->definition->GetISquadDefinition() : nullptr;
        AddAbilityResearch(player, groups.mine, squad, BuffInstantActionType::ConvertSquadMembersToMines,
                           definition ? &definition->researchPrerequisites : nullptr);
    }
    return groups;
}

// True for an empty group, since nothing is left to research. Group members must have a research
// facet, because SubjectOf is dereferenced unchecked.
bool BuildResearchAI::IsStarBaseResearchComplete()
{
    for (Entity* subject : Groups().starBase)
        if (!IsComplete(*SubjectOf(subject)))
            return false;
    return true;
}

// One complete subject is enough, and an empty group gives false, the reverse of the star base
// test.
bool BuildResearchAI::IsAnyMineResearchComplete()
{
    for (Entity* subject : Groups().mine)
        if (IsComplete(*SubjectOf(subject)))
            return true;
    return false;
}

// Relates the friendly bodies under the home planet's parent to the colonisable planets there.
// Without a home planet, a parent or a list of bodies the share is 0, which counts as not settled.
float BuildResearchAI::GetHomeSystemShare() const
{
    PlayerFacet& player = Player();
    Entity* home = player.entities.homePlanet;
    const IChild* child = home ? home->GetIChild() : nullptr;
    const EntityList* bodies = player.Self().galaxy ? player.Self().galaxy->GetOrbitBodies() : nullptr;
    if (!child || !child->GetParent() || !bodies)
        return 0.0f;
    int32_t friendly = 0;
    int32_t colonisable = 0;
    for (Entity* body : *bodies) {
        const IChild* bodyChild = body->GetIChild();
        if (!bodyChild || bodyChild->GetParent() != child->GetParent())
            continue;
        const IPlanet* planet = body->GetIPlanet();
        // The two counts are separate: a friendly body counts even when it is no colonisable
        // planet, so the share can go above 1.
        colonisable += planet && planet->IsColonizable() ? 1 : 0;
        friendly += player.IsFriendlyToEntity(body) ? 1 : 0;
    }
    // With nothing to colonise the system counts as settled, and the division by zero is avoided.
    return colonisable == 0 ? 1.0f : static_cast<float>(friendly) / static_cast<float>(colonisable);
}

Entity* BuildResearchAI::FindColonizeResearchSubject(const Entity& planet) const
{
    const IPlanet* facet = const_cast<Entity&>(planet).GetIPlanet();
    if (!facet)
        return nullptr;
    // Matches on the planet type the definition gives for research. The first subject in the
    // player's stored order wins; null means that no research opens this type.
    const PlanetType type = facet->GetPlanetDefinition().planetTypeForResearch;
    for (Entity* subject : Player().research.subjects) {
        const IResearchSubject* research = SubjectOf(subject);
        if (!research)
            continue;
        for (const ResearchBoolModifierTable& entry : research->GetDefinition().boolModifiers)
            if (entry.modifierType == ResearchBoolModifier::PlanetIsColonizable && entry.linkedPlanetType == type)
                return subject;
    }
    return nullptr;
}

// The weight for a random pick: the priority times the effective level plus 2, so started research
// weighs more. A priority of 1.5 at level 1 gives 4.5; if it raises population on a planet type
// the player owns, it is lifted to 5. At level 2 it is 6 and stays so, since 5 is a floor and not
// a cap.
float BuildResearchAI::Worth(Entity& subject)
{
    const IResearchSubject& facet = *SubjectOf(&subject);
    float worth = facet.GetDefinition().priority;
    if (!IsComplete(facet))
        worth *= static_cast<float>(facet.GetEffectiveLevel() + 2);
    if (worth >= kOwnedPopulationWorth || !Groups().population.Contains(&subject))
        return worth;
    for (const ResearchFloatModifierTable& entry : facet.GetDefinition().floatModifiers) {
        // Only the population modifiers matter here; the subject may carry others linked to other
        // planet types.
        if (entry.modifierType != ResearchFloatModifier::PlanetPopulationCapAdjustment)
            continue;
        for (Entity* planet : Player().entities.ownedPlanets)
            if (planet->GetIPlanet()->GetPlanetDefinition().planetTypeForResearch == entry.linkedPlanetType)
                return kOwnedPopulationWorth;
    }
    return worth;
}

// Queued labs count as present. If the tier asks for 3 and one is built and one queued, 2 < 3
// means labs are lacking.
bool BuildResearchAI::LacksLabs(const IResearchSubject& subject) const
{
    // A finished subject needs no labs unless its effect depends on them, in which case the count
    // is still checked.
    if (IsComplete(subject) && !subject.GetDefinition().onlyWorksIfTierLabsExist)
        return false;
    const ResearchField field = subject.GetResearchField();
    if (field == ResearchField::Artifact)
        return false;
    const int32_t labs = Player().research.GetFieldInfo(field).builtAndQueuedModuleCount;
    return labs < GetGameplayConstants().research.GetTierLabCount(subject.GetDefinition().tier);
}

// Names the field that needs more labs. Only the front subject is examined, because it is the one
// whose missing labs hold up ListStep. No value means an empty list or enough labs.
std::optional<ResearchField> BuildResearchAI::GetLabShortField(bool priority)
{
    EntityList& list = List(priority);
    const IResearchSubject* first = list.IsEmpty() ? nullptr : SubjectOf(list.Front());
    if (!first || !LacksLabs(*first))
        return std::nullopt;
    return first->GetResearchField();
}

// The order of the steps is the order of buying, as ListStep works from the front. Whatever is
// added before the prerequisite walk gets its missing research placed ahead of it; travel, star
// base research and random picks come after the walk and do not.
void BuildResearchAI::BuildList(bool priority)
{
    EntityList& list = List(priority);
    list.Clear();
    PlayerFacet& player = Player();
    BuildShipsAI& ships = ai_.Ships();
    if (priority)
        AddColonizeResearch(list);
    if (Entity* needed = ships.GetFirstUnmetResearch(priority); IsTakeable(needed))
        Add(list, needed);
    // More supply is researched only when the ships planned for this list need more than is free.
    if (ships.ExceedsFreeSupply(priority))
        AddLowestTier(list, Groups().supply);
    // More capital ship slots are a priority only when none is free and the supply is largely used
    // up; the extra list leaves them out.
    if (priority && !IsCapitalShipSlotFree(player) && IsSupplyMostlyUsed(player))
        AddLowestTier(list, Groups().capitalSlots);
    for (int32_t index = 0; index < PlayerBuildAI::kModulePlannerCount; ++index) {
        Entity* needed = ai_.Modules(index).GetFirstUnmetResearch(priority);
        // Modules may depend on artifact research, so availability is checked besides takeability.
        if (IsTakeable(needed) && IsAvailable(needed))
            Add(list, needed);
    }
    // Each listed subject's first missing prerequisite goes ahead of the
    // list, and is walked in turn; bounded by the player's subjects.
    EntityList walk;
    // The walk has its own list, so pushing to the front of the build list does not disturb the
    // iteration, and newly found subjects can be appended to be visited in turn.
    for (Entity* subject : list)
        walk.PushBack(subject);
    int32_t budget = player.research.subjects.Count();
    for (auto it = walk.Begin(); it != walk.End() && budget-- > 0; ++it) {
        IResearchSubject* facet = SubjectOf(*it);
        Entity* missing = facet ? FirstUnmetResearch(player, facet->GetDefinition().prerequisites) : nullptr;
        // Subjects already listed are not moved or walked again, which also ends a circle of
        // prerequisites.
        if (!missing || !IsTakeable(missing) || !IsAvailable(missing) || list.Contains(missing))
            continue;
        // If A lacks B and B lacks C, the list grows from A to B, A and then to C, B, A, so the
        // research that unlocks the rest is bought first.
        list.PushFront(missing);
        walk.PushBack(missing);
    }
    AddTravel(list, priority);
    EntityList missions;
    // Star base research is listed only while the player has a mission to build one.
    MissionManagement(player.Self()).CollectMissionsOfType(missions, MissionType::BuildStarBase);
    if (!missions.IsEmpty())
        for (Entity* subject : Groups().starBase)
            if (IsTakeable(subject))
                Add(list, subject);
    if (!priority)
        AddRandomPicks(list);
}

void BuildResearchAI::AddColonizeResearch(EntityList& list)
{
    PlayerFacet& player = Player();
    const EntityList* bodies = player.Self().galaxy ? player.Self().galaxy->GetOrbitBodies() : nullptr;
    if (!bodies)
        return;
    // Only once nothing in reach can be explored or colonised.
    for (bool unexplored : {true, false}) {
        // The first pass looks for unexplored planets, the second for colonisable ones. A single
        // hit in either ends the method, as expansion can then go on without new research.
        EntityList found;
        if (unexplored)
            CollectFirstMatchingRing(player.entities.ownedPlanets, bodies->Count(), found,
                                     IsPlanetUnexplored(player.index), true);
        else
            CollectFirstMatchingRing(player.entities.ownedPlanets, bodies->Count(), found,
                                     IsPlanetColonizeable(player.index), true);
        if (!found.IsEmpty())
            return;
    }
    // Planets held by enemies are considered only when the neutral ones added no subject, which
    // includes the case that their research is already listed or queued.
    if (!AddColonizeResearchFor(list, IsPlanetNeutralAndEverColonizeable(player.index)))
        AddColonizeResearchFor(list, IsPlanetAttackable(player.index));
}

// Relies on AddColonizeResearch having checked the galaxy and its bodies, which are dereferenced
// here without a test. True means at least one subject was added.
bool BuildResearchAI::AddColonizeResearchFor(EntityList& list, const IsPlanetValid& predicate)
{
    PlayerFacet& player = Player();
    EntityList planets;
    CollectFirstMatchingRing(player.entities.ownedPlanets, player.Self().galaxy->GetOrbitBodies()->Count(), planets,
                             predicate, true);
    bool added = false;
    for (Entity* planet : planets) {
        const IPlanet* facet = planet->GetIPlanet();
        // A type the player can already colonise needs no research.
        if (!facet || player.CanColonizePlanetType(facet->GetPlanetDefinition().planetTypeForResearch))
            continue;
        Entity* subject = FindColonizeResearchSubject(*planet);
        // IsTakeable also turns away the null that comes back when no subject opens the type. Two
        // planets of one type lead to the same subject, which is listed once.
        if (IsTakeable(subject) && !list.Contains(subject)) {
            list.PushBack(subject);
            added = true;
        }
    }
    return added;
}

// Finds the incomplete subject of the lowest tier; between equal tiers the earlier one stays.
// Takeability is tested only at the end, so if tiers 1 and 2 are open and tier 1 is already
// queued, nothing is added and tier 2 waits.
void BuildResearchAI::AddLowestTier(EntityList& list, const EntityList& group)
{
    Entity* lowest = nullptr;
    int32_t lowestTier = 0;
    for (Entity* subject : group) {
        const IResearchSubject& facet = *SubjectOf(subject);
        if (IsComplete(facet) || (lowest && facet.GetDefinition().tier >= lowestTier))
            continue;
        lowest = subject;
        lowestTier = facet.GetDefinition().tier;
    }
    if (IsTakeable(lowest))
        Add(list, lowest);
}

void BuildResearchAI::AddTravel(EntityList& list, bool priority)
{
    PlayerFacet& player = Player();
    const auto anyTakeable = [](const EntityList& group) {
        for (Entity* subject : group)
            if (IsTakeable(subject))
                return true;
        return false;
    };
    const auto addTakeable = [&list](const EntityList& group) {
        for (Entity* subject : group)
            if (IsTakeable(subject))
                Add(list, subject);
    };
    // Travel between stars or through wormholes becomes a priority after 2700 seconds, or sooner
    // once the home system is mostly in friendly hands.
    const bool settled = static_cast<float>(GetGameTime()) > kTravelSeconds || GetHomeSystemShare() >= kSettledHomeShare;
    const EntityGalaxyCallback* galaxy = player.Self().galaxy;
    // Galaxy travel is a priority matter only, and is pointless in a galaxy with a single star.
    if (priority && settled && !player.GetResearchBoolModifier(ResearchBoolModifier::AllowGalaxyTravel) &&
        anyTakeable(Groups().galaxyTravel) && galaxy && galaxy->EntitiesOfType(EntityType::Star).Count() > 1)
        addTakeable(Groups().galaxyTravel);
    // The extra list may take wormhole research before the home system is settled; the priority
    // list may not.
    if ((priority && !settled) || player.GetResearchBoolModifier(ResearchBoolModifier::AllowWormHoleTravel) ||
        !anyTakeable(Groups().wormhole))
        return;
    if (!Groups().wormholeSeen && !IsWormholeDetected())
        return;
    // Once seen, a wormhole stays known for planning. Detection holds only for the current frame,
    // so without this flag the research would drop out whenever the wormhole went out of sight.
    Groups().wormholeSeen = true;
    addTakeable(Groups().wormhole);
}

// True only when some wormhole was last detected by the player in the galaxy's present detection
// frame; earlier sightings do not count here.
bool BuildResearchAI::IsWormholeDetected()
{
    const EntityGalaxyCallback* galaxy = Player().Self().galaxy;
    const EntityList* bodies = galaxy ? galaxy->GetOrbitBodies() : nullptr;
    if (!bodies)
        return false;
    for (Entity* body : *bodies) {
        const IOrbitBody* orbitBody = body->GetIOrbitBody();
        if (orbitBody && orbitBody->GetOrbitBodyDefinition().isWormhole &&
            orbitBody->Knowledge().GetLastDetectedFrame(Player().index) == galaxy->GetDetectionFrame())
            return true;
    }
    return false;
}

// Makes as many weighted draws as the style asks for. A subject's chance is its worth divided by
// the total of all candidates.
void BuildResearchAI::AddRandomPicks(EntityList& list)
{
    PlayerFacet& player = Player();
    const int32_t picks = StyleCount(player, AIBuildType::UpgradeResearch);
    for (int32_t pick = 0; pick < picks; ++pick) {
        float total = 0.0f;
        // Gives 0 to whatever cannot be picked, negative worths included. Listed subjects count as
        // 0 too, so a subject picked in one round is out of the next and the total has to be
        // summed afresh.
        const auto candidate = [&](Entity* subject) -> float {
            const IResearchSubject* facet = SubjectOf(subject);
            if (!facet || IsComplete(*facet) || facet->GetQueuedLevels() > 0 || !facet->HasEnoughTierLabs(true) ||
                list.Contains(subject))
                return 0.0f;
            const float worth = Worth(*subject);
            return worth > 0.0f ? worth : 0.0f;
        };
        for (Entity* subject : player.research.subjects)
            total += candidate(subject);
        // Drawn before the total is tested, so each pick advances the shared stream by one number
        // even when there is nothing to choose.
        const float r = GetCore().SynchronisedRandom().NextFloat();
        if (!(total > 0.0f))
            continue;
        float sum = 0.0f;
        for (Entity* subject : player.research.subjects) {
            const float worth = candidate(subject);
            if (worth <= 0.0f)
                continue;
            sum += worth;
            // Worths of 2, 3 and 5 total 10; a draw of 0.45 sets the mark at 4.5, the sums run 2,
            // then 5, and the second subject is taken.
            if (sum > r * total) {
                // Ownership and artifact availability are tested only after the draw. A subject
                // that fails uses up the pick, and no other is drawn in its place.
                if (IsTakeable(subject) && IsAvailable(subject))
                    Add(list, subject);
                break;
            }
        }
    }
}

// A skip applies to the subject that was at the front. It is lifted only when the rebuilt list
// starts with a different one or changes between empty and filled.
void BuildResearchAI::RefreshBuildLists()
{
    EntityList& list = List(true);
    Entity* first = list.IsEmpty() ? nullptr : list.Front();
    BuildList(true);
    if ((list.IsEmpty() ? nullptr : list.Front()) != first)
        StateSkipped() = false;
}

// The extra list gets new entries only when no priority research is left.
void BuildResearchAI::RefillWhenEmpty()
{
    if (List(true).IsEmpty())
        BuildList(false);
}

// While the flag is set, a filled priority list is reported as nothing to build.
bool BuildResearchAI::HasPriorityBuild()
{
    return !List(true).IsEmpty() && !StateSkipped();
}

bool BuildResearchAI::TryBuild()
{
    return ai_.WorkLists(List(true), List(false), [this](EntityList& list) { return ListStep(list); });
}

bool BuildResearchAI::ListStep(EntityList& list)
{
    const IResearchSubject* first = list.IsEmpty() ? nullptr : SubjectOf(list.Front());
    // Missing labs at the front stop the whole list before any money is moved; GetLabShortField
    // names the field concerned. Later entries are not tested this way and depend on the queue
    // status alone.
    if (first && LacksLabs(*first))
        return true;
    for (auto it = list.Begin(); it != list.End();) {
        IResearchSubject* subject = SubjectOf(*it);
        // Entries that have no research facet are removed. Erase returns the next position, so the
        // iterator is not advanced separately.
        if (!subject) {
            it = list.Erase(it);
            continue;
        }
        // Done before the status is asked for, because the answer depends on what the player can
        // afford.
        ai_.TopUpResourcesForPrice(subject->GetUpgradePrice(false));
        const CanQueueResearchStatus status = subject->GetCanQueueUpgradeStatus(false, false, false);
        if (status == CanQueueResearchStatus::Ok) {
            // Taken before queueing, so the amount booked as spending is the price of the level
            // that is now queued.
            const Price price = subject->GetUpgradePrice(false);
            subject->QueueUpgrade();
            ai_.AddSpending(AISpendingType::Research, price.credits);
            it = list.Erase(it);
            continue;
        }
        // The subject is still listed, so the result is false and it keeps its place for a later
        // try.
        if (status == CanQueueResearchStatus::CannotAfford)
            return list.IsEmpty();
        // Any other obstacle also leaves the subject in place but reports true, as does a list
        // worked through to its end.
        return true;
    }
    return true;
}

} // namespace Tarv
