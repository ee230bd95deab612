// Validation of a target against a filter, and the collectors of every
// valid target about an entity. The target's buffs, abilities and
// antimatter are read through facets/BuffCombatQueries.h, squads through
// facets/SquadCombatQueries.h and construction through
// facets/ConstructionQueries.h; a constraint on a facet the target lacks
// does not hold.
#include "facets/combat/TargetFilter.h"

#include "entity/model/Entity.h"
#include "facets/BuffCombatQueries.h"
#include "facets/BuffMotionQueries.h"
#include "facets/ConstructionQueries.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/SquadCombatQueries.h"
#include "facets/TradeCombatQueries.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeapon.h"
#include "facets/combat/IWeaponDefinition.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/planets/IPlanetModule.h"
#include "files/StringSystem.h"
#include "foundation/math/Sphere.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tarv {

namespace {

// What a failed check posts: the event's type and the identifier of its text. A null identifier
// marks a failure that posts nothing.
struct Report {
    GameEventType type;
    const char16_t* stringID;
};

constexpr Report kSilent{GameEventType::Invalid, nullptr};

// The report of each constraint, in constraint order.
constexpr std::array<Report, EnumCount<TargetConstraintType>()> kConstraintReports = {{
    {GameEventType::UseAbilityUnmetConstraintNotSelf, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTNOTSELF"},
    {GameEventType::UseAbilityUnmetConstraintLinkedSquad, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTLINKEDSQUAD"},
    {GameEventType::UseAbilityUnmetConstraintLinkedCargoShip,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTLINKEDCARGOSHIP"},
    {GameEventType::UseAbilityUnmetConstraintCanBeCaptured, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTCANBECAPTURED"},
    kSilent,
    {GameEventType::UseAbilityUnmetConstraintCanPhaseDodge, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTCANPHASEDODGE"},
    {GameEventType::UseAbilityUnmetConstraintCanHaveFighters,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTCANHAVEFIGHTERS"},
    {GameEventType::UseAbilityUnmetConstraintCanHaveShields, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTCANHAVESHIELDS"},
    {GameEventType::UseAbilityUnmetConstraintCanSpreadWeaponDamage,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTCANSPREADWEAPONDAMAGE"},
    {GameEventType::UseAbilityUnmetConstraintHasAbilityWithCooldown,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASABILITYWITHCOOLDOWN"},
    {GameEventType::UseAbilityUnmetConstraintHasAntimatter, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASANTIMATTER"},
    {GameEventType::UseAbilityUnmetConstraintHasPhaseMissiles,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASPHASEMISSILES"},
    {GameEventType::UseAbilityUnmetConstraintHasPopulation, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASPOPULATION"},
    {GameEventType::UseAbilityUnmetConstraintHasEnergyWeapons,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASENERGYWEAPONS"},
    {GameEventType::UseAbilityUnmetConstraintHasHullDamage, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASHULLDAMAGE"},
    {GameEventType::UseAbilityUnmetConstraintHasShieldDamage,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASSHIELDDAMAGE"},
    {GameEventType::UseAbilityUnmetConstraintHasAntiMatterShortage,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASANTIMATTERSHORTAGE"},
    {GameEventType::UseAbilityUnmetConstraintHasWeapons, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASWEAPONS"},
    {GameEventType::UseAbilityUnmetConstraintIsCargoShip, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISCARGOSHIP"},
    // Reported by the colonize status below.
    kSilent,
    {GameEventType::UseAbilityUnmetConstraintIsExplored, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISEXPLORED"},
    {GameEventType::UseAbilityUnmetConstraintIsResourceExtractor,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISRESOURCEEXTRACTOR"},
    {GameEventType::UseAbilityUnmetConstraintIsMovingToLocalOrbitBody,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISMOVINGTOLOCALORBITBODY"},
    {GameEventType::UseAbilityUnmetConstraintIsPsi, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISPSI"},
    {GameEventType::UseAbilityUnmetConstraintWithinSolarSystem,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTWITHINSOLARSYSTEM"},
    {GameEventType::UseAbilityUnmetConstraintModuleUnderConstruction,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTMODULEUNDERCONSTRUCTION"},
    {GameEventType::UseAbilityUnmetConstraintModuleIsActivelyBeingConstructed,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTMODULEISACTIVELYBEINGCONSTRUCTED"},
    {GameEventType::UseAbilityUnmetConstraintModuleNotActivelyBeingConstructed,
     u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTMODULENOTACTIVELYBEINGCONSTRUCTED"},
}};

void Post(bool report, const Report& what)
{
    // The text is looked up only once it is to be posted, so the collectors, which pass report as
    // false, pay for no string lookups.
    if (report && what.stringID)
        PostGameEvent(GameEvent::Construct(what.type, GetStringSystem().GetString(what.stringID)));
}

int32_t OwnerIndexOfTarget(const Entity& entity)
{
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    // The -1 for an entity without an owner facet is the value the NoOwner test compares with, so
    // such a target counts as unowned.
    return owned ? owned->GetPlayerIndex() : -1;
}

bool IsModuleOfType(const Entity& target, bool spaceMine)
{
    const IPlanetModule* module = target.GetIPlanetModule();
    return module && (module->GetPlanetModuleType() == PlanetModuleRoleType::SPACEMINE) == spaceMine;
}

// A structure matches its kind whether or not it is finished.
bool MatchesObject(const Entity& target, TargetObjectType object)
{
    switch (object) {
    case TargetObjectType::CapitalShip: return target.GetICapitalShip() != nullptr;
    case TargetObjectType::Frigate: return target.GetIFrigate() != nullptr;
    case TargetObjectType::Fighter: return target.GetIFighter() != nullptr;
    case TargetObjectType::Planet: return target.GetIPlanet() != nullptr;
    case TargetObjectType::Star: return target.GetIStar() != nullptr;
    case TargetObjectType::PlanetModule: return IsModuleOfType(target, false);
    // A mine may carry its own facet or be a planet module in the SPACEMINE role; the PlanetModule
    // line above leaves that role out.
    case TargetObjectType::SpaceMine: return target.GetISpaceMine() || IsModuleOfType(target, true);
    case TargetObjectType::StarBase: return target.GetIStarBase() != nullptr;
    // The placeholder kinds land here, so a filter listing just those accepts no target.
    default: return false;
    }
}

bool MatchesOwnership(const Entity& target, TargetOwnershipType ownership, const PlayerQueries& player)
{
    const int32_t owner = OwnerIndexOfTarget(target);
    switch (ownership) {
    case TargetOwnershipType::Player: return owner == player.GetPlayerIndex();
    case TargetOwnershipType::Allied:
        return owner != player.GetPlayerIndex() && player.IsFriendlyToPlayerIndex(owner);
    case TargetOwnershipType::Friendly: return player.IsFriendlyToEntity(&target);
    case TargetOwnershipType::Enemy: return player.IsHostileToEntity(&target);
    case TargetOwnershipType::NoOwner: return owner == -1;
    default: return false;
    }
}

// Picks the event from the first ownership a filter lists, though the target failed all of them.
// Friendly has no case, so a filter that starts with it refuses the target without an event.
Report OwnershipReport(TargetOwnershipType first)
{
    switch (first) {
    case TargetOwnershipType::Player:
        return {GameEventType::UseAbilityUnmetOwnerPlayer, u"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERPLAYER"};
    case TargetOwnershipType::Allied:
        return {GameEventType::UseAbilityUnmetOwnerFriendly, u"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERFRIENDLY"};
    case TargetOwnershipType::Enemy:
        return {GameEventType::UseAbilityUnmetOwnerHostile, u"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERHOSTILE"};
    case TargetOwnershipType::NoOwner:
        return {GameEventType::UseAbilityUnmetOwnerNoOwner, u"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERNOOWNER"};
    default:
        return kSilent;
    }
}

bool AnyWeapon(const Entity& target, bool (*test)(const IWeaponDefinition&))
{
    const IWeaponOwner* weapons = target.GetIWeaponOwner();
    if (!weapons)
        return false;
    // One matching weapon is enough; null entries and weapons without a definition are passed
    // over. The test is a plain function pointer, so the lambdas handed in cannot capture.
    return std::any_of(weapons->Weapons().begin(), weapons->Weapons().end(), [test](const Entity* weapon) {
        const IWeapon* facet = weapon ? weapon->GetIWeapon() : nullptr;
        return facet && facet->GetDefinition() && test(*facet->GetDefinition());
    });
}

// Whether the constraint holds; its report, when it has one of its own
// beside the table's, goes out here.
bool Holds(TargetConstraintType constraint, const Entity& target, const Entity* acting,
           const PlayerQueries* player, bool report)
{
    const IDamage* damage = target.GetIDamage();
    switch (constraint) {
    // With no acting entity the address is compared with null, so the constraint holds for each
    // target.
    case TargetConstraintType::NotSelf: return &target != acting;
    case TargetConstraintType::LinkedCargoShip: return IsLinkedCargoShip(target, acting);
    case TargetConstraintType::IsCargoShip: return IsCargoShip(target);
    case TargetConstraintType::CanBeCaptured: return HasBuffFlag(target, BuffEntityBoolModifierType::CanBeCaptured);
    case TargetConstraintType::CanBeJumpBlocked:
        return target.GetIHyperspace() && !HasBuffFlag(target, BuffEntityBoolModifierType::JumpBlockerImmune);
    case TargetConstraintType::CanPhaseDodge: return HasBuffFlag(target, BuffEntityBoolModifierType::PhaseDodge);
    case TargetConstraintType::CanSpreadWeaponDamage:
        return GetBuffModifierSum(target, BuffEntityModifierType::PropagateWeaponDamagePerc) > 0.0f;
    case TargetConstraintType::HasAbilityWithCooldown: return HasAbilityWithCooldown(target);
    case TargetConstraintType::HasAntiMatterPool: {
        const AntiMatterLevel antiMatter = GetAntiMatterLevel(target);
        return antiMatter.hasPool && antiMatter.maximum > 0.0f;
    }
    case TargetConstraintType::HasAntiMatterShortage: {
        const AntiMatterLevel antiMatter = GetAntiMatterLevel(target);
        // More than one point must be missing: with a maximum of 200, a level of 199.5 is no
        // shortage and 198 is one. The hull and shield damage cases below use the same margin.
        return antiMatter.hasPool && antiMatter.maximum - antiMatter.current > 1.0f;
    }
    case TargetConstraintType::IsActivelyBeingConstructed:
        return HasBuffFlag(target, BuffEntityBoolModifierType::ActivelyBeingConstructed);
    case TargetConstraintType::CanHaveShields: return damage && damage->GetMaxShieldPoints() > 0.0f;
    case TargetConstraintType::HasPhaseMissiles:
        return AnyWeapon(target, [](const IWeaponDefinition& weapon) {
            return weapon.damageEnums.weaponClassType == WeaponClassType::PHASEMISSILE;
        });
    case TargetConstraintType::HasEnergyWeapons:
        return AnyWeapon(target, [](const IWeaponDefinition& weapon) {
            return weapon.damageEnums.damageType == DamageType::ENERGY;
        });
    case TargetConstraintType::HasHullDamage: return damage && damage->GetMaxHullPoints() - damage->hullPoints > 1.0f;
    case TargetConstraintType::HasShieldDamage:
        return damage && damage->GetMaxShieldPoints() - damage->shieldPoints > 1.0f;
    case TargetConstraintType::HasWeapons: return GetWeaponCount(target) > 0;
    case TargetConstraintType::IsColonizable: {
        const IPlanet* planet = target.GetIPlanet();
        // Without a planet or player queries this fails with no event, since the caller skips the
        // table for this constraint; only a planet that refuses colonizing posts one.
        if (!planet || !player)
            return false;
        if (planet->IsColonizable())
            return true;
        Post(report, {GameEventType::ColonizePlanetNotColonizable, u"IDS_GAMEMESSAGE_COLONIZEPLANETNOTCOLONIZABLE"});
        return false;
    }
    case TargetConstraintType::IsExplored: {
        const IOrbitBody* body = target.GetIOrbitBody();
        // A target that is no orbit body, a missing player and a player without a record of the
        // body all fail silently. Only a recorded but unexplored body is reported, with the
        // table's entry posted from here.
        if (!body || !player || !body->Knowledge().HasRecordFor(player->GetPlayerIndex()))
            return false;
        if (body->Knowledge().IsExploredBy(player->GetPlayerIndex()))
            return true;
        Post(report, kConstraintReports[static_cast<size_t>(constraint)]);
        return false;
    }
    case TargetConstraintType::WithinCurrentSolarSystem: {
        const IChild* child = target.GetIChild();
        const Entity* star = child ? child->GetStar() : nullptr;
        const IChild* actingChild = acting ? acting->GetIChild() : nullptr;
        // Two missing stars compare equal: a target with no star matches an acting entity that has
        // none, or no acting entity at all, while a target with a star then fails.
        return star == (actingChild ? actingChild->GetStar() : nullptr);
    }
    case TargetConstraintType::NotActivelyBeingConstructed:
        return !HasBuffFlag(target, BuffEntityBoolModifierType::ActivelyBeingConstructed);
    case TargetConstraintType::ModuleUnderConstruction:
        return target.GetIPlanetModule() && !IsConstructionDone(target) && CanConstructionProgress(target);
    // A constraint without a case counts as not held, so the target is refused and any event comes
    // from the table.
    default: return false;
    }
}

// The constraints whose own test reports, or that never report.
bool ReportsItself(TargetConstraintType constraint)
{
    // IsTargetValid skips the table for these two. For IsExplored that avoids posting the same
    // event twice, and it keeps the silent failures in Holds silent.
    return constraint == TargetConstraintType::IsColonizable || constraint == TargetConstraintType::IsExplored;
}

bool PassesRange(const Entity& target, const Entity* origin, const TargetRangeRequirement& range, bool report)
{
    if (range.type == TargetRangeRequirement::kNone)
        return true;
    // Both real range types measure from the origin, so without one the target is refused, and
    // without an event.
    if (!origin)
        return false;
    if (range.type == TargetRangeRequirement::kDistance) {
        // A range within 0.01 of -1 means unlimited. This comes before the distance test, so it
        // also lets through a target or origin that has no spatial facet.
        if (std::fabs(range.range + 1.0f) <= 0.01f)
            return true;
        // The comparison is strict: at a range of 500 a distance of 500 is out of range. A missing
        // spatial facet on either side falls through to the same out-of-range event.
        if (target.GetISpatial() && origin->GetISpatial() && GetEntityDistance(*origin, target, true) < range.range)
            return true;
        Post(report, {GameEventType::UseAbilityTargetNotInRange, u"IDS_GAMEMESSAGE_USEABILITYTARGETNOTINRANGE"});
        return false;
    }
    if (range.type == TargetRangeRequirement::kReachable) {
        const IMove* move = origin->GetIMove();
        // A result of 0 is read as able to move. The report flag is handed on, so any event for a
        // refusal is left to the movement check and none is posted here.
        return move && move->CheckCanMoveTo(const_cast<Entity*>(&target), report, false) == 0;
    }
    return false;
}

bool IsDeadCandidate(const Entity& candidate)
{
    // IsTargetValid has no such test of its own: the collectors leave out the dead themselves, and
    // a direct caller to whom it matters must do the same.
    return !IsEntityAlive(candidate);
}

} // namespace

namespace {

// A target without buffs is in normal space; one whose buffs phase it out is
// in phase space. The first listed space names the report.
bool PassesSpace(const Entity& target, const TargetFilter& filter, bool report)
{
    // Without a buff container the list of spaces is not consulted: the target passes even a
    // filter that lists only Phase, or no space.
    if (!target.GetIBuffContainer())
        return true;
    const TargetSpaceType space = IsBuffPhasedOut(target) ? TargetSpaceType::Phase : TargetSpaceType::Normal;
    if (std::find(filter.spaces.begin(), filter.spaces.end(), space) != filter.spaces.end())
        return true;
    // An empty list silently refuses a target that has a buff container; the test must stay ahead
    // of the read of spaces[0].
    if (filter.spaces.IsEmpty())
        return false;
    // The event names the space the target is in, not the one wanted: with only two spaces
    // possible here, a filter that starts with Normal failed because the target is in phase space.
    if (filter.spaces[0] == TargetSpaceType::Normal)
        Post(report, {GameEventType::UseAbilityPhaseSpaceTarget, u"IDS_GAMEMESSAGE_USEABILITYPHASESPACETARGET"});
    else
        Post(report, {GameEventType::UseAbilityNormalSpaceTarget, u"IDS_GAMEMESSAGE_USEABILITYNORMALSPACETARGET"});
    return false;
}

} // namespace

// Runs the checks in sequence and leaves at the first failure, so their order decides which event
// a player sees. Ownerships and object kinds are alternatives of which one must match, while the
// constraints must all hold. The unnamed parameter, useKnowledge in the header, is not read.
bool IsTargetValid(const Entity* target, const TargetFilter& filter, bool report, const Entity* acting,
                   const Entity* actingPlayer, const Entity* rangeOrigin, bool, const TargetRangeRequirement& range)
{
    if (!target)
        return false;
    if (!PassesSpace(*target, filter, report))
        return false;
    const PlayerQueries* player = GetPlayerQueries(actingPlayer);
    // Without an acting player, ownership is ignored. With one, an empty ownership list, or an
    // entity that yields no player queries, refuses the target; the empty list does so without an
    // event.
    if (actingPlayer) {
        const bool owned = player && std::any_of(filter.ownerships.begin(), filter.ownerships.end(),
                                                 [&](TargetOwnershipType kind) {
                                                     return MatchesOwnership(*target, kind, *player);
                                                 });
        if (!owned) {
            if (!filter.ownerships.IsEmpty())
                Post(report, OwnershipReport(filter.ownerships[0]));
            return false;
        }
    }
    // none_of is true for an empty list, so a filter that names no object kind accepts nothing.
    if (std::none_of(filter.objects.begin(), filter.objects.end(),
                     [&](TargetObjectType kind) { return MatchesObject(*target, kind); })) {
        Post(report,
             {GameEventType::UseAbilityNoValidObjectType, u"IDS_GAMEMESSAGE_USEABILITYNOVALIDOBJECTTYPE"});
        return false;
    }
    for (const TargetConstraintType constraint : filter.constraints) {
        const auto index = static_cast<int32_t>(constraint);
        // An unknown constraint neither holds nor fails.
        if (index < 0 || index >= EnumCount<TargetConstraintType>())
            continue;
        if (Holds(constraint, *target, acting, player, report))
            continue;
        if (!ReportsItself(constraint))
            Post(report, kConstraintReports[static_cast<size_t>(index)]);
        return false;
    }
    return PassesRange(*target, rangeOrigin, range, report);
}

namespace {

// The body, then its non-body descendants, each offered to the visit until
// it says stop.
template <class Visit>
void ForEachAtOrbitBody(Entity* body, Visit visit)
{
    if (!body)
        return;
    if (!visit(*body))
        return;
    EntityList descendants;
    if (const IParent* parent = body->GetIParent())
        parent->CollectNonOrbitBodyDescendants(descendants, true);
    for (Entity* entity : descendants) {
        if (!visit(*entity))
            return;
    }
}

bool IsFull(const EntityList& output, int32_t maximumCount)
{
    // Counts what the list already held, not just what this call adds: with 3 entries on arrival
    // and a maximum of 5, 2 more fit.
    return maximumCount != -1 && output.Count() >= maximumCount;
}

} // namespace

void CollectTargetsInGravityWell(const TargetFilter& filter, EntityList& output, const Entity& acting,
                                 const Entity* actingPlayer)
{
    ForEachAtOrbitBody(GetEntityOrbitBody(&acting), [&](Entity& candidate) {
        // The empty requirement defaults to no range test, which is why a null range origin is
        // accepted here. There is no maximum either, so the visit never asks to stop.
        if (!IsDeadCandidate(candidate) &&
            IsTargetValid(&candidate, filter, false, &acting, actingPlayer, nullptr, false, {}))
            output.PushBack(&candidate);
        return true;
    });
}

void CollectTargetsInRange(const TargetFilter& filter, EntityList& output, const Entity& acting,
                           const Entity* actingPlayer, const Entity& origin, float range, int32_t maximumCount)
{
    const TargetRangeRequirement requirement{range, TargetRangeRequirement::kDistance};
    // The origin's body supplies the candidates, while the constraints are still judged against
    // the acting entity, which may be elsewhere.
    ForEachAtOrbitBody(GetEntityOrbitBody(&origin), [&](Entity& candidate) {
        if (IsFull(output, maximumCount))
            return false;
        if (!IsDeadCandidate(candidate) &&
            IsTargetValid(&candidate, filter, false, &acting, actingPlayer, &origin, false, requirement))
            output.PushBack(&candidate);
        return true;
    });
}

void CollectTargetsWithinSphere(const TargetFilter& filter, EntityList& output, const Entity& acting,
                                const Entity* actingPlayer, const Entity& searching, const Entity& centre,
                                float radius, int32_t maximumCount)
{
    if (!centre.GetISpatial())
        return;
    const GalaxyPosition& middle = centre.GetISpatial()->GetBasis().position;
    // Tries one candidate and answers whether to go on. Only a full output answers false; a dead,
    // distant or invalid candidate answers true so that the search moves to the next.
    const auto offer = [&](Entity& candidate) {
        if (IsFull(output, maximumCount))
            return false;
        const ISpatial* spatial = candidate.GetISpatial();
        if (!spatial || IsDeadCandidate(candidate))
            return true;
        const float apart = Vector3Length(spatial->GetBasis().position.GetOffsetTo(middle));
        // With a radius of 500 and a candidate radius of 50, a distance of 540 between the centres
        // passes, as 540 <= 550; spheres that just touch also meet. Distance is settled here, so
        // IsTargetValid gets no range requirement.
        if (apart <= radius + spatial->GetRadius() &&
            IsTargetValid(&candidate, filter, false, &acting, actingPlayer, nullptr, false, {}))
            output.PushBack(&candidate);
        return true;
    };
    Entity* body = GetEntityOrbitBody(&searching);
    // Offered before the test for a missing body, so the centre can be collected even when the
    // searching entity is at none.
    if (!offer(const_cast<Entity&>(centre)))
        return;
    // The body is not among its own non-body descendants, so unless it is the centre this is its
    // only way in, and only when it is itself the acting entity.
    if (body == &acting && !offer(const_cast<Entity&>(acting)))
        return;
    if (!body)
        return;
    EntityList descendants;
    if (const IParent* parent = body->GetIParent())
        parent->CollectNonOrbitBodyDescendants(descendants, true);
    // The centre and the acting entity, offered first, are not offered again.
    for (Entity* entity : descendants) {
        // An acting entity that is neither the centre nor the body is skipped here without having
        // been offered, so it is not collected.
        if (entity != &centre && entity != &acting && !offer(*entity))
            return;
    }
}

void CollectTargetsInColumn(const TargetFilter& filter, EntityList& output, const Entity& acting,
                            const Entity* actingPlayer, const Entity& start, const Entity& end, float width,
                            int32_t maximumCount)
{
    if (!start.GetISpatial() || !end.GetISpatial())
        return;
    // Positions relative to the start, so the segment runs from the origin.
    const Vector3 toEnd = GetEntityOffset(start, end);
    // Only the start's orbit body and what is at it are tried; the end entity just gives the
    // segment its direction and length, even if it is at another body.
    ForEachAtOrbitBody(GetEntityOrbitBody(&start), [&](Entity& candidate) {
        if (IsFull(output, maximumCount))
            return false;
        const ISpatial* spatial = candidate.GetISpatial();
        if (!spatial || IsDeadCandidate(candidate))
            return true;
        const float apart = DistanceToSegment({}, toEnd, GetEntityOffset(start, candidate));
        // The width reaches to each side of the segment. With a width of 100, a candidate of
        // radius 30 lying 120 off the line passes, as 120 <= 130; one beyond either end is
        // measured to that end, so the column has rounded ends.
        if (apart <= width + spatial->GetRadius() &&
            IsTargetValid(&candidate, filter, false, &acting, actingPlayer, nullptr, false, {}))
            output.PushBack(&candidate);
        return true;
    });
}

void CollectLinkedTargets(const TargetFilter& filter, EntityList& output, const Entity& source,
                          int32_t maximumCount)
{
    // The fighters of a hangar's squads, then the cargo ships of a trade
    // port and the extractors of a refinery.
    EntityList linked;
    // The order matters when the maximum is small: fighters are offered first and can use up the
    // room before a cargo ship or extractor is reached.
    CollectHangarFighters(source, linked);
    CollectTradeLinkedTargets(source, linked);
    const Entity* player = GetEntityPlayer(&source);
    for (Entity* candidate : linked) {
        if (IsFull(output, maximumCount))
            return;
        // The source serves as acting entity and range origin, but the empty requirement means
        // distance is not tested, so a fighter far from its hangar still counts.
        if (!IsDeadCandidate(*candidate) &&
            IsTargetValid(candidate, filter, false, &source, player, &source, false, {}))
            output.PushBack(candidate);
    }
}

} // namespace Tarv
