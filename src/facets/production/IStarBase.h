#pragma once
// The star-base facet: the star base's upgrade entities (at most nine, made
// from its definition's upgrade lines as it is set up and removed with it),
// the totals of their stages' properties that the star base's other facets
// answer from, its upgrade points and worth, and the per-frame step that
// runs the upgrade queue while the star base is operational: of the
// upgrades with queued stages, only the one whose running stage was queued
// first progresses.
//
// The entity class answers whether it is operational and adds the steps of
// its other facets around the queue (mesh, construction, scuttling before;
// trade and rotation after).

#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "facets/EntityReferences.h"
#include "facets/Price.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class IStarBaseDef;
class IStarBaseUpgrade;
class StarBaseLevelRequirements;

// What a stage completion compares before and after the change.
struct StarBaseTotals {
    float tradeIncome = 0.0f;
    float cultureSpread = 0.0f;
    float hullFraction = 1.0f;
    float shieldFraction = 1.0f;
    float maxAntiMatter = 0.0f;
    float antiMatterFraction = 0.0f;
};

class IStarBase {
public:
    static constexpr int32_t kMaxUpgrades = 9;

    IStarBase(Entity& owner, const IStarBaseDef& definition);
    IStarBase(const IStarBase&) = delete;
    IStarBase& operator=(const IStarBase&) = delete;
    virtual ~IStarBase() = default;

    // --- The entity class's answers ---
    // Not dying, built, and not disabled by buffs.
    virtual bool IsOperational() const = 0;
    // Still being built: its abilities cannot be used.
    virtual bool IsUnderConstruction() const { return false; }
    // The ability that creates the star base.
    virtual EntityDefName& GetCreationSourceAbility();
    // Whether its upgrades reach every level listed.
    virtual bool MeetsLevelRequirements(const StarBaseLevelRequirements& requirements) const;
    // The name game messages give the star base.
    virtual std::u16string_view GetDisplayName() const { return {}; }

    // --- Set-up and update ---
    // Once, as the ability that builds the star base made it: the owner,
    // the parent and place of the creator, then one upgrade entity per
    // upgrade line named.
    void InitializeFromCreator(Entity* creator);
    // Every frame of the star-base pass.
    void Update(float dt);

    // --- Totals ---
    // The sum of the upgrades' stages, and their queued stages when asked.
    int32_t GetUpgradePointsUsed(bool includeQueued, bool includePending) const;
    // Over the upgrades' current stages (or the last queued ones): the sum,
    // except "MaxShieldMitigation", whose largest value counts.
    float GetUpgradePropertyTotal(bool includeQueued, StarBaseUpgradePropertyType type) const;
    bool HasUpgradeFlag(StarBaseUpgradeBoolPropertyType type) const;
    // The creation price (an ability paid in resources) and the upgrades'
    // values.
    Price GetTotalValue() const;
    // The factor on build and upgrade times by the allegiance of the orbit
    // body.
    float GetOrbitBodyBuildTimeScalar() const;

    // --- A stage completion ---
    StarBaseTotals TakeTotals() const;
    // Hull, shields and antimatter keep their fractions of the new maxima;
    // trade and culture hear of their totals' changes.
    void ApplyTotalsChange(const StarBaseTotals& before);

    const IStarBaseDef& GetStarBaseDef() const { return definition_; }
    const EntityList& GetUpgrades() const { return upgrades_; }
    // The upgrade that runs now; null when none has a queued stage.
    IStarBaseUpgrade* ChooseRunningUpgrade() const;
    // The sum of the upgrade entities' ids, the checksum's term.
    int32_t UpgradeIdSum() const { return SumEntityIds(upgrades_); }
    // The upgrades leave the galaxy with the star base.
    void ReleaseUpgrades();
    // After a load: the list keeps the upgrades that name this star base
    // back, at most nine.
    void DropForeignUpgrades();

    // The upgrade entities; a checksum adds the sum of their ids.
    template <class Fields>
    void ArchiveUpgrades(Fields& fields)
    {
        if constexpr (Fields::kReading)
            upgrades_.Clear();
        ArchiveEntityReferences(fields, u"starBaseUpgrades", upgrades_);
    }

protected:
    // The entity class's steps before the queue (mesh, construction,
    // scuttling) and after it (trade port, rotation).
    virtual void UpdateBeforeUpgrades(float /*dt*/) {}
    virtual void UpdateAfterUpgrades(float /*dt*/) {}
    // The entity class's part of the set-up: name, mesh, weapons.
    virtual void OnInitializedFromCreator(Entity* /*creator*/) {}
    // The trade-income total crossed 0 (the star base joins or leaves its
    // owner's trade network) or the culture-spread total changed.
    virtual void OnTradeIncomeCrossed(bool /*nowTrading*/) {}
    virtual void OnCultureSpreadChanged() {}

private:
    void PlaceAtCreator(Entity& creator);
    void CreateUpgrades();

    Entity& owner_;
    const IStarBaseDef& definition_;
    EntityList upgrades_;
};

} // namespace Tarv
