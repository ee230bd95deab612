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
#include "facets/buffs/BuffEnums.h"
#include "foundation/containers/DynamicVector.h"

#include <cstdint>
#include <span>

namespace Tarv {

class Entity;
class IAbilityDefinition;
class IPlayer;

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

    int32_t ComputeCheckSum() const;

    const IAbilityDefinition* Definition() const { return definition_; }
    Entity* AbilityEntity() const { return abilityEntity_; }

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

    Entity* abilityEntity_ = nullptr;
    IAbilityDefinition* definition_ = nullptr;
};

} // namespace Tarv
