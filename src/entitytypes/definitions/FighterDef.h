#pragma once
// The fighter's definition: its attack, damage, HUD, user-interface, own,
// physics and weapon parts, then its mesh, exhaust, explosion, engine
// sound and the hull, armour and experience figures it has of its own, and
// its render part.

#include "entity/model/EntityDef.h"
#include "facets/buffs/IBuffContainerDef.h"
#include "facets/combat/IAttackerDefinition.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/movement/IRigidBodyDefinition.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/presentation/IUserInterfaceDef.h"
#include "facets/units/IFighterDefinition.h"
#include "foundation/text/FixedString.h"
#include "media/sound/SoundID.h"
#include "particles/effects/ExplosionEffectDefGroupRef.h"
#include "particles/effects/ExhaustParticleEffect.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

namespace Tarv {

class FighterDef final : public DefinedBy<FighterDef> {
public:
    IFighterDefinition* GetIFighterDefinition() override { return &fighterDefinition; }

    IAttackerDefinition attackerDefinition;
    IDamageDefinition damageDefinition;
    IHUDDefinition hudDefinition;
    IUserInterfaceDef userInterfaceDefinition{5.0f};
    IFighterDefinition fighterDefinition;
    IRigidBodyDefinition rigidBodyDefinition;
    IShipPhysicsDefinition shipPhysicsDefinition;
    IWeaponOwnerDefinition weaponOwnerDefinition;
    FixedString<256> meshName;
    ParticleSimulationDefinitionRef exhaustParticleSystemName;
    ExplosionEffectDefGroupRef explosionName;
    FixedString<256> exhaustTrailTextureName;
    float exhaustTrailWidth = 0.0f;
    SoundID engineSoundID;
    float maxHullPoints = 0.0f;
    // Hull points per second.
    float hullPointRestoreRate = 0.0f;
    float armorPoints = 0.0f;
    float maxMitigation = 0.0f;
    float experiencePointsForDestroying = 0.0f;
    IRenderDefinition renderDefinition;
    // Filled from the mesh as the first fighter of the definition takes
    // it; never stored.
    IBuffContainerDef buffMeshPoints;
    // The "Exhaust" points of its mesh, found as the first craft's engines
    // bind; never stored.
    ExhaustPointCache exhaustPointCache;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(attackerDefinition);
        fields(damageDefinition);
        fields(hudDefinition);
        fields(userInterfaceDefinition);
        fields(fighterDefinition);
        fields(rigidBodyDefinition);
        fields(shipPhysicsDefinition);
        fields(weaponOwnerDefinition);
        fields(u"meshName", meshName);
        fields(u"exhaustParticleSystemName", exhaustParticleSystemName);
        fields(u"ExplosionName", explosionName);
        fields(u"exhaustTrailTextureName", exhaustTrailTextureName);
        fields(u"exhaustTrailWidth", exhaustTrailWidth);
        fields(u"engineSoundID", engineSoundID);
        fields(u"maxHullPoints", maxHullPoints);
        fields(u"hullPointRestoreRate", hullPointRestoreRate);
        fields(u"armorPoints", armorPoints);
        fields(u"maxMitigation", maxMitigation);
        fields(u"experiencePointsForDestroying", experiencePointsForDestroying);
        fields(renderDefinition);
    }
};

} // namespace Tarv
