#pragma once
// A craft that flies to a planet and enters its atmosphere. It moves as a
// ship does (a place, a rigid body, ship physics and a move queue under
// its parent) and holds its mesh from the definition; its entry facet
// flies it down, lands it and takes it out of the galaxy.
//
// Prototypes load no meshes: a vehicle takes its definition's mesh when it
// is placed (ApplyMesh) and when its saved state is read.

#include "entity/model/Entity.h"
#include "entitytypes/bases/CraftExhaust.h"
#include "entitytypes/bases/ShipSounds.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ILinearVelocity.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/HeldMesh.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/spawned/IEntryVehicle.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyPositionOffset.h"

#include <cstdint>

namespace Tarv {

class EntryVehicle final : public Entity,
                           public SummedEntityState<EntryVehicle>,
                           public IChild,
                           public IEntryVehicle,
                           public ILinearVelocity,
                           public IMove,
                           public IRigidBody,
                           public IShipPhysics,
                           public ISpatial,
                           public ISpatialModification,
                           public IMovingSound,
                           public IMesh,
                           public IRender {
public:
    explicit EntryVehicle(EntityDef& definition);
    ~EntryVehicle() override;

    // The space-travel sound while it travels (entry state 0), else the
    // atmosphere-entry sound.
    Sound3D* GetMovingSound() override;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IMovingSound, GetIMovingSound)
    TARV_ENTITY_ANSWERS(IEntryVehicle, GetIEntryVehicle)
    TARV_ENTITY_ANSWERS(ILinearVelocity, GetILinearVelocity)
    TARV_ENTITY_ANSWERS(IMove, GetIMove)
    TARV_ENTITY_ANSWERS(IRigidBody, GetIRigidBody)
    TARV_ENTITY_ANSWERS(IShipPhysics, GetIShipPhysics)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)

    Vector3 GetLinearVelocity() const override { return LinearVelocity(); }
    const GalaxyBasis& GetBasis() const override { return basis_; }
    // The mesh's radius; 0 without a mesh.
    float GetRadius() const override { return mesh_.Radius(); }
    // Drawn with the ships within its radius times the entry-vehicle
    // multiplier of the visibility distances.
    int32_t GetMeshKind() const override { return kMeshKindShip; }
    Mesh* GetMesh() const override { return mesh_.Get(); }
    // While it descends or lands, the engines bind to the mesh and move on
    // for the view.
    Mesh* RefreshMesh() override;
    bool IsMeshVisibleInView(int32_t view) override;
    float GetRenderRadius() const override { return GetRadius(); }
    Entity* GetLightingStar() const override { return GetStar(); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }
    GalaxyBasis& GetModifiableBasis() override { return basis_; }
    float GetArrivalTolerance() const override { return GetRadius() * 0.25f; }
    // Takes the definition's mesh.
    void ApplyMesh() override;
    // The engines in the own colour of the entity's owner.
    void ApplyOwnerColor(Entity* entity) override;
    const CraftExhaust& Exhaust() const { return exhaust_; }

private:
    friend ArchivedEntityState<EntryVehicle>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    GalaxyBasis basis_;
    HeldMesh mesh_;
    // The moving-sound facet's, never saved.
    Sound3D spaceTravelSound_;
    Sound3D atmosphereEntrySound_;
    CraftExhaust exhaust_{static_cast<Entity&>(*this)};
};

} // namespace Tarv
