/*
 * Works out how a unit stacks, groups, is listed and is drawn as an icon by testing which facets
 * its entity has. A new kind of unit needs its own test in these functions, or it takes their
 * fallback answers.
 */
#include "entitytypes/bases/UnitPresentation.h"

#include "entity/model/EntityDef.h"
#include "facets/IPlayerOwned.h"
#include "facets/TradeCombatQueries.h"
#include "facets/combat/IDamage.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/spawned/ISpaceMine.h"
#include "facets/squads/ISquad.h"
#include "facets/production/IStarBase.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IFrigate.h"

namespace Tarv {

namespace {

// The kinds that fold together, each matched only by its own kind.
bool SameStackingKind(const Entity& a, const Entity& b)
{
    // The facet must be present on both sides. Capital ships and star bases have no pair here.
    return (a.GetIFrigate() && b.GetIFrigate()) || (a.GetIPlanetModule() && b.GetIPlanetModule()) ||
           (a.GetISpaceMine() && b.GetISpaceMine()) || (a.GetISquad() && b.GetISquad());
}

int32_t OwnerIndex(const Entity& entity)
{
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    return owned ? owned->GetPlayerIndex() : -1;
}

} // namespace

bool UnitPresentation::CanStackWith(const Entity& other) const
{
    // Names are compared by their text, so two definition objects with the same name still match.
    // Two units without an owner facet both give -1 and count as having the same owner.
    return SameStackingKind(unit_, other) && unit_.definition->name.View() == other.definition->name.View() &&
           OwnerIndex(unit_) == OwnerIndex(other);
}

bool UnitPresentation::IsListedAsChild() const
{
    const IDamage* damage = unit_.GetIDamage();
    // A unit without a damage facet counts as not dying.
    return !(damage && damage->IsDying()) && !IsCargoShip(unit_);
}

int32_t UnitPresentation::GetGroupKey() const
{
    // The conditional binds looser than ||, so the whole chain is its condition: a frigate gives
    // 0, a mine 1.
    return unit_.GetICapitalShip() || unit_.GetIFrigate() || unit_.GetISquad() ? 0 : 1;
}

bool UnitPresentation::IsShipIcon() const
{
    return unit_.GetICapitalShip() || unit_.GetIFrigate();
}

MainViewIconKind UnitPresentation::GetIconKind() const
{
    // The first match wins, so the order matters for an entity with more than one of these facets.
    if (unit_.GetICapitalShip())
        return MainViewIconKind::CapitalShip;
    if (unit_.GetIFrigate())
        return MainViewIconKind::Frigate;
    if (unit_.GetISquad())
        return MainViewIconKind::Squad;
    if (unit_.GetIStarBase())
        return MainViewIconKind::StarBase;
    if (unit_.GetISpaceMine())
        return MainViewIconKind::SpaceMine;
    return MainViewIconKind::Module;
}

} // namespace Tarv
