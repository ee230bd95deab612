/*
 * Puts a squad owner on an armed module, both set up from parts of the one definition passed to
 * the constructor. The squad numbers are worked out at each call from that definition, the
 * module's buffs and, for fighters, the owner's research, so nothing is cached that a changed buff
 * would leave stale. The mesh and player hooks pass their events on to the hangar, the weapons and
 * the squads.
 */
#include "entitytypes/modules/PlanetModuleOrbit_HangarDefense.h"

#include "entitytypes/definitions/PlanetModuleOrbitDef.h"
#include "facets/BuffCombatQueries.h"
#include "facets/IPlayer.h"
#include "facets/ResearchEnums.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/OwnedByPlayer.h"

#include <cmath>

namespace Tarv {

PlanetModuleOrbit_HangarDefense::PlanetModuleOrbit_HangarDefense(EntityDef& definition)
    : ArmedModule(definition, static_cast<PlanetModuleOrbit_HangarDefenseDef&>(definition).attackerDefinition,
                  static_cast<PlanetModuleOrbit_HangarDefenseDef&>(definition).weaponOwnerDefinition),
      ISquadOwner(static_cast<Entity&>(*this),
                  static_cast<PlanetModuleOrbit_HangarDefenseDef&>(definition).squadOwnerDefinition)
{
}

PlanetModuleOrbit_HangarDefense::~PlanetModuleOrbit_HangarDefense()
{
    // Called from the body because the squad and weapon bases still exist here; they are destroyed
    // as soon as it ends.
    Teardown();
}

PlanetModuleOrbit_HangarDefenseDef& PlanetModuleOrbit_HangarDefense::Def() const
{
    return static_cast<PlanetModuleOrbit_HangarDefenseDef&>(*definition);
}

std::span<EntityDefName, ISquadOwner::kSquadTypeCount> PlanetModuleOrbit_HangarDefense::GetSquadDefNames()
{
    return Def().squadOwnerDefinition.SquadDefNames();
}

bool PlanetModuleOrbit_HangarDefense::AreSquadsActive() const
{
    return !IsDying() && IsConstructionFinished() && !IsConstructionDisabled() &&
           !IsBuffModuleFunctionalityDisabled(*this);
}

int32_t PlanetModuleOrbit_HangarDefense::GetMaxSquads() const
{
    const float bonus = GetBuffModifierSum(*this, BuffEntityModifierType::BonusMaxSquads);
    // Floor and a bare cast differ below zero: with 3 command points a bonus of 1.7 gives 4, and
    // one of -0.5 floors to -1 and gives 2, where a cast would leave 3.
    return static_cast<int32_t>(std::floor(bonus)) + Def().baseCommandPoints;
}

float PlanetModuleOrbit_HangarDefense::GetBonusFightersPerSquad() const
{
    float bonus = GetBuffModifierSum(*this, BuffEntityModifierType::FightersPerSquadron);
    const Entity* player = GetEntityPlayer(*this);
    // A module without an owner, or whose owner has no player facet, gets the buffs' sum alone.
    // The result stays fractional: 0.5 from buffs and 1.0 from research return 1.5.
    if (const IPlayer* facet = player ? player->GetIPlayer() : nullptr)
        bonus += facet->GetResearchFloatModifier(ResearchFloatModifier::HangarFightersPerSquadAdjustment);
    return bonus;
}

void PlanetModuleOrbit_HangarDefense::OnPlayerIndexChanged(int32_t, bool)
{
    SetSquadsPlayerIndex();
}

void PlanetModuleOrbit_HangarDefense::AttachMeshPoints(int32_t)
{
    SetupHangarPoints();
    AttachWeaponPoints();
}

template <class Fields>
void PlanetModuleOrbit_HangarDefense::ArchiveState(Fields& fields)
{
    // The order of these calls is the order of the record, so moving one changes the saved layout.
    ArchiveModuleState(fields);
    ArchiveFacetState(fields, static_cast<ISquadOwner&>(*this));
    ArchiveFacetState(fields, static_cast<IWeaponOwner&>(*this));
}

TARV_SUMMED_STATE(PlanetModuleOrbit_HangarDefense)

} // namespace Tarv
