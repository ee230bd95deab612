#pragma once
// The research planner: which research the computer player buys. Its
// priority list serves the moment (colonising the planets in reach, what
// the next ship or module needs and that research's own missing
// prerequisites, supply and capital-ship slots when the fleet is at its
// limit, travel once the home system is settled or the game is old, star
// bases while they are built), its extra list subjects drawn at random by
// their worth.

#include "ai/build/BuildAIUpdater.h"
#include "facets/ResearchEnums.h"
#include "foundation/containers/ListKinds.h"

#include <optional>

namespace Tarv {

class BuildAI;
class BuildResearchGroups;
class Entity;
class IsPlanetValid;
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

    // Every subject star bases need is complete (none needed: true); some
    // subject mines need is complete.
    bool IsStarBaseResearchComplete();
    bool IsAnyMineResearchComplete();
    // Bodies of the home planet's system owned by friends, per
    // ever-colonisable planet there: 0 without a home, 1 without such a
    // planet.
    float GetHomeSystemShare() const;
    // The first of the player's subjects that allows colonising the
    // planet's type; null for none.
    Entity* FindColonizeResearchSubject(const Entity& planet) const;
    // The field whose labs the first subject of the list lacks.
    std::optional<ResearchField> GetLabShortField(bool priority);
    // Effective level at its maximum.
    static bool IsComplete(const IResearchSubject& subject);
    // Owned, not complete, no level queued.
    static bool IsTakeable(const Entity* subject);
    // The player may research it: no subject of the Artifact field while
    // the player owns no artifact for it.
    static bool IsAvailable(const Entity* subject);
    // The definition's priority, times (level + 2) while not complete.
    float Worth(Entity& subject);

private:
    EntityList& List(bool priority);
    BuildResearchGroups& Groups();
    void BuildList(bool priority);
    void AddColonizeResearch(EntityList& list);
    bool AddColonizeResearchFor(EntityList& list, const IsPlanetValid& predicate);
    void AddLowestTier(EntityList& list, const EntityList& group);
    void AddTravel(EntityList& list, bool priority);
    bool IsWormholeDetected();
    void AddRandomPicks(EntityList& list);
    bool ListStep(EntityList& list);
    bool LacksLabs(const IResearchSubject& subject) const;
    PlayerFacet& Player() const;

    BuildAI& ai_;
};

} // namespace Tarv
