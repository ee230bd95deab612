#pragma once
// The star base's definition: its abilities, attack, damage, HUD,
// user-interface, weapon, shield and hangar parts, its own part, its mesh
// choices (by upgrade level), unit sounds, explosion, formation and render
// parts, the cargo ships it keeps as a trade port, and how it is built,
// turns and moves.

#include "entity/model/EntityDef.h"
#include "entitytypes/definitions/MeshChoicePointTables.h"
#include "facets/buffs/AbilityNames.h"
#include "facets/combat/IAttackerDefinition.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/combat/IShieldDefinition.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/movement/IAutoRotateDef.h"
#include "facets/movement/IRigidBodyDefinition.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/orders/IFormationMemberDefinition.h"
#include "facets/presentation/IChangeMeshDef.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/presentation/IUnitSoundDefinition.h"
#include "facets/presentation/IUserInterfaceDef.h"
#include "facets/production/IBuildEffectHolder.h"
#include "facets/production/IBuildOverTimeDefinition.h"
#include "facets/production/IStarBaseDef.h"
#include "facets/spawned/CargoShipControllerDef.h"
#include "facets/units/ISquadOwnerDefinition.h"
#include "particles/effects/ExplosionEffectDefGroupRef.h"

namespace Tarv {

class StarBaseDef final : public DefinedBy<StarBaseDef> {
public:
    AbilityNames abilities;
    IAttackerDefinition attackerDefinition;
    IDamageDefinition damageDefinition;
    IHUDDefinition hudDefinition;
    IUserInterfaceDef userInterfaceDefinition{1.25f};
    IWeaponOwnerDefinition weaponOwnerDefinition;
    IShieldDefinition shieldDefinition;
    ISquadOwnerDefinition squadOwnerDefinition;
    IStarBaseDef starBaseDefinition;
    IChangeMeshDef<25> changeMeshDefinition;
    // The buff attach points of each mesh of the list; not saved.
    MeshChoicePointTables meshPointTables;
    IUnitSoundDefinition unitSoundDefinition;
    ExplosionEffectDefGroupRef explosionName;
    IFormationMemberDefinition formationMemberDefinition;
    IRenderDefinition renderDefinition;
    CargoShipControllerDef tradePortDefinition;
    IBuildOverTimeDefinition buildOverTimeDefinition;
    IAutoRotateDef autoRotateDefinition;
    IShipPhysicsDefinition shipPhysicsDefinition;
    IRigidBodyDefinition rigidBodyDefinition;
    // Read from the mesh by the first star base set up; not in the file.
    BuildEffectList buildEffects;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(abilities);
        fields(attackerDefinition);
        fields(damageDefinition);
        fields(hudDefinition);
        fields(userInterfaceDefinition);
        fields(weaponOwnerDefinition);
        fields(shieldDefinition);
        fields(squadOwnerDefinition);
        fields(starBaseDefinition);
        fields(changeMeshDefinition);
        fields(unitSoundDefinition);
        fields(u"ExplosionName", explosionName);
        fields(formationMemberDefinition);
        fields(renderDefinition);
        fields(tradePortDefinition);
        fields(buildOverTimeDefinition);
        fields(autoRotateDefinition);
        fields(shipPhysicsDefinition);
        fields(rigidBodyDefinition);
    }
};

} // namespace Tarv
