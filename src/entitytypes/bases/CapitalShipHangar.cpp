/*
 * Answers the squad owner's questions from the ship's present state: its life, hyperspace drive,
 * level and buffs. The answers are worked out at each call and not kept, so a change of level or
 * buff shows the next time one is asked for.
 */
#include "entitytypes/bases/CapitalShipHangar.h"

#include "entity/model/Entity.h"
#include "entitytypes/definitions/CapitalShipDef.h"
#include "facets/BuffCombatQueries.h"
#include "facets/EntityLife.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IHyperspace.h"
#include "facets/units/ICapitalShip.h"

#include <cmath>

namespace Tarv {

CapitalShipHangar::CapitalShipHangar(Entity& ship, CapitalShipDef& definition)
    : ISquadOwner(ship, definition.squadOwnerDefinition), ship_(ship), definition_(definition)
{
}

std::span<EntityDefName, ISquadOwner::kSquadTypeCount> CapitalShipHangar::GetSquadDefNames()
{
    return definition_.squadOwnerDefinition.SquadDefNames();
}

bool CapitalShipHangar::AreSquadsActive() const
{
    const IHyperspace* drive = ship_.GetIHyperspace();
    // A drive that is only charging does not count as travelling, so squads stay active until the
    // jump itself. A ship without a drive never travels here.
    const bool travelling =
        drive && (drive->state == IHyperspace::kHyperspace || drive->state == IHyperspace::kWormhole);
    if (!IsEntityAlive(ship_) || travelling)
        return false;
    return !HasBuffFlag(ship_, BuffEntityBoolModifierType::DisableConstruction);
}

int32_t CapitalShipHangar::GetMaxSquads() const
{
    const ICapitalShip* ship = ship_.GetICapitalShip();
    const float points = definition_.commandPoints.GetValueForLevel(ship ? ship->GetExperienceLevel() : 0);
    const float bonus = GetBuffModifierSum(ship_, BuffEntityModifierType::BonusMaxSquads);
    // Flooring each part first means fractions never add up to a squad: 2.6 points and a bonus of
    // 0.6 give 2 + 0 = 2, not 3.
    return static_cast<int32_t>(std::floor(points)) + static_cast<int32_t>(std::floor(bonus));
}

float CapitalShipHangar::GetBonusFightersPerSquad() const
{
    return GetBuffModifierSum(ship_, BuffEntityModifierType::FightersPerSquadron);
}

const Mesh* CapitalShipHangar::GetHangarMesh() const
{
    const ICollidable* collidable = ship_.GetICollidable();
    return collidable ? collidable->GetCollisionMesh() : nullptr;
}

} // namespace Tarv
