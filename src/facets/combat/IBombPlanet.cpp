/*
 * Works out what one bomb from a ship does to a planet and whether the ship may bomb it.
 * CanBombPlanet filters a pair of entities by facet, reach, hostility and, on request, range;
 * DropBomb acts on the stored target, with damage and population killed taken from the
 * definition's level tables and scaled by the owner's research. The cycle methods compare
 * lastTimeBombed with the game time; apart from archiving, nothing here sets that time or the
 * target. Mesh points live in a table shared between ships and counted by users, so setup and
 * release must balance.
 */
#include "facets/combat/IBombPlanet.h"

#include "archive/CheckSumFields.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/BuffCombatQueries.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayer.h"
#include "facets/ModifierRule.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/ResearchEnums.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanetDefinition.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"
#include "media/mesh/Mesh.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr float kDegreesToRadians = 0.017453293f;

const IPlayer* OwnerPlayerOf(const Entity& entity)
{
    const Entity* player = GetEntityPlayer(entity);
    return player ? player->GetIPlayer() : nullptr;
}

// The research modifier rule on a base value; the base value without an
// owner.
float WithBomberResearch(const Entity& bomber, float value, ResearchFloatModifier modifier)
{
    const IPlayer* player = OwnerPlayerOf(bomber);
    return player ? value * ModifierToMultiplier(player->GetResearchFloatModifier(modifier)) : value;
}

// CheckCanMoveTo answers 0 when nothing forbids the move. A bomber without a movement facet
// reaches just the body it already orbits.
bool CanReach(const Entity& bomber, Entity& planet)
{
    if (const IMove* move = bomber.GetIMove())
        return move->CheckCanMoveTo(&planet, false, true) == 0;
    return GetEntityOrbitBody(&bomber) == &planet;
}

// With useKnownOwner, a planet out of the player's sight is judged by what the player knows of it;
// otherwise the index of its present owner decides. A bomber without a player has no hostile
// targets.
bool IsHostileTarget(const Entity& bomber, const Entity& planet, bool useKnownOwner)
{
    const IPlayer* player = OwnerPlayerOf(bomber);
    if (!player)
        return false;
    const PlayerQueries* queries = player->GetQueries();
    if (useKnownOwner && queries && !queries->CanSeeEntity(planet))
        return queries->IsHostileToEntity(&planet);
    return player->IsHostileToPlayerIndex(GetEntityPlayerIndex(&planet));
}

} // namespace

IBombPlanet::IBombPlanet(Entity& owner, const IBombPlanetDefinition& definition)
    : owner_(owner), definition_(definition)
{
}

IBombPlanet::~IBombPlanet()
{
    // The table is shared and not owned by this facet, so its user count has to drop here or it
    // would stay marked as in use.
    ReleaseBombEffectPoints();
}

float IBombPlanet::GetBombingRange() const
{
    return WithBomberResearch(owner_, definition_.baseRange, ResearchFloatModifier::BombingRangeAdjustment);
}

float IBombPlanet::GetBombDamage() const
{
    // A negative level gives a base of 0 without a table lookup.
    const int32_t level = GetBombingLevel();
    const float base = level < 0 ? 0.0f : definition_.baseDamage.GetValueForLevel(level);
    return WithBomberResearch(owner_, base, ResearchFloatModifier::BombingDamageAsDamageDealerAdjustment);
}

float IBombPlanet::GetPopulationKilled() const
{
    const int32_t level = GetBombingLevel();
    const float base = level < 0 ? 0.0f : definition_.basePopulationKilled.GetValueForLevel(level);
    return WithBomberResearch(owner_, base, ResearchFloatModifier::BombingPopulationKilledAsDamageDealerAdjustment);
}

float IBombPlanet::GetBombingCycleFraction() const
{
    // Written as a negation so that a NaN time ends here too, along with 0 and negative times,
    // before the division below.
    if (!(definition_.bombingFreqTime > 0.0f))
        return 0.0f;
    const float factor = GetBuffModifierFactor(owner_, BuffEntityModifierType::PlanetBombingCooldown);
    const float elapsed = static_cast<float>(GetGameTime()) - lastTimeBombed;
    // The buff factor stretches or shortens the cycle: a bombingFreqTime of 10 with a factor of
    // 0.5 gives a cycle of 5, so 4 after the last bomb the fraction is 0.8, and from 5 on it is
    // held at 1.
    return std::min(1.0f, elapsed / (definition_.bombingFreqTime * factor));
}

bool IBombPlanet::IsBombingInProgress() const
{
    return target && GetBombingCycleFraction() < 1.0f;
}

void IBombPlanet::DropBomb()
{
    // Without a target that is a planet, or with the owner's weapons disabled by buffs, nothing is
    // dropped. The cycle is neither tested nor restarted here.
    IPlanet* planet = target ? target->GetIPlanet() : nullptr;
    if (!planet || AreBuffWeaponsDisabled(owner_))
        return;
    planet->TakeBombingDamage(&owner_, GetBombDamage(), GetPopulationKilled());
    TellBuffsOfWeaponFired(owner_, WeaponClassType::PLANETBOMBARDMENT, target, definition_.bombTransitTime);
    // The impact points are drawn whether or not the bombs are shown, so
    // every peer draws alike; the bombs themselves join with the effects
    // of planet bombardment.
    const Vector3 towardBomber = GetDirectionTo(*target, owner_);
    // The definition holds degrees and the planet is handed radians: 30 degrees become about 0.52.
    const float variance = definition_.bombEffectAngleVariance * kDegreesToRadians;
    for (int32_t i = 0; i < definition_.bombEffectCount; ++i)
        planet->GetRandomSurfaceOffset(towardBomber, variance, false);
}

void IBombPlanet::SetupBombEffectPoints(BombEffectPoints& table, const Mesh* mesh)
{
    if (!mesh) {
        ReportError(u"No mesh found to setup bomb effect points: %s", owner_.definition->name.View());
        return;
    }
    if (!mesh->data.loaded)
        return;
    // Giving up the earlier table first keeps the count right when the same table is set up twice:
    // a sole user brings it to 0 and the scan below fills it again.
    ReleaseBombEffectPoints();
    effectPoints_ = &table;
    // The first user scans the mesh and later ones share the indices it found, so one table must
    // stand for one mesh.
    if (table.userCount == 0) {
        table.count = 0;
        for (int32_t i = 0; i < mesh->data.points.Count(); ++i) {
            if (mesh->data.points[i].dataString.View() != u"Bomb")
                continue;
            // Points past the tenth are reported one by one and left out, which keeps the writes
            // inside the fixed array.
            if (table.count == BombEffectPoints::kMaxPoints) {
                ReportError(u"Too many bomb effect points on mesh: %s", owner_.definition->name.View());
                continue;
            }
            table.pointIndices[table.count++] = i;
        }
    }
    ++table.userCount;
}

void IBombPlanet::ReleaseBombEffectPoints()
{
    if (!effectPoints_)
        return;
    // The last user empties the table, so the next setup scans its mesh anew.
    if (--effectPoints_->userCount <= 0) {
        effectPoints_->userCount = 0;
        effectPoints_->count = 0;
    }
    effectPoints_ = nullptr;
}

// The mesh point table is not part of the state: reading leaves effectPoints_ as it was.
template <class Fields>
void IBombPlanet::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"target", target);
    fields(u"lastTimeBombed", lastTimeBombed);
}

TARV_SUMMED_STATE(IBombPlanet)

bool IsPlanetBomber(const Entity* entity)
{
    const IBombPlanet* bomber = entity ? entity->GetIBombPlanet() : nullptr;
    return bomber && bomber->Definition().canBomb;
}

bool IsSiegeFrigate(const Entity* entity)
{
    return entity && entity->GetIFrigate() && IsPlanetBomber(entity);
}

bool CanBombPlanet(const Entity* bomber, Entity* planet, bool useKnownOwner, bool checkRange)
{
    // The IsPlanetBomber test also guarantees the bombing facet that the range test below uses
    // without a null check.
    if (!bomber || !planet || !IsPlanetBomber(bomber) || !planet->GetIPlanet())
        return false;
    if (!CanReach(*bomber, *planet) || !IsHostileTarget(*bomber, *planet, useKnownOwner))
        return false;
    if (!checkRange)
        return true;
    // The attacker facet measures the distance, so a bomber without one fails a checked range
    // wherever it is.
    const IAttacker* attacker = bomber->GetIAttacker();
    return attacker && attacker->IsTargetWithinDistance(*planet, bomber->GetIBombPlanet()->GetBombingRange());
}

} // namespace Tarv
