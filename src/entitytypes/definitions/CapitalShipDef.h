#pragma once
// The capital ship's definition. Its members stand in the order the ship
// hands them to its facets; the file keeps an older order in two places:
// the HUD part comes before the user-interface part, and the mesh choices,
// exhaust, explosion, the three level tables of its own and the three
// sounds come after the unit sounds. Both orders are part of the format.

#include "entity/model/EntityDef.h"
#include "entitytypes/definitions/MeshChoicePointTables.h"
#include "facets/buffs/AbilityNames.h"
#include "facets/combat/IAttackerDefinition.h"
#include "facets/combat/IBombPlanetDefinition.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/combat/IShieldDefinition.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/movement/IRigidBodyDefinition.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/orders/IFleetMemberDefinition.h"
#include "facets/orders/IFormationMemberDefinition.h"
#include "facets/presentation/IChangeMeshDef.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/presentation/IUnitSoundDefinition.h"
#include "facets/presentation/IUserInterfaceDef.h"
#include "facets/units/ExperienceLevelFloatTable.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/ISquadOwnerDefinition.h"
#include "media/sound/SoundID.h"
#include "particles/effects/ExplosionEffectDefGroupRef.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

namespace Tarv {

class CapitalShipDef final : public DefinedBy<CapitalShipDef> {
public:
    ICapitalShipDefinition* GetICapitalShipDefinition() override { return &capitalShipDefinition; }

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
    // The buff attach, bombing and "Exhaust" points of each mesh of the
    // change-mesh list; not saved.
    MeshChoicePointTables meshPointTables;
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
