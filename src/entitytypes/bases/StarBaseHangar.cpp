/*
 * Works out a star base's squad limits and whether its squads are active, from upgrade totals,
 * buff sums and construction state read anew on each call.
 */
#include "entitytypes/bases/StarBaseHangar.h"

#include "entity/model/Entity.h"
#include "facets/BuffCombatQueries.h"
#include "facets/EntityLife.h"
#include "facets/production/IStarBase.h"
#include "facets/units/ISquadOwnerDefinition.h"

#include <cmath>

namespace Tarv {

StarBaseHangar::StarBaseHangar(Entity& base, ISquadOwnerDefinition& definition)
    : ISquadOwner(base, definition), base_(base), definition_(definition)
{
}

std::span<EntityDefName, ISquadOwner::kSquadTypeCount> StarBaseHangar::GetSquadDefNames()
{
    return definition_.SquadDefNames();
}

bool StarBaseHangar::AreSquadsActive() const
{
    // IsHangarBuilt is pure virtual in this class, so this must not run while the base class is
    // being constructed or destroyed.
    return IsEntityAlive(base_) && IsHangarBuilt() &&
           !HasBuffFlag(base_, BuffEntityBoolModifierType::DisableConstruction);
}

int32_t StarBaseHangar::GetMaxSquads() const
{
    const IStarBase* base = base_.GetIStarBase();
    const float upgrades = base ? base->GetUpgradePropertyTotal(false, StarBaseUpgradePropertyType::MaxNumSquads) : 0.0f;
    const float bonus = GetBuffModifierSum(base_, BuffEntityModifierType::BonusMaxSquads);
    // Each total is floored before adding, so fractions do not combine: 1.5 and 2.5 give 3, not 4.
    // A bonus of -0.5 floors to -1 and costs a whole squad, where a bare cast would drop it.
    return static_cast<int32_t>(std::floor(bonus)) + static_cast<int32_t>(std::floor(upgrades));
}

float StarBaseHangar::GetBonusFightersPerSquad() const
{
    return GetBuffModifierSum(base_, BuffEntityModifierType::FightersPerSquadron);
}

} // namespace Tarv
