#pragma once
// The facet of one upgrade line of a star base: the stage reached, the
// stages paid for and waiting (the first of them is the running stage) and
// the progress of the running stage between its last two steps. The star
// base chooses which of its upgrades runs; the queue command and computer
// players queue and cancel after asking the can-queue questions, which
// count the changes of this client's unexecuted commands only when asked.
//
// A saved upgrade is outside data: its stage and queue are held to the
// stages its definition has, and the queue times beyond the ten it keeps
// are dropped with a report.

#include "facets/FacetState.h"
#include "facets/Price.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/events/GameEventType.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>
#include <span>

namespace Tarv {

class Entity;
class IPlayer;
class IStarBase;
class IStarBaseUpgradeDef;
class StarBaseUpgradeStageDef;

// Why another stage may not be queued, in the order the callers test.
enum class CanQueueNextStageStatus : int32_t {
    CanQueue = 0,
    NotEnoughCredits = 1,
    NotEnoughMetal = 2,
    NotEnoughCrystal = 3,
    NotEnoughUpgradePoints = 4,
    LastStageUpgraded = 5,
    LastStageQueued = 6,
    ResearchNeeded = 7,
};

// The string id naming a status; null outside the eight.
const char16_t* GetCanQueueNextStageStatusStringID(CanQueueNextStageStatus status);

class IStarBaseUpgrade : public ArchivedFacetState<IStarBaseUpgrade> {
public:
    static constexpr int32_t kQueuedTimeCount = 10;

    IStarBaseUpgrade(Entity& owner, const IStarBaseUpgradeDef& definition);
    IStarBaseUpgrade(const IStarBaseUpgrade&) = delete;
    IStarBaseUpgrade& operator=(const IStarBaseUpgrade&) = delete;
    virtual ~IStarBaseUpgrade() = default;

    // The research of the next stage, which unlocks the upgrade.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites();

    // --- Stages ---
    Entity* GetStarBase() const { return starBase_; }
    void SetStarBase(Entity* starBase) { starBase_ = starBase; }
    int32_t GetCurrentStage() const { return currentStage_; }
    int32_t GetStageCount() const;
    // Null outside the definition's stages.
    const StarBaseUpgradeStageDef* GetStageDef(int32_t stage) const;
    // The property at a stage; 0 outside the stages.
    float GetStageProperty(int32_t stage, StarBaseUpgradePropertyType type) const;
    int32_t GetQueuedStageCount(bool includePending) const;
    // The stage that would be queued next: min(current + queued + 1, last).
    int32_t GetNextStage(bool includePending) const;
    const StarBaseUpgradeStageDef* GetNextStageDef(bool includePending) const;
    Price GetNextStagePrice(bool includePending) const;
    Price GetLastQueuedStagePrice(bool includePending) const;
    // When the running stage was queued; the star base runs the upgrade
    // whose running stage was queued first.
    float GetRunningStageQueueTime() const;

    // --- Progress ---
    // The displayed progress: it follows the simulation one step late.
    float GetUpgradeProgress(bool includePending) const;
    // The stage's time at the star base's orbit body and the game's build
    // speed.
    float GetStageUpgradeTime(int32_t stage) const;
    // One step of the running stage, when the upgrade is the one chosen.
    void Update(float dt);
    void CompleteStage();
    void ResetProgress();

    // --- Queue ---
    bool HasEnoughUpgradePoints(bool postMessage, bool includePending) const;
    bool IsLastStageUpgraded(bool postMessage) const;
    bool IsLastStageQueued(bool postMessage, bool includePending) const;
    bool CanAffordNextStage(bool includePending, bool postMessage) const;
    bool AreNextStagePrerequisitesMet(bool forRunningStage, bool postMessage, bool includePending) const;
    // The first failing test, in the callers' order.
    CanQueueNextStageStatus GetCanQueueNextStageStatus(bool postMessage, bool includePending) const;
    // Neither tests the can-queue answers; the callers do. A cancel with
    // nothing queued does nothing.
    void QueueNextStage();
    void UnqueueLastStage(int32_t playerIndex);

    // The prices of the stages held and queued, the next one weighted by
    // what is left of it.
    Price GetValue() const;

    // +1 or -1 per queue command this client issued that has not executed;
    // never saved.
    DynamicVector<int32_t> pendingQueueChanges;

private:
    friend ArchivedFacetState<IStarBaseUpgrade>;
    template <class Fields>
    void ArchiveState(Fields& fields);
    void CheckLoadedStages();

    IStarBase* StarBaseFacet() const;
    IPlayer* OwnerPlayer() const;
    void PostRefusal(bool postMessage, GameEventType type, const char16_t* stringId, bool nameStarBase) const;

    Entity& owner_;
    const IStarBaseUpgradeDef& definition_;
    Entity* starBase_ = nullptr;
    int32_t currentStage_ = 0;
    int32_t queuedStageCount_ = 0;
    float prevQueuedPerc_ = 0.0f;
    float nextQueuedPerc_ = 0.0f;
    float prevQueuedTime_ = 0.0f;
    float nextQueuedTime_ = 0.0f;
    FixedArray<float, kQueuedTimeCount> queuedTimes_;
};

} // namespace Tarv
