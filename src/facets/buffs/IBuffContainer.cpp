/*
 * Holds the buffs on one entity and keeps the sums of what they give. ApplyBuff checks the
 * stacking rules and puts the new buff in newBuffs_; MergeNewBuffs moves it to buffs_, and Update
 * runs it from then on. RecomputeModifiers rebuilds the sums and flags from the started buffs
 * after a merge, a start, a removal or a load, and the modifier queries answer from that result.
 * Finishing and removing are separate steps: FinishBuff performs the last actions and queues the
 * entity for removal, RemoveBuff takes it off the lists. Actions can change the lists, so walks
 * that perform them go over a copy.
 */
#include "facets/buffs/IBuffContainer.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entity/model/EntityNamer.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/BuffEffectAttachInfo.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainerDef.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/presentation/IMesh.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"
#include "foundation/math/FloatMath.h"
#include "foundation/text/FixedString.h"
#include "foundation/text/Format.h"
#include "particles/effects/AttachedEffect.h"

#include <algorithm>
#include <iterator>

namespace Tarv {

namespace {

// Ties each motion modifier to its buff modifier, so KeepMotionAnswers can fill one sum per
// enumerator. A new MotionBuffModifier needs a case here.
BuffEntityModifierType BuffModifierOf(MotionBuffModifier modifier)
{
    switch (modifier) {
    case MotionBuffModifier::LinearMaxSpeed:
        return BuffEntityModifierType::LinearMaxSpeed;
    case MotionBuffModifier::LinearThrust:
        return BuffEntityModifierType::LinearThrust;
    case MotionBuffModifier::AngularThrust:
        return BuffEntityModifierType::AngularThrust;
    case MotionBuffModifier::HyperspaceSpeed:
        return BuffEntityModifierType::HyperspaceSpeed;
    case MotionBuffModifier::HyperspaceChargeUpRate:
        return BuffEntityModifierType::HyperspaceChargeUpRate;
    case MotionBuffModifier::GravityWellRangeForHyperspace:
        return BuffEntityModifierType::GravityWellRangeForHyperspace;
    }
    return BuffEntityModifierType::Invalid;
}

// The candidates of the stacking rules start above every level.
constexpr int32_t kNoCandidateLevel = 4;

bool IsBuffOwnerDead(const Entity& owner)
{
    return !IsEntityAlive(owner);
}

bool DefinitionNameEquals(const Entity* buff, const EntityDefName& name)
{
    return buff->definition->name.Equals(name);
}

bool HasInstantActionTrigger(const IBuffDef& definition, InstantActionTriggerType trigger)
{
    for (const BuffInstantAction& action : definition.instantActions) {
        if (action.triggerType == trigger)
            return true;
    }
    return false;
}

bool ListsBoolModifier(const IBuffDef& definition, BuffEntityBoolModifierType type)
{
    const auto& list = definition.entityBoolModifiers;
    return std::find(list.begin(), list.end(), type) != list.end();
}

void PushBuffPlayerOnce(EntityList& list, Entity* entity)
{
    if (!list.Contains(entity))
        list.PushBack(entity);
}

// Builds the mesh point name of a kind: 0 to 2 are fixed names, from 3 on the ability number
// follows, so kind 5 gives Ability-2.
FixedString<16> AttachKindName(int32_t kind)
{
    static constexpr std::u16string_view kNamed[] = {u"Above", u"Aura", u"Center"};
    FixedString<16> name;
    if (kind < 3)
        name = kNamed[kind];
    else
        FormatText(name.Buffer(), u"Ability-%d", kind - 3);
    return name;
}

int32_t AttachKindOf(const BuffEffectAttachInfo& info)
{
    const auto kind = static_cast<int32_t>(info.attachType);
    // Abilities take one kind per slot, from the Ability enumerator upward. This agrees with
    // AttachKindName as long as that enumerator is 3.
    return info.attachType == BuffEffectAttachType::Ability ? kind + info.abilityIndex : kind;
}

} // namespace

// Null for a null entity as well as for one without the facet, which lets callers test once.
IBuff* BuffOf(const Entity* buff)
{
    return buff ? const_cast<Entity*>(buff)->GetIBuff() : nullptr;
}

IBuffContainer::IBuffContainer(Entity& owner) : owner_(owner)
{
    ResetModifiers();
}

IBuffContainer::~IBuffContainer()
{
    // Detached, so no finish action runs while the container is being destroyed.
    RemoveAllBuffs(true);
    // Buffs not merged yet are let go too, so none names a holder that is
    // gone.
    ForEachBuff(newBuffs_, [](Entity* entity, IBuff& buff) {
        buff.owner = nullptr;
        if (entity->galaxy)
            entity->galaxy->QueueEntityRemoval(entity);
    });
    ReleaseMeshPoints();
}

// Skips entries that are not buffs. It iterates over the very list it is given, so a visitor that
// may add or erase entries needs a copy of that list.
template <class Visit>
void IBuffContainer::ForEachBuff(const EntityList& list, Visit visit) const
{
    for (Entity* entity : list) {
        if (IBuff* buff = BuffOf(entity))
            visit(entity, *buff);
    }
}

// --- Mesh attach points --------------------------------------------------------

void IBuffContainer::AttachMeshPoints(IBuffContainerDef& table, const Mesh::Data& mesh)
{
    if (!mesh.loaded)
        return;
    attachTable_ = &table;
    // The table is shared by its users: the first one fills it with point indices of its mesh and
    // the later ones only count themselves, so they need a mesh with the same points. Every attach
    // raises the count, so each needs its own release before the next.
    if (table.userCount == 0) {
        for (int32_t kind = 0; kind < IBuffContainerDef::kKindCount; ++kind) {
            const FixedString<16> name = AttachKindName(kind);
            IBuffContainerDef::MeshPointsVector& points = table.pointsByKind[kind];
            points.Clear();
            for (int32_t i = 0; i < mesh.points.Count(); ++i) {
                if (mesh.points[i].dataString.View() != name.View())
                    continue;
                // A full list drops the point and reports it; the points found so far stay in use.
                if (!points.PushBack(i))
                    ReportError(u"Too many buff attach points (%s) found on Mesh (%s).\n", name.View(),
                                mesh.fileName.View());
            }
        }
    }
    ++table.userCount;
    ForEachBuff(buffs_, [](Entity*, IBuff& buff) { buff.MoveEffectsToMesh(); });
}

void IBuffContainer::ReleaseMeshPoints()
{
    if (!attachTable_)
        return;
    // The last user empties the lists; the next attach then fills them anew from its own mesh.
    if (--attachTable_->userCount <= 0) {
        attachTable_->userCount = 0;
        for (IBuffContainerDef::MeshPointsVector& points : attachTable_->pointsByKind)
            points.Clear();
    }
    // Makes a second call do nothing, so one holder is not subtracted twice.
    attachTable_ = nullptr;
}

int32_t IBuffContainer::GetAttachMeshPointCount(const BuffEffectAttachInfo& info) const
{
    const int32_t kind = AttachKindOf(info);
    if (!attachTable_ || kind < 0 || kind >= IBuffContainerDef::kKindCount)
        return 0;
    return attachTable_->pointsByKind[kind].Count();
}

int32_t IBuffContainer::GetAttachMeshPointIndex(const BuffEffectAttachInfo& info, int32_t slot) const
{
    // A slot below the count also proves that the table exists and the kind is in range, so the
    // line below needs no checks of its own.
    if (slot < 0 || slot >= GetAttachMeshPointCount(info))
        return -1;
    return attachTable_->pointsByKind[AttachKindOf(info)][slot];
}

const Mesh::Point* IBuffContainer::GetAttachMeshPoint(const BuffEffectAttachInfo& info, int32_t slot) const
{
    const int32_t index = GetAttachMeshPointIndex(info, slot);
    const IMesh* facet = index >= 0 ? owner_.GetIMesh() : nullptr;
    const Mesh* mesh = facet ? facet->GetMesh() : nullptr;
    return mesh ? &mesh->data.PointOrDefault(index) : nullptr;
}

// --- Applying and removing ------------------------------------------------------

Entity* IBuffContainer::FindBuffToReplace(const EntityDefName& name, Entity* firstSpawner, Entity* firstSpawnerPlayer,
                                          int32_t level, bool& refused) const
{
    refused = false;
    const IBuffDef* definition = nullptr;
    // The definition is the prototype's; the caller resolved it.
    Entity* prototype = GetEntityDefCallback()->GetPrototypeEntity(const_cast<EntityDefName&>(name), -1);
    definition = prototype && prototype->GetIBuff() ? &prototype->GetIBuff()->Definition() : nullptr;
    // A limit of 0 or less means no limit: the new buff joins the others and nothing is refused.
    if (!definition || definition->stackingLimit <= 0)
        return nullptr;
    // Per player, only buffs first spawned by the same player count. A null player leaves the
    // filter empty, and then all buffs of the name count.
    const Entity* playerFilter =
        definition->stackingLimitType == BuffStackingLimitType::PerPlayer ? firstSpawnerPlayer : nullptr;
    const OnReapplyDuplicateType rule = definition->onReapplyDuplicateType;
    int32_t count = 0;
    Entity* weakest = nullptr;
    int32_t weakestLevel = kNoCandidateLevel;
    Entity* weakestOwn = nullptr;
    int32_t weakestOwnLevel = kNoCandidateLevel;
    const auto consider = [rule](Entity* buff, int32_t buffLevel, Entity*& candidate, int32_t& candidateLevel) {
        // Both rules look for the lowest level. With PrioritizeOldBuffs, <= lets a later buff of
        // equal level take over; with PrioritizeNewBuffs, < keeps the earlier one. Under any other
        // rule no candidate is found, so a reached limit refuses the new buff.
        const bool better = rule == OnReapplyDuplicateType::PrioritizeOldBuffs ? buffLevel <= candidateLevel
                            : rule == OnReapplyDuplicateType::PrioritizeNewBuffs ? buffLevel < candidateLevel
                                                                                  : false;
        if (better) {
            candidate = buff;
            candidateLevel = buffLevel;
        }
    };
    // Buffs waiting for the merge count too, or several applied before it could pass the limit
    // together.
    for (const EntityList* list : {&buffs_, &newBuffs_}) {
        ForEachBuff(*list, [&](Entity* entity, IBuff& buff) {
            if (!DefinitionNameEquals(entity, name) || (playerFilter && buff.firstSpawnerPlayer != playerFilter))
                return;
            ++count;
            consider(entity, buff.level, weakest, weakestLevel);
            if (buff.firstSpawner == firstSpawner)
                consider(entity, buff.level, weakestOwn, weakestOwnLevel);
        });
    }
    Entity* candidate = nullptr;
    int32_t candidateLevel = 0;
    // A spawner that may not stack competes with its own weakest buff, even when the limit is not
    // reached.
    if (!definition->allowFirstSpawnerToStack && weakestOwn) {
        candidate = weakestOwn;
        candidateLevel = weakestOwnLevel;
    } else if (count < definition->stackingLimit) {
        return nullptr;
    } else {
        candidate = weakest;
        candidateLevel = weakestLevel;
    }
    // The rules differ at equal levels. With limit 2, held levels 0 and 1 from other spawners and
    // a new level 1, the level 0 buff is replaced under both. With held levels 1 and 1,
    // PrioritizeOldBuffs refuses (1 < 1 is false) and PrioritizeNewBuffs replaces the first (1 <=
    // 1).
    const bool replaces = candidate && ((rule == OnReapplyDuplicateType::PrioritizeOldBuffs && candidateLevel < level) ||
                                        (rule == OnReapplyDuplicateType::PrioritizeNewBuffs && candidateLevel <= level));
    refused = !replaces;
    return replaces ? candidate : nullptr;
}

// Works in a fixed order: resolve the definition, settle the stacking rules, create the entity,
// initialise it and queue it. The name must resolve first, because FindBuffToReplace reports an
// unknown definition as neither a replacement nor a refusal.
void IBuffContainer::ApplyBuff(EntityDefName& name, Entity* firstSpawner, Entity* firstSpawnerPlayer,
                               Entity* lastSpawner, Entity* target, int32_t level, float range, float startDelay)
{
    if (IsBuffOwnerDead(owner_) || !owner_.galaxy)
        return;
    const IPlayerOwned* owned = owner_.GetIPlayerOwned();
    EntityDefCallback* definitions = GetEntityDefCallback();
    Entity* prototype = definitions ? definitions->GetPrototypeEntity(name, owned ? owned->GetPlayerIndex() : -1)
                                    : nullptr;
    if (!prototype || !prototype->GetIBuff())
        return;
    bool refused = false;
    if (Entity* replaced = FindBuffToReplace(name, firstSpawner, firstSpawnerPlayer, level, refused)) {
        // FinishBuff alone would leave the old buff in the list until its entity goes; RemoveBuff
        // takes it out at once, so it does not count beside its successor.
        FinishBuff(replaced);
        RemoveBuff(replaced);
    } else if (refused) {
        return;
    }
    Entity* created = owner_.galaxy->CreateEntity(name);
    IBuff* buff = BuffOf(created);
    if (!buff) {
        owner_.galaxy->QueueEntityRemoval(created);
        return;
    }
    buff->Init(&owner_, firstSpawner, firstSpawnerPlayer, lastSpawner, target, level, range, startDelay);
    // Until MergeNewBuffs runs, the buff gives no modifiers and the find queries do not see it.
    newBuffs_.PushBack(created);
    owner_.galaxy->QueueNewBuffs(owner_);
    // The container's own flags do not include this buff yet, so the buff is asked directly. With
    // a start delay above 0 it answers false here, since it has not started.
    if (buff->HasBoolModifier(BuffEntityBoolModifierType::PhaseOut) &&
        !HasBoolModifier(BuffEntityBoolModifierType::CancelPhaseOut))
        owner_.galaxy->OnEntityPhasedOut(owner_);
}

// Leaves the buff on its list; taking it off is RemoveBuff's work. If a buff is finished again
// before it goes, its done flags keep the one-time actions that already ran, and that they cover,
// from running twice.
void IBuffContainer::FinishBuff(Entity* entity)
{
    if (IBuff* buff = BuffOf(entity))
        buff->PerformInstantActions(InstantActionTriggerType::OnBuffFinish);
    if (owner_.galaxy)
        owner_.galaxy->QueueEntityRemoval(entity);
}

void IBuffContainer::RemoveBuff(Entity* buff)
{
    RemoveBuffFromList(buff, buffs_);
    RemoveBuffFromList(buff, newBuffs_);
}

bool IBuffContainer::RemoveBuffFromList(Entity* entity, EntityList& list)
{
    if (!list.Contains(entity))
        return false;
    list.EraseValue(entity);
    IBuff* buff = BuffOf(entity);
    if (buff)
        buff->owner = nullptr;
    // After the erase, so the rebuilt sums no longer hold this buff's share; OnBuffEnded then sees
    // the container without it.
    RecomputeModifiers();
    if (buff)
        OnBuffEnded(*buff, false);
    return true;
}

void IBuffContainer::RemoveBuffByName(const EntityDefName& name)
{
    if (Entity* buff = FindBuff(name))
        FinishBuff(buff);
}

// With detach the buffs are let go silently and the list is emptied; without it each performs its
// OnBuffFinish actions and stays listed, still naming this holder. Neither way rebuilds the
// modifiers, and newBuffs_ is left as it is.
void IBuffContainer::RemoveAllBuffs(bool detach)
{
    const EntityList walk(buffs_);
    ForEachBuff(walk, [&](Entity* entity, IBuff& buff) {
        if (detach)
            buff.owner = nullptr;
        else
            buff.PerformInstantActions(InstantActionTriggerType::OnBuffFinish);
        OnBuffEnded(buff, detach);
        if (entity->galaxy)
            entity->galaxy->QueueEntityRemoval(entity);
    });
    // A detached buff no longer names this holder, so the galaxy cannot
    // take it out of the list when it goes: it leaves now.
    if (detach)
        buffs_.Clear();
}

void IBuffContainer::EndChannellingBuffs()
{
    const EntityList walk(buffs_);
    ForEachBuff(walk, [&](Entity* entity, IBuff& buff) {
        // A buff still waiting out its start delay is not channelling yet and stays.
        if (buff.IsStarted() && buff.Definition().isChannelling)
            FinishBuff(entity);
    });
}

void IBuffContainer::Interrupt(bool ultimate)
{
    // Immunity stops the ordinary interrupt only; an ultimate one goes through.
    if (!ultimate && HasBoolModifier(BuffEntityBoolModifierType::ImmuneToNonUltimateDisable))
        return;
    const EntityList walk(buffs_);
    ForEachBuff(walk, [&](Entity* entity, IBuff& buff) {
        if (buff.IsStarted() && buff.Definition().isInterruptable)
            FinishBuff(entity);
    });
}

void IBuffContainer::ForgetEntity(const Entity* entity)
{
    ForEachBuff(buffs_, [entity](Entity*, IBuff& buff) {
        // A buff may name the entity in more than one field, so all three are tested; the buff
        // itself goes on without it.
        for (Entity** reference : {&buff.firstSpawner, &buff.lastSpawner, &buff.target}) {
            if (*reference == entity)
                *reference = nullptr;
        }
    });
}

void IBuffContainer::MergeNewBuffs()
{
    if (newBuffs_.IsEmpty())
        return;
    for (Entity* buff : newBuffs_) {
        buffs_.PushBack(buff);
        if (const IBuff* facet = buff ? buff->GetIBuff() : nullptr) {
            // The same three fields ForgetEntity clears; a further reference to an entity that can
            // leave would have to be added in both places.
            for (const Entity* named : {facet->firstSpawner, facet->lastSpawner, facet->target})
                NoteEntityNamed(EntityNamer::BuffHolder, owner_, named);
        }
    }
    newBuffs_.Clear();
    // Once for the whole batch. A buff still in its start delay adds nothing yet; Update rebuilds
    // again when it starts.
    RecomputeModifiers();
}

void IBuffContainer::KeepOwnBuffsOnce()
{
    const auto keepOwnOnce = [this](EntityList& list) {
        for (auto it = list.begin(); it != list.end();) {
            const IBuff* buff = BuffOf(*it);
            // The search covers the entries before this one and ends at it when there is no
            // earlier copy: in A, B, A the second A finds the first and is erased. A buff that
            // names another owner, or none, goes too.
            const bool keep = buff && buff->owner == &owner_ && std::find(list.begin(), it, *it) == it;
            it = keep ? std::next(it) : list.Erase(it);
        }
    };
    keepOwnOnce(buffs_);
    keepOwnOnce(weaponPassiveBuffs_);
    for (EntityList* players : {&proxySensorPlayers_, &proxyHyperspaceDetectorPlayers_}) {
        for (auto it = players->begin(); it != players->end();)
            it = *it && (*it)->GetIPlayer() ? std::next(it) : players->Erase(it);
    }
}

void IBuffContainer::FinishLoad()
{
    // The float sums and flags are not saved, so they are built again from the loaded buffs.
    RecomputeModifiers();
}

// --- Queries ------------------------------------------------------------------------

Entity* IBuffContainer::FindBuff(const EntityDefName& name) const
{
    // Looks through merged buffs, started or not, in list order; the first match wins.
    for (Entity* buff : buffs_) {
        if (DefinitionNameEquals(buff, name))
            return buff;
    }
    return nullptr;
}

Entity* IBuffContainer::FindBuffFromPlayer(const EntityDefName& name, const Entity* player) const
{
    for (Entity* entity : buffs_) {
        const IBuff* buff = BuffOf(entity);
        if (buff && DefinitionNameEquals(entity, name) && buff->firstSpawnerPlayer == player)
            return entity;
    }
    return nullptr;
}

Entity* IBuffContainer::FindModuleConstructionBuff() const
{
    for (Entity* entity : buffs_) {
        const IBuff* buff = BuffOf(entity);
        if (!buff)
            continue;
        for (const BuffOverTimeAction& action : buff->Definition().overTimeActions) {
            if (action.actionType == BuffOverTimeActionType::DoModuleConstruction)
                return entity;
        }
    }
    return nullptr;
}

Entity* IBuffContainer::FindBuffWithEntityModifier(BuffEntityModifierType type) const
{
    for (Entity* entity : buffs_) {
        const IBuff* buff = BuffOf(entity);
        if (!buff)
            continue;
        // Looks at the definition alone, so a buff that has not started is found although
        // GetModifierSum does not count it.
        for (const BuffEntityModifier& modifier : buff->Definition().entityModifiers) {
            if (modifier.modifierType == type)
                return entity;
        }
    }
    return nullptr;
}

bool IBuffContainer::HasActiveChannellingBuff() const
{
    for (Entity* entity : buffs_) {
        const IBuff* buff = BuffOf(entity);
        if (buff && buff->IsStarted() && buff->Definition().isChannelling)
            return true;
    }
    return false;
}

bool IBuffContainer::HasActiveInterruptableBuff() const
{
    for (Entity* entity : buffs_) {
        const IBuff* buff = BuffOf(entity);
        if (buff && buff->IsStarted() && buff->Definition().isInterruptable)
            return true;
    }
    return false;
}

bool IBuffContainer::IsPhaseGateEndPointForPlayer(const Entity* player) const
{
    for (Entity* entity : buffs_) {
        const IBuff* buff = BuffOf(entity);
        if (buff && buff->firstSpawnerPlayer == player)
            return buff->HasBoolModifier(BuffEntityBoolModifierType::IsPhaseGateEndPoint);
    }
    return false;
}

float IBuffContainer::SumModifierFromPlayerBuffs(BuffEntityModifierType type, const Entity* player, bool clamp) const
{
    float sum = 0.0f;
    ForEachBuff(buffs_, [&](Entity*, IBuff& buff) {
        if (buff.firstSpawnerPlayer == player)
            sum += buff.GetEntityModifierValue(type);
    });
    // Clamping caps the top only: 0.6 and 0.7 give 1 instead of 1.3, while a sum of -0.4 stays.
    return clamp ? std::min(sum, 1.0f) : sum;
}

float IBuffContainer::SumInstantActionValues(InstantActionValueKind kind) const
{
    float sum = 0.0f;
    ForEachBuff(buffs_, [&](Entity*, IBuff& buff) { sum += buff.SumInstantActionValues(kind); });
    return sum;
}

float IBuffContainer::SumOverTimeActionValues(OverTimeActionValueKind kind) const
{
    float sum = 0.0f;
    ForEachBuff(buffs_, [&](Entity*, IBuff& buff) { sum += buff.SumOverTimeActionValues(kind); });
    return sum;
}

// The first buff with physics values decides. The axis and speed queries below walk the same way,
// so the three answers come from one buff; on false the argument keeps its value.
bool IBuffContainer::GetBuffPhysicsVelocity(Vector3& velocity) const
{
    for (Entity* entity : buffs_) {
        if (const IBuff* buff = BuffOf(entity); buff && buff->hasPhysicsValues) {
            velocity = buff->physicsVelocity;
            return true;
        }
    }
    return false;
}

bool IBuffContainer::GetBuffPhysicsRotationAxis(Vector3& axis) const
{
    for (Entity* entity : buffs_) {
        if (const IBuff* buff = BuffOf(entity); buff && buff->hasPhysicsValues) {
            axis = buff->physicsRotationAxis;
            return true;
        }
    }
    return false;
}

bool IBuffContainer::GetBuffPhysicsAngularSpeed(float& speed) const
{
    for (Entity* entity : buffs_) {
        if (const IBuff* buff = BuffOf(entity); buff && buff->hasPhysicsValues) {
            speed = buff->physicsAngularSpeed;
            return true;
        }
    }
    return false;
}

const IBuffContainer::BuffFloatPerConstraint& IBuffContainer::GetFloatModifier(BuffEntityModifierType type) const
{
    // Shared zero sums for a type outside the table, so a reference can be returned in every case.
    static const BuffFloatPerConstraint kNone;
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kFloatModifierCount ? floatModifiers_[index] : kNone;
}

float IBuffContainer::GetModifierSum(BuffEntityModifierType type) const
{
    const BuffFloatPerConstraint& sums = GetFloatModifier(type);
    return sums.positive + sums.negative;
}

float IBuffContainer::GetMotionModifierSum(MotionBuffModifier modifier) const
{
    const auto index = static_cast<int32_t>(modifier);
    // Reads the copy KeepMotionAnswers made at the last rebuild, without going through the buffs.
    return index >= 0 && index < kMotionBuffModifierCount ? motion_.sums[static_cast<size_t>(index)] : 0.0f;
}

float IBuffContainer::GetModifierMultiplier(BuffEntityModifierType type) const
{
    return ModifierFactor(GetModifierSum(type));
}

bool IBuffContainer::HasBoolModifier(BuffEntityBoolModifierType type) const
{
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kBoolModifierCount && boolModifiers_[index];
}

bool IBuffContainer::AreAbilitiesDisabled() const
{
    using enum BuffEntityBoolModifierType;
    // The ultimate disable ignores the immunity; the ordinary one yields to it.
    return HasBoolModifier(DisableAbilitiesUltimate) ||
           (HasBoolModifier(DisableAbilities) && !HasBoolModifier(ImmuneToNonUltimateDisable));
}

bool IBuffContainer::IsPhasedOut() const
{
    using enum BuffEntityBoolModifierType;
    return HasBoolModifier(PhaseOut) && !HasBoolModifier(CancelPhaseOut);
}

bool IBuffContainer::AreLinearEnginesDisabled() const
{
    using enum BuffEntityBoolModifierType;
    // Being phased out stops the engines even for an immune owner, since the immunity is tested
    // only against the disable flag.
    return IsPhasedOut() || (HasBoolModifier(DisableLinearEngines) && !HasBoolModifier(ImmuneToNonUltimateDisable));
}

bool IBuffContainer::AreAngularEnginesDisabled() const
{
    using enum BuffEntityBoolModifierType;
    return IsPhasedOut() || (HasBoolModifier(DisableAngularEngines) && !HasBoolModifier(ImmuneToNonUltimateDisable));
}

bool IBuffContainer::IsPhaseJumpDisabled() const
{
    using enum BuffEntityBoolModifierType;
    // Either immunity is enough against a disabled jump; neither helps while phased out.
    return IsPhasedOut() || (HasBoolModifier(DisablePhaseJump) && !HasBoolModifier(JumpBlockerImmune) &&
                             !HasBoolModifier(ImmuneToNonUltimateDisable));
}

// --- Owner events -------------------------------------------------------------------

void IBuffContainer::OnAbilityUsed()
{
    const EntityList walk(buffs_);
    ForEachBuff(walk, [](Entity*, IBuff& buff) {
        buff.PerformInstantActions(InstantActionTriggerType::OnAbilityUsed);
        buff.hasUsedAbility = true;
    });
}

void IBuffContainer::OnDamageTaken(Entity* source, float hullDamage, float shieldDamage, float damageAmount,
                                   bool record, const DamageInfo& damage)
{
    BuffEventValues event;
    event.damageSource = source;
    event.hullDamage = hullDamage;
    event.shieldDamage = shieldDamage;
    event.damageAmount = damageAmount;
    event.recordDamage = record;
    event.damageInfo = damage;
    const EntityList walk(buffs_);
    ForEachBuff(walk, [&](Entity*, IBuff& buff) {
        // Added before the actions, so the totals already include this hit when they run.
        buff.hullDamageTaken += hullDamage;
        buff.shieldDamageTaken += shieldDamage;
        buff.PerformInstantActions(InstantActionTriggerType::OnDamageTaken, buff.target, event);
    });
}

void IBuffContainer::OnEnterHyperspace()
{
    // Only sets a flag, so the list cannot change during the walk and needs no copy.
    ForEachBuff(buffs_, [](Entity*, IBuff& buff) { buff.hasEnteredHyperspace = true; });
}

void IBuffContainer::OnExitHyperspace()
{
    const EntityList walk(buffs_);
    ForEachBuff(walk, [](Entity*, IBuff& buff) {
        buff.PerformInstantActions(InstantActionTriggerType::OnHyperspaceExit);
        buff.hasExitedHyperspace = true;
    });
}

void IBuffContainer::OnWeaponFired(WeaponClassType weaponClass, Entity* target, float delay)
{
    BuffEventValues event;
    event.weaponClass = weaponClass;
    event.delay = delay;
    // RecomputeModifiers lists only started buffs with an OnWeaponFired action here. The copy
    // matters because an action that leads to another rebuild clears and refills the list.
    const EntityList walk(weaponPassiveBuffs_);
    ForEachBuff(walk, [&](Entity*, IBuff& buff) {
        buff.PerformInstantActions(InstantActionTriggerType::OnWeaponFired, target, event);
    });
}

void IBuffContainer::OnOwnerDeath(Entity* killer)
{
    const EntityList walk(buffs_);
    ForEachBuff(walk, [killer](Entity*, IBuff& buff) {
        // The killer stands in for the buff's target. Without a killer, actions that need an
        // entity count as done and do not run.
        buff.PerformInstantActions(InstantActionTriggerType::OnOwnerDeath, killer, BuffEventValues());
    });
    // After the death actions, because this performs the finish actions and queues the buffs for
    // removal.
    RemoveAllBuffs(false);
}

// --- The run ----------------------------------------------------------------------------

void IBuffContainer::Update(float seconds)
{
    if (IsBuffOwnerDead(owner_))
        return;
    bool anyStarted = false;
    // A walk over a copy: an action may replace or end buffs of this list.
    const EntityList walk(buffs_);
    ForEachBuff(walk, [&](Entity* entity, IBuff& buff) {
        // An earlier buff's action may have let this one go, which cleared its owner; the copy
        // still lists it.
        if (buff.owner != &owner_)
            return;
        bool justStarted = false;
        buff.Update(seconds, justStarted);
        if (justStarted) {
            OnBuffStarted(buff);
            anyStarted = true;
        }
        // A finished buff stays listed until its entity goes, so without the pending test each
        // update would finish it again.
        if (buff.IsFinished() && !(entity->galaxy && entity->galaxy->IsEntityPendingRemoval(entity)))
            FinishBuff(entity);
    });
    // One rebuild after the walk brings in the modifiers of all buffs that started in it.
    if (anyStarted)
        RecomputeModifiers();
}

void IBuffContainer::RefreshBuffEffects()
{
    ForEachBuff(buffs_, [](Entity*, IBuff& buff) {
        if (AttachedEffect* effect = buff.HeldEffect())
            effect->Refresh();
    });
}

void IBuffContainer::StopBuffEffects()
{
    ForEachBuff(buffs_, [](Entity*, IBuff& buff) { buff.StopEffects(); });
}

void IBuffContainer::ResetModifiers()
{
    ++modifierRebuilds_;
    for (BuffFloatPerConstraint& sums : floatModifiers_)
        sums = {};
    for (bool& flag : boolModifiers_)
        flag = false;
    weaponPassiveBuffs_.Clear();
    proxySensorPlayers_.Clear();
    motion_ = {};
}

// Runs last in a rebuild, because it reads the finished sums and flags.
void IBuffContainer::KeepMotionAnswers()
{
    for (int32_t i = 0; i < kMotionBuffModifierCount; ++i)
        motion_.sums[static_cast<size_t>(i)] = GetModifierSum(BuffModifierOf(static_cast<MotionBuffModifier>(i)));
    motion_.linearEnginesDisabled = AreLinearEnginesDisabled();
    motion_.angularEnginesDisabled = AreAngularEnginesDisabled();
}

void IBuffContainer::RecomputeModifiers()
{
    ResetModifiers();
    ForEachBuff(buffs_, [&](Entity* entity, IBuff& buff) {
        if (!buff.IsStarted())
            return;
        const IBuffDef& definition = buff.Definition();
        for (const BuffEntityModifier& modifier : definition.entityModifiers) {
            const auto index = static_cast<int32_t>(modifier.modifierType);
            if (index < 0 || index >= kFloatModifierCount)
                continue;
            // Gains and losses are summed apart: 0.25, -0.5 and 0.25 leave 0.5 and -0.5, which
            // GetModifierSum adds to 0. A value of 0 goes to the positive side.
            const float value = modifier.value.GetValueForLevel(buff.level);
            (value >= 0.0f ? floatModifiers_[index].positive : floatModifiers_[index].negative) += value;
        }
        for (const BuffEntityBoolModifierType type : definition.entityBoolModifiers) {
            const auto index = static_cast<int32_t>(type);
            if (index >= 0 && index < kBoolModifierCount)
                boolModifiers_[index] = true;
        }
        // One entry per buff, however many such actions it has, or a single shot would run them
        // more than once.
        if (HasInstantActionTrigger(definition, InstantActionTriggerType::OnWeaponFired))
            weaponPassiveBuffs_.PushBack(entity);
        if (ListsBoolModifier(definition, BuffEntityBoolModifierType::ProxySensor) && buff.firstSpawnerPlayer)
            PushBuffPlayerOnce(proxySensorPlayers_, buff.firstSpawnerPlayer);
    });
    KeepMotionAnswers();
}

void IBuffContainer::OnBuffStarted(IBuff& buff)
{
    UpdateCachedOrbitBodyInfoState(buff);
}

void IBuffContainer::OnBuffEnded(IBuff& buff, bool)
{
    // A buff that goes before its start time has changed nothing here, so there is nothing to
    // update.
    if (!buff.IsStarted())
        return;
    UpdateCachedOrbitBodyInfoState(buff);
}

void IBuffContainer::UpdateCachedOrbitBodyInfoState(const IBuff& buff)
{
    using enum BuffEntityBoolModifierType;
    const bool state = ListsBoolModifier(buff.Definition(), CanBeCaptured) &&
                       ListsBoolModifier(buff.Definition(), CannotBeDamaged);
    if (state == cachedPlayerOrbitBodyInfoState_)
        return;
    cachedPlayerOrbitBodyInfoState_ = state;
    // Every player's attackable lists at the body see the owner's new state.
    const IChild* child = owner_.GetIChild();
    Entity* body = child ? child->GetOrbitBody() : nullptr;
    // An owner that is its own orbit body is not listed again.
    if (IOrbitBody* orbitBody = body && body != &owner_ ? body->GetIOrbitBody() : nullptr) {
        orbitBody->Knowledge().RemoveEntity(&owner_);
        orbitBody->Knowledge().AddEntity(&owner_);
    }
}

// --- State and checksum ------------------------------------------------------------------

namespace {

int32_t FloatSumsCheckSum(const FixedArray<IBuffContainer::BuffFloatPerConstraint, IBuffContainer::kFloatModifierCount>& sums)
{
    CheckSumTotal total;
    for (const IBuffContainer::BuffFloatPerConstraint& record : sums)
        total.AddFloat(record.positive).AddFloat(record.negative);
    return total.Value();
}

} // namespace

template <class Fields>
void IBuffContainer::ArchiveState(Fields& fields)
{
    // newBuffs_ has no field here, so a buff reaches the saved list only after MergeNewBuffs.
    ArchiveEntityReferences(fields, u"buffs", buffs_);
    ArchiveEntityReferences(fields, u"proxySensorPlayers", proxySensorPlayers_);
    ArchiveEntityReferences(fields, u"proxyHyperspaceDetectorPlayers", proxyHyperspaceDetectorPlayers_);
    ArchiveEntityReferences(fields, u"weaponPassiveBuffs", weaponPassiveBuffs_);
    fields(u"cachedPlayerOrbitBodyInfoState", cachedPlayerOrbitBodyInfoState_);
    // What the buffs give, not saved: each modifier's two float sums and
    // the count of flags set.
    fields.SumTerm(u"floatModifiers", [this] { return FloatSumsCheckSum(floatModifiers_); });
    // Counts the set flags, so two states with different flags but the same number of them give
    // the same term.
    fields.SumTerm(u"boolModifiers", [this] {
        return static_cast<int32_t>(std::count(boolModifiers_.begin(), boolModifiers_.end(), true));
    });
}

TARV_SUMMED_STATE(IBuffContainer)

} // namespace Tarv

namespace Tarv {

void IBuffContainer::PrintDebugText(DebugTextRender::StringList& lines) const
{
    DebugTextRender::Print(lines, u"numBuffs:%d", buffs_.Count());
    ForEachBuff(buffs_, [&lines](Entity* entity, IBuff& buff) {
        // The last number is -1 for a buff whose first spawner is null, as after ForgetEntity.
        DebugTextRender::Print(lines, u"%s(%d)[ID:%d FSID:%d]", entity->definition->name.View(), buff.level, entity->id,
                               buff.firstSpawner ? buff.firstSpawner->id : -1);
    });
}

} // namespace Tarv
