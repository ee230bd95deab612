/*
 * Runs a star base from construction to removal, turning its upgrade totals, its owner's research
 * and its definition into the numbers its facets ask for. Updates choose the mesh, advance
 * construction and scuttling, then send cargo ships and turn the idle star base. ApplyMeshIndex is
 * the one place where the shown mesh changes, and it rebinds buffs, flair, weapons, build effects
 * and hangar to it. Destruction has two stages: OnDestroyed settles rewards and messages, then
 * UpdateDying plays out the explosion and queues the removal. ArchiveState restores the mesh
 * partway through reading, so the order of its fields matters.
 */
#include "entitytypes/StarBase.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/bases/StructureBreakUp.h"
#include "entitytypes/definitions/StarBaseDef.h"
#include "facets/BuffCombatQueries.h"
#include "facets/Price.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/presentation/MeshChangeEffect.h"
#include "facets/ModifierRule.h"
#include "facets/IPlayer.h"
#include "facets/planets/culture/OrbitBodyCulture.h"
#include "facets/planets/state/OrbitBodyName.h"
#include "facets/production/MeshChoice.h"
#include "facets/trade/CargoShipSpawning.h"
#include "files/StringSystem.h"
#include "media/mesh/MeshSystem.h"
#include "player/PlayerFacet.h"

#include <cmath>

namespace Tarv {

namespace {

constexpr MeshLoadOptions kStarBaseMeshOptions{true, true, 18, 19, 20};

// A star base whose ship physics can accelerate may leave its place to
// attack.
bool CanStarBaseMove(const StarBaseDef& definition)
{
    const IShipPhysicsDefinition& physics = definition.shipPhysicsDefinition;
    // Either acceleration is enough. The constructor calls this while the bases are still being
    // made, so it reads the definition and not the star base.
    return physics.maxAccelerationLinear > 0.0f || physics.maxAccelerationStrafe > 0.0f;
}

// The owner's research modifier; 0 for a star base without an owner.
float OwnerResearch(const Entity& starBase, ResearchFloatModifier modifier)
{
    const Entity* player = GetEntityPlayer(&starBase);
    const IPlayer* facet = player ? player->GetIPlayer() : nullptr;
    // Zero is neutral for the callers here: it adds nothing to the damage modifier and gives no
    // extra targets.
    return facet ? facet->GetResearchFloatModifier(modifier) : 0.0f;
}

} // namespace

// The definition must be a StarBaseDef, because the casts here and in Def() are unchecked. Entity
// is the first base, so it is already constructed when the facets take their reference to it.
StarBase::StarBase(EntityDef& definition)
    : Entity(definition), AbilityHolder(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).abilities),
      StructureArmament(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).attackerDefinition,
                        static_cast<StarBaseDef&>(definition).weaponOwnerDefinition,
                        CanStarBaseMove(static_cast<StarBaseDef&>(definition))),
      IAutoRotate(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).autoRotateDefinition),
      IBuildOverTime(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).buildOverTimeDefinition),
      IBuildEffectHolder(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).buildEffects),
      IChild(static_cast<Entity&>(*this)),
      ShipMotion(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).rigidBodyDefinition,
                 static_cast<StarBaseDef&>(definition).shipPhysicsDefinition,
                 static_cast<StarBaseDef&>(definition).shieldDefinition),
      IDamage(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).damageDefinition),
      IFormationMember(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).formationMemberDefinition,
                       0.0f),
      StructureOrders(static_cast<Entity&>(*this)), IParent(static_cast<Entity&>(*this)),
      OwnedByPlayer(static_cast<Entity&>(*this)),
      IScuttle(static_cast<Entity&>(*this)),
      IStarBase(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).starBaseDefinition),
      StarBaseHangar(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).squadOwnerDefinition),
      IRender(static_cast<Entity&>(*this), &static_cast<StarBaseDef&>(definition).renderDefinition, 50),
      UnitPresentation(static_cast<Entity&>(*this), static_cast<StarBaseDef&>(definition).hudDefinition,
                       static_cast<StarBaseDef&>(definition).unitSoundDefinition,
                       &static_cast<StarBaseDef&>(definition).userInterfaceDefinition),
      ITradePort(static_cast<StarBaseDef&>(definition).tradePortDefinition, static_cast<Entity&>(*this))
{
    explosion_.owner = this;
    // Only a named group draws its variant.
    if (!Def().explosionName.name.View().empty())
        explosion_.ChooseVariant(&Def().explosionName);
}

StarBase::~StarBase() = default;

StarBaseDef& StarBase::Def() const
{
    return static_cast<StarBaseDef&>(*definition);
}

// --- Built or not -------------------------------------------------------------------

float StarBase::GetBaseBuildTime() const
{
    return Def().buildOverTimeDefinition.baseBuildTime;
}

float StarBase::GetBuildTime() const
{
    // A larger build speed factor shortens the time: a base time of 120 with an orbit body scalar
    // of 0.5 and a factor of 2 gives 120 * 0.5 / 2 = 30.
    return GetBaseBuildTime() * GetOrbitBodyBuildTimeScalar() / GetBuildSpeedFactor(*this);
}

void StarBase::OnBuildComplete(Entity*)
{
    OnConstructionFinished();
}

bool StarBase::IsConstructionDisabled() const
{
    return IsBuffConstructionDisabled(*this);
}

bool StarBase::IsOperational() const
{
    return IsOperationalNow();
}

void StarBase::OnConstructionFinished()
{
    Entity* body = GetEntityOrbitBody(this);
    // Only the message depends on the orbit body and the local player. The antimatter below is
    // given to every finished star base, whoever owns it.
    if (body && IsOwnedByLocalPlayer(this)) {
        PostGameEvent(GameEvent::ConstructWithFocusEntity(
            GameEventType::ModuleComplete,
            FormatGameMessage(u"IDS_GAMEMESSAGE_MODULECOMPLETE", GetDisplayName(), GetOrbitBodyDisplayName(body))
                .View(),
            this));
    }
    AddAntiMatter(GetMaxAntiMatter() * 0.5f);
}

void StarBase::OnInitializedFromCreator(Entity*)
{
    // The mesh is chosen before the weapons are armed, so that GetWeaponMesh can already return
    // it.
    TakeOwnerName();
    UpdateMesh();
    ArmOnce();
}

void StarBase::TakeOwnerName()
{
    // The next name of the owner's star-base name pool; none for an empty
    // pool.
    PlayerFacet* player = GetOwnerPlayerFacet(this);
    const int32_t index = player ? player->entities.TakeStarBaseNameIndex() : -1;
    // A negative index or a missing string leaves the name as it was.
    const StringSystem::StringInfo* info = index >= 0 ? GetStringSystem().GetStringInfo(index) : nullptr;
    if (info)
        SetName(info->value.View());
}

void StarBase::UpdateBeforeUpgrades(float dt)
{
    // This runs on each update, but UpdateMesh returns early while the chosen entry stays the
    // same, so the mesh is rebound only on a change.
    UpdateMesh();
    AddConstructionTime(dt);
    IScuttle::Update();
}

void StarBase::UpdateAfterUpgrades(float dt)
{
    Entity* body = GetEntityOrbitBody(this);
    SpawnCargoShipsAt(*this, body);
    if (body && !HasCurrentOrder())
        RotateRelativeToOrbitBody(*body, dt);
}

void StarBase::OnTradeIncomeCrossed(bool)
{
    // The direction of the crossing is not passed on: the owner is told when trade income starts
    // and when it ends. IsInTradeNetwork gives the present answer.
    if (PlayerFacet* player = GetOwnerPlayerFacet(this))
        player->entities.OnTradePortMembershipChanged(*this);
}

void StarBase::OnCultureSpreadChanged()
{
    if (Entity* body = GetEntityOrbitBody(this))
        UpdateCultureRates(*body);
}

void StarBase::OnPlayerIndexChanged(int32_t, bool)
{
    SetSquadsPlayerIndex();
}

// --- Culture and scuttling ------------------------------------------------------------

float StarBase::GetBaseRepelRate() const
{
    return Total(StarBaseUpgradePropertyType::EnemyCultureRepelRate);
}

float StarBase::GetScuttleDuration() const
{
    if (!IsConstructionFinished())
        return 0.0f;
    // This takes the definition's base time and not GetBuildTime, so neither the orbit body nor
    // the build speed alters it. A base time of 200 with a factor of 0.25 gives 50.
    return Def().buildOverTimeDefinition.baseBuildTime * GetGameplayConstants().economy.percOfBuildTimeForScuttleTime;
}

// --- Antimatter -----------------------------------------------------------------------

float StarBase::GetBaseMaxAntiMatter() const
{
    return Total(StarBaseUpgradePropertyType::MaxAntiMatterPoints);
}

float StarBase::GetBaseRestoreRate() const
{
    return Total(StarBaseUpgradePropertyType::AntiMatterRestoreRate);
}

bool StarBase::CanRestore() const
{
    // A buff that disables construction also stops antimatter restoring on a finished star base.
    return !IsConstructionDisabled() && IsConstructionFinished() && AbilityHolder::CanRestore();
}

// --- Damage ---------------------------------------------------------------------------

bool StarBase::CanRegenerate() const
{
    // Regeneration has its own buff test, separate from the construction one that CanRestore uses.
    return !IsBuffRegenerationDisabled(*this) && IsConstructionFinished();
}

float StarBase::GetBaseMaxHullPoints() const
{
    return Total(StarBaseUpgradePropertyType::MaxHullPoints);
}

float StarBase::GetBaseMaxShieldPoints() const
{
    return Total(StarBaseUpgradePropertyType::MaxShieldPoints);
}

float StarBase::GetBaseHullRestoreRate() const
{
    return Total(StarBaseUpgradePropertyType::HullPointRestoreRate);
}

float StarBase::GetBaseShieldRestoreRate() const
{
    return Total(StarBaseUpgradePropertyType::ShieldPointRestoreRate);
}

float StarBase::GetBaseArmorPoints() const
{
    return Total(StarBaseUpgradePropertyType::BaseArmorPoints);
}

float StarBase::GetMaxShieldMitigation() const
{
    return Total(StarBaseUpgradePropertyType::MaxShieldMitigation);
}

float StarBase::GetExperienceForDestroying() const
{
    const float experience = Def().starBaseDefinition.experiencePointsForDestroying;
    // An unfinished star base is worth its built share: 200 points with GetConstructionPerc at
    // 0.25 give 50.
    return IsConstructionFinished() ? experience : experience * GetConstructionPerc();
}

void StarBase::OnDestroyed(Entity* killer)
{
    IncrementStat(killer, StatType::NumStarBasesKilled);
    // UpdateDying tests the same flag, so the explosion is stepped only when it was started here.
    if (playDeathEffects)
        explosion_.Start();
    TellBuffsOfDeath(*this, killer);
    AwardSalvage(1.0f, GetTotalValue());
    LeaveFormation();
    // The orbit body's culture rates are worked out again only if this star base's upgrades spread
    // culture.
    if (Total(StarBaseUpgradePropertyType::CultureSpreadRate) > 0.0f)
        OnCultureSpreadChanged();
    // Everything above applies whoever owned the star base; what follows is only the message to
    // the local player.
    if (!IsOwnedByLocalPlayer(this))
        return;
    Entity* body = GetEntityOrbitBody(this);
    const GameEvent::Text title = FormatGameMessage(u"IDS_GAMEMESSAGE_PLAYERSTARBASELOST", GetDisplayName());
    const GameEvent::Text details =
        FormatGameMessage(u"IDS_GAMEMESSAGE_PLAYERSTARBASELOSTDETAILS", GetOrbitBodyDisplayName(body));
    PostGameEvent(
        GameEvent::ConstructWithTwoStrings(details.View(), GameEventType::PlayerStarbaseLost, title.View(), body));
}

// --- Weapons ---------------------------------------------------------------------------

float StarBase::GetDamageMultiplier() const
{
    // The two modifiers are added before the conversion, so they do not compound: 0.2 from
    // upgrades and 0.1 from research are converted together as 0.3.
    return ModifierToMultiplier(Total(StarBaseUpgradePropertyType::WeaponDamage) +
                                OwnerResearch(*this, ResearchFloatModifier::StarBaseWeaponDamageAdjustment));
}

int32_t StarBase::GetExtraTargetsPerBank() const
{
    // Rounding goes down before the cast, so 1.9 gives 1 extra target, and a negative adjustment
    // of -0.5 gives -1 where a bare cast would give 0.
    return static_cast<int32_t>(
        std::floor(OwnerResearch(*this, ResearchFloatModifier::StarBaseWeaponTargetPerBankAdjustment)));
}

int32_t StarBase::GetUpgradeWeaponLevel() const
{
    return static_cast<int32_t>(std::floor(Total(StarBaseUpgradePropertyType::WeaponUpgradeLevel)));
}

void StarBase::UpdateDying(float elapsed)
{
    // These defaults serve a star base that dies without death effects: its effects stop and its
    // removal is queued in the same call. With death effects, the explosion's step decides both,
    // and hiding may come before the end.
    bool over = true;
    bool breaksUp = !playDeathEffects;
    if (playDeathEffects) {
        const ExplosionEffect::DyingStep step = explosion_.StepDying(elapsed);
        if (step.hideNow && galaxy)
            galaxy->SpawnDeathDebris(*this);
        breaksUp = step.hideNow;
        over = step.over;
    }
    if (breaksUp)
        StopStructureEffects(*this, flair_, *this, *this);
    // Dying can be updated again before the removal is carried out, so the pending test keeps the
    // star base from being queued twice.
    if (over && galaxy && !galaxy->IsEntityPendingRemoval(this))
        galaxy->QueueEntityRemoval(this);
}

// --- Building frigates ----------------------------------------------------------------

float StarBase::GetBuildTimeMultiplier() const
{
    const float rate = Total(StarBaseUpgradePropertyType::FrigateBuildRate);
    // The total is a rate and the caller wants a time factor, so it is inverted: a rate of 2 gives
    // 0.5, half the time. A zero total is caught first, which avoids dividing by zero.
    return rate != 0.0f ? 1.0f / rate : 1.0f;
}

// --- Mesh -------------------------------------------------------------------------------

bool StarBase::IsMeshVisibleInView(int32_t view)
{
    return TestMeshVisibility(view, GetViewCameraDistance(this, view),
                              GetRenderRadius() * GetGameplayConstants().visibilityDistance.starBaseRadiusMultiplier);
}

void StarBase::PreloadMeshes()
{
    // Each choice's mesh is taken once and its flair points found.
    HeldMesh preloaded;
    for (const MeshNameInfo<25>& info : Def().changeMeshDefinition.meshNameInfos) {
        preloaded.Acquire(kStarBaseMeshOptions, info.meshName.View());
        flair_.AttachToMesh(info.flairPoints, *this, preloaded.Get());
        // The flair member is borrowed here just to find the points kept with each definition
        // entry. Stopping it ends the binding to a mesh that the next pass replaces.
        flair_.Stop();
    }
}

void StarBase::UpdateMesh()
{
    const auto& infos = Def().changeMeshDefinition.meshNameInfos;
    if (infos.Count() == 0)
        return;
    // The old index is kept because ApplyMeshIndex overwrites meshIndex_, and the change effect
    // needs both ends of the change. Before any mesh was chosen it is -1.
    const int32_t previous = meshIndex_;
    const int32_t chosen = ChooseMeshNameIndex<25>(infos, *this);
    if (chosen == previous)
        return;
    ApplyMeshIndex(chosen);
    PlayMeshChangeEffect(*this, basis_.orientation, Def().changeMeshDefinition, previous, chosen);
}

Mesh* StarBase::RefreshMesh()
{
    // Once the explosion has hidden the star base, nothing below may run: it would start again the
    // effects that UpdateDying has stopped.
    if (!explosion_.IsMeshVisible())
        return nullptr;
    RefreshBuffEffects();
    RestartPersistentDamageEffects();
    flair_.StartPending();
    IBuildEffectHolder::Refresh();
    return mesh_.Get();
}

void StarBase::ApplyMeshIndex(int32_t index)
{
    const auto& infos = Def().changeMeshDefinition.meshNameInfos;
    // Flair and buff points belong to the mesh now held, so they are let go before it is replaced.
    // There is no early return for an unchanged index, which lets ApplyMesh and loading bind
    // everything afresh.
    flair_.Stop();
    IBuffContainer::ReleaseMeshPoints();
    meshIndex_ = index;
    // An index of -1, or one past the definition's entries, leaves the star base without a mesh.
    if (index < 0 || index >= infos.Count()) {
        mesh_.Release();
    } else {
        mesh_.Acquire(kStarBaseMeshOptions, infos[index].meshName.View());
        if (const Mesh* mesh = mesh_.Get()) {
            // The table of buff points is read with the same index as the mesh entries, so the two
            // lists must stay in step.
            IBuffContainer::AttachMeshPoints(Def().meshPointTables[index].buffs, mesh->data);
            flair_.AttachToMesh(infos[index].flairPoints, *this, mesh);
        }
    }
    // The weapons, build effects and hangar are set up again even when no mesh is held, so none
    // keeps points from the old one.
    BindWeaponPoints();
    // The ship-build point follows the mesh, so a loaded star base places
    // its ships where the one that never stopped does.
    IBuildEffectHolder::Setup();
    SetupHangarPoints();
}

void StarBase::Release()
{
    ReleaseUpgrades();
    Disarm();
    LeaveFormation();
    // The mesh goes after Disarm because the weapons take their points from it. meshIndex_ keeps
    // its value, so UpdateMesh does not load the mesh again while the same entry is chosen;
    // ApplyMesh does.
    mesh_.Release();
}

// --- Saved state and checksum ---------------------------------------------------------

template <class Fields>
void StarBase::ArchiveState(Fields& fields)
{
    // One body serves both reading and writing, so moving, adding or removing a field changes the
    // saved layout for both.
    fields.DumpTerms();
    fields(u"Basis", basis_);
    ArchiveAbilityContainer(fields);
    ArchiveAntiMatter(fields);
    ArchiveFacetState(fields, static_cast<IAttacker&>(*this));
    ArchiveFacetState(fields, static_cast<IBuildOverTime&>(*this));
    ArchiveBuffContainer(fields);
    fields(u"oldMeshNameIndex", meshIndex_);
    // Reading binds the mesh as soon as its index is known, so the squad and weapon state read
    // further down finds the hangar and weapon points already set. Calling ApplyMeshIndex directly
    // also avoids the change effect that UpdateMesh would play.
    if constexpr (Fields::kReading)
        ApplyMeshIndex(meshIndex_);
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveFacetState(fields, static_cast<IDamage&>(*this));
    ArchiveEmpireWindow(fields.Unsummed());
    fields(u"Name", name);
    fields(u"OrbitVelocity", orbitVelocity);
    ArchiveFacetState(fields, static_cast<IOrder&>(*this));
    ArchiveFacetState(fields, static_cast<IParent&>(*this));
    ArchivePlayerIndex(fields);
    SumSpatial(fields);
    ArchiveFacetState(fields, static_cast<IScuttle&>(*this));
    ArchiveFacetState(fields, static_cast<IStats&>(*this));
    ArchiveFacetState(fields, static_cast<ISquadOwner&>(*this));
    ArchiveUpgrades(fields);
    ArchiveFacetState(fields, static_cast<ITradePort&>(*this));
    ArchiveFacetState(fields, static_cast<IWeaponOwner&>(*this));
    // The last argument repeats the constructor's test for a named explosion group, so the two
    // must be changed together.
    explosion_.ArchiveState(fields, u"StarBase", !Def().explosionName.name.View().empty());
    ArchiveMoveQueue(fields);
    fields(GetPhysicsState());
    fields(static_cast<IRigidBody&>(*this));
    ArchiveFormationMember(fields);
}

TARV_SUMMED_STATE(StarBase)

} // namespace Tarv
