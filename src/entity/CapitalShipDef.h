#pragma once
// The capital ship's definition. Its members stand in the order the ship
// hands them to its facets; the file keeps an older order in two places:
// the HUD part comes before the user-interface part, and the mesh choices,
// exhaust, explosion, the three level tables of its own and the three
// sounds come after the unit sounds. Both orders are part of the format.

#include "entity/EntityDef.h"
#include "facets/AbilityNames.h"
#include "facets/ExperienceLevelFloatTable.h"
#include "facets/IAttackerDefinition.h"
#include "facets/IBombPlanetDefinition.h"
#include "facets/ICapitalShipDefinition.h"
#include "facets/IChangeMeshDef.h"
#include "facets/IDamageDefinition.h"
#include "facets/IFleetMemberDefinition.h"
#include "facets/IFormationMemberDefinition.h"
#include "facets/IHUDDefinition.h"
#include "facets/IRenderDefinition.h"
#include "facets/IRigidBodyDefinition.h"
#include "facets/IShieldDefinition.h"
#include "facets/IShipPhysicsDefinition.h"
#include "facets/ISquadOwnerDefinition.h"
#include "facets/IUnitSoundDefinition.h"
#include "facets/IUserInterfaceDef.h"
#include "facets/IWeaponOwnerDefinition.h"
#include "media/SoundID.h"
#include "particles/ExplosionEffectDefGroupRef.h"
#include "particles/ParticleSimulationDefinitionRef.h"

namespace Tarv {

class CapitalShipDef final : public DefinedBy<CapitalShipDef> {
public:
    AbilityNames abilities;
    IAttackerDefinition attackerDefinition;
    IFleetMemberDefinition fleetMemberDefinition;
    IBombPlanetDefinition bombPlanetDefinition;
    ICapitalShipDefinition capitalShipDefinition;
    IDamageDefinition damageDefinition;
    IUserInterfaceDef userInterfaceDefinition{1.25f};
    IHUDDefinition hudDefinition;
    IWeaponOwnerDefinition weaponOwnerDefinition;
    IRigidBodyDefinition rigidBodyDefinition;
    IShieldDefinition shieldDefinition;
    IShipPhysicsDefinition shipPhysicsDefinition;
    ISquadOwnerDefinition squadOwnerDefinition;
    IChangeMeshDef<10> changeMeshDefinition;
    ParticleSimulationDefinitionRef exhaustParticleSystemName;
    ExplosionEffectDefGroupRef explosionName;
    // Squads the ship can hold, and its weapons' cooldown decrease and
    // damage increase, by experience level.
    ExperienceLevelFloatTable commandPoints;
    ExperienceLevelFloatTable weaponCooldownDecreasePerc;
    ExperienceLevelFloatTable weaponDamageIncreasePerc;
    SoundID hyperspaceChargingSoundID;
    SoundID hyperspaceTravelSoundID;
    SoundID engineSoundID;
    IUnitSoundDefinition unitSoundDefinition;
    IFormationMemberDefinition formationMemberDefinition;
    IRenderDefinition renderDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(abilities);
        fields(attackerDefinition);
        fields(fleetMemberDefinition);
        fields(bombPlanetDefinition);
        fields(capitalShipDefinition);
        fields(damageDefinition);
        fields(hudDefinition);
        fields(userInterfaceDefinition);
        fields(weaponOwnerDefinition);
        fields(rigidBodyDefinition);
        fields(shieldDefinition);
        fields(shipPhysicsDefinition);
        fields(squadOwnerDefinition);
        fields(unitSoundDefinition);
        fields(changeMeshDefinition);
        fields(u"ExhaustParticleSystemName", exhaustParticleSystemName);
        fields(u"ExplosionName", explosionName);
        fields(u"CommandPoints", commandPoints);
        fields(u"weaponCooldownDecreasePerc", weaponCooldownDecreasePerc);
        fields(u"weaponDamageIncreasePerc", weaponDamageIncreasePerc);
        fields(u"HyperspaceChargingSoundID", hyperspaceChargingSoundID);
        fields(u"HyperspaceTravelSoundID", hyperspaceTravelSoundID);
        fields(u"EngineSoundID", engineSoundID);
        fields(formationMemberDefinition);
        fields(renderDefinition);
    }
};

} // namespace Tarv
