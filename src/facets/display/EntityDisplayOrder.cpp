/*
 * Compares two entities for a sorted list by running rules from coarse to fine, each answering
 * with an Order, and goes on to the next rule only while the answer is Tied. IsListedBefore is the
 * entry: fleets, then category, then a planet, owner or id rule picked by what both entities are.
 * Facts from other layers come through the callback, so a pair can compare differently once time
 * or detection moves on. Beside it stand a search of a planet's children and a running search for
 * the nearest entity.
 */
#include "facets/display/EntityDisplayOrder.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/combat/IDamage.h"
#include "facets/display/PipCloudKind.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/MovementMath.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IFrigateDefinition.h"

namespace Tarv {

namespace {

// The answer of one rule: x first, y first, or undecided.
enum class Order { XFirst, YFirst, Tied };

// Needs only operator<, so it serves numbers and name views alike. Callers swap the arguments to
// list the larger first.
template <class T>
Order SmallerFirst(T x, T y)
{
    return x < y ? Order::XFirst : (y < x ? Order::YFirst : Order::Tied);
}

Order FirstWhereTrue(bool x, bool y)
{
    return x == y ? Order::Tied : (x ? Order::XFirst : Order::YFirst);
}

Order ThenById(Order order, const Entity& x, const Entity& y)
{
    return order != Order::Tied ? order : SmallerFirst(x.id, y.id);
}

int32_t StoredOwner(const Entity& entity)
{
    return GetEntityPlayerIndex(&entity);
}

int32_t LocalPlayerIndex(const Entity& entity)
{
    return entity.galaxy ? entity.galaxy->GetLocalPlayerIndex() : -1;
}

// A fixed order among definitions for the run: by name.
Order ByDefinitionThenId(const Entity& x, const Entity& y)
{
    return ThenById(SmallerFirst(x.definition->name.View(), y.definition->name.View()), x, y);
}

Order PlanetOrder(const Entity& x, const Entity& y, bool planetFlag, const EntityDisplayOrderCallback& callback)
{
    const int32_t ownerX = StoredOwner(x);
    const int32_t ownerY = StoredOwner(y);
    if (planetFlag)
        return ownerX == ownerY ? SmallerFirst(x.id, y.id) : SmallerFirst(ownerX, ownerY);
    const int32_t local = LocalPlayerIndex(x);
    // Without the -1 test an owner index of -1 would match a missing local player and count as
    // local.
    const bool localX = local != -1 && ownerX == local;
    const bool localY = local != -1 && ownerY == local;
    if (localX && localY)
        return ThenById(SmallerFirst(callback.GetOwnerChangeTime(x), callback.GetOwnerChangeTime(y)), x, y);
    if (localX != localY)
        return FirstWhereTrue(localX, localY);
    // Neither planet is the local player's here, so one detected now, at 0 seconds, precedes one
    // last detected 30 seconds ago.
    return ThenById(
        SmallerFirst(callback.GetSecondsSinceLocalDetection(x), callback.GetSecondsSinceLocalDetection(y)), x, y);
}

float BasePriceCredits(const Entity& frigate)
{
    const IFrigateDefinition* definition = frigate.definition->GetIFrigateDefinition();
    // A definition without the frigate facet counts as free, which puts it behind one with a
    // positive price.
    return definition ? definition->basePrice.credits : 0.0f;
}

Order SameOwnerOrder(const Entity& x, const Entity& y)
{
    const ICapitalShip* capitalX = x.GetICapitalShip();
    const ICapitalShip* capitalY = y.GetICapitalShip();
    // The swapped arguments list the higher level first: x at level 7 and y at 4 call
    // SmallerFirst(4, 7), which gives XFirst.
    if (capitalX && capitalY)
        return ThenById(SmallerFirst(capitalY->GetExperienceLevel(), capitalX->GetExperienceLevel()), x, y);
    if (x.GetIFrigate() && y.GetIFrigate()) {
        Order order = FirstWhereTrue(CanEntityMove(x), CanEntityMove(y));
        if (order == Order::Tied)
            order = SmallerFirst(BasePriceCredits(y), BasePriceCredits(x));
        return order != Order::Tied ? order : ByDefinitionThenId(x, y);
    }
    return ByDefinitionThenId(x, y);
}

Order OwnerOrder(const Entity& x, const Entity& y)
{
    const int32_t ownerX = StoredOwner(x);
    const int32_t ownerY = StoredOwner(y);
    if (ownerX == ownerY)
        return SameOwnerOrder(x, y);
    const int32_t local = LocalPlayerIndex(x);
    if (local != -1) {
        // With local player 2, owner 2 precedes the others and a friendly owner 5 precedes an
        // unfriendly owner 1; the index order at the end settles only pairs these two tests leave
        // tied.
        Order order = FirstWhereTrue(ownerX == local, ownerY == local);
        if (order == Order::Tied)
            order = FirstWhereTrue(IsLocalPlayerFriendlyTo(x, ownerX), IsLocalPlayerFriendlyTo(y, ownerY));
        if (order != Order::Tied)
            return order;
    }
    return SmallerFirst(ownerX, ownerY);
}

Order CategoryOrder(const Entity& x, const Entity& y, const EntityDisplayOrderCallback& callback)
{
    const int32_t categoryX = callback.GetSelectionCategory(x);
    const int32_t categoryY = callback.GetSelectionCategory(y);
    if (categoryX == categoryY)
        return Order::Tied;
    // Reached only when the categories differ: an empire window node then beats a higher category,
    // and between two nodes or two others category 5 precedes category 3.
    const Order nodes = FirstWhereTrue(x.GetIEmpireWindowNode() != nullptr, y.GetIEmpireWindowNode() != nullptr);
    return nodes != Order::Tied ? nodes : SmallerFirst(categoryY, categoryX);
}

} // namespace

bool IsListedBefore(const Entity& x, const Entity& y, bool planetFlag, const EntityDisplayOrderCallback& callback)
{
    Order order = FirstWhereTrue(x.GetIFleet() != nullptr, y.GetIFleet() != nullptr);
    if (order == Order::Tied)
        order = CategoryOrder(x, y, callback);
    if (order == Order::Tied) {
        if (x.GetIPlanet() && y.GetIPlanet())
            order = PlanetOrder(x, y, planetFlag, callback);
        else if (x.GetIPlayerOwned() && y.GetIPlayerOwned())
            order = OwnerOrder(x, y);
        else
            order = SmallerFirst(x.id, y.id);
    }
    // A tie answers false both ways round, as a sort's comparison must for equal elements.
    return order == Order::XFirst;
}

bool PlanetHasModuleOfType(const Entity& planet, PlanetModuleRoleType type, bool finishedOnly)
{
    const IParent* parent = planet.GetIParent();
    if (!parent)
        return false;
    for (const Entity* child : parent->Children()) {
        const IPlanetModule* module = child->GetIPlanetModule();
        const IDamage* damage = child->GetIDamage();
        // A child without a damage facet cannot be dying and so counts as live.
        if (module && module->GetPlanetModuleType() == type && !(damage && damage->IsDying()) &&
            (!finishedOnly || module->IsOperational()))
            return true;
    }
    return false;
}

// Call once per candidate on the same search. The position must be set before the first call,
// since the best distance is kept and not measured again; best stays null until a candidate
// passes.
void FocusCandidateSearch::Consider(Entity* entity, const EntityDisplayOrderCallback& callback)
{
    if (!entity || !entity->GetISpatial() || !callback.CanViewFocusOn(*entity))
        return;
    const float distance = Vector3Length(position.GetOffsetTo(EntityPosition(*entity)));
    if (distance < bestDistance) {
        bestDistance = distance;
        best = entity;
    }
}

} // namespace Tarv
