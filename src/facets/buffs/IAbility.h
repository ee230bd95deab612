#pragma once
// One ability of an entity: its level, auto-cast switch and cooldown, the
// tests asked before it is used (its level, whether it can be used now and
// why not, whether a target is acceptable), and its use, which performs its
// instant action and pays its cost. Its instant action decides what it
// does; its level comes from a source (research, a star-base upgrade, or
// none).
//
// An ability entity answers the definition queries from its definition; a
// stand-in answers them alone and holds no run-time state.

#include "entity/model/DefinitionEnums.h"
#include "facets/FacetState.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/buffs/AbilityEnums.h"
#include "facets/buffs/BuffEffects.h"
#include "facets/buffs/BuffEnums.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/ListKinds.h"

#include "foundation/math/Vector3.h"

#include <cstdint>
#include <span>

namespace Tarv {

class Entity;
class IAbilityDefinition;
class IPlayer;
class TargetFilter;
class BuffLevelFloatTable;

// What FindAutoCastTarget found: 1 to 6 a cast, 0 nothing to cast at, 7
// and above the reason for not casting (14 to 27 the AI use time's).
enum class AutoCastResult : int32_t {
    Nothing = 0,
    NoTargetNeeded = 1,
    EntityFound = 3,
    PlanetFound = 4,
    EnoughTargets = 5,
    LocationFound = 6,
    PlanetFailsFilter = 7,
    OutOfReach = 8,
    TooFewTargets = 10,
    TooLittleDamageTaken = 11,
    TargetHoldsBuff = 12,
    DoesNotFitOrder = 13,
    NotInCombat = 14,
    OnlyInCombat = 15,
    HomingMineDeploymentTime = 16,
    OnlyWithNoOrder = 17,
    OnlyWithNoOrderOrAutoAttack = 18,
    OnlyWithNoOrderOrAutoAttackNotAtMine = 19,
    OnlyWhenTakingDamage = 20,
    OnlyWhenBombing = 21,
    OnlyWhenTargetInFiringSolution = 22,
    OnlyWhenOrbitingEnemyPlanet = 23,
    TooLittleShieldDamage = 24,
    TooLittleHullDamage = 25,
    TooFewHyperspacingTowards = 26,
    NotMovingThresholdDistance = 27,
    NoCandidateMeetsCondition = 28,
    NoPlacement = 29,
};

inline bool IsAutoCastSuccess(AutoCastResult result)
{
    return result >= AutoCastResult::NoTargetNeeded && result <= AutoCastResult::LocationFound;
}

class IAbility : public ArchivedFacetState<IAbility> {
public:
    IAbility() = default;
    IAbility(Entity& abilityEntity, IAbilityDefinition& definition);
    IAbility(const IAbility&) = delete;
    IAbility& operator=(const IAbility&) = delete;
    virtual ~IAbility() = default;

    // The type of its instant action (the first value of that action) and the
    // kind of target it takes.
    virtual BuffInstantActionType GetInstantActionType() const;
    virtual InstantActionTargetKind GetInstantActionTargetKind() const;
    virtual UseCostType GetUseCostType() const;
    virtual LevelSourceType GetLevelSourceType() const;
    // The subjects the level comes from under ResearchWithBase and
    // ResearchWithoutBase.
    virtual EntityDefName& GetBaseSourceResearchSubject();
    virtual EntityDefName& GetImproveSourceResearchSubject();
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites();

    // --- Run time (abilities made from a definition) ---
    // The level by the definition's source, at most maxNumLevels - 1 and 2;
    // -1 when it cannot be used at any level.
    int32_t GetLevel(bool includePending) const;
    float GetRange() const;
    float GetCooldownTime() const;
    float GetAntiMatterCost(bool includePending) const;
    // Recovery per second.
    float GetCooldownRate(bool includePending) const;
    float GetRemainingCooldownFraction(bool includePending) const;
    void UpdateCooldown(float seconds);
    // The first check that fails, in the order of the checks.
    CanUseAbilityStatus GetCanUseStatus(bool ignoreCosts, bool postMessages, bool includePending) const;
    // The location and entity tests of the target kind; the target filter
    // decides the rest.
    bool CanUseOnTarget(Entity* target, bool includePending, bool postMessages, bool sameGravityWell,
                        bool refuseTargetsHoldingBuff) const;
    // For abilities aimed at a place: the offset from the orbit body's
    // position. The owner must be able to move there; star bases need room
    // and a free slot, mines the mine limit.
    bool CanUseAtPosition(Entity* orbitBody, const Vector3& offset, bool postMessages, bool onlyIfVisible,
                          bool includePending) const;
    bool IsBelowSpaceMineLimit(Entity* orbitBody, bool postMessages) const;
    // The target already holds the buff the ability applies, by its
    // definition's exclusivity for the computer player.
    bool DoesTargetHaveBuff(Entity* target) const;
    // Performs the instant action, pays, tells the owner's buffs and empties
    // the cooldown.
    void Use();
    // The passive abilities act; the others recover.
    void Update(float seconds);
    bool IsToggledOn() const;
    bool IsAutoCastEnabled(bool includePending) const;
    // Whom the computer would cast the ability at: the target entity or
    // null, the place as an offset from that orbit body (every component
    // the largest float when none).
    AutoCastResult FindAutoCastTarget(Entity*& outTarget, Vector3& outOffset, bool ignoreTargetsHoldingBuff);
    // The AI use time's verdict on a code found so far.
    AutoCastResult CheckAIUseTime(AutoCastResult code);
    // Whether casting at the candidate leaves the owner's current order be.
    bool CanCastWithCurrentOrder(const Entity* candidate) const;

    const IAbilityDefinition* Definition() const { return definition_; }
    Entity* AbilityEntity() const { return abilityEntity_; }
    // After a load: a saved target out of space is forgotten, as only
    // what is in space is let go of when it leaves.
    void ForgetTargetOutOfSpace();

    Entity* owner = nullptr;
    // Set by the routine that carries out the ability order, before use.
    Entity* target = nullptr;
    int32_t level = -1;
    DynamicVector<int32_t> pendingLevelChanges;
    bool isAutoCastEnabled = false;
    DynamicVector<bool> pendingAutoCastValues;
    float cooldownRecoveryPerc = 1.0f;
    int32_t lastCooldownRecoveryTick = 0;

private:
    friend ArchivedFacetState<IAbility>;
    template <class Fields>
    void ArchiveState(Fields& fields);
    int32_t GetSourceLevel(bool includePending) const;
    // The owner's player, null without one.
    IPlayer* OwnerPlayer() const;
    bool CanOwnerAfford(bool includePending, bool postMessages) const;
    // The orbit body the owner sits at; null without one.
    Entity* OwnerOrbitBody() const;

    // --- Automatic casting ---
    AutoCastResult FindEntityTarget(Entity*& outTarget);
    AutoCastResult FindPlanetTarget(Entity*& outTarget) const;
    AutoCastResult FindCandidateTarget(Entity*& outTarget) const;
    AutoCastResult FindPlanetToExplore(Entity*& outTarget) const;
    AutoCastResult FindPlanetForCannon(Entity*& outTarget) const;
    // One of the planets drawn from the simulation stream, kept when it
    // passes the target filter; null otherwise.
    Entity* PickPlanetPassingFilter(const EntityList& planets) const;
    bool MeetsAITargetCondition(const Entity& candidate) const;
    AutoCastResult FindLocation(Entity*& outBody, Vector3& outOffset);
    // The range table and target filter the action, or the buffs it
    // applies, gather with; false without both.
    bool FindGatherRangeAndFilter(const BuffLevelFloatTable*& range, const TargetFilter*& filter) const;
    // The entities within the gather's range that its filter takes.
    bool CollectGatherTargets(EntityList& out) const;
    AutoCastResult CountTargetsInRange(int32_t required) const;
    // The level's "onlyAutoCastWhenTargetCountExceedsAmount", rounded down.
    int32_t RequiredTargetCount() const;
    // Whether the damage of the gathered targets (hull or shields) reaches
    // the threshold.
    bool DoTargetsHaveDamage(bool shields, float threshold) const;
    bool AreEnoughHyperspacingTowards() const;
    bool FailsAIUseTime(AIUseTime time) const;

    Entity* abilityEntity_ = nullptr;
    IAbilityDefinition* definition_ = nullptr;
    // The lasting effect its action started.
    BuffReferenceToEffect effects_;
};

} // namespace Tarv
