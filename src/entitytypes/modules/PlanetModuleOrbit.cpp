/*
 * Carries an orbital module from its placement at a planet through construction and service to its
 * death and removal. Its figures start in the definition and are adjusted by the owner's research,
 * the planet's module list or the progress of construction. The planet reference ties much of this
 * together: the build time, the slot check and both ways of leaving the list go through it.
 * ApplyMeshIndex is where the held mesh changes, and what hangs on its points is let go before and
 * bound again after. One template reads, writes and sums the shared record.
 */
#include "entitytypes/modules/PlanetModuleOrbit.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entity/model/TutorialEvents.h"
#include "entitytypes/bases/StructureBreakUp.h"
#include "entitytypes/definitions/PlanetModuleOrbitDef.h"
#include "facets/BuffCombatQueries.h"
#include "facets/IPlayer.h"
#include "facets/ModifierRule.h"
#include "facets/EntityReferences.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/culture/OrbitBodyCulture.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/planets/state/OrbitBodyName.h"
#include "facets/presentation/MeshChangeEffect.h"
#include "facets/production/IBuildEffectHolder.h"
#include "facets/production/MeshChoice.h"
#include "files/StringSystem.h"
#include "media/mesh/MeshSystem.h"
#include "player/PlayerFacet.h"

#include <algorithm>

namespace Tarv {

namespace {

// Textures, the extra flag, and the background-load slots of the diffuse,
// self-illumination and normal maps.
constexpr MeshLoadOptions kModuleMeshOptions{true, true, 21, 22, 23};

// Null for an entity without a player, or whose player entity answers no IPlayer; callers then go
// without research.
const IPlayer* OwnerPlayerOf(const Entity& entity)
{
    const Entity* player = GetEntityPlayer(entity);
    return player ? player->GetIPlayer() : nullptr;
}

} // namespace

// The casts are unchecked, so each kind must be made from a PlanetModuleOrbitDef. The facets that
// take an entity are given this same object.
PlanetModuleOrbit::PlanetModuleOrbit(EntityDef& definition)
    : Entity(definition),
      AbilityHolder(static_cast<Entity&>(*this), static_cast<PlanetModuleOrbitDef&>(definition).abilities),
      IAutoRotate(static_cast<Entity&>(*this), static_cast<PlanetModuleOrbitDef&>(definition).autoRotateDefinition),
      IBuildOverTime(static_cast<Entity&>(*this),
                     static_cast<PlanetModuleOrbitDef&>(definition).buildOverTimeDefinition),
      IChild(static_cast<Entity&>(*this)), ICollidable(static_cast<Entity&>(*this)),
      IDamage(static_cast<Entity&>(*this), static_cast<PlanetModuleOrbitDef&>(definition).damageDefinition),
      IFormationMember(static_cast<Entity&>(*this),
                       static_cast<PlanetModuleOrbitDef&>(definition).formationMemberDefinition, 0.0f),
      StructureOrders(static_cast<Entity&>(*this)), IParent(static_cast<Entity&>(*this)),
      OwnedByPlayer(static_cast<Entity&>(*this)),
      IShield(static_cast<PlanetModuleOrbitDef&>(definition).shieldDefinition),
      IScuttle(static_cast<Entity&>(*this)),
      IRender(static_cast<Entity&>(*this), &static_cast<PlanetModuleOrbitDef&>(definition).renderDefinition, 50),
      UnitPresentation(static_cast<Entity&>(*this), static_cast<PlanetModuleOrbitDef&>(definition).hudDefinition,
                       static_cast<PlanetModuleOrbitDef&>(definition).unitSoundDefinition,
                       &static_cast<PlanetModuleOrbitDef&>(definition).userInterfaceDefinition)
{
    explosion_.owner = this;
    // Only a named group draws its variant.
    if (!ModuleDef().explosionName.name.View().empty())
        explosion_.ChooseVariant(&ModuleDef().explosionName);
}

PlanetModuleOrbit::~PlanetModuleOrbit()
{
    DetachMeshPoints();
    mesh_.Release();
}

PlanetModuleOrbitDef& PlanetModuleOrbit::ModuleDef() const
{
    return static_cast<PlanetModuleOrbitDef&>(*definition);
}

// --- Construction -------------------------------------------------------------------

bool PlanetModuleOrbit::IsConstructionDisabled() const
{
    return IsBuffConstructionDisabled(*this);
}

// Only the owner's research counts here; what the planet adds comes in through GetBuildTime.
float PlanetModuleOrbit::GetBaseBuildTime() const
{
    const float time = ModuleDef().buildOverTimeDefinition.baseBuildTime;
    const IPlayer* player = OwnerPlayerOf(*this);
    if (!player)
        return time;
    const float factor =
        ModifierToMultiplier(player->GetResearchFloatModifier(ResearchFloatModifier::ModuleBuildRateAdjustment));
    // The factor is a speed, so it divides: 100 at a factor of 1.25 takes 80. A factor of zero or
    // less leaves the time as it is, which rules out a division by zero and a negative time.
    return factor > 0.0f ? time / factor : time;
}

float PlanetModuleOrbit::GetBuildTime() const
{
    // At a planet, the planet's time for its owner (research, bonuses,
    // buffs, culture).
    if (const PlanetModules* list = PlanetModuleList())
        return list->GetModuleBuildTime(definition->name);
    // With no list to ask, a base time of 80 at a build speed of 2 takes 40.
    return GetBaseBuildTime() / GetBuildSpeedFactor(*this);
}

bool PlanetModuleOrbit::CanKeepBuilding() const
{
    // A module without an owner has no research to fail, so only the slots can stop it.
    const IPlayer* player = OwnerPlayerOf(*this);
    if (player && !player->ArePrerequisitesMet(ModuleDef().planetModuleDefinition.prerequisites, false, false))
        return false;
    // It waits while the planet's slots of its kind, counting every module
    // placed there with it, exceed those the planet has now (a queued
    // upgrade's slots are not there yet; lost ones are gone).
    const PlanetModules* list = PlanetModuleList();
    // Without a planet there are no slots to run out of, and construction goes on.
    return !list || list->HasFreeModuleSlot(definition->name, false, false, true, false, nullptr);
}

// Goes through GetModulePlanet, so a reference to something other than a planet also gives null.
// Each caller has to test for that.
PlanetModules* PlanetModuleOrbit::PlanetModuleList() const
{
    Entity* planetEntity = GetModulePlanet();
    IPlanet* planet = planetEntity ? planetEntity->GetIPlanet() : nullptr;
    return planet ? planet->GetModules() : nullptr;
}

bool PlanetModuleOrbit::IsMessageHeldBack() const
{
    // Mines queued together report once, as the last of them is built.
    const PlanetModules* list = PlanetModuleList();
    if (GetPlanetModuleType() != PlanetModuleRoleType::SPACEMINE || !list)
        return false;
    EntityList live;
    EntityList working;
    CollectModulesOfType(list->AllModules(), live, PlanetModuleRoleType::SPACEMINE, false);
    CollectModulesOfType(list->AllModules(), working, PlanetModuleRoleType::SPACEMINE, true);
    // With three mines placed and two of them working, 3 is more than 2 and the message waits;
    // once the third works, 3 against 3 lets it out.
    return live.Count() > working.Count();
}

void PlanetModuleOrbit::OnBuildComplete(Entity* player)
{
    if (PlayerFacet* facet = GetPlayerFacet(player))
        facet->research.UpdateFieldLabCounts();
    if (IsOwnedByLocalPlayer(this) && !IsMessageHeldBack()) {
        // The formatted text is a temporary that lives to the end of this whole statement, so the
        // view into it stays valid while the event is made and posted.
        PostGameEvent(GameEvent::ConstructWithFocusEntity(
            GameEventType::ModuleComplete,
            FormatGameMessage(u"IDS_GAMEMESSAGE_MODULECOMPLETE", GetScuttleName(), GetOrbitBodyDisplayName(planet_))
                .View(),
            this));
    }
    UpdatePlanetCulture();
    // A new module starts half full: a maximum of 200 gives 100. Regeneration, which CanRestore
    // holds back during construction, takes it from there.
    SetAntiMatter(GetMaxAntiMatter() * 0.5f);
    RecordTutorialEvent(galaxy, TutorialEvent::ModuleCompleted, definition->name, GetPlayerIndex());
    // This has to stay the last step, because the swap destroys this module, and the steps above
    // still read its name, owner and planet.
    if (!ModuleDef().planetModuleDefinition.swapMineType.View().empty())
        SwapForMine();
}

void PlanetModuleOrbit::UpdatePlanetCulture()
{
    // A culture source finished or lost: the orbit body's rates again.
    Entity* planetEntity = GetModulePlanet();
    Entity* body = planetEntity ? GetEntityOrbitBody(planetEntity) : nullptr;
    // A module whose definition spreads no culture cannot change the rates, so the update is
    // spared for it.
    if (body && ModuleDef().planetModuleDefinition.cultureSpreadRate > 0.0f)
        UpdateCultureRates(*body);
}

void PlanetModuleOrbit::SwapForMine()
{
    // Nothing is swapped outside a galaxy or for a name that makes nothing.
    if (!galaxy)
        return;
    Entity* mine = galaxy->CreateEntity(ModuleDef().planetModuleDefinition.swapMineType);
    if (!mine)
        return;
    // The mine takes over the module's owner before it is put into its place.
    if (IPlayerOwned* owned = mine->GetIPlayerOwned())
        owned->SetPlayerIndex(GetPlayerIndex(), false);
    // The mine becomes a child of the orbit body, whereas PlaceAtPlanet makes a module the child
    // of its planet.
    if (Entity* body = GetOrbitBody())
        MoveEntityToParent(*mine, body);
    // The mine takes the module's position and facing, read from basis_ while the module still
    // exists.
    if (ISpatialModification* place = mine->GetISpatialModification()) {
        place->GetModifiableBasis().AssignOrthonormalized(basis_);
    }
    // The module leaves without its explosion or a reward.
    DestroyBy(nullptr, false);
}

// --- Module -----------------------------------------------------------------------------

std::span<ResearchPrerequisite> PlanetModuleOrbit::GetResearchPrerequisites()
{
    // The span looks into the definition itself and not into a copy, so a write through it would
    // change the definition.
    return ModuleDef().planetModuleDefinition.prerequisites.Span();
}

PlanetModuleRoleType PlanetModuleOrbit::GetPlanetModuleType() const
{
    return ModuleDef().planetModuleDefinition.planetModuleRoleType;
}

ResourceType PlanetModuleOrbit::GetResourceExtractionType() const
{
    return ModuleDef().planetModuleDefinition.resourceExtractionType;
}

const IPlanetModuleDefinition* PlanetModuleOrbit::GetModuleDefinition() const
{
    return &ModuleDef().planetModuleDefinition;
}

Entity* PlanetModuleOrbit::GetModulePlanet() const
{
    return planet_ && planet_->GetIPlanet() ? planet_ : nullptr;
}

Entity* PlanetModuleOrbit::GetModuleResourceAsteroid() const
{
    return resourceAsteroid_ && resourceAsteroid_->GetIResourceAsteroid() ? resourceAsteroid_ : nullptr;
}

float PlanetModuleOrbit::GetExtractionRate() const
{
    const Entity* asteroid = GetModuleResourceAsteroid();
    if (!asteroid || !IsOperationalNow())
        return 0.0f;
    return asteroid->GetIResourceAsteroid()->GetIncomeRate(GetEntityPlayer(*this));
}

Price PlanetModuleOrbit::GetPrice() const
{
    const IPlanetModuleDefinition& part = ModuleDef().planetModuleDefinition;
    const IPlayer* player = OwnerPlayerOf(*this);
    if (!player || !part.isAffectedBySimilarModuleCostResearch)
        return part.basePrice;
    const float m = player->GetResearchFloatModifier(ResearchFloatModifier::ModuleCostForSimilarTypesAdjustment);
    // A modifier of 0.3 leaves 0.7 of the base price. One of 1 or more makes the module free, and
    // a negative one cannot raise the price above the base.
    return part.basePrice * std::clamp(1.0f - m, 0.0f, 1.0f);
}

void PlanetModuleOrbit::PlaceAtPlanet(Entity& planetEntity, const GalaxyBasis& where)
{
    // Planet, parent and basis are set before the mesh is chosen and the kind's hook runs, so both
    // find the module in its final place. OnPlaced comes last because a kind may make things there
    // that use the mesh, as an armed module does with its weapons.
    planet_ = &planetEntity;
    MoveEntityToParent(*this, &planetEntity);
    basis_ = where;
    UpdateMesh();
    OnPlaced();
}

// --- Antimatter -----------------------------------------------------------------------

float PlanetModuleOrbit::GetBaseMaxAntiMatter() const
{
    return ModuleDef().maxAntiMatter;
}

float PlanetModuleOrbit::GetBaseRestoreRate() const
{
    return ModuleDef().antiMatterRestoreRate;
}

bool PlanetModuleOrbit::CanRestore() const
{
    // Construction, buffs and the ability holder must all allow it; one refusal is enough to stop
    // the antimatter from growing.
    return IsConstructionFinished() && !IsBuffRegenerationDisabled(*this) && AbilityHolder::CanRestore();
}

// --- Damage -----------------------------------------------------------------------------

bool PlanetModuleOrbit::CanRegenerate() const
{
    return IsConstructionFinished() && !IsBuffRegenerationDisabled(*this);
}

// Neither this maximum nor the shield's waits for construction, while the restore rates, armor and
// mitigation below are 0 until the module is built.
float PlanetModuleOrbit::GetBaseMaxHullPoints() const
{
    return ModuleDef().planetModuleDefinition.maxHullPoints;
}

float PlanetModuleOrbit::GetBaseMaxShieldPoints() const
{
    return ModuleDef().planetModuleDefinition.maxShieldPoints;
}

float PlanetModuleOrbit::GetBaseHullRestoreRate() const
{
    return IsConstructionFinished() ? ModuleDef().planetModuleDefinition.hullPointRestoreRate : 0.0f;
}

float PlanetModuleOrbit::GetBaseShieldRestoreRate() const
{
    return IsConstructionFinished() ? ModuleDef().planetModuleDefinition.shieldPointRestoreRate : 0.0f;
}

float PlanetModuleOrbit::GetBaseArmorPoints() const
{
    return IsConstructionFinished() ? ModuleDef().planetModuleDefinition.baseArmorPoints : 0.0f;
}

float PlanetModuleOrbit::GetMaxShieldMitigation() const
{
    return IsConstructionFinished() ? ModuleDef().planetModuleDefinition.maxShieldMitigation : 0.0f;
}

float PlanetModuleOrbit::GetExperienceForDestroying() const
{
    const float experience = ModuleDef().planetModuleDefinition.experiencePointsForDestroying;
    // A module worth 50 that is destroyed at 0.4 of its construction gives 20.
    return IsConstructionFinished() ? experience : experience * GetConstructionPerc();
}

void PlanetModuleOrbit::OnDestroyed(Entity* killer)
{
    // The kill counts whether or not the death effects play.
    IncrementStat(killer, StatType::NumModulesKilled);
    // False for a module that leaves without being destroyed by damage, such as one swapped for a
    // mine; it gets no explosion, no buff reaction and no salvage.
    if (playDeathEffects) {
        explosion_.active = true;
        explosion_.elapsed = 0.0f;
        TellBuffsOfDeath(*this, killer);
        Price price = GetPrice();
        Entity* planetEntity = GetModulePlanet();
        // The planet's price for its owner applies only while planet and module belong to the same
        // player. Otherwise the salvage rests on GetPrice alone.
        if (planetEntity && GetEntityPlayerIndex(planetEntity) == GetPlayerIndex())
            price = GetPriceForOwner(planetEntity, price);
        // One build order may place several; each pays its share. A count
        // below one pays the whole price rather than dividing by nothing.
        const int32_t count = ModuleDef().planetModuleDefinition.spawnCount;
        // With a spawn count of 4, a price of 400 becomes 100 for each module.
        if (count > 1)
            price = price * (1.0f / static_cast<float>(count));
        AwardSalvage(GetConstructionPerc(), price);
    }
    // This stands outside the branch above, so the formation slot is given up with or without
    // effects.
    if (Entity* formation = GetFormation(); formation && formation->GetIFormation())
        formation->GetIFormation()->RemoveMember(this, true);
}

void PlanetModuleOrbit::UpdateDying(float elapsed)
{
    // Without effects the break-up comes at once. With them the flag starts false, and the
    // explosion's update sets it when the moment has come.
    bool breaksUp = !playDeathEffects;
    if (playDeathEffects) {
        explosion_.Update(elapsed, breaksUp);
        if (breaksUp && galaxy)
            galaxy->SpawnDeathDebris(*this);
    }
    // Both paths pass here, so flair and other running effects stop at the break-up, which may
    // come before the explosion is over.
    if (breaksUp)
        StopStructureEffects(*this, flair_, *this, *this);
    if (playDeathEffects) {
        // An explosion with nothing to play would never finish: such a
        // module leaves at once.
        const bool hasExplosion = explosion_.AddToChecksum() != 0;
        // Returning here keeps the module dying for another update; the shared step below is
        // reached only when there is nothing left to play.
        if (hasExplosion && !explosion_.IsFinished())
            return;
    }
    IDamage::UpdateDying(elapsed);
}

void PlanetModuleOrbit::OnDetachedFromGalaxy()
{
    // Dead, it leaves the planet's working lists but stays among its
    // modules until it is removed.
    if (PlanetModules* list = PlanetModuleList())
        list->RemoveModule(this, false);
    // The list is left first, so the lab counts and the culture rates are worked out after the
    // module has gone from the working lists.
    if (PlayerFacet* player = GetOwnerPlayerFacet(this))
        player->research.UpdateFieldLabCounts();
    UpdatePlanetCulture();
}

// --- Mesh by level ------------------------------------------------------------------------

bool PlanetModuleOrbit::IsMeshVisibleInView(int32_t view)
{
    Entity* planet = GetModulePlanet();
    // A module without a planet counts as visible, with no test of its distance.
    if (!planet)
        return true;
    IMesh* planetMesh = planet->GetIMesh();
    // A hidden planet hides its modules too, however near the camera is.
    if (planetMesh && !planetMesh->IsMeshVisibleInView(view))
        return false;
    // A render radius of 20 and a multiplier of 50 give a reach of 1000.
    return TestMeshVisibility(view, GetViewCameraDistance(this, view),
                              GetRenderRadius() * GetGameplayConstants().visibilityDistance.planetModuleRadiusMultiplier);
}

// The local holder leaves mesh_ and meshIndex_ alone, but flair_ is the module's own: it is
// attached and stopped for each level, so a module already showing its mesh would lose its running
// flair here.
void PlanetModuleOrbit::PreloadMeshes()
{
    // Each level's mesh is taken once and its flair points found.
    HeldMesh preloaded;
    for (const MeshNameInfo<10>& info : ModuleDef().changeMeshDefinition.meshNameInfos) {
        preloaded.Acquire(kModuleMeshOptions, info.meshName.View());
        flair_.AttachToMesh(info.flairPoints, *this, preloaded.Get());
        flair_.Stop();
    }
}

void PlanetModuleOrbit::UpdateMesh()
{
    const auto& infos = ModuleDef().changeMeshDefinition.meshNameInfos;
    if (infos.Count() == 0)
        return;
    // Kept because ApplyMeshIndex overwrites meshIndex_, and the change effect needs both levels.
    // It is -1 before the first mesh.
    const int32_t previous = meshIndex_;
    const int32_t chosen = ChooseMeshNameIndex<10>(infos, *this);
    // An unchanged level ends here, so repeated calls do not tear down and rebind the effects and
    // weapon points.
    if (chosen == previous)
        return;
    ApplyMeshIndex(chosen);
    PlayMeshChangeEffect(*this, GetBasis().orientation, ModuleDef().changeMeshDefinition, previous, chosen);
}

Mesh* PlanetModuleOrbit::RefreshMesh()
{
    // Once the explosion has hidden the mesh, nothing is drawn and the effects below are no longer
    // refreshed.
    if (!explosion_.IsMeshVisible())
        return nullptr;
    RefreshBuffEffects();
    RestartPersistentDamageEffects();
    if (IsConstructionFinished())
        flair_.StartPending();
    if (IBuildEffectHolder* build = GetIBuildEffectHolder())
        build->Refresh();
    return mesh_.Get();
}

void PlanetModuleOrbit::ApplyMeshIndex(int32_t index)
{
    const auto& infos = ModuleDef().changeMeshDefinition.meshNameInfos;
    // Flair, buff points and the kind's own points let go while the old mesh is still held; the
    // mesh is replaced only after that.
    flair_.Stop();
    IBuffContainer::ReleaseMeshPoints();
    // The kind is asked to let go only when a mesh is held, just as it is asked to bind below only
    // when one was acquired.
    if (mesh_.Get())
        DetachMeshPoints();
    meshIndex_ = index;
    // Covers -1, the state before a level is chosen, and an index from a save that the definition
    // has no mesh for. The module then has no mesh but keeps the index.
    if (index < 0 || index >= infos.Count()) {
        mesh_.Release();
        return;
    }
    mesh_.Acquire(kModuleMeshOptions, infos[index].meshName.View());
    // Nothing is bound when no mesh could be had. The mesh point tables are indexed by the same
    // level as the names, but the range check above looks only at the names, so both need an entry
    // for each level.
    if (const Mesh* mesh = mesh_.Get()) {
        // The buffs' points first, so their running effects follow; then
        // the flair and the kind's own points (weapons, hangars, build).
        IBuffContainer::AttachMeshPoints(ModuleDef().meshPointTables[index].buffs, mesh->data);
        flair_.AttachToMesh(infos[index].flairPoints, *this, mesh);
        AttachMeshPoints(index);
    }
}

// --- Scuttle and release -----------------------------------------------------------------

std::u16string_view PlanetModuleOrbit::GetScuttleName() const
{
    // A view cannot be made from a null string, so a missing text gives an empty name. Otherwise
    // the view looks into the string system's own text.
    const char16_t* text = GetStringSystem().GetString(ModuleDef().planetModuleDefinition.nameStringID.View());
    return text ? std::u16string_view(text) : std::u16string_view();
}

float PlanetModuleOrbit::GetScuttleDuration() const
{
    // An unfinished module needs no time to scuttle.
    if (!IsConstructionFinished())
        return 0.0f;
    // This takes the definition's build time, without research or planet bonuses: 60 at a share of
    // 0.25 takes 15.
    return ModuleDef().buildOverTimeDefinition.baseBuildTime *
           GetGameplayConstants().economy.percOfBuildTimeForScuttleTime;
}

void PlanetModuleOrbit::Release()
{
    // The true takes the module off the planet's full list as well, where OnDetachedFromGalaxy
    // left it standing after its death.
    if (PlanetModules* list = PlanetModuleList())
        list->RemoveModule(this, true);
    if (Entity* formation = GetFormation(); formation && formation->GetIFormation())
        formation->GetIFormation()->RemoveMember(this, true);
}

// --- Saved state and checksum ---------------------------------------------------------------

template <class Fields>
void PlanetModuleOrbit::ArchiveModuleState(Fields& fields)
{
    // The order of the calls below is the layout of the record. Reading, writing and summing all
    // walk through it, so a field added, dropped or moved changes the saved state and the checksum
    // together.
    fields.DumpTerms();
    ArchiveAbilityContainer(fields);
    ArchiveAntiMatter(fields);
    fields(u"oldMeshNameIndex", meshIndex_);
    // Only the level is saved, not the mesh, so reading acquires the mesh and binds its points
    // here, before the buffs and the kind's own records are read.
    if constexpr (Fields::kReading)
        ApplyMeshIndex(meshIndex_);
    ArchiveFacetState(fields, static_cast<IDamage&>(*this));
    ArchivePlayerIndex(fields);
    ArchiveEntityReference(fields, u"Planet", planet_);
    ArchiveEntityReference(fields, u"resourceAsteroid", resourceAsteroid_);
    fields(u"Basis", basis_);
    ArchiveFacetState(fields, static_cast<IBuildOverTime&>(*this));
    ArchiveBuffContainer(fields);
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveEmpireWindow(fields.Unsummed());
    ArchiveFacetState(fields, static_cast<IParent&>(*this));
    fields(u"OrbitVelocity", orbitVelocity);
    ArchiveFacetState(fields, static_cast<IOrder&>(*this));
    ArchiveFacetState(fields, static_cast<IStats&>(*this));
    ArchiveFacetState(fields, static_cast<IScuttle&>(*this));
    // Variant, flag and elapsed time let a module saved while dying go on with the same explosion
    // from where it was.
    fields(u"defIndex", explosion_.variant);
    fields(u"isStarted", explosion_.active);
    fields(u"totalTimeElapsed", explosion_.elapsed);
    explosion_.SumLength(fields);
    ArchiveFormationMember(fields);
    SumSpatial(fields);
}

// The template's body stands only in this source file, so the kinds in other files link against
// these three instances. A further field type would need its own line here.
template void PlanetModuleOrbit::ArchiveModuleState<FieldReader>(FieldReader&);
template void PlanetModuleOrbit::ArchiveModuleState<FieldWriter>(FieldWriter&);
template void PlanetModuleOrbit::ArchiveModuleState<SumFields>(SumFields&);

} // namespace Tarv
