/*
 * Runs a space mine from construction to removal: its facets take their settings from one
 * definition, and most of the small getters simply read that definition. The constructor also
 * takes the mesh and ties the explosion, flair and buff points to it. On death OnDestroyed starts
 * the explosion, then UpdateDying advances it, hides the mine's effects and at last queues the
 * mine for removal from the galaxy. The archive functions fix the order of the saved record and
 * choose which parts stay out of the checksum.
 */
#include "entitytypes/spawned/SpaceMine.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/SpaceMineDef.h"
#include "facets/BuffCombatQueries.h"
#include "facets/constants/GameplayConstants.h"
#include "files/StringSystem.h"
#include "foundation/ErrorReport.h"
#include "media/mesh/MeshSystem.h"

#include <cmath>

namespace Tarv {

namespace {

// Textures, the extra flag, and the background-load slots of the diffuse,
// self-illumination and normal maps.
constexpr MeshLoadOptions kMineMeshOptions{true, true, 21, 22, 23};

} // namespace

// Each facet gets this same object as its entity and its own part of the definition. The casts are
// unchecked, so the definition must be a SpaceMineDef.
SpaceMine::SpaceMine(EntityDef& definition)
    : Entity(definition), AbilityHolder(static_cast<Entity&>(*this), static_cast<SpaceMineDef&>(definition).abilities),
      IChild(static_cast<Entity&>(*this)),
      IDamage(static_cast<Entity&>(*this), static_cast<SpaceMineDef&>(definition).damageDefinition),
      IMove(static_cast<Entity&>(*this)), IOrder(static_cast<Entity&>(*this)),
      OwnedByPlayer(static_cast<Entity&>(*this)),
      IRigidBody(static_cast<Entity&>(*this), static_cast<SpaceMineDef&>(definition).rigidBodyDefinition),
      IScuttle(static_cast<Entity&>(*this)),
      IShipPhysics(static_cast<Entity&>(*this), static_cast<SpaceMineDef&>(definition).shipPhysicsDefinition),
      ISpaceMine(static_cast<Entity&>(*this), static_cast<SpaceMineDef&>(definition).spaceMineDefinition),
      UnitPresentation(static_cast<Entity&>(*this), static_cast<SpaceMineDef&>(definition).hudDefinition,
                       static_cast<SpaceMineDef&>(definition).unitSoundDefinition,
                       &static_cast<SpaceMineDef&>(definition).userInterfaceDefinition),
      IRender(static_cast<Entity&>(*this), &static_cast<SpaceMineDef&>(definition).renderDefinition, 10)
{
    SpaceMineDef& def = Def();
    // The mine's target range starts out as the distance at which it begins to follow a target.
    targetRangeLimit = def.spaceMineDefinition.targetStartFollowRange;
    // Taken at construction, so the mesh is requested before any saved state is read.
    mesh_.Acquire(kMineMeshOptions, def.meshName.View());
    // Owner and group are set even when no explosion is named; only the choice of a variant
    // depends on the name.
    explosion_.owner = this;
    explosion_.group = &def.explosionName;
    // A mine that names no explosion draws nothing.
    if (HasExplosionName())
        explosion_.ChooseVariant(&def.explosionName);
    // Flair and buff points are both bound to the mesh, so a mine that got none skips them and
    // still works as an entity.
    if (const Mesh* mesh = mesh_.Get()) {
        flair_.AttachToMesh(def.flairPoints, *this, mesh);
        IBuffContainer::AttachMeshPoints(def.buffMeshPoints, mesh->data);
    }
}

Mesh* SpaceMine::RefreshMesh()
{
    // A hidden mine returns before the lines below, so its buff, damage and flair effects are not
    // started again while it is out of sight.
    if (!IsMeshShown())
        return nullptr;
    RefreshBuffEffects();
    RestartPersistentDamageEffects();
    flair_.StartPending();
    return mesh_.Get();
}

SpaceMine::~SpaceMine() = default;

SpaceMineDef& SpaceMine::Def() const
{
    return static_cast<SpaceMineDef&>(*definition);
}

bool SpaceMine::HasExplosionName() const
{
    // An empty name means no explosion. The constructor uses this to skip the choice of a variant,
    // and loading passes it to the check of the saved explosion.
    return !Def().explosionName.name.View().empty();
}

// --- Antimatter and damage --------------------------------------------------------

float SpaceMine::GetBaseMaxAntiMatter() const
{
    return Def().baseMaxAntiMatter;
}

float SpaceMine::GetBaseRestoreRate() const
{
    return Def().baseAntiMatterRestoreRate;
}

bool SpaceMine::CanRestore() const
{
    // The same test as in CanRegenerate, so a buff that disables regeneration stops both.
    return !IsBuffRegenerationDisabled(*this);
}

bool SpaceMine::CanRegenerate() const
{
    return !IsBuffRegenerationDisabled(*this);
}

float SpaceMine::GetBaseMaxHullPoints() const
{
    return Def().maxHullPoints;
}

float SpaceMine::GetBaseMaxShieldPoints() const
{
    return Def().maxShieldPoints;
}

float SpaceMine::GetBaseHullRestoreRate() const
{
    return Def().hullPointRestoreRate;
}

float SpaceMine::GetBaseShieldRestoreRate() const
{
    return Def().shieldPointRestoreRate;
}

float SpaceMine::GetBaseArmorPoints() const
{
    return Def().armorPoints;
}

float SpaceMine::GetMaxShieldMitigation() const
{
    return Def().maxShieldMitigation;
}

float SpaceMine::GetExperienceForDestroying() const
{
    return Def().experiencePointsForDestroying;
}

void SpaceMine::OnDestroyed(Entity* killer)
{
    // The flag governs the explosion alone; the buffs are told of the death either way.
    // UpdateDying reads the same flag, so it should not change between the two.
    if (playDeathEffects)
        explosion_.Start();
    TellBuffsOfDeath(*this, killer);
}

void SpaceMine::StopEffects()
{
    // Ends the flair, damage and buff effects and gives up the buff points, but keeps the mesh,
    // which only Release lets go.
    flair_.Stop();
    StopPersistentDamageEffects(true);
    IBuffContainer::StopBuffEffects();
    IBuffContainer::ReleaseMeshPoints();
}

void SpaceMine::UpdateDying(float seconds)
{
    // Stays true when death effects are off, so such a mine is queued for removal on its first
    // dying update. With them on, the explosion's step decides.
    bool over = true;
    if (playDeathEffects) {
        // Without an explosion to play the mine breaks up at once.
        const ExplosionEffect::DyingStep step = explosion_.StepDying(seconds);
        // Hiding and ending are separate answers: the mine can vanish partway through the
        // explosion and remain in the galaxy until the step reports that it is over.
        if (step.hideNow) {
            // The debris is spawned while the mine still has its effects and buff points, which
            // the next call takes away.
            if (galaxy)
                galaxy->SpawnDeathDebris(*this);
            StopEffects();
        }
        over = step.over;
    } else {
        StopEffects();
    }
    // A mine may be updated again before its queued removal is carried out; the pending test keeps
    // it from being queued twice. Without a galaxy there is nothing to be removed from.
    if (over && galaxy && !galaxy->IsEntityPendingRemoval(this))
        galaxy->QueueEntityRemoval(this);
}

// --- Scuttling ------------------------------------------------------------------------

std::u16string_view SpaceMine::GetScuttleName() const
{
    // The definition holds only the ID of the string; the text is looked up at each call.
    return View(GetStringSystem().GetString(Def().spaceMineDefinition.nameStringID.View()));
}

float SpaceMine::GetScuttleDuration() const
{
    return Def().spaceMineDefinition.baseScuttleTime;
}

void SpaceMine::Release()
{
    // The flair and buff points were attached to the mesh, so they are let go before it.
    flair_.Stop();
    IBuffContainer::ReleaseMeshPoints();
    mesh_.Release();
}

// --- Saved state and checksum ---------------------------------------------------------

template <class Fields>
void SpaceMine::ArchiveMineState(Fields& fields)
{
    // The delay is an ordinary field, in the record and the checksum alike, unlike the explosion's
    // progress below.
    fields(u"remainingActivationDelay", remainingActivationDelay);
    // Of the explosion the checksum takes only the chosen one's length.
    fields.NotSummed(u"defIndex", explosion_.variant);
    fields.NotSummed(u"isStarted", explosion_.active);
    fields.NotSummed(u"totalTimeElapsed", explosion_.elapsed);
    // Must follow the variant, since the length that is summed belongs to the chosen one.
    explosion_.SumLength(fields);
    if constexpr (Fields::kReading) {
        // Catches infinities as well as NaN. Either would spoil later arithmetic on the delay, so
        // the definition's full delay replaces it; any finite value is kept as read.
        if (!std::isfinite(remainingActivationDelay)) {
            ReportError(u"SpaceMine: the saved activation delay is not a number; the full delay is taken\n");
            remainingActivationDelay = Def().spaceMineDefinition.spawnActivationDelay;
        }
        // Runs once the explosion's fields have been read, and is told whether this mine's
        // definition names an explosion at all.
        explosion_.CheckLoadedState(u"SpaceMine", HasExplosionName());
    }
}

template <class Fields>
void SpaceMine::ArchiveState(Fields& fields)
{
    // From here to the end the order of the calls is the order of the record. A part added or
    // moved in between shifts everything after it in existing saves.
    fields.DumpTerms();
    fields(u"Basis", basis_);
    ArchiveAbilityContainer(fields);
    ArchiveAntiMatter(fields);
    ArchiveBuffContainer(fields);
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveFacetState(fields, static_cast<IDamage&>(*this));
    // The window state is saved but kept out of the checksum by the unsummed view of the fields.
    ArchiveEmpireWindow(fields.Unsummed());
    ArchiveMoveQueue(fields);
    fields(u"OrbitVelocity", orbitVelocity);
    ArchiveFacetState(fields, static_cast<IOrder&>(*this));
    ArchivePlayerIndex(fields);
    fields(static_cast<IRigidBody&>(*this));
    ArchiveFacetState(fields, static_cast<IScuttle&>(*this));
    fields(GetPhysicsState());
    // The mine's own fields come after those of its facets.
    ArchiveMineState(fields);
    SumSpatial(fields);
}

TARV_SUMMED_STATE(SpaceMine)

bool SpaceMine::IsMeshVisibleInView(int32_t view)
{
    // The range is the render radius times the mines' multiplier: a radius of 10 and a multiplier
    // of 30 would give 300. Unlike RefreshMesh, this does not ask whether the mesh is shown.
    return TestMeshVisibility(view, GetViewCameraDistance(this, view),
                              GetRenderRadius() * GetGameplayConstants().visibilityDistance.spaceMineRadiusMultiplier);
}

} // namespace Tarv
