/*
 * Gathers the star base's parts in one record and lists them once for both loading and saving. The
 * visitor passed to the list decides the direction, and each part then handles its own fields.
 */
#pragma once
// The star base's definition: its abilities, attack, damage, HUD,
// user-interface, weapon, shield and hangar parts, its own part, its mesh
// choices (by upgrade level), unit sounds, explosion, formation and render
// parts, the cargo ships it keeps as a trade port, and how it is built,
// turns and moves.

#include "entity/EntityDef.h"
#include "facets/AbilityNames.h"
#include "facets/CargoShipControllerDef.h"
#include "facets/IAttackerDefinition.h"
#include "facets/IAutoRotateDef.h"
#include "facets/IBuildOverTimeDefinition.h"
#include "facets/IChangeMeshDef.h"
#include "facets/IDamageDefinition.h"
#include "facets/IFormationMemberDefinition.h"
#include "facets/IHUDDefinition.h"
#include "facets/IRenderDefinition.h"
#include "facets/IRigidBodyDefinition.h"
#include "facets/IShieldDefinition.h"
#include "facets/IShipPhysicsDefinition.h"
#include "facets/ISquadOwnerDefinition.h"
#include "facets/IStarBaseDef.h"
#include "facets/IUnitSoundDefinition.h"
#include "facets/IUserInterfaceDef.h"
#include "facets/IWeaponOwnerDefinition.h"
#include "particles/ExplosionEffectDefGroupRef.h"

namespace Tarv {

// Members are declared in the same order as the list below, but only the order of the calls in
// ArchiveFields sets the file's layout.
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
    // The argument makes this a different type from the capital ship's IChangeMeshDef<10>.
    IChangeMeshDef<25> changeMeshDefinition;
    IUnitSoundDefinition unitSoundDefinition;
    ExplosionEffectDefGroupRef explosionName;
    IFormationMemberDefinition formationMemberDefinition;
    IRenderDefinition renderDefinition;
    CargoShipControllerDef tradePortDefinition;
    IBuildOverTimeDefinition buildOverTimeDefinition;
    IAutoRotateDef autoRotateDefinition;
    IShipPhysicsDefinition shipPhysicsDefinition;
    IRigidBodyDefinition rigidBodyDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    // Fields is a reader or a writer, so a statement added here runs on both loading and saving.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // A call with one argument runs the part's own Read or Write; the visitor adds no label
        // for the part itself.
        fields(abilities);
        fields(attackerDefinition);
        fields(damageDefinition);
        fields(hudDefinition);
        fields(userInterfaceDefinition);
        fields(weaponOwnerDefinition);
        fields(shieldDefinition);
        fields(squadOwnerDefinition);
        fields(starBaseDefinition);
        // The mesh choices come before the unit sounds here, while CapitalShipDef lists them
        // after, so the order of one list cannot be copied to the other.
        fields(changeMeshDefinition);
        fields(unitSoundDefinition);
        // This value is no inline part and needs its label. The visitor drops the read's result,
        // so a missing label does not keep the parts below from being read.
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
