/*
 * Runs a squad's strike craft from creation to break-up, with its numbers read from a FighterDef.
 * Death passes through two steps: OnDestroyed credits the kill, starts the explosion and leaves
 * the squad, then UpdateDying advances the explosion until the damage facet may finish the
 * fighter. The explosion state links these to drawing, since RefreshMesh gives no mesh once the
 * explosion hides it. Saving keeps that state too, so a fighter can be restored halfway through
 * its death.
 */
#include "entitytypes/Fighter.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/FighterDef.h"
#include "facets/BuffCombatQueries.h"
#include "facets/combat/IStats.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/presentation/InterfaceColors.h"
#include "facets/squads/ISquad.h"
#include "media/mesh/Mesh.h"
#include "media/mesh/MeshSystem.h"

namespace Tarv {

namespace {

// Textures, the extra flag, and the background-load slots of the diffuse,
// self-illumination and normal maps, as ships load theirs.
constexpr MeshLoadOptions kFighterMeshOptions{true, true, 18, 19, 20};

// A fighter has no hyperspace drive.
const SoundID kNoSound;

FighterDef& FighterDefOf(EntityDef& definition)
{
    return static_cast<FighterDef&>(definition);
}

// A fighter's kills count for its squad.
Entity* FighterKillStatisticsHolder(Entity* killer)
{
    if (ISquad* squad = GetFighterSquad(killer))
        return &squad->SquadEntity();
    return killer;
}

} // namespace

Fighter::Fighter(EntityDef& definition)
    : Entity(definition), IAttacker(static_cast<Entity&>(*this), FighterDefOf(definition).attackerDefinition, true),
      IBuffContainer(static_cast<Entity&>(*this)), IChild(static_cast<Entity&>(*this)),
      IDamage(static_cast<Entity&>(*this), FighterDefOf(definition).damageDefinition),
      IFighter(static_cast<Entity&>(*this), FighterDefOf(definition).fighterDefinition),
      IMove(static_cast<Entity&>(*this)),
      OwnedByPlayer(static_cast<Entity&>(*this)),
      IRigidBody(static_cast<Entity&>(*this), FighterDefOf(definition).rigidBodyDefinition),
      IShipPhysics(static_cast<Entity&>(*this), FighterDefOf(definition).shipPhysicsDefinition),
      IWeaponOwner(static_cast<Entity&>(*this)), IHUD(&FighterDefOf(definition).hudDefinition),
      ShipSounds(static_cast<Entity&>(*this), {kNoSound, kNoSound, FighterDefOf(definition).engineSoundID}),
      EntityUserInterface(static_cast<Entity&>(*this), &FighterDefOf(definition).userInterfaceDefinition),
      IRender(static_cast<Entity&>(*this), &FighterDefOf(definition).renderDefinition, 10)
{
    // The explosion needs its owner on every fighter, and the owner is not among the saved fields,
    // so it is set here. A variant is chosen only when the definition names an explosion.
    explosion_.owner = this;
    if (!Def().explosionName.name.IsEmpty())
        explosion_.ChooseVariant(&Def().explosionName);
}

Fighter::~Fighter()
{
    ClearMoves();
}

FighterDef& Fighter::Def() const
{
    return FighterDefOf(*definition);
}

void Fighter::ApplyMesh()
{
    // Later calls stop here, so buff points are attached and weapon points set up only when a mesh
    // is newly taken.
    if (mesh_.Get())
        return;
    mesh_.Acquire(kFighterMeshOptions, Def().meshName.View());
    exhaust_.Unbind();
    if (const Mesh* mesh = mesh_.Get())
        IBuffContainer::AttachMeshPoints(Def().buffMeshPoints, mesh->data);
    // Before setup is done the weapon points are left alone, even though the mesh is already held.
    if (IsSetup())
        SetupWeaponPointsFromMesh();
}

bool Fighter::CanRegenerate() const
{
    return !IsBuffRegenerationDisabled(static_cast<const Entity&>(*this));
}

float Fighter::GetBaseMaxHullPoints() const
{
    return Def().maxHullPoints;
}

float Fighter::GetBaseHullRestoreRate() const
{
    return Def().hullPointRestoreRate;
}

float Fighter::GetBaseArmorPoints() const
{
    return Def().armorPoints;
}

float Fighter::GetMaxShieldMitigation() const
{
    return Def().maxMitigation;
}

float Fighter::GetExperienceForDestroying() const
{
    return Def().experiencePointsForDestroying;
}

void Fighter::OnDestroyed(Entity* killer)
{
    // Only the statistic goes to the squad of a killing fighter; the buffs and this fighter's own
    // squad are told of the killer itself.
    IncrementStat(FighterKillStatisticsHolder(killer), StatType::NumFightersKilled);
    // The camera that follows the fighter joins with the presentation layer.
    if (playDeathEffects) {
        explosion_.active = true;
        explosion_.elapsed = 0.0f;
        TellBuffsOfDeath(static_cast<Entity&>(*this), killer);
    }
    // A fighter without a squad, or whose squad entity has no squad facet, simply skips this.
    if (ISquad* facet = squad ? squad->GetISquad() : nullptr)
        facet->RemoveFighter(this, killer);
}

// Called repeatedly while the fighter dies. Died unseen: effects stop and it is over at once.
// Without an explosion: over is true in the same update as the break-up. With one: the first
// updates only advance it, the update that reports the mesh hidden throws the debris, and over
// waits for IsFinished.
void Fighter::UpdateDying(float elapsed)
{
    DestroyWeapons(true);
    bool over = !playDeathEffects;
    if (playDeathEffects) {
        bool meshHidden = false;
        explosion_.Update(elapsed, meshHidden);
        const bool playing = explosion_.HasExplosion();
        // Without an explosion the fighter breaks up at its first death
        // update, before it is queued to leave.
        const bool breaksUp = playing ? meshHidden : galaxy && !galaxy->IsEntityPendingRemoval(this);
        if (breaksUp) {
            // This test matters for the explosion case only; without an explosion, breaksUp has
            // already required a galaxy.
            if (galaxy)
                galaxy->SpawnDeathDebris(*this);
            StopDeathEffects();
        }
        over = !playing || explosion_.IsFinished();
    } else {
        StopDeathEffects();
    }
    // The damage facet's own step is held back until now, so the fighter stays in place while its
    // explosion plays.
    if (over)
        IDamage::UpdateDying(elapsed);
}

void Fighter::StopDeathEffects()
{
    StopPersistentDamageEffects(true);
    exhaust_.Stop();
}

Mesh* Fighter::RefreshMesh()
{
    if (!explosion_.IsMeshVisible())
        return nullptr;
    // Comes before the docked test, so buff effects are refreshed in the hangar too, while the
    // exhaust is not.
    RefreshBuffEffects();
    if (!IsDocked()) {
        // The engines bind in the owner's colour of the time.
        if (!exhaust_.IsBound())
            ApplyPlayerColor();
        FighterDef& def = Def();
        exhaust_.Update({def.exhaustParticleSystemName, def.exhaustPointCache, def.exhaustTrailTextureName.View(),
                         def.exhaustTrailWidth},
                        mesh_.Get(), 0);
    }
    return mesh_.Get();
}

void Fighter::ApplyPlayerColor()
{
    exhaust_.SetColor(GetPlayerOwnColor(GetPlayerIndex(), 1.0f));
}

bool Fighter::IsMeshVisibleAtDistance(float cameraDistance, bool squadIconShown) const
{
    if (IsDocked() || squadIconShown)
        return false;
    // The comparison is strict. With a radius of 20 and a multiplier of 50, say, the limit is
    // 1000: a camera at 999 sees the mesh, one at exactly 1000 does not.
    return GetRadius() * GetGameplayConstants().visibilityDistance.fighterRadiusMultiplier > cameraDistance;
}

void Fighter::Release()
{
    DestroyWeapons(true);
}

const IWeaponOwnerDefinition& Fighter::GetWeaponOwnerDefinition() const
{
    return Def().weaponOwnerDefinition;
}

template <class Fields>
void Fighter::ArchiveState(Fields& fields)
{
    fields.DumpTitle(u"Fighter:");
    fields(u"basis", basis_);
    // The mesh comes before the facets on reading, so buff points are attached before the buff
    // container's state is restored.
    if constexpr (Fields::kReading)
        ApplyMesh();
    ArchiveFacetState(fields, static_cast<IAttacker&>(*this));
    ArchiveFacetState(fields, static_cast<IBuffContainer&>(*this));
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveFacetState(fields, static_cast<IDamage&>(*this));
    ArchiveFacetState(fields, static_cast<IFighter&>(*this));
    ArchiveMoveQueue(fields);
    ArchivePlayerIndex(fields);
    fields(static_cast<IRigidBody&>(*this));
    fields(GetPhysicsState());
    ArchiveFacetState(fields, static_cast<IWeaponOwner&>(*this));
    // Of the explosion the checksum takes only the chosen one's length.
    fields.NotSummed(u"defIndex", explosion_.variant);
    fields.NotSummed(u"isStarted", explosion_.active);
    fields.NotSummed(u"totalTimeElapsed", explosion_.elapsed);
    explosion_.SumLength(fields);
}

TARV_SUMMED_STATE(Fighter)

bool Fighter::IsMeshVisibleInView(int32_t view)
{
    // Passes false for the squad icon, so this answer rests on docking and distance alone.
    return IsMeshVisibleAtDistance(GetViewCameraDistance(this, view), false);
}

} // namespace Tarv
