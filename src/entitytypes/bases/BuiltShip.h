#pragma once
// What capital ships and frigates share beyond motion: the ability holder,
// the scuttle facet, the definition parts their facets are made from, the
// damage facet's values read from per-level tables, and the set-up of a
// ship a builder hands over. Each class names its tables (LevelValue), its
// kill statistic and its own facets.

#include "entitytypes/bases/AbilityHolder.h"
#include "entitytypes/bases/MovingShip.h"
#include "entitytypes/bases/ShipSounds.h"
#include "entitytypes/bases/UnitPresentation.h"
#include "facets/IRelease.h"
#include "facets/IScuttle.h"
#include "facets/Price.h"
#include "facets/display/IPing.h"
#include "facets/orders/IMission.h"
#include "particles/effects/ExplosionEffect.h"

#include <cstdint>

namespace Tarv {

// The damage facet's values that come from a per-level table.
enum class ShipLevelValue : int32_t {
    MaxHullPoints,
    MaxShieldPoints,
    HullRestoreRate,
    ShieldRestoreRate,
    ArmorPoints,
    MaxMitigation,
    ExperienceForDestroying,
};

class BuiltShip : public MovingShip,
                  public AbilityHolder,
                  public IRelease,
                  public IScuttle,
                  public IPing,
                  public IMissionRosterMember,
                  public UnitPresentation,
                  public ShipSounds {
public:
    TARV_ABILITY_HOLDER_ANSWERS
    TARV_UNIT_PRESENTATION_ANSWERS
    TARV_ENTITY_ANSWERS(IMovingSound, GetIMovingSound)
    TARV_ENTITY_ANSWERS(IRelease, GetIRelease)
    TARV_ENTITY_ANSWERS(IScuttle, GetIScuttle)
    TARV_ENTITY_ANSWERS(IPing, GetIPing)
    TARV_ENTITY_ANSWERS(IMissionRosterMember, GetIMissionRosterMember)

    // A ship that leaves the galaxy takes its weapons along (a dying ship
    // has let them go already); the galaxy has taken it out of its fleet
    // and formation.
    void Release() override { DestroyWeapons(true); }

    // The value of the table at the ship's level.
    virtual float LevelValue(ShipLevelValue value) const = 0;

    float GetBaseMaxHullPoints() const override { return LevelValue(ShipLevelValue::MaxHullPoints); }
    float GetBaseMaxShieldPoints() const override { return LevelValue(ShipLevelValue::MaxShieldPoints); }
    float GetBaseHullRestoreRate() const override { return LevelValue(ShipLevelValue::HullRestoreRate); }
    float GetBaseShieldRestoreRate() const override { return LevelValue(ShipLevelValue::ShieldRestoreRate); }
    float GetBaseArmorPoints() const override { return LevelValue(ShipLevelValue::ArmorPoints); }
    float GetMaxShieldMitigation() const override { return LevelValue(ShipLevelValue::MaxMitigation); }
    float GetExperienceForDestroying() const override { return LevelValue(ShipLevelValue::ExperienceForDestroying); }

    // Its weapons go with it; the explosion plays on, throws out the debris
    // as it hides the ship and ends its stay (at once without an explosion
    // to play, or when it died unseen).
    void UpdateDying(float elapsed) override;
    // None once the explosion has hidden the ship.
    Mesh* RefreshMesh() override;
    bool IsMeshVisibleInView(int32_t view) override;
    const ExplosionEffect& Explosion() const { return explosion_; }

    // The definition's build time times "percOfBuildTimeForScuttleTime".
    float GetScuttleDuration() const override;
    Price GetScuttleBasePrice() const override { return basePrice_; }

protected:
    // Def is the definition class, ShipPart its capital-ship or frigate
    // part (supply slots, build time, price).
    template <class Def, class ShipPart>
    BuiltShip(Def& definition, const ShipPart& part)
        : MovingShip(definition,
                     {definition.rigidBodyDefinition, definition.shipPhysicsDefinition,
                      definition.changeMeshDefinition, definition.damageDefinition, definition.attackerDefinition,
                      definition.bombPlanetDefinition, definition.shieldDefinition,
                      definition.renderDefinition, definition.exhaustParticleSystemName,
                      definition.meshPointTables},
                     {definition.fleetMemberDefinition, definition.formationMemberDefinition, part.slotCount}),
          AbilityHolder(static_cast<Entity&>(*this), definition.abilities), IScuttle(static_cast<Entity&>(*this)),
          UnitPresentation(static_cast<Entity&>(*this), definition.hudDefinition, definition.unitSoundDefinition,
                           &definition.userInterfaceDefinition),
          ShipSounds(static_cast<Entity&>(*this), {definition.hyperspaceChargingSoundID,
                                                   definition.hyperspaceTravelSoundID, definition.engineSoundID}),
          buildTime_(part.buildTime), basePrice_(part.basePrice)
    {
        explosion_.owner = this;
        // A ship that names no explosion draws nothing.
        if (!definition.explosionName.name.IsEmpty())
            explosion_.ChooseVariant(&definition.explosionName);
    }
    ~BuiltShip() override = default;

    // Owned by the player, at full hull and shields (destroyed when its
    // maximum hull is none), full antimatter, its abilities made, its
    // attacker told whether it can move, its mesh chosen and its weapons
    // made.
    void SetUpForPlayer(int32_t playerIndex);
    // The kill for the killer's statistics and the price as salvage; the
    // explosion starts unless the ship dies unseen.
    void OnBuiltShipDestroyed(Entity* killer, StatType killKind);
    // The explosion's index, flag and time, at their place in the state;
    // the checksum takes only the chosen explosion's length.
    template <class Fields>
    void ArchiveExplosion(Fields& fields, std::u16string_view ownerClass)
    {
        explosion_.ArchiveState(fields.Unsummed(), ownerClass, explosion_.group != nullptr);
        explosion_.SumLength(fields);
    }
    // The scuttle facet's flag and timer, at their place in the state.
    template <class Fields>
    void ArchiveScuttle(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IScuttle&>(*this));
    }

private:
    // The definition's, read as they are now.
    const float& buildTime_;
    const Price& basePrice_;
    ExplosionEffect explosion_;
};

} // namespace Tarv
