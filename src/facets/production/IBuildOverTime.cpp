/*
 * Carries an entity's construction from 0 to 1 and reports its state. AddConstructionTime adds
 * each step to hull, shields and progress, keeping the last two progress samples with their game
 * times; GetConstructionPerc blends between these for a smooth reading. Both a step that reaches 1
 * and CompleteConstructionNow end in FinishConstruction. The free functions read the buffs that
 * halt construction or a module's work.
 */
#include "facets/production/IBuildOverTime.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/BuffCombatQueries.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IPlayer.h"
#include "facets/IScuttle.h"
#include "facets/OwnedByPlayer.h"
#include "facets/ModifierRule.h"
#include "facets/combat/IDamage.h"
#include "facets/constants/GameOptions.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/squads/ISquadOwner.h"
#include "foundation/CheckSum.h"
#include "foundation/Timer.h"

#include <algorithm>

namespace Tarv {

namespace {

bool IsBuildFlagUnlessImmune(const Entity& entity, BuffEntityBoolModifierType flag)
{
    using enum BuffEntityBoolModifierType;
    return HasBuffFlag(entity, flag) && !HasBuffFlag(entity, ImmuneToNonUltimateDisable);
}

// Immunity to non-ultimate disables does not help against phasing out; only CancelPhaseOut lifts
// it.
bool IsBuildOwnerPhasedOut(const Entity& entity)
{
    using enum BuffEntityBoolModifierType;
    return HasBuffFlag(entity, PhaseOut) && !HasBuffFlag(entity, CancelPhaseOut);
}

} // namespace

float GetBuildSpeedFactor(const Entity& entity)
{
    // An entity outside a galaxy takes the speed of default game options.
    const int32_t speed = entity.galaxy ? entity.galaxy->GetGameOptions().buildSpeed : GameOptions().buildSpeed;
    return ModifierToMultiplier(GetGameplayConstants().buildSpeed[speed].moduleBuildRateGameSpeedScalar);
}

bool IsBuffConstructionDisabled(const Entity& entity)
{
    // Only planet modules and entities with a squad hangar can be halted by these buffs.
    if (!entity.GetIPlanetModule() && !HasSquadHangar(&entity))
        return false;
    return IsBuildOwnerPhasedOut(entity) || IsBuildFlagUnlessImmune(entity, BuffEntityBoolModifierType::DisableConstruction);
}

bool IsBuffModuleFunctionalityDisabled(const Entity& entity)
{
    if (!entity.GetIPlanetModule())
        return false;
    return IsBuildOwnerPhasedOut(entity) ||
           IsBuildFlagUnlessImmune(entity, BuffEntityBoolModifierType::DisableModuleFunctionality);
}

IBuildOverTime::IBuildOverTime(Entity& owner, const IBuildOverTimeDefinition& definition)
    : owner_(owner), definition_(definition)
{
}

bool IBuildOverTime::CanUpdateConstruction() const
{
    if (isConstructionFinished)
        return false;
    if (const IScuttle* scuttle = owner_.GetIScuttle(); scuttle && scuttle->IsScuttling())
        return false;
    return !IsBuffConstructionDisabled(owner_) && CanKeepBuilding();
}

void IBuildOverTime::AddConstructionTime(float dt)
{
    if (!CanUpdateConstruction())
        return;
    // Read before the step changes the progress, for the test at the end.
    const bool wasUnstarted = IsConstructionUnstarted();
    const float increment = GetBuildStep(dt, GetBuildTime());
    if (IDamage* damage = owner_.GetIDamage()) {
        // A step of 0.1 adds 100 points to an owner with a maximum hull of 1000.
        damage->AddHullPoints(increment * damage->GetMaxHullPoints());
        damage->AddShieldPoints(increment * damage->GetMaxShieldPoints());
    }
    const float now = GameTimer::Now();
    // Only the first step at a given game time shifts the samples. From 0.2 at 10 s, a step of 0.1
    // at 11 s gives 0.2 and 0.3; another of 0.05 at 11 s makes the newer one 0.35 and leaves the
    // older at 0.2.
    if (nextConstructionPercTime != now) {
        prevConstructionPerc = nextConstructionPerc;
        prevConstructionPercTime = nextConstructionPercTime;
        nextConstructionPercTime = now;
    }
    nextConstructionPerc += increment;
    if (nextConstructionPerc >= 1.0f)
        FinishConstruction(GetEntityPlayer(owner_));
    // The older sample trails by one step, so it first rises above 0 at a later step, or at once
    // when this step finishes the construction.
    if (wasUnstarted && prevConstructionPerc > 0.0f)
        RefileAtOrbitBody();
}

void IBuildOverTime::RefileAtOrbitBody()
{
    Entity* body = GetEntityOrbitBody(&owner_);
    IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
    if (!orbitBody)
        return;
    // Removal comes first; the other way round would take out the entry just added.
    orbitBody->Knowledge().RemoveEntity(&owner_);
    orbitBody->Knowledge().AddEntity(&owner_);
}

void IBuildOverTime::FinishConstruction(Entity* player)
{
    // Both samples end at the same value and time, leaving no interval to blend over, so
    // GetConstructionPerc has to test the finished flag first.
    prevConstructionPerc = 1.0f;
    nextConstructionPerc = 1.0f;
    isConstructionFinished = true;
    prevConstructionPercTime = GameTimer::Now();
    nextConstructionPercTime = prevConstructionPercTime;
    OnBuildComplete(player);
    // The bottom bar's action grid refreshes with the interface.
    StopBuildEffect();
}

void IBuildOverTime::CompleteConstructionNow(Entity* player)
{
    if (IDamage* damage = owner_.GetIDamage()) {
        damage->RestoreToMaximum();
        // An owner with no hull to restore is destroyed, and FinishConstruction still runs after
        // it.
        if (damage->GetMaxHullPoints() <= 0.0f)
            damage->Destroy();
    }
    FinishConstruction(player);
}

float IBuildOverTime::GetConstructionPerc() const
{
    if (isConstructionFinished)
        return 1.0f;
    const float interval = nextConstructionPercTime - prevConstructionPercTime;
    // Equal sample times would divide by zero.
    if (!(interval > 0.0f))
        return 0.0f;
    // The reading runs one interval behind: samples of 0.2 at 10 s and 0.3 at 11 s read 0.25 at
    // 11.5 s and stay at 0.3 from 12 s until the next step.
    const float t = std::min((GameTimer::Now() - nextConstructionPercTime) / interval, 1.0f);
    return prevConstructionPerc + (nextConstructionPerc - prevConstructionPerc) * t;
}

bool IBuildOverTime::IsLocalSide(int32_t playerIndex) const
{
    // Outside a galaxy the local index is -1, which would match an entity without a player; both
    // callers rule that out by testing for a player first.
    const int32_t local = owner_.galaxy ? owner_.galaxy->GetLocalPlayerIndex() : -1;
    if (playerIndex == local)
        return true;
    const Entity* player = GetEntityPlayer(owner_);
    const IPlayer* facet = player ? player->GetIPlayer() : nullptr;
    // The alliance is asked of the owner's player, so playerIndex must be the owner's own index.
    return facet && facet->HasMutualAlliance(local, AllianceType::CeaseFire, false);
}

bool IBuildOverTime::IsUnstartedAndOwnedByLocalSide() const
{
    return IsConstructionUnstarted() && GetEntityPlayer(owner_) && IsLocalSide(GetEntityPlayerIndex(&owner_));
}

bool IBuildOverTime::IsUnstartedAndForeignToLocalSide() const
{
    // Not the plain opposite of the local-side query: both are false for an entity without a
    // player or once construction has started.
    return IsConstructionUnstarted() && GetEntityPlayer(owner_) && !IsLocalSide(GetEntityPlayerIndex(&owner_));
}

int32_t IBuildOverTime::GetOperationalStatus() const
{
    // The order sets the precedence: dying hides unfinished construction, which in turn hides
    // disabling buffs.
    const IDamage* damage = owner_.GetIDamage();
    if (damage && damage->IsDying())
        return kDying;
    if (!isConstructionFinished)
        return kUnderConstruction;
    if (IsBuffModuleFunctionalityDisabled(owner_))
        return kDisabledByBuffs;
    return kOperational;
}

} // namespace Tarv
