#pragma once
// The frigate's definition. A frigate has three weapon levels, fixed by its
// owner's research when it is built; the file holds the weapons once, and
// when it gives per-level damage and cooldown factors, reading makes each
// level a copy of those weapons scaled by that level's factors (level 0
// included).
//
// What is written back is the weapons as the file gave them, not level 0
// after its scaling: the factors stay in the file, so writing the scaled
// weapons would scale them again at every later read, and a conversion
// would change the frigate it converts.

#include "entity/model/EntityDef.h"
#include "entitytypes/definitions/MeshChoicePointTables.h"
#include "facets/BuffLevelFloatTable.h"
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
#include "facets/spawned/ICargoShipDef.h"
#include "facets/units/IFrigateDefinition.h"
#include "facets/units/ISquadOwnerDefinition.h"
#include "foundation/containers/FixedArray.h"
#include "media/sound/SoundID.h"
#include "particles/effects/ExplosionEffectDefGroupRef.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

#include <cstdint>

namespace Tarv {

class FrigateDef final : public DefinedBy<FrigateDef> {
public:
    IFrigateDefinition* GetIFrigateDefinition() override { return &frigateDefinition; }

    static constexpr int32_t kWeaponLevelCount = 3;

    // The weapons of a weapon level; a level outside 0 to 2 takes the
    // nearest one.
    IWeaponOwnerDefinition& GetWeaponOwnerDefinition(int32_t level);

    IAttackerDefinition attackerDefinition;
    IFleetMemberDefinition fleetMemberDefinition;
    IBombPlanetDefinition bombPlanetDefinition;
    IFrigateDefinition frigateDefinition;
    IDamageDefinition damageDefinition;
    IHUDDefinition hudDefinition;
    IUserInterfaceDef userInterfaceDefinition{1.5f};
    // The weapons as the file gives them.
    IWeaponOwnerDefinition weaponOwnerDefinition;
    bool hasWeaponLevels = false;
    BuffLevelFloatTable weaponDamageMult;
    BuffLevelFloatTable weaponCooldownMult;
    IRigidBodyDefinition rigidBodyDefinition;
    IShieldDefinition shieldDefinition;
    IShipPhysicsDefinition shipPhysicsDefinition;
    ISquadOwnerDefinition squadOwnerDefinition;
    // Squads the frigate can hold.
    int32_t maxNumCommandPoints = 0;
    IUnitSoundDefinition unitSoundDefinition;
    IChangeMeshDef<10> changeMeshDefinition;
    ParticleSimulationDefinitionRef exhaustParticleSystemName;
    // The buff attach, bombing and "Exhaust" points of each mesh of the
    // change-mesh list; not saved.
    MeshChoicePointTables meshPointTables;
    ExplosionEffectDefGroupRef explosionName;
    SoundID hyperspaceChargingSoundID;
    SoundID hyperspaceTravelSoundID;
    SoundID engineSoundID;
    AbilityNames abilities;
    float maxAntiMatter = -1.0f;
    float antiMatterRestoreRate = -1.0f;
    ICargoShipDef cargoShipDefinition;
    IFormationMemberDefinition formationMemberDefinition;
    IRenderDefinition renderDefinition;

    // Made when the definition is read.
    FixedArray<IWeaponOwnerDefinition, kWeaponLevelCount> weaponLevels;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    void MakeWeaponLevels();

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(attackerDefinition);
        fields(fleetMemberDefinition);
        fields(bombPlanetDefinition);
        fields(frigateDefinition);
        fields(damageDefinition);
        fields(hudDefinition);
        fields(userInterfaceDefinition);
        fields(weaponOwnerDefinition);
        fields(u"hasWeaponLevels", hasWeaponLevels);
        if (hasWeaponLevels) {
            fields(u"weaponDamageMult", weaponDamageMult);
            fields(u"weaponCooldownMult", weaponCooldownMult);
        }
        if constexpr (Fields::kReading)
            MakeWeaponLevels();
        fields(rigidBodyDefinition);
        fields(shieldDefinition);
        fields(shipPhysicsDefinition);
        fields(squadOwnerDefinition);
        fields(u"maxNumCommandPoints", maxNumCommandPoints);
        fields(unitSoundDefinition);
        fields(changeMeshDefinition);
        fields(u"ExhaustParticleSystemName", exhaustParticleSystemName);
        fields(u"ExplosionName", explosionName);
        fields(u"HyperspaceChargingSoundID", hyperspaceChargingSoundID);
        fields(u"HyperspaceTravelSoundID", hyperspaceTravelSoundID);
        fields(u"EngineSoundID", engineSoundID);
        fields(abilities);
        fields(u"MaxAntiMatter", maxAntiMatter);
        fields(u"AntiMatterRestoreRate", antiMatterRestoreRate);
        fields(cargoShipDefinition);
        fields(formationMemberDefinition);
        fields(renderDefinition);
    }
};

} // namespace Tarv
