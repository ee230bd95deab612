#pragma once
// The definitions of the orbital planet modules. Every module kind reads
// the shared parts first (user interface, abilities, antimatter, damage,
// HUD, the module part, turning, shield, unit sounds, meshes by level,
// explosion, icons, render, formation, construction) and then its own:
// a hangar defence its squads, weapons, command points and attack part
// (in that order, so its attack part comes last); a weapon defence its
// attack part and then its weapons; a trade port its cargo ships and trade
// income; a refinery its cargo ships. A ship factory and a standard module
// add nothing to the file.

#include "entity/model/EntityDef.h"
#include "entitytypes/definitions/MeshChoicePointTables.h"
#include "facets/buffs/AbilityNames.h"
#include "facets/combat/IAttackerDefinition.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/combat/IShieldDefinition.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/movement/IAutoRotateDef.h"
#include "facets/orders/IFormationMemberDefinition.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/presentation/IChangeMeshDef.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/presentation/IUnitSoundDefinition.h"
#include "facets/presentation/IUserInterfaceDef.h"
#include "facets/production/IBuildEffectHolder.h"
#include "facets/production/IBuildOverTimeDefinition.h"
#include "facets/spawned/CargoShipControllerDef.h"
#include "facets/units/ISquadOwnerDefinition.h"
#include "media/brushes/BrushRef.h"
#include "particles/effects/ExplosionEffectDefGroupRef.h"

#include <cstdint>

namespace Tarv {

// Never made on its own: each kind below reads these parts first.
class PlanetModuleOrbitDef : public EntityDef {
public:
    IUserInterfaceDef userInterfaceDefinition{2.0f};
    AbilityNames abilities;
    float maxAntiMatter = -1.0f;
    // Antimatter per second.
    float antiMatterRestoreRate = -1.0f;
    IDamageDefinition damageDefinition;
    IHUDDefinition hudDefinition;
    IPlanetModuleDefinition planetModuleDefinition;
    IAutoRotateDef autoRotateDefinition;
    IShieldDefinition shieldDefinition;
    IUnitSoundDefinition unitSoundDefinition;
    IChangeMeshDef<10> changeMeshDefinition;
    // The buff attach points of each mesh of the list; not saved.
    MeshChoicePointTables meshPointTables;
    ExplosionEffectDefGroupRef explosionName;
    BrushRef mainViewIcon;
    BrushRef picture;
    IRenderDefinition renderDefinition;
    IFormationMemberDefinition formationMemberDefinition;
    IBuildOverTimeDefinition buildOverTimeDefinition;

    IPlanetModuleDefinition* GetIPlanetModuleDefinition() override { return &planetModuleDefinition; }
    IBuildOverTimeDefinition* GetIBuildOverTimeDefinition() override { return &buildOverTimeDefinition; }

protected:
    template <class Fields>
    void ArchiveModuleFields(Fields& fields)
    {
        fields(userInterfaceDefinition);
        fields(abilities);
        fields(u"MaxAntiMatter", maxAntiMatter);
        fields(u"AntiMatterRestoreRate", antiMatterRestoreRate);
        fields(damageDefinition);
        fields(hudDefinition);
        fields(planetModuleDefinition);
        fields(autoRotateDefinition);
        fields(shieldDefinition);
        fields(unitSoundDefinition);
        fields(changeMeshDefinition);
        fields(u"ExplosionName", explosionName);
        fields(u"mainViewIcon", mainViewIcon);
        fields(u"picture", picture);
        fields(renderDefinition);
        fields(formationMemberDefinition);
        fields(buildOverTimeDefinition);
    }
};

template <class Self>
using DefinedByModule = ArchivedRecord<Self, PlanetModuleOrbitDef>;

class PlanetModuleOrbit_HangarDefenseDef final : public DefinedByModule<PlanetModuleOrbit_HangarDefenseDef> {
public:
    ISquadOwnerDefinition squadOwnerDefinition;
    IWeaponOwnerDefinition weaponOwnerDefinition;
    int32_t baseCommandPoints = 0;
    IAttackerDefinition attackerDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveModuleFields(fields);
        fields(squadOwnerDefinition);
        fields(weaponOwnerDefinition);
        fields(u"baseCommandPoints", baseCommandPoints);
        fields(attackerDefinition);
    }
};

class PlanetModuleOrbit_WeaponDefenseDef final : public DefinedByModule<PlanetModuleOrbit_WeaponDefenseDef> {
public:
    IAttackerDefinition attackerDefinition;
    IWeaponOwnerDefinition weaponOwnerDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveModuleFields(fields);
        fields(attackerDefinition);
        fields(weaponOwnerDefinition);
    }
};

// A kind whose file holds the shared parts alone.
template <class Self>
class SharedPartsOnlyModuleDef : public DefinedByModule<Self> {
private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        this->ArchiveModuleFields(fields);
    }
};

// Its build-effect points come from its meshes, not the file.
class PlanetModuleOrbit_ShipFactoryDef final : public SharedPartsOnlyModuleDef<PlanetModuleOrbit_ShipFactoryDef> {
public:
    BuildEffectList buildEffects;
};
class PlanetModuleOrbit_StandardDef final : public SharedPartsOnlyModuleDef<PlanetModuleOrbit_StandardDef> {};

class PlanetModuleOrbit_TradePortDef final : public DefinedByModule<PlanetModuleOrbit_TradePortDef> {
public:
    CargoShipControllerDef tradePortDefinition;
    float baseTradeIncomeRate = 0.0f;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveModuleFields(fields);
        fields(tradePortDefinition);
        fields(u"baseTradeIncomeRate", baseTradeIncomeRate);
    }
};

class PlanetModuleOrbit_RefineryDef final : public DefinedByModule<PlanetModuleOrbit_RefineryDef> {
public:
    CargoShipControllerDef refineryDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveModuleFields(fields);
        fields(refineryDefinition);
    }
};

} // namespace Tarv
