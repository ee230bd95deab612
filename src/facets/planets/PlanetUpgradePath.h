#pragma once
// One upgrade path of one planet at run time: the stage reached, the
// stages bought and not yet built with the progress of the one under
// construction, when each waiting stage was bought, and the highest level
// each player has had here. It prices and times stages, says whether the
// owner may buy the next one (and why not), buys, refunds, builds and
// completes stages, and follows a change of owner. The planet's build queue
// (PlanetUpgrade) decides which path builds.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/BuffModifierTypes.h"
#include "facets/Price.h"
#include "facets/events/GameEventType.h"
#include "facets/planets/PlanetPopulationInfo.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class IPlayer;
class PlanetUpgradeCallback;
class PlanetUpgradePathDef;
class PlanetUpgradePathStageDef;

// Why the owner may not buy the next stage, in the order the test finds
// them.
enum class PlanetUpgradeCanQueueStatus : int32_t {
    CanQueue = 0,
    NotOwnedByPlayer = 1,
    NotEnoughCredits = 2,
    NotEnoughMetal = 3,
    NotEnoughCrystal = 4,
    LastStageUpgraded = 5,
    LastStageQueued = 6,
};

// The interface's text identifier of a status; empty outside the seven.
std::u16string_view GetPlanetUpgradeCanQueueStatusStringID(PlanetUpgradeCanQueueStatus status);

class PlanetUpgradePath final : public Archivable {
public:
    static constexpr int32_t kQueuedTimeCount = 10;
    static constexpr int32_t kPlayerCount = 10;

    // The highest level each normal player has had on the path.
    class PlayerLevels final : public ArchivedRecord<PlayerLevels> {
    public:
        PlayerLevels();
        FixedArray<int32_t, kPlayerCount> values;

    private:
        friend ArchivedRecord<PlayerLevels>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"playerCount", u"value", values);
        }
    };

    // Binds the path to its planet and its definition; stage 0, nothing
    // queued, progress restarted at the current game time.
    void Bind(Entity& planet, PlanetUpgradeCallback& callback, const PlanetUpgradePathDef& definition);

    PlanetUpgradePathType GetType() const;
    int32_t GetStageCount() const;
    // The stage's definition; an empty one outside the path's stages.
    const PlanetUpgradePathStageDef& GetStage(int32_t stage) const;
    const PlanetUpgradePathStageDef& GetCurrentStageDef() const { return GetStage(currentStage); }
    // The stage the path would reach with its queue built, pending changes
    // not counted.
    const PlanetUpgradePathStageDef& GetQueuedStageDef() const { return GetStage(currentStage + queuedStageCount); }

    // --- Levels ---
    int32_t GetQueuedStageCount(bool includePending) const;
    float GetLevelFraction(int32_t playerIndex) const;
    float GetNextLevelFraction(int32_t playerIndex) const;
    int32_t GetHighestLevelReached(int32_t playerIndex) const;

    // --- Price and time ---
    Price GetStagePrice(int32_t stage) const;
    float GetStageBuildTime(int32_t stage) const;
    Price GetNextStagePrice(bool includePending) const;
    Price GetLastQueuedStagePrice(bool includePending) const;

    // --- Buying ---
    bool IsOwnedByPlayer() const;
    bool IsLastStageUpgraded(bool postMessage) const;
    bool IsLastStageQueued(bool includePending, bool postMessage) const;
    bool CanAffordNextStage(bool includePending, bool postMessage) const;
    PlanetUpgradeCanQueueStatus GetCanQueueStatus(bool includePending, bool postMessage) const;
    // Pays and queues the next stage (the caller has had status CanQueue);
    // the level the path reaches once its queue is built.
    int32_t QueueNextStage();
    // Gives the last bought stage back to the player at the index: the one
    // under construction for the part not done, a waiting one in full.
    void UnqueueLastStage(int32_t playerIndex);

    // --- Building ---
    // Raises the level by up to count stages, with the home-planet rule
    // after each.
    void AdvanceStages(int32_t count);
    // One build step of the stage under construction.
    void UpdateProgress(float dt);
    // The progress of the stage under construction, sliding between the
    // last two steps.
    float GetDisplayProgress(bool includePending) const;
    // Every bought stage refunded to the old owner, the level back to 0
    // (the artifact level to the new owner's highest), then the home-planet
    // rule for the old owner.
    void OnOwnerChanged(int32_t oldOwnerIndex);
    // Sets the level without a refund, a statistic or the home-planet
    // rule: another planet became its owner's home.
    void DropHomeLevel() { currentStage = 0; }

    // --- Values ---
    PlanetPopulationInfo GetPopulationInfo() const;
    float GetModifiedMaxPopulation(float maxPopulation) const;

    // From the field list.
    int32_t ComputeCheckSum() const;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    int32_t currentStage = 0;
    int32_t queuedStageCount = 0;
    // +1 or -1 per unexecuted queue command of the local player.
    DynamicVector<int32_t> pendingQueueChanges;
    float prevQueuedPerc = 0.0f;
    float nextQueuedPerc = 0.0f;
    float prevQueuedTime = 0.0f;
    float nextQueuedTime = 0.0f;
    // Element k: when stage k + 1 was bought.
    FixedArray<float, kQueuedTimeCount> queuedTimes;
    PlayerLevels highestLevelReachedPerPlayer;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);
    // Saved values are outside data: levels within the path's stages,
    // progress finite.
    void RepairAfterRead();

    IPlayer* Owner() const;
    int32_t OwnerIndex() const;
    bool IsOwned() const { return OwnerIndex() != -1; }
    float BuffModifier(BuffEntityModifierType modifier) const;
    void RestartProgress();
    void ApplyHomePlanetRule(int32_t playerIndex);
    void CompleteStage();
    // The event with the identifier's text naming the planet.
    void PostNamed(GameEventType type, std::u16string_view stringId) const;

    Entity* planet_ = nullptr;
    PlanetUpgradeCallback* callback_ = nullptr;
    const PlanetUpgradePathDef* definition_ = nullptr;
};

} // namespace Tarv
