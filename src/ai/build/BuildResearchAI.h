#pragma once
// The research planner: which research the computer player buys. Its
// priority list serves the moment (what the next ship or module needs and
// that research's own missing prerequisites, supply when the fleet is at its
// slot limit), its extra list subjects drawn at random by their worth.

#include "ai/build/BuildAIUpdater.h"
#include "facets/ResearchEnums.h"
#include "foundation/containers/ListKinds.h"

#include <optional>

namespace Tarv {

class BuildAI;
class Entity;
class IResearchSubject;
class PlayerFacet;

class BuildResearchAI final : public BuildAIUpdater {
public:
    explicit BuildResearchAI(BuildAI& ai) : ai_(ai) {}

    void RefreshBuildLists() override;
    bool HasPriorityBuild() override;
    bool TryBuild() override;
    void RefillWhenEmpty() override;
    bool& StateSkipped() override;

    // The field whose labs the first subject of the list lacks.
    std::optional<ResearchField> GetLabShortField(bool priority);
    // Effective level at its maximum.
    static bool IsComplete(const IResearchSubject& subject);
    // Owned, not complete, no level queued.
    static bool IsTakeable(const Entity* subject);
    // The definition's priority, times (level + 2) while not complete.
    static float Worth(const IResearchSubject& subject);

private:
    EntityList& List(bool priority);
    void BuildList(bool priority);
    void AddRandomPicks(EntityList& list);
    bool ListStep(EntityList& list);
    bool LacksLabs(const IResearchSubject& subject) const;
    PlayerFacet& Player() const;

    BuildAI& ai_;
};

} // namespace Tarv
