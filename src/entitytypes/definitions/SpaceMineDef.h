/*
 * Holds the data that mines of one definition share and passes the stored part of it, member by
 * member, to whatever field visitor the archive code supplies. Whole parts go to the visitor
 * without a key, while single values go with a key of their own. The two point members at the end
 * of the data stay out of that pass, so they are runtime state beside the stored state.
 */
#pragma once
// The space mine's definition: its abilities, its damage, HUD and icon
// parts, its mesh, its own part, its death explosion, render, physics and
// unit-sound parts, and then its hull, shield, armour and antimatter
// figures.

#include "entity/model/EntityDef.h"
#include "facets/buffs/AbilityNames.h"
#include "facets/buffs/IBuffContainerDef.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/movement/IRigidBodyDefinition.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/presentation/FlairEffects.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/presentation/IUnitSoundDefinition.h"
#include "facets/presentation/IUserInterfaceDef.h"
#include "facets/spawned/ISpaceMineDef.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "particles/effects/ExplosionEffectDefGroupRef.h"

namespace Tarv {

class SpaceMineDef final : public DefinedBy<SpaceMineDef> {
public:
    AbilityNames abilities;
    IDamageDefinition damageDefinition;
    IHUDDefinition hudDefinition;
    BrushRef picture;
    BrushRef mainViewIcon;
    // Braces are needed here: a default member initialiser can't use parentheses.
    IUserInterfaceDef userInterfaceDefinition{1.25f};
    FixedString<256> meshName;
    ISpaceMineDef spaceMineDefinition;
    ExplosionEffectDefGroupRef explosionName;
    IRenderDefinition renderDefinition;
    IRigidBodyDefinition rigidBodyDefinition;
    IShipPhysicsDefinition shipPhysicsDefinition;
    IUnitSoundDefinition unitSoundDefinition;
    // The figures from here down start at zero, which is what they hold until a read sets them.
    float maxHullPoints = 0.0f;
    float hullPointRestoreRate = 0.0f;
    float maxShieldPoints = 0.0f;
    float shieldPointRestoreRate = 0.0f;
    float maxShieldMitigation = 0.0f;
    float armorPoints = 0.0f;
    float experiencePointsForDestroying = 0.0f;
    float baseMaxAntiMatter = 0.0f;
    float baseAntiMatterRestoreRate = 0.0f;
    // Not saved: filled from the mesh the first time a mine takes it.
    IBuffContainerDef buffMeshPoints;
    // ArchiveFields leaves this out too, so a change to it never reaches the file.
    FlairPointCache<1> flairPoints;

private:
    // ArchiveFields is private, so ArchivedRecord can call it only through this friendship.
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // The calls run in this order whichever visitor is passed, so moving, adding or dropping
        // one changes the sequence for reading and writing alike. The order differs from the
        // declaration order nowhere.
        fields(abilities);
        fields(damageDefinition);
        fields(hudDefinition);
        fields(u"picture", picture);
        fields(u"mainViewIcon", mainViewIcon);
        fields(userInterfaceDefinition);
        // The key is a literal apart from the member's name, here with a capital M, so renaming
        // the member leaves the key as it is.
        fields(u"MeshName", meshName);
        fields(spaceMineDefinition);
        fields(u"ExplosionName", explosionName);
        fields(renderDefinition);
        fields(rigidBodyDefinition);
        fields(shipPhysicsDefinition);
        fields(unitSoundDefinition);
        fields(u"maxHullPoints", maxHullPoints);
        fields(u"hullPointRestoreRate", hullPointRestoreRate);
        fields(u"maxShieldPoints", maxShieldPoints);
        fields(u"shieldPointRestoreRate", shieldPointRestoreRate);
        fields(u"maxShieldMitigation", maxShieldMitigation);
        fields(u"armorPoints", armorPoints);
        fields(u"experiencePointsForDestroying", experiencePointsForDestroying);
        fields(u"baseMaxAntiMatter", baseMaxAntiMatter);
        fields(u"baseAntiMatterRestoreRate", baseAntiMatterRestoreRate);
    }
};

} // namespace Tarv
