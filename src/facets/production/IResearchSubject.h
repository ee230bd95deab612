#pragma once
// A research subject of one player: its level, the levels queued for
// research and the progress of the level under way. It prices and times
// its next level, says whether another may be queued (and why not), and
// queues, cancels, progresses and completes levels. Its owner player keeps
// the research queues and turns every subject's levels into the research
// modifier totals that the rest of the game reads; the subject tells it of
// each change through the player facet.
//
// The prototype of a subject also names the entity its research unlocks,
// which the entity system links after loading.

#include "facets/FacetState.h"
#include "facets/Price.h"
#include "facets/ResearchEnums.h"
#include "facets/ResearchPrerequisite.h"
#include "foundation/containers/DynamicVector.h"

#include <cstdint>
#include <span>

namespace Tarv {

class Entity;
class IPlayer;
class IResearchSubjectDefinition;
class ResearchFloatModifierTable;

// Why another level may not be queued, in the order the test finds them.
enum class CanQueueResearchStatus : int32_t {
    Ok = 0,
    AlreadyMaxLevel = 1,
    MaxLevelQueued = 2,
    NotEnoughLabModules = 3,
    PrerequisitesNotMet = 4,
    CannotAfford = 5,
    ArtifactNotOwned = 6,
};

class IResearchSubject : public ArchivedFacetState<IResearchSubject> {
public:
    // More artifacts than any galaxy holds.
    static constexpr int32_t kMaxArtifactCount = 1 << 20;

    IResearchSubject(Entity& owner, IResearchSubjectDefinition& definition)
        : owner_(owner), definition_(definition)
    {
    }
    IResearchSubject(const IResearchSubject&) = delete;
    IResearchSubject& operator=(const IResearchSubject&) = delete;
    virtual ~IResearchSubject() = default;

    const IResearchSubjectDefinition& GetDefinition() const { return definition_; }
    ResearchField GetResearchField() const;
    int32_t GetMaxResearchLevels() const;
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites();
    // The prototype of the entity the subject unlocks; empty until the
    // entity system links it.
    Entity* GetUnlockedEntity() const { return unlockedEntity_; }
    void SetUnlockedEntity(Entity* entity) { unlockedEntity_ = entity; }

    // --- Levels ---
    int32_t GetCurrentLevel() const { return currentLevel_; }
    int32_t GetQueuedLevels() const { return queuedLevels_; }
    // With the changes of unexecuted commands when asked.
    int32_t CountQueuedWithPending(bool includePending) const;
    // An Artifact subject stands at its last level while an artifact is
    // owned, else at 0; another stands at its level, except at 0 while its
    // tier's labs are missing and its definition asks for them.
    int32_t GetEffectiveLevel() const;
    // The same without the lab rule.
    int32_t GetLevelWithoutLabRule() const;
    bool HasEnoughTierLabs(bool includeQueued) const;
    bool AreLevelsDisabledByMissingLabs() const;
    bool IsAtMaxLevel() const { return GetEffectiveLevel() >= GetMaxResearchLevels(); }
    bool IsExactlyAtMaxLevel() const { return GetEffectiveLevel() == GetMaxResearchLevels(); }
    bool IsMaxLevelReachedWithQueued(bool includePending) const;
    bool IsUnavailableArtifact() const;

    // --- Time and price ---
    // Seconds to research level n: the definition's time for the level,
    // divided by the factors of the game's research speed and the owner's
    // ResearchBuildRateAdjustment.
    float GetUpgradeTimeForLevel(int32_t level) const;
    float GetUpgradeTime() const { return GetUpgradeTimeForLevel(GetEffectiveLevel()); }
    float GetUpgradeTimeWithQueued() const { return GetUpgradeTimeForLevel(GetEffectiveLevel() + queuedLevels_); }
    // The definition's price of level n times max(0, 1 + the owner's
    // ResearchCostAdjustment).
    Price GetPriceForLevel(int32_t level) const;
    // The level that would be queued next, and the level a cancel refunds.
    Price GetUpgradePrice(bool includePending) const;
    Price GetLastQueuedLevelPrice(bool includePending) const;
    // The progress of the level under way, between the last two steps.
    float GetUpgradePerc() const;

    // --- Queue ---
    // With postMessage the failing step is told to the local player. The
    // player's research asks with availabilityOnly: prerequisites without
    // queued levels, built labs only, no level or price test.
    CanQueueResearchStatus GetCanQueueUpgradeStatus(bool postMessage, bool availabilityOnly,
                                                    bool includePending) const;
    // Pays the next level and queues it in the owner's field queue.
    void QueueUpgrade();
    // Gives the last queued level back: the level under way is refunded
    // for the part not done, a level not begun in full.
    void CancelQueuedUpgrade();
    // One step of research; true when it completed a level.
    bool ProgressUpgrade(float dt);
    void CompleteUpgradeLevel();
    void ChangeArtifactOwnership(bool gained);
    // The debug menu's grant: the subject stands at its last level; an
    // Artifact subject also gains (or, given false, loses) one artifact.
    void GrantAllLevels(bool gainArtifact);
    int32_t GetArtifactOwnershipCount() const { return artifactOwnershipCount_; }
    int32_t GetHighestArtifactOwnershipCount() const { return highestArtifactOwnershipCount_; }

    // The research screen's attention mark, on the interface's clock.
    void StampRealTime();
    float GetSecondsSinceStamp() const;

    // --- Modifier values ---
    // The base value of the last float table of the type; 0 for none.
    float GetFloatModifierBaseValue(ResearchFloatModifier modifier) const;
    // The value at the last level of this subject's table matching the
    // given one (type and links); 0 for none.
    float GetFloatModifierMaxValue(const ResearchFloatModifierTable& table) const;
    // The first table of the type at its last level, here and over the
    // whole chain of prerequisite subjects.
    float GetModifierMaxTotal(ResearchFloatModifier modifier) const;
    // A table's value at a level of this subject; 0 without the table.
    float GetModifierValueAtLevel(ResearchFloatModifier modifier, int32_t level) const;

    // The changes of unexecuted commands to the queued levels.
    DynamicVector<int32_t> pendingQueueChanges;

private:
    friend ArchivedFacetState<IResearchSubject>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    IPlayer* Owner() const;
    bool HasEnoughLabs(bool builtOnly, bool postMessage) const;
    void PostLabShortfall(int32_t shortfall) const;

    Entity& owner_;
    IResearchSubjectDefinition& definition_;
    int32_t currentLevel_ = 0;
    int32_t queuedLevels_ = 0;
    float prevUpgradePerc_ = 0.0f;
    float nextUpgradePerc_ = 0.0f;
    float prevUpgradePercTime_ = 0.0f;
    float nextUpgradePercTime_ = 0.0f;
    int32_t artifactOwnershipCount_ = 0;
    int32_t highestArtifactOwnershipCount_ = 0;
    float realTimeStamp_ = -1.0f;
    Entity* unlockedEntity_ = nullptr;
};

} // namespace Tarv
