#pragma once
// The capital-ship facet: the ship's experience, its experience level (0 to
// 9), the ability points it has not spent yet and the levels its owner has
// bought and not received yet. Experience raises the level through the
// gameplay constants' table ("CapitalShipData"); each level gives one
// ability point. A bought level is paid at once and arrives after the
// purchase time, through the galaxy's capital-ship pass; a level reached
// through experience meanwhile settles the purchase with a refund.
//
// The header stays light so that every facet family may ask whether an
// entity is a capital ship; the workings live with the production facets
// (facets/production/ICapitalShip.cpp), which reach the damage, antimatter
// and ability facets they need.

#include "entity/model/DefinitionEnums.h"
#include "facets/FacetState.h"
#include "facets/PendingValue.h"
#include "facets/ResearchPrerequisite.h"
#include "foundation/Timer.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class Entity;
class ICapitalShipDefinition;
class IPlayer;

// Why an ability cannot take another level, in the order the test finds
// them, checked from the highest number down.
enum class CanUpgradeAbilityStatus : int32_t {
    Ok = 0,
    NoUnspentPoints = 1,
    NeedsHigherLevel = 2,
    AlreadyMaxLevel = 3,
};

class ICapitalShip : public ArchivedFacetState<ICapitalShip> {
public:
    static constexpr int32_t kHighestLevel = 9;
    static constexpr int32_t kLevelCount = kHighestLevel + 1;

    // The timer of purchases starts with the ship.
    ICapitalShip(Entity& owner, ICapitalShipDefinition& definition);
    ICapitalShip(const ICapitalShip&) = delete;
    ICapitalShip& operator=(const ICapitalShip&) = delete;
    virtual ~ICapitalShip() = default;

    // --- The entity class's answers ---
    // The name the messages give the ship; none by default.
    virtual std::u16string_view GetShipName() const { return {}; }
    // Owned by the player, at full hull, shields and antimatter, with its
    // abilities, its mesh and its weapons, as a builder hands a ship over;
    // nothing by default.
    virtual void SetUpBuiltShip(int32_t /*playerIndex*/) {}

    // --- Definition ---
    const ICapitalShipDefinition& GetDefinition() const { return definition_; }
    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites();
    // The role the race's build lists file the ship under; Invalid for none.
    virtual CapitalShipRoleType GetRoleType() const;

    // --- Experience and levels ---
    virtual int32_t GetExperienceLevel() const { return level_; }
    float GetExperiencePoints() const { return experience_; }
    // A ship a builder spawned for the player: owned, at full hull,
    // shields and antimatter, with its first ability point and its
    // abilities; one with no hull to fill is destroyed.
    void Initialize(int32_t playerIndex);
    // Nothing at the top level; otherwise counted in the owner's
    // statistics and added, raising the level past every threshold reached.
    void AddExperience(float amount);
    // Gives the levels between the current one and the new one (none for a
    // lower one), settles as many queued purchases, and keeps the hull,
    // shields and antimatter at their share of the new maximums.
    void RaiseLevelTo(int32_t newLevel, bool recordStatistic);
    // Raises the ship to the level and starts the level's experience there.
    void RaiseLevelToStartOf(int32_t newLevel, bool recordStatistic);

    // --- Ability points ---
    CanUpgradeAbilityStatus GetCanUpgradeAbilityStatus(int32_t slot, bool postMessages, bool includePending) const;
    // The ability of the slot takes a level for one point.
    void UpgradeAbility(int32_t slot);
    int32_t GetUnspentAbilityPoints(bool includePending) const { return unspentAbilityPoints.Get(includePending); }

    // --- Bought levels ---
    int32_t GetQueuedPurchasedLevels(bool includePending) const { return queuedPurchasedLevels.Get(includePending); }
    // The level the owner's research lets it buy up to ("CapitalShipMaxTrainableLevel"
    // rounded up, at most 9).
    int32_t GetPurchaseLevelCap() const;
    bool GetCanPurchaseLevelStatus(bool postMessages, bool includePending) const;
    // Buys one more level, or gives the last queued one back.
    void ChangeQueuedPurchasedLevel(bool increase);
    // The table's price of the level, less the share of the current level
    // already earned.
    float GetLevelPurchasePrice(int32_t level) const;
    // What cancelling gives back before the refund rule: the price of the
    // last queued level, or of the next one when none is queued.
    float GetCancelRefundPrice(bool includePending) const;
    // The running purchase's share of the purchase time; not capped at 1.
    float GetLevelPurchaseProgress() const;
    // The capital-ship pass: a purchase that has run its time gives its
    // level, and the experience starts that level. True when it did.
    bool CompleteLevelPurchase();

    // Every other ship of the list is of a lower level.
    bool HasHighestLevelInList(const EntityList& ships) const;

    // The changes of unexecuted commands ride on the two counts.
    PendingInt unspentAbilityPoints;
    PendingInt queuedPurchasedLevels;
    GameTimer purchaseTimer;
    bool isAutoSpendEnabled = false;
    bool isFirstCapitalShip = false;

private:
    friend ArchivedFacetState<ICapitalShip>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    IPlayer* OwnerPlayer() const;
    // The owner's when it is this machine's player.
    bool IsLocallyOwned() const;
    void SettlePurchases(int32_t levelsGained);
    void KeepSharesOfMaximums(float hull, float shields, float antimatter);

    Entity& owner_;
    ICapitalShipDefinition& definition_;
    float experience_ = 0.0f;
    int32_t level_ = 0;
};

// needed[L]: the experience at which level L + 1 starts; price[L]: the
// credits level L + 1 costs.
float ExperienceNeededForNextLevel(int32_t level);
float LevelPurchaseTablePrice(int32_t level);

} // namespace Tarv
