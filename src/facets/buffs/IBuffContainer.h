#pragma once
// The facet that lets an entity carry buffs. It applies new buffs under the
// stacking rules of their definitions, runs them every half second, ends
// them, hands the owner's events (ability used, damage taken, hyperspace,
// weapon fired, death) to them, and keeps the sums of their float
// modifiers (non-negative and negative parts apart) and their bool flags,
// which the rest of the game reads instead of walking the buffs. The sums
// are rebuilt only when a buff starts, ends or is merged in.
//
// The container does not own its buffs: the galaxy creates and deletes
// them. A new buff waits on the new-buff list until the galaxy's next flush
// of additions merges it; a finished one stays listed until the galaxy
// removes it.

#include "facets/BuffMotionQueries.h"
#include "facets/FacetState.h"
#include "facets/buffs/BuffEnums.h"
#include "facets/buffs/BuffInstantActionContext.h"
#include "facets/buffs/BuffOverTimeAction.h"
#include "facets/buffs/BuffInstantAction.h"
#include "foundation/DebugTextRender.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/Vector3.h"
#include "media/mesh/Mesh.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tarv {

class BuffEffectAttachInfo;
class Entity;
class EntityDefName;
class IBuff;
class IBuffContainerDef;

class IBuffContainer : public ArchivedFacetState<IBuffContainer> {
public:
    static constexpr int32_t kFloatModifierCount = EnumCount<BuffEntityModifierType>();
    static constexpr int32_t kBoolModifierCount = EnumCount<BuffEntityBoolModifierType>();

    // The sums of the non-negative and of the negative values the started
    // buffs give one modifier.
    struct BuffFloatPerConstraint {
        float positive = 0.0f;
        float negative = 0.0f;
    };

    explicit IBuffContainer(Entity& owner);
    IBuffContainer(const IBuffContainer&) = delete;
    IBuffContainer& operator=(const IBuffContainer&) = delete;
    // Lets every buff go, detached.
    virtual ~IBuffContainer();

    // --- Mesh attach points ---
    // Takes the definition mesh's table, filling it from the mesh's points
    // when no entity holds it yet; the buffs' running effects move to the
    // new points. Nothing for a mesh not loaded.
    void AttachMeshPoints(IBuffContainerDef& table, const Mesh::Data& mesh);
    void ReleaseMeshPoints();
    int32_t GetAttachMeshPointCount(const BuffEffectAttachInfo& info) const;
    // The index into the mesh's points of the kind's slot; -1 for none.
    int32_t GetAttachMeshPointIndex(const BuffEffectAttachInfo& info, int32_t slot) const;
    // The point of the kind's slot on the mesh the owner shows now, its
    // default point when the mesh no longer has that many; null for a slot
    // the kind lacks or without a mesh.
    const Mesh::Point* GetAttachMeshPoint(const BuffEffectAttachInfo& info, int32_t slot) const;

    // --- Applying and removing ---
    void ApplyBuff(EntityDefName& name, Entity* firstSpawner, Entity* firstSpawnerPlayer, Entity* lastSpawner,
                   Entity* target, int32_t level, float range, float startDelay);
    void RemoveBuff(Entity* buff);
    // Only the first buff of the name: it finishes and is queued for
    // removal.
    void RemoveBuffByName(const EntityDefName& name);
    // Every buff ends (detached: it is only let go; else its finish
    // actions run) and is queued for removal.
    void RemoveAllBuffs(bool detach);
    void EndChannellingBuffs();
    // Ends the started interruptable buffs; without the ultimate flag not
    // on an owner immune to non-ultimate disables.
    void Interrupt(bool ultimate);
    // Clears the spawners and targets of the buffs that name the entity.
    void ForgetEntity(const Entity* entity);
    // The galaxy's merge: the new buffs join the list.
    void MergeNewBuffs();
    // After a load, for every holder, a dying one too: what the saved lists
    // name that is no buff of this holder (an id naming nothing, another
    // entity, another holder's buff) is dropped, and a buff named twice is
    // kept once. A buff's removal takes one entry from its holder's list;
    // any other would name it once it is gone.
    void KeepOwnBuffsOnce();
    // After a load, for a living holder: the sums are rebuilt from its
    // buffs (once their lists hold only its own).
    void FinishLoad();

    // --- Queries ---
    Entity* FindBuff(const EntityDefName& name) const;
    Entity* FindBuffFromPlayer(const EntityDefName& name, const Entity* player) const;
    Entity* FindModuleConstructionBuff() const;
    Entity* FindBuffWithEntityModifier(BuffEntityModifierType type) const;
    bool HasActiveChannellingBuff() const;
    bool HasActiveInterruptableBuff() const;
    bool IsPhaseGateEndPointForPlayer(const Entity* player) const;
    float SumModifierFromPlayerBuffs(BuffEntityModifierType type, const Entity* player, bool clamp) const;
    float SumInstantActionValues(InstantActionValueKind kind) const;
    float SumOverTimeActionValues(OverTimeActionValueKind kind) const;
    bool GetBuffPhysicsVelocity(Vector3& velocity) const;
    bool GetBuffPhysicsRotationAxis(Vector3& axis) const;
    bool GetBuffPhysicsAngularSpeed(float& speed) const;
    // Both parts of the modifier's sum as one factor.
    float GetModifierMultiplier(BuffEntityModifierType type) const;
    float GetModifierSum(BuffEntityModifierType type) const;
    // The same sums and switches for motion, kept beside the buff list
    // whenever the sums are rebuilt: the physics asks them of every ship
    // at every step, and they then share the list's few bytes.
    float GetMotionModifierSum(MotionBuffModifier modifier) const;
    bool AreLinearEnginesDisabledKept() const { return motion_.linearEnginesDisabled; }
    bool AreAngularEnginesDisabledKept() const { return motion_.angularEnginesDisabled; }
    const MotionBuffAnswers& MotionAnswersKept() const { return motion_; }
    const BuffFloatPerConstraint& GetFloatModifier(BuffEntityModifierType type) const;
    bool HasBoolModifier(BuffEntityBoolModifierType type) const;
    // DisableAbilitiesUltimate, or DisableAbilities without immunity.
    bool AreAbilitiesDisabled() const;
    // PhaseOut without CancelPhaseOut.
    bool IsPhasedOut() const;
    // Phased out, or the engines' disable without immunity (the caller has
    // ship physics).
    bool AreLinearEnginesDisabled() const;
    bool AreAngularEnginesDisabled() const;
    // Phased out, or DisablePhaseJump without JumpBlockerImmune and without
    // immunity (the caller can jump).
    bool IsPhaseJumpDisabled() const;

    // --- Owner events ---
    void OnAbilityUsed();
    void OnDamageTaken(Entity* source, float hullDamage, float shieldDamage, float damageAmount, bool record,
                       const DamageInfo& damage);
    void OnEnterHyperspace();
    void OnExitHyperspace();
    void OnWeaponFired(WeaponClassType weaponClass, Entity* target, float delay);
    void OnOwnerDeath(Entity* killer);

    // The half-second run of the buffs.
    void Update(float seconds);
    // Every buff's running effect stops: its holder breaks up.
    void StopBuffEffects();
    // As the owner's mesh is drawn again: each buff's lasting effect runs
    // again where its simulation has gone.
    void RefreshBuffEffects();
    // Rebuilds the sums, the flags, the weapon-passive and proxy sensor
    // lists from the started buffs.
    void RecomputeModifiers();
    // How many times the sums were cleared or rebuilt, their only writes.
    uint64_t ModifierRebuilds() const { return modifierRebuilds_; }

    // "numBuffs:%d", then each buff's name, level, id and its first
    // spawner's id (-1 for none).
    void PrintDebugText(DebugTextRender::StringList& lines) const;

    const EntityList& Buffs() const { return buffs_; }
    const EntityList& NewBuffs() const { return newBuffs_; }
    const EntityList& WeaponPassiveBuffs() const { return weaponPassiveBuffs_; }
    const EntityList& ProxySensorPlayers() const { return proxySensorPlayers_; }
    EntityList& ProxyHyperspaceDetectorPlayers() { return proxyHyperspaceDetectorPlayers_; }
    bool CachedOrbitBodyInfoState() const { return cachedPlayerOrbitBodyInfoState_; }
    Entity& Owner() const { return owner_; }

private:
    friend ArchivedFacetState<IBuffContainer>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    // The buff to replace under the stacking rules, or null; refused is
    // set when the new buff is not to be added at all.
    Entity* FindBuffToReplace(const EntityDefName& name, Entity* firstSpawner, Entity* firstSpawnerPlayer,
                              int32_t level, bool& refused) const;
    void ResetModifiers();
    void KeepMotionAnswers();
    bool RemoveBuffFromList(Entity* buff, EntityList& list);
    // OnBuffFinish actions, then queued for removal.
    void FinishBuff(Entity* buff);
    void OnBuffStarted(IBuff& buff);
    void OnBuffEnded(IBuff& buff, bool removingAll);
    void UpdateCachedOrbitBodyInfoState(const IBuff& buff);
    template <class Visit>
    void ForEachBuff(const EntityList& list, Visit visit) const;

    Entity& owner_;
    IBuffContainerDef* attachTable_ = nullptr;
    EntityList buffs_;
    // What the motion queries answer, taken from the sums and flags below.
    MotionBuffAnswers motion_;
    EntityList newBuffs_;
    EntityList weaponPassiveBuffs_;
    EntityList proxySensorPlayers_;
    EntityList proxyHyperspaceDetectorPlayers_;
    FixedArray<BuffFloatPerConstraint, kFloatModifierCount> floatModifiers_;
    FixedArray<bool, kBoolModifierCount> boolModifiers_;
    uint64_t modifierRebuilds_ = 0;
    bool cachedPlayerOrbitBodyInfoState_ = false;
};

// The buff facet of a buff entity; null for none.
IBuff* BuffOf(const Entity* buff);

} // namespace Tarv
