/*
 * Keeps a ship's mesh and everything that hangs on its points in step. A new choice goes through
 * ApplyMeshIndex, which detaches the old bindings, swaps the mesh and attaches the new ones; the
 * exhaust alone waits for RefreshMesh. The other methods decide when the ship regenerates and is
 * near enough to draw, and take it through death: weapons, kill count, salvage and effects.
 */
#include "entitytypes/bases/MovingShip.h"

#include "facets/BuffCombatQueries.h"
#include "facets/Price.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/constants/GameplayConstants.h"
#include "entity/model/EntityLists.h"
#include "facets/presentation/InterfaceColors.h"
#include "facets/presentation/MeshChangeEffect.h"
#include "facets/production/MeshChoice.h"
#include "facets/squads/ISquadOwner.h"
#include "media/mesh/MeshSystem.h"

namespace Tarv {

namespace {

// Textures, the extra flag, and the background-load slots of the diffuse,
// self-illumination and normal maps.
constexpr MeshLoadOptions kShipMeshOptions{true, true, 18, 19, 20};
// Ticks between the updates the view blends.
constexpr int32_t kShipRenderPeriod = 10;

} // namespace

// The parts structs may be temporaries, but the mesh list, exhaust particles and point tables are
// kept as references, so the definition behind them must outlive the ship.
MovingShip::MovingShip(EntityDef& definition, const MovingShipParts& parts, const MovingShipOrderParts& orderParts)
    : Entity(definition), IAttacker(static_cast<Entity&>(*this), parts.attacker, true),
      IBombPlanet(static_cast<Entity&>(*this), parts.bomb),
      IChild(static_cast<Entity&>(*this)),
      ShipMotion(static_cast<Entity&>(*this), parts.rigidBody, parts.physics, parts.shield),
      IHyperspace(static_cast<Entity&>(*this)), IDamage(static_cast<Entity&>(*this), parts.damage),
      IFleetMember(static_cast<Entity&>(*this), orderParts.fleetMember),
      IFormationMember(static_cast<Entity&>(*this), orderParts.formationMember, orderParts.slotCount),
      IOrder(static_cast<Entity&>(*this)), IParent(static_cast<Entity&>(*this)),
      OwnedByPlayer(static_cast<Entity&>(*this)), IWeaponOwner(static_cast<Entity&>(*this)),
      IRender(static_cast<Entity&>(*this), &parts.render, kShipRenderPeriod), meshes_(parts.meshes),
      exhaustParticles_(parts.exhaustParticles), pointTables_(parts.pointTables)
{
}

bool MovingShip::CanRegenerate() const
{
    if (IsBuffRegenerationDisabled(static_cast<const Entity&>(*this)))
        return false;
    return state == IHyperspace::kNone || state == IHyperspace::kCharging;
}

void MovingShip::UpdateDying(float elapsed)
{
    DestroyWeapons(true);
    IDamage::UpdateDying(elapsed);
}

void MovingShip::OnShipDestroyed(Entity* killer, StatType killKind, const Price& price)
{
    IncrementStat(killer, killKind);
    TellBuffsOfDeath(static_cast<Entity&>(*this), killer);
    // The whole price is the wreck; each player's research takes its share.
    AwardSalvage(1.0f, price);
}

void MovingShip::DetachDeathVisuals()
{
    flair_.Stop();
    exhaust_.StopAll();
    StopPersistentDamageEffects(true);
    // This class has no buff container of its own; a derived class may answer one, so it is asked
    // for and may be null.
    if (IBuffContainer* buffs = GetIBuffContainer())
        buffs->StopBuffEffects();
}

MovingShip::~MovingShip() = default;

bool MovingShip::IsMeshVisibleInView(int32_t view)
{
    const VisibilityDistanceData& distances = GetGameplayConstants().visibilityDistance;
    const float multiplier = static_cast<const Entity&>(*this).GetICapitalShip() ? distances.capitalShipRadiusMultiplier
                                                                                : distances.frigateRadiusMultiplier;
    // The limit grows with the ship: a render radius of 500 and a multiplier of 20 give 10000.
    return TestMeshVisibility(view, GetViewCameraDistance(this, view), GetRenderRadius() * multiplier);
}

void MovingShip::PreloadMeshes()
{
    // Each choice's mesh is taken once and its flair points found, so that
    // every ship of the definition finds them filled.
    HeldMesh preloaded;
    for (const MeshNameInfo<10>& info : meshes_.meshNameInfos) {
        preloaded.Acquire(kShipMeshOptions, info.meshName.View());
        flair_.AttachToMesh(info.flairPoints, *this, preloaded.Get());
        // Only the filled points are wanted, so the flair is stopped again before the next choice
        // is attached.
        flair_.Stop();
    }
}

void MovingShip::UpdateMesh()
{
    if (meshes_.meshNameInfos.Count() == 0)
        return;
    // ApplyMeshIndex overwrites meshIndex_, and the change effect below needs both the old and the
    // new index.
    const int32_t previous = meshIndex_;
    const int32_t chosen = ChooseMeshNameIndex<10>(meshes_.meshNameInfos, *this);
    // Returning here keeps repeated calls from tearing down and restarting effects that still fit
    // the mesh.
    if (chosen == previous)
        return;
    ApplyMeshIndex(chosen);
    PlayMeshChangeEffect(*this, basis_.orientation, meshes_, previous, chosen);
}

Mesh* MovingShip::RefreshMesh()
{
    if (IBuffContainer* buffs = GetIBuffContainer())
        buffs->RefreshBuffEffects();
    RestartPersistentDamageEffects();
    // The exhaust binds to the mesh's points at the first draw after a
    // mesh change. The galaxy view draws one view row.
    if (!exhaust_.cache)
        BindExhaust();
    exhaust_.Update(0);
    flair_.StartPending();
    return mesh_.Get();
}

void MovingShip::BindExhaust()
{
    const bool named = !exhaustParticles_.name.IsEmpty();
    // The stored index can lie outside the list, as -1 does before the first choice, so it is
    // checked before it indexes the point tables.
    const bool listed = meshIndex_ >= 0 && meshIndex_ < meshes_.meshNameInfos.Count();
    ApplyPlayerColor();
    // RefreshMesh takes a null cache as unbound, so a ship that has no mesh yet gets another try
    // at a later draw.
    exhaust_.Init(named && listed && mesh_.Get() ? &pointTables_[meshIndex_].exhaust : nullptr, &exhaustParticles_);
}

void MovingShip::ApplyPlayerColor()
{
    exhaust_.SetColor(GetPlayerOwnColor(GetPlayerIndex(), 1.0f));
}

void MovingShip::ApplyMeshIndex(int32_t index)
{
    // The effects hold points of the old mesh, so they must let go before it is released or
    // replaced.
    DetachMeshBindings();
    // The index is stored even when no mesh matches it. With three meshes in the list, 0 to 2
    // acquire one, while -1 or 3 release the held mesh.
    meshIndex_ = index;
    if (index < 0 || index >= meshes_.meshNameInfos.Count())
        mesh_.Release();
    else
        mesh_.Acquire(kShipMeshOptions, meshes_.meshNameInfos[index].meshName.View());
    AttachMeshBindings();
}

void MovingShip::DetachMeshBindings()
{
    // The exhaust lets go of the old mesh and binds to the new one as the
    // ship is next drawn.
    exhaust_.Init(nullptr, &exhaustParticles_);
    ReleaseBombEffectPoints();
    flair_.Stop();
    if (IBuffContainer* buffs = GetIBuffContainer())
        buffs->ReleaseMeshPoints();
}

void MovingShip::AttachMeshBindings()
{
    const Mesh* mesh = mesh_.Get();
    const bool listed = mesh && meshIndex_ >= 0 && meshIndex_ < meshes_.meshNameInfos.Count();
    if (listed) {
        if (IBuffContainer* buffs = GetIBuffContainer())
            buffs->AttachMeshPoints(pointTables_[meshIndex_].buffs, mesh->data);
        flair_.AttachToMesh(meshes_.meshNameInfos[meshIndex_].flairPoints, *this, mesh);
    }
    // Until IsSetup holds, a mesh change leaves the weapon points alone.
    if (IsSetup())
        SetupWeaponPointsFromMesh();
    // The hangar is told even when no listed mesh is held, unlike the buff, flair and bombing
    // points, which need a valid index into the tables.
    if (ISquadOwner* hangar = GetISquadOwner())
        hangar->SetupHangarPoints();
    if (listed)
        SetupBombEffectPoints(pointTables_[meshIndex_].bombs, mesh);
}

} // namespace Tarv
