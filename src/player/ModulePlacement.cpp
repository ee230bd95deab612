/*
 * Chooses where around a planet a module or a mine goes. FindModulePosition packs its arguments
 * into a Placement and runs a chain of strategies for the type: a strategy writes the position and
 * returns true, or returns false so that the next is tried, and a random ring point ends a chain
 * that found nothing. The entry points that take a definition look up the radii and the prototype
 * first, and the adjusting ones then ask the orbit body for a free spot. Draws come from one
 * synchronised stream, so adding, dropping or reordering a strategy also changes what later draws
 * return.
 */
#include "player/ModulePlacement.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerLookup.h"
#include "facets/combat/IAttacker.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/Core.h"
#include "foundation/RandomDraws.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "player/knowledge/PlanetPredicates.h"

#include <array>
#include <span>

namespace Tarv::ModulePlacement {

namespace {

using enum PlanetModuleRoleType;

// A module's own tries, then the ring.
constexpr int32_t kSpreadTries = 25;

RandomStream& Random()
{
    return GetCore().SynchronisedRandom();
}

// The position refers to the caller's own variable, so a strategy's write reaches the caller
// directly. The outer radius stands before the inner one, and FindModulePosition fills the fields
// in this order.
struct Placement {
    Entity& planet;
    int32_t owner;
    float outer;
    float inner;
    GalaxyPosition& position;
};

// Null for a body that has no planet facet or no modules record, so callers test the result before
// walking it.
const EntityList* ModulesAt(const Entity& planet)
{
    IPlanet* facet = const_cast<Entity&>(planet).GetIPlanet();
    PlanetModules* modules = facet ? facet->GetModules() : nullptr;
    return modules ? &modules->AllModules() : nullptr;
}

// The entity must have a spatial facet, which is not tested here. NearModuleOfType filters its
// candidates by that facet for this reason.
const GalaxyPosition& PositionOf(const Entity& entity)
{
    return entity.GetISpatial()->GetBasis().position;
}

// Puts the position exactly on one randomly drawn module of the type; Invalid stands for a module
// of whatever type. Moving off that module is left to Scatter or to the later adjusting step.
bool NearModuleOfType(Placement& at, PlanetModuleRoleType type)
{
    const EntityList* all = ModulesAt(at.planet);
    if (!all)
        return false;
    EntityList ofType;
    if (type != Invalid)
        CollectModulesOfType(*all, ofType, type, false);
    EntityList candidates;
    for (Entity* module : type == Invalid ? *all : ofType) {
        if (module->GetISpatial())
            candidates.PushBack(module);
    }
    // Leaving before the draw means that a failed search takes nothing from the shared stream.
    if (candidates.IsEmpty())
        return false;
    at.position = PositionOf(**candidates.ConstIteratorAt(Random().RandomIndex(candidates.Count())));
    return true;
}

// A null entity or one without an attacker facet has range 0, which PlaceWeaponDefence takes as
// having no range to spread by.
float AttackRangeOf(const Entity* entity)
{
    const IAttacker* attacker = entity ? const_cast<Entity*>(entity)->GetIAttacker() : nullptr;
    return attacker ? attacker->GetAttackRange() : 0.0f;
}

// Takes the first module of the type, in list order, that fewer than two defences cover; no draw
// is made. With two defences of range 1000 at distances 800 and 1500, covering is 1 and the module
// is chosen. A third defence at 900 makes it 2 and the module is passed over.
bool NearUnprotectedModule(Placement& at, PlanetModuleRoleType type)
{
    const EntityList* all = ModulesAt(at.planet);
    if (!all)
        return false;
    EntityList guarded;
    CollectModulesOfType(*all, guarded, type, false);
    EntityList defences;
    CollectModulesOfType(*all, defences, WEAPONDEFENSE, false);
    for (Entity* module : guarded) {
        int32_t covering = 0;
        for (Entity* defence : defences) {
            const float distance = Vector3Length(PositionOf(*defence).GetOffsetTo(PositionOf(*module)));
            // A distance equal to the range still counts as covered.
            covering += distance <= AttackRangeOf(defence) ? 1 : 0;
        }
        if (covering < 2) {
            at.position = PositionOf(*module);
            return true;
        }
    }
    return false;
}

// The direction from the planet toward the neighbour, turned about the
// planet's up axis by up to the jump angle either way, in the planet's
// plane.
bool TowardNeighbour(Placement& at, const EntityList& neighbours)
{
    if (neighbours.IsEmpty())
        return false;
    Entity* neighbour = *neighbours.ConstIteratorAt(Random().RandomIndex(neighbours.Count()));
    const GalaxyBasis& basis = at.planet.GetISpatial()->GetBasis();
    const Vector3 up = basis.orientation.Row(1);
    Vector3 toward = PositionOf(*neighbour).GetOffsetTo(basis.position);
    // Taking away the part along the up axis flattens the offset into the planet's plane. An
    // offset of (3, 4, 0) with up (0, 1, 0) has a dot product of 4 and becomes (3, 0, 0), then (1,
    // 0, 0) once normalised.
    toward = toward - up * Dot(toward, up);
    NormalizeVector3(toward);
    const float limit = GetGameplayConstants().jumpAngle.radians;
    Matrix3 turn;
    MakeAxisAngleMatrix(turn, up, Random().NextFloatInRange(-limit, limit));
    // The direction has length 1, so the spot lies at the outer radius; the inner radius plays no
    // part in this strategy.
    at.position = basis.position.Offset(RotateVector3(toward, turn) * at.outer);
    at.position.Normalize();
    return true;
}

// Adds to the list without clearing it, so callers pass an empty one. Connections whose other end
// is missing or is no planet are skipped. A planet reached by two connections would be listed
// twice and so be twice as likely to be drawn.
void ConnectedPlanetsMatching(const Entity& planet, const IsPlanetValid& predicate, EntityList& found)
{
    const IOrbitBody* body = const_cast<Entity&>(planet).GetIOrbitBody();
    if (!body)
        return;
    for (Entity* connection : body->AllConnections()) {
        Entity* other = GetConnectionOtherEnd(*connection, planet);
        if (other && other->GetIPlanet() && predicate.Test(*other))
            found.PushBack(other);
    }
}

bool TowardHostileNeighbour(Placement& at)
{
    Entity* player = at.planet.galaxy ? at.planet.galaxy->GetPlayerEntity(at.owner) : nullptr;
    EntityList nearest;
    // Only the result matters here and the list is not read again. When the search finds nothing
    // from this planet, the strategy gives up before looking at neighbours.
    if (!FindNearestAttackablePlanets(player, at.planet, nearest))
        return false;
    const IsPlanetAttackable attackable(at.owner);
    const IsPlanetFriendly friendly(at.owner);
    EntityList neighbours;
    ConnectedPlanetsMatching(at.planet, IsPlanetAny(at.owner), neighbours);
    EntityList hostile;
    for (Entity* neighbour : neighbours) {
        EntityList beyond;
        // A neighbour counts if the owner can attack it, or if it is not friendly and the search
        // succeeds from there. The cheap test comes first and spares the search.
        if (attackable.Test(*neighbour) ||
            (!friendly.Test(*neighbour) && FindNearestAttackablePlanets(player, *neighbour, beyond)))
            hostile.PushBack(neighbour);
    }
    return TowardNeighbour(at, hostile);
}

// The predicate is built from the placing owner's index, so neighbours are judged from that
// player's side even when the planet belongs to someone else.
template <class Predicate>
bool TowardNeighbourOfKind(Placement& at)
{
    EntityList neighbours;
    ConnectedPlanetsMatching(at.planet, Predicate(at.owner), neighbours);
    return TowardNeighbour(at, neighbours);
}

// Repeated entries are the weights: 6 of the 15 are frigate factories, so with an even shuffle one
// comes first 40% of the time. A type the planet lacks simply fails and the next entry is tried.
// The shuffle runs before the planet is looked at, so it uses the stream even if no entry matches.
bool WeightedModuleNeighbour(Placement& at)
{
    std::array order = {FRIGATEFACTORY,     FRIGATEFACTORY,     FRIGATEFACTORY,    FRIGATEFACTORY,
                        FRIGATEFACTORY,     FRIGATEFACTORY,     CAPITALSHIPFACTORY, CAPITALSHIPFACTORY,
                        RESEARCHCOMBAT,     RESEARCHCOMBAT,     RESEARCHNONCOMBAT, RESEARCHNONCOMBAT,
                        CULTURE,            REFINERY,           TRADEPORT};
    DrawAndRemoveShuffleInPlace(Random(), std::span<PlanetModuleRoleType>(order));
    for (const PlanetModuleRoleType type : order) {
        if (NearModuleOfType(at, type))
            return true;
    }
    return false;
}

GalaxyPosition RingPoint(const Placement& at)
{
    // With radii 2000 and 5000 a draw of 0.5 gives a width of 1500. The draw has its own statement
    // because the next call is handed the same stream, and C++ leaves the order of evaluation
    // within one argument list open.
    const float width = (at.outer - at.inner) * Random().NextFloat();
    return IOrbitBody::RandomPointAroundBody(Random(), at.planet, width, at.inner, at.outer);
}

// A point of the ring at least the spread clear of what stands there.
bool SpreadPlacement(Placement& at, float spread)
{
    const IOrbitBody* body = at.planet.GetIOrbitBody();
    // Without an orbit body the loop does not run and the strategy fails. The number of tries used
    // decides how far the stream has moved on.
    for (int32_t i = 0; body && i < kSpreadTries; ++i) {
        const GalaxyPosition candidate = RingPoint(at);
        if (body->IsPlacementValid(candidate, spread, at.inner, at.outer)) {
            at.position = candidate;
            return true;
        }
    }
    return false;
}

// Cannot fail, which makes it the last resort: a planet without an orbit body gives its own
// position.
void InTheRing(Placement& at)
{
    at.position = at.planet.GetIOrbitBody() ? RingPoint(at) : PositionOf(at.planet);
}

// Moved by a random direction times the range times [0.25, 1.25].
void Scatter(Placement& at, float range)
{
    const Vector3 direction = Random().GetRandomUnitVector();
    at.position = at.position.Offset(direction * (range * Random().NextFloatInRange(0.25f, 1.25f)));
    at.position.Normalize();
}

// Prefers an underguarded module, in the order of the list below, then a module picked by chance,
// then open room in the ring.
void PlaceWeaponDefence(Placement& at, Entity* prototype)
{
    bool found = false;
    for (const PlanetModuleRoleType guarded :
         {FRIGATEFACTORY, CAPITALSHIPFACTORY, RESEARCHCOMBAT, RESEARCHNONCOMBAT, CULTURE, JUMPBLOCKER, REFINERY,
          TRADEPORT}) {
        if ((found = NearUnprotectedModule(at, guarded)))
            break;
    }
    // One draw serves both tests below and is made even when a module was found. A draw of 0.2
    // tries a jump blocker and then the weighted pick, 0.5 tries only the weighted pick, and 0.8
    // tries neither.
    const float draw = Random().NextFloat();
    if (!found && draw <= 0.33f)
        found = NearModuleOfType(at, JUMPBLOCKER);
    if (!found && draw <= 0.66f)
        found = WeightedModuleNeighbour(at);
    const float range = AttackRangeOf(prototype);
    // A found module with range 1000 is left by 250 to 1250; with range 0 the position stays on
    // the module. If nothing was found, range 1000 asks for a spot with 500 clear, and the plain
    // ring point follows if that fails or there is no range.
    if (found && range > 0.0f)
        Scatter(at, range);
    else if (!found && !(range > 0.0f && SpreadPlacement(at, range * 0.5f)))
        InTheRing(at);
}

} // namespace

void FindModulePosition(PlanetModuleRoleType type, int32_t owner, Entity& planet, GalaxyPosition& position,
                        float outerRadius, float innerRadius, Entity* context)
{
    Placement at{planet, owner, outerRadius, innerRadius, position};
    bool placed = false;
    // The chains rely on || stopping at the first success: a later strategy would overwrite the
    // position and use more draws.
    switch (type) {
    case JUMPBLOCKER:
        placed = TowardHostileNeighbour(at) || TowardNeighbourOfKind<IsPlanetNeutral>(at) ||
                 TowardNeighbourOfKind<IsPlanetUnexplored>(at) || TowardNeighbourOfKind<IsPlanetFriendly>(at) ||
                 NearModuleOfType(at, Invalid);
        break;
    case WEAPONDEFENSE:
        // Returns at once because this strategy ends in its own ring point.
        PlaceWeaponDefence(at, context);
        return;
    case SPACEMINE:
        // The laying ability's range table spreads mines once abilities
        // answer it.
        placed = TowardHostileNeighbour(at) || TowardNeighbourOfKind<IsPlanetNeutral>(at) ||
                 TowardNeighbourOfKind<IsPlanetUnexplored>(at) || NearModuleOfType(at, WEAPONDEFENSE) ||
                 NearModuleOfType(at, HANGARDEFENSE) || NearModuleOfType(at, Invalid);
        break;
    case FRIGATEFACTORY:
    case CAPITALSHIPFACTORY:
        placed = NearModuleOfType(at, type) ||
                 NearModuleOfType(at, type == FRIGATEFACTORY ? CAPITALSHIPFACTORY : FRIGATEFACTORY) ||
                 TowardHostileNeighbour(at) || TowardNeighbourOfKind<IsPlanetNeutral>(at) ||
                 TowardNeighbourOfKind<IsPlanetFriendly>(at) || TowardNeighbourOfKind<IsPlanetUnexplored>(at) ||
                 NearModuleOfType(at, Invalid);
        break;
    case TRADEPORT:
    case REFINERY:
        // There is no step toward other modules here, so without a matching neighbour these types
        // go straight to the ring.
        placed = TowardNeighbourOfKind<IsPlanetFriendly>(at) || TowardNeighbourOfKind<IsPlanetUnexplored>(at);
        break;
    default:
        // A repair platform skips the search for other repair platforms, though the step that
        // takes whatever module there is can still pick one.
        placed = NearModuleOfType(at, WEAPONDEFENSE) || (type != REPAIRPLATFORM && NearModuleOfType(at, REPAIRPLATFORM)) ||
                 NearModuleOfType(at, Invalid) || SpreadPlacement(at, 0.0f);
        break;
    }
    if (!placed)
        InTheRing(at);
}

namespace {

// Null if the callback is absent, the name has no definition, or the definition is not a module's.
IPlanetModuleDefinition* ModuleDefinitionOf(EntityDefName& name)
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    EntityDef* definition = definitions ? definitions->FindDefinition(name) : nullptr;
    return definition ? definition->GetIPlanetModuleDefinition() : nullptr;
}

PlanetModules* ModulesOf(Entity& planet)
{
    IPlanet* facet = planet.GetIPlanet();
    return facet ? facet->GetModules() : nullptr;
}

} // namespace

// Returns the default position if the planet has no modules record or the name is no module
// definition, so the result alone does not tell success from failure. A missing prototype is
// passed on as null, which for a weapon defence means range 0.
GalaxyPosition FindModulePositionForDefinition(Entity& planet, EntityDefName& name)
{
    GalaxyPosition position;
    PlanetModules* modules = ModulesOf(planet);
    const IPlanetModuleDefinition* module = ModuleDefinitionOf(name);
    if (!modules || !module)
        return position;
    EntityDefCallback* definitions = GetEntityDefCallback();
    Entity* prototype = definitions ? definitions->GetPrototypeEntity(name, -1) : nullptr;
    FindModulePosition(module->planetModuleRoleType, GetEntityPlayerIndex(&planet), planet, position,
                       modules->GetMaxModulePlacementRadius(name), modules->GetMinModulePlacementRadius(name),
                       prototype);
    return position;
}

// The position is written only on success; on false the caller keeps the value it passed in.
bool AdjustModulePosition(Entity& planet, EntityDefName& name, GalaxyPosition& position)
{
    PlanetModules* modules = ModulesOf(planet);
    const IPlanetModuleDefinition* module = ModuleDefinitionOf(name);
    const IOrbitBody* body = planet.GetIOrbitBody();
    if (!modules || !module || !body)
        return false;
    // Steps of one to two footprints, as the modules a definition spawns
    // beside the first find their room.
    const float footprint = module->placementRadius;
    GalaxyPosition found;
    // With a placement radius of 300 the last two arguments are 600 and 1200, one and two times
    // the module's full width.
    if (!body->FindPlacementPosition(position, found, Random(), footprint, modules->GetMinModulePlacementRadius(name),
                                     modules->GetMaxModulePlacementRadius(name), 2.0f * footprint,
                                     4.0f * footprint))
        return false;
    position = found;
    return true;
}

// The incoming position is not used. On false it has still been overwritten and holds the
// unadjusted first choice.
bool FindAndAdjustModulePosition(Entity& planet, EntityDefName& name, GalaxyPosition& position)
{
    position = FindModulePositionForDefinition(planet, name);
    return AdjustModulePosition(planet, name, position);
}

// The radii come inner first here and outer first in FindModulePosition, so the call below swaps
// them. On false the position holds the spot chosen before the search for free room.
bool FindMinePosition(Entity& planet, int32_t owner, float innerRadius, float outerRadius, float extent,
                      GalaxyPosition& position, Entity* context)
{
    FindModulePosition(SPACEMINE, owner, planet, position, outerRadius, innerRadius, context);
    const IOrbitBody* body = planet.GetIOrbitBody();
    GalaxyPosition found;
    if (!body || !body->FindPlacementPosition(position, found, Random(), extent, innerRadius, outerRadius,
                                              2.0f * extent, 4.0f * extent))
        return false;
    position = found;
    return true;
}

} // namespace Tarv::ModulePlacement
