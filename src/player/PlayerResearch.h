#pragma once
// The player's research: one research subject entity per subject its race
// offers, one queue per research field, the labs the player has built per
// field and the tier they reach, and the research modifier totals that the
// rest of the game reads (the current totals, and the totals counting the
// queued levels for previews). Once a second the research update advances
// the front-most subject of each field that may progress, gives the
// player's capital ships their constant experience and raises rebellions
// against the player's enemies.
//
// The totals and the per-level slot tables are derived from the subjects'
// levels and rebuilt after every level, queue and lab change and after a
// load; they are never saved.

#include "archive/Archivable.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/ResearchEnums.h"
#include "facets/ResearchFieldInfo.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class EntityDefName;
class IResearchSubject;
class PlayerFacet;
class ResearchPrerequisite;
class ResearchPrerequisites;

constexpr int32_t kResearchFieldCount = EnumCount<ResearchField>();

class PlayerResearch final : public Archivable {
public:
    static constexpr int32_t kFleetSubjectLevelCount = 9;
    using FloatPerFleetSubjectLevel = FixedArray<float, kFleetSubjectLevelCount>;

    class ModifierTotals {
    public:
        static constexpr int32_t kPlanetTypeCount = EnumCount<PlanetType>();
        static constexpr int32_t kUpgradeTypeCount = EnumCount<PlanetUpgradePathType>();
        static constexpr int32_t kWeaponClassCount = EnumCount<WeaponClassType>();

        float Float(ResearchFloatModifier modifier) const;
        // A weapon modifier's entry for one weapon class; 0 for any other.
        float WeaponClassFloat(ResearchFloatModifier modifier, WeaponClassType weaponClass) const;
        bool Bool(ResearchBoolModifier modifier) const;
        // Every float 0, every bool false, every planet type colonizable.
        void Reset();
        // Derived, never saved: the list below serves the checksum alone.
        int32_t ComputeCheckSum() const;

        FixedArray<float, kResearchFloatModifierCount> floats;
        FixedArray<bool, kResearchBoolModifierCount> bools;
        FixedArray<float, kPlanetTypeCount> populationCapByPlanetType;
        FixedArray<bool, kPlanetTypeCount> colonizableByPlanetType;
        FixedArray<float, kUpgradeTypeCount> upgradeBuildRateByUpgradeType;
        FixedArray<float, kUpgradeTypeCount> upgradeCostByUpgradeType;
        FixedArray<float, kWeaponClassCount> weaponDamageByWeaponClass;
        FixedArray<float, kWeaponClassCount> weaponIgnoresShieldsByWeaponClass;
        FixedArray<float, kWeaponClassCount> weaponRangeByWeaponClass;
        FixedArray<float, kWeaponClassCount> weaponRateOfFireByWeaponClass;

    private:
        // A bool table sums to the count of its true entries.
        template <class Fields>
        void ListFields(Fields& fields);
    };

    explicit PlayerResearch(PlayerFacet& player);

    // --- The subjects ---
    // One subject entity per subject of the race, made in the player's
    // galaxy and owned by the player.
    void CreateResearchSubjects();
    // Every subject handed back to the galaxy; lists and queues emptied.
    void ReleaseResearchSubjects();
    // The first subject whose definition has the name; null for none.
    Entity* FindResearchSubject(EntityDefName& name) const;

    // --- Labs, totals and queues ---
    void UpdateFieldLabCounts();
    void RecomputeModifiers(bool withQueuedLevels);
    // A subject took one more queued level: it joins the end of its field's
    // queue.
    void OnUpgradeQueued(Entity& subject);
    // A subject gave back a queued level: its last entry leaves the queue.
    void OnQueuedUpgradeRemoved(Entity& subject);
    // The field record; one of no labs for Invalid.
    const ResearchFieldInfo& GetFieldInfo(ResearchField field) const;

    // --- Prerequisites ---
    bool ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool includeQueuedLevels,
                             bool postMessage) const;
    bool IsPrerequisiteMet(const ResearchPrerequisite& prerequisite, bool includeQueuedLevels, bool postMessage) const;
    // False when the player has no subject of the name; otherwise true, with
    // the subject stored when its levels fall short.
    bool CheckPrerequisite(const ResearchPrerequisite& prerequisite, bool includeQueuedLevels,
                           Entity** blockingSubject) const;
    // The first prerequisite only, counting queued levels.
    bool FindBlockingPrerequisiteSubject(const ResearchPrerequisites& prerequisites, Entity** blockingSubject) const;

    // --- Values in force ---
    float GetModifierFactor(ResearchFloatModifier modifier) const;
    float GetPopulationCapFactor(PlanetType planetType) const;
    float GetPlanetUpgradeBuildRateFactor(PlanetUpgradePathType upgradeType) const;
    float GetHyperspaceSpeed(bool betweenStars, bool throughPhaseGate) const;
    int32_t GetCapitalShipSlotsAtLevel(int32_t level) const;
    int32_t GetShipSlotsAtLevel(int32_t level) const;

    // --- Once a second ---
    void UpdateUpgradeQueues(float dt);
    void UpdateConstantExperience(float dt);
    void UpdateRebellion();

    // After a load: entries that name no subject of this player, or one of
    // another field, leave the lists and queues, and each subject's queued
    // levels agree with its queue entries.
    void RepairAfterLoad();

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    int32_t ComputeCheckSum() const;

    EntityList subjects;
    FixedArray<EntityList, kResearchFieldCount> upgradeQueues;
    FixedArray<ResearchFieldInfo, kResearchFieldCount> fieldInfos;
    // The totals in force. Every write goes through the player, so that
    // what caches them hears of it: a total at a time, or an edit of the
    // whole record.
    const ModifierTotals& CurrentTotals() const { return currentTotals_; }
    void SetCurrentTotal(ResearchFloatModifier modifier, float value);
    void SetCurrentTotal(ResearchBoolModifier modifier, bool value);
    template <class Edit>
    void EditCurrentTotals(Edit&& edit)
    {
        edit(currentTotals_);
        OnCurrentTotalsChanged();
    }
    float CurrentTotal(ResearchFloatModifier modifier) const { return currentTotals_.Float(modifier); }
    bool CurrentTotal(ResearchBoolModifier modifier) const { return currentTotals_.Bool(modifier); }

    // One total to read and write, for code that keeps hold of it: each
    // write goes through the setter.
    template <class Modifier, class Value>
    class TotalHandle {
    public:
        TotalHandle(PlayerResearch& research, Modifier modifier) : research_(research), modifier_(modifier) {}
        TotalHandle& operator=(Value value)
        {
            research_.SetCurrentTotal(modifier_, value);
            return *this;
        }
        operator Value() const { return research_.CurrentTotal(modifier_); }

    private:
        PlayerResearch& research_;
        Modifier modifier_;
    };
    using FloatTotalHandle = TotalHandle<ResearchFloatModifier, float>;
    using BoolTotalHandle = TotalHandle<ResearchBoolModifier, bool>;
    FloatTotalHandle WritableTotal(ResearchFloatModifier modifier) { return {*this, modifier}; }
    BoolTotalHandle WritableTotal(ResearchBoolModifier modifier) { return {*this, modifier}; }

    ModifierTotals totalsWithQueuedLevels;
    float timeOfNextRebellion = 0.0f;
    bool isUpgradeAvailable = false;
    FloatPerFleetSubjectLevel capitalShipSlotsByLevel;
    FloatPerFleetSubjectLevel shipSlotsByLevel;
    FloatPerFleetSubjectLevel incomeLostByShipSlotLevel;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);
    void OnCurrentTotalsChanged();
    void UpdateUpgradeAvailable();
    void FillPerLevelTable(FloatPerFleetSubjectLevel& table, ResearchFloatModifier key,
                           ResearchFloatModifier value) const;
    bool IsSubjectAvailableForUpgrade(const IResearchSubject& subject) const;
    bool MayProgress(const IResearchSubject& subject) const;

    PlayerFacet& player_;
    ModifierTotals currentTotals_;
};

// The subject facet of a list entry; null for anything else.
IResearchSubject* SubjectOf(Entity* entity);

} // namespace Tarv
