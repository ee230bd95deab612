#pragma once
// The facet of an entity that holds and chooses attack targets. Its current
// target is the taunt target, else the target of the player's attack order
// (the user target), else the one it chose by itself (the AI target). The
// target upkeep re-checks the targets, picks an AI target among the enemies
// in its gravity well when auto-attack may act, and fills the four weapon
// banks' target lists, which the fire step hands to the weapon owner.
//
// Entry points for the orders and the computer players:
// UpdateAutoAttackTargets (the staggered upkeep: target choice and bank
// assignment), Update (the fire step, every tick), SetUserTarget (an attack
// order), ChooseBestTarget (the choice among any list) and
// GetCanAttackStatus (why an attack order is refused).
//
// Buffs, fleets, squads and taunts are not part of the game yet: their
// tests pass and their factors are 1. A ship that may chase its targets
// measures its automatic-attack distance from where its orders would bring
// it back (GetReturnPosition).

#include "entity/model/DefinitionEnums.h"
#include "facets/FacetState.h"
#include "facets/OwnerRelationMemo.h"
#include "facets/PendingValue.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/MoverPlace.h"
#include "foundation/Timer.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IAttackerDefinition;
class IMove;
class IPlayerOwned;
class PlayerQueries;
struct OpenedFile;

// The can-attack codes.
enum class CanAttackStatus : int32_t {
    CanAttack = 0,
    InvalidWithNoReason = 1,
    NoDamageableTarget = 2,
    NotDamageableDueToBuffs = 3,
    TargetDead = 4,
    SquadWithoutFighters = 5,
    NotEnemy = 6,
    NotDetected = 7,
    CannotFireAtFighters = 8,
    CannotMoveAndNotInRange = 9,
    CannotMoveToTarget = 10,
    CanOnlyAttackStructures = 11,
};

// The string identifier and game-event type with which a refused attack
// order is reported; null and -1 outside 1 to 11.
const char16_t* GetCanAttackStatusStringID(CanAttackStatus status);
int32_t GetCanAttackStatusEventType(CanAttackStatus status);

class IAttacker : public ArchivedFacetState<IAttacker> {
public:
    // The upper limits of the five distance bands of a target choice.
    static constexpr int32_t kBandCount = 5;
    static constexpr float kLocalAreaDistance = 7500.0f;

    IAttacker(Entity& owner, const IAttackerDefinition& definition, bool canMoveToAttack);
    IAttacker(const IAttacker&) = delete;
    IAttacker& operator=(const IAttacker&) = delete;
    virtual ~IAttacker() = default;

    // --- The owner class's answers ---
    // The per-tick upkeep: ships and structures run UpdateTargets. What it
    // gathers into the empty candidates passed the can-attack test in this
    // step, and the banks take them so.
    virtual void CollectTargetsInRange(EntityList* candidates) { UpdateTargets(candidates); }
    // The attack type of the owner's weapons with the most damage per
    // second; Invalid for none.
    virtual AttackType GetAttackSetupIndex() const;
    // Whether the owner spreads several candidates over its banks.
    virtual bool CanAttackNow() const { return true; }
    // Where the owner's orders would bring it back to after an automatic
    // attack; its own place for an owner without orders.
    virtual GalaxyPosition GetReturnPosition() const;

    // --- Targets ---
    Entity* GetCurrentTarget() const;
    void SetUserTarget(Entity* target);
    // A taunting buff's target: null clears it; an entity that is no valid
    // attack target leaves it as it was.
    void SetTauntTarget(Entity* target);
    bool IsValidAttackTarget(const Entity* target) const;
    void RemoveTargetReferences(const Entity* entity);
    // After a load: a target that is no attackable kind is forgotten, as
    // its leaving would not reach the attacker.
    void ForgetUnattackableTargets();
    void DropTargetsNoLongerHostile();
    // Recently damaged, a bank fired within its cooldown, or bombing a
    // planet within its cycle.
    bool IsInCombat() const;
    float GetAutoAttackDistance() const;
    float GetAttackRange() const;
    bool IsTargetWithinDistance(const Entity& target, float extra) const;
    bool IsTargetInAttackRange(const Entity& target) const { return IsTargetWithinDistance(target, GetAttackRange()); }
    bool CanAnyWeaponHitCurrentTarget() const;
    // Its switch, or its engagement with mines.
    bool IsAutoAttackOn() const { return IsAutoAttackOn(false); }
    // With the switch the local player's unexecuted commands give it when
    // asked.
    bool IsAutoAttackOn(bool includePending) const;
    AutoAttackRangeType GetAutoAttackRange(bool includePending) const
    {
        return includePending ? NewestWithPending(autoAttackRange, pendingAutoAttackRanges) : autoAttackRange;
    }
    // An owned anti-mine frigate whose player last saw enemy mines at its
    // orbit body (unless it explores), or whose order or current target is
    // a mine.
    bool IsEngagedWithMines() const;
    // What the can-attack test asks of the attacker alone, taken once for a
    // pass over many targets: nothing such a pass does changes it.
    class AttackerFacts {
    public:
        explicit AttackerFacts(const Entity& attacker);
        const Entity& attacker;
        const PlayerQueries* const player;
        // Null when the attacker cannot move.
        const IMove* const move;
        bool IsAntiModule() const;
        // Where the attacker stands, for the move test (the move's
        // PlaceAt its orbit body); only for an attacker that can move.
        const MoverPlace& Place() const;
        // Whether the attacker's player is hostile to the target, whose
        // owner facet is found; the relation to each owner is asked once
        // for the pass.
        bool IsHostileTo(const Entity& target, const IPlayerOwned& owned) const;

    private:
        mutable OwnerRelationMemo relations_;
        // Asked only of a target that gets that far.
        mutable int8_t antiModule_ = -1;
        mutable bool moverPlaceKnown_ = false;
        mutable MoverPlace moverPlace_;
    };
    static CanAttackStatus GetCanAttackStatus(const Entity& attacker, const Entity* target);
    static CanAttackStatus GetCanAttackStatus(const AttackerFacts& facts, const Entity* target);

    // --- Target choice ---
    void UpdateAutoAttackTargets();
    void UpdateTargets(EntityList* candidates);
    Entity* ChooseTargetAtOrbitBody(EntityList* candidates);
    static Entity* ChooseBestTarget(IAttacker& attacker, const EntityList& list, EntityList* out, bool unrestricted);
    static bool IsGoodTarget(const Entity& owner, const Entity* target);
    void CollectBankTargetsInRange(EntityList* candidates);
    void AssignFocusTargetToBanks(Entity* target);
    bool IsBankFull(WeaponBank bank) const;
    // A fighter's upkeep: the target of its squad, a squad's by one of its
    // fighters (a random one unless it is after one already).
    void TakeSquadTarget();
    // A squad's fighters take up its target.
    void SyncSquadFighterTargets();

    // --- Firing ---
    // The banks fire at their targets while there is a current target.
    void Update();

    Entity& Owner() const { return owner_; }
    const IAttackerDefinition& Definition() const { return definition_; }
    const BankTargetLists& BankTargets() const { return bankTargets_; }

    Entity* userTarget = nullptr;
    Entity* aiTarget = nullptr;
    Entity* tauntTarget = nullptr;
    GameTimer evalTargetsTimer;
    bool canMoveToAttack = true;
    AutoAttackRangeType autoAttackRange = AutoAttackRangeType::None;
    bool autoAttackEnabled = false;
    // The settings of the local player's commands not yet executed, oldest
    // first; interface state, neither saved nor summed.
    DynamicVector<int32_t> pendingAutoAttackRanges;
    DynamicVector<bool> pendingAutoAttackSwitches;

private:
    friend ArchivedFacetState<IAttacker>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    bool MayAutoAttack() const;
    void FollowUserTargetChange();
    // The candidates as CollectTargetsInRange gathers them: each passed the
    // can-attack test in this step, and nothing since (target upkeep, the
    // focus target's banks) changes what that test reads, so only a
    // squad's fighters are asked.
    void AssignBankTargets(const EntityList* candidates);
    void AssignCandidatesToBanks(const EntityList& candidates);
    // Drops a taunt target once the owner's buffs no longer taunt it or it
    // is at another orbit body.
    void ValidateTauntTarget();

    Entity& owner_;
    const IAttackerDefinition& definition_;
    BankTargetLists bankTargets_;
};

// The owner can attack: an attacker facet with an attack type, and
// weapons of which one may fire (or no weapon owner).
bool CanEntityAttack(const Entity* entity);
bool CanFireAtFighters(const Entity& entity);
bool IsAntiFighterAttacker(const Entity& entity);
bool IsAntiModuleAttacker(const Entity& entity);
bool IsAntiMineAttacker(const Entity& entity);
bool IsArmedEntity(const Entity& entity);
// An entity with a hull, or a squad: the kinds an attacker targets, and
// whose leaving the galaxy's attackers hear of.
bool IsAttackableKind(const Entity& entity);
// A frigate whose definition lists the role; false for any other entity.
bool HasFrigateRole(const Entity& entity, FrigateRoleType role);
// The seconds between full target evaluations: 1 for attackers of fighters
// and mines, else 5.
float GetTargetEvaluationPeriod(const Entity& owner);

} // namespace Tarv
