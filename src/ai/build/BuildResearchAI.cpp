#include "ai/build/BuildResearchAI.h"

#include "ai/build/BuildAI.h"
#include "ai/build/BuildPlanning.h"
#include "entity/model/Entity.h"
#include "facets/Price.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "player/PlayerFacet.h"

namespace Tarv {

namespace {

using namespace BuildPlanning;

// Appends the subject unless listed.
void Add(EntityList& list, Entity* subject)
{
    if (subject)
        list.PushBackUnique(subject);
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

bool BuildResearchAI::IsTakeable(const Entity* subject)
{
    const IResearchSubject* facet = subject ? const_cast<Entity*>(subject)->GetIResearchSubject() : nullptr;
    return facet && GetOwnerPlayerFacet(subject) && !IsComplete(*facet) && facet->GetQueuedLevels() == 0;
}

float BuildResearchAI::Worth(const IResearchSubject& subject)
{
    float worth = subject.GetDefinition().priority;
    if (!IsComplete(subject))
        worth *= static_cast<float>(subject.GetEffectiveLevel() + 2);
    return worth;
}

bool BuildResearchAI::LacksLabs(const IResearchSubject& subject) const
{
    if (IsComplete(subject) && !subject.GetDefinition().onlyWorksIfTierLabsExist)
        return false;
    const ResearchField field = subject.GetResearchField();
    if (field == ResearchField::Artifact)
        return false;
    const int32_t labs = Player().research.GetFieldInfo(field).builtAndQueuedModuleCount;
    return labs < GetGameplayConstants().research.GetTierLabCount(subject.GetDefinition().tier);
}

std::optional<ResearchField> BuildResearchAI::GetLabShortField(bool priority)
{
    EntityList& list = List(priority);
    const IResearchSubject* first = list.IsEmpty() ? nullptr : SubjectOf(list.Front());
    if (!first || !LacksLabs(*first))
        return std::nullopt;
    return first->GetResearchField();
}

void BuildResearchAI::BuildList(bool priority)
{
    EntityList& list = List(priority);
    list.Clear();
    PlayerFacet& player = Player();
    BuildShipsAI& ships = ai_.Ships();
    if (Entity* needed = ships.GetFirstUnmetResearch(priority); IsTakeable(needed))
        Add(list, needed);
    // Supply: the lowest-tier subject that raises the ship slots.
    if (ships.ExceedsFreeSupply(priority) || (priority && !IsCapitalShipSlotFree(player) && IsSupplyMostlyUsed(player))) {
        const ResearchFloatModifier modifier = ships.ExceedsFreeSupply(priority)
                                                   ? ResearchFloatModifier::ShipMaxSlots
                                                   : ResearchFloatModifier::CapitalShipMaxSlots;
        Entity* lowest = nullptr;
        int32_t lowestTier = 0;
        for (Entity* subject : player.research.subjects) {
            const IResearchSubject* facet = SubjectOf(subject);
            if (!facet || IsComplete(*facet) || facet->GetResearchField() == ResearchField::Artifact ||
                facet->GetModifierMaxTotal(modifier) == 0.0f)
                continue;
            if (!lowest || facet->GetDefinition().tier < lowestTier) {
                lowest = subject;
                lowestTier = facet->GetDefinition().tier;
            }
        }
        if (IsTakeable(lowest))
            Add(list, lowest);
    }
    for (int32_t index = 0; index < PlayerBuildAI::kModulePlannerCount; ++index) {
        Entity* needed = ai_.Modules(index).GetFirstUnmetResearch(priority);
        if (IsTakeable(needed))
            Add(list, needed);
    }
    // Each listed subject's first missing prerequisite goes ahead of the
    // list, and is walked in turn; bounded by the player's subjects.
    EntityList walk;
    for (Entity* subject : list)
        walk.PushBack(subject);
    int32_t budget = player.research.subjects.Count();
    for (auto it = walk.Begin(); it != walk.End() && budget-- > 0; ++it) {
        IResearchSubject* facet = SubjectOf(*it);
        Entity* missing = facet ? FirstUnmetResearch(player, facet->GetDefinition().prerequisites) : nullptr;
        if (!missing || !IsTakeable(missing) || list.Contains(missing))
            continue;
        list.PushFront(missing);
        walk.PushBack(missing);
    }
    if (!priority)
        AddRandomPicks(list);
}

void BuildResearchAI::AddRandomPicks(EntityList& list)
{
    PlayerFacet& player = Player();
    const int32_t picks = StyleCount(player, AIBuildType::UpgradeResearch);
    for (int32_t pick = 0; pick < picks; ++pick) {
        float total = 0.0f;
        const auto candidate = [&](Entity* subject) -> float {
            const IResearchSubject* facet = SubjectOf(subject);
            if (!facet || IsComplete(*facet) || facet->GetQueuedLevels() > 0 || !facet->HasEnoughTierLabs(true) ||
                list.Contains(subject))
                return 0.0f;
            const float worth = Worth(*facet);
            return worth > 0.0f ? worth : 0.0f;
        };
        for (Entity* subject : player.research.subjects)
            total += candidate(subject);
        const float r = GetCore().SynchronisedRandom().NextFloat();
        if (!(total > 0.0f))
            continue;
        float sum = 0.0f;
        for (Entity* subject : player.research.subjects) {
            const float worth = candidate(subject);
            if (worth <= 0.0f)
                continue;
            sum += worth;
            if (sum > r * total) {
                if (IsTakeable(subject))
                    Add(list, subject);
                break;
            }
        }
    }
}

void BuildResearchAI::RefreshBuildLists()
{
    EntityList& list = List(true);
    Entity* first = list.IsEmpty() ? nullptr : list.Front();
    BuildList(true);
    if ((list.IsEmpty() ? nullptr : list.Front()) != first)
        StateSkipped() = false;
}

void BuildResearchAI::RefillWhenEmpty()
{
    if (List(true).IsEmpty())
        BuildList(false);
}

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
    if (first && LacksLabs(*first))
        return true;
    for (auto it = list.Begin(); it != list.End();) {
        IResearchSubject* subject = SubjectOf(*it);
        if (!subject) {
            it = list.Erase(it);
            continue;
        }
        ai_.TopUpResourcesForPrice(subject->GetUpgradePrice(false));
        const CanQueueResearchStatus status = subject->GetCanQueueUpgradeStatus(false, false, false);
        if (status == CanQueueResearchStatus::Ok) {
            const Price price = subject->GetUpgradePrice(false);
            subject->QueueUpgrade();
            ai_.AddSpending(AISpendingType::Research, price.credits);
            it = list.Erase(it);
            continue;
        }
        if (status == CanQueueResearchStatus::CannotAfford)
            return list.IsEmpty();
        return true;
    }
    return true;
}

} // namespace Tarv
