/*
 * Builds a planet-entry craft out of its facets, all fed from one EntryVehicleDef. The entry state
 * steers what is heard and seen: it selects the looping sound and decides whether the exhaust
 * runs. The mesh has to be taken through ApplyMesh before the exhaust has anything to bind to, and
 * loading does this itself while the saved state is read.
 */
#include "entitytypes/EntryVehicle.h"

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/EntryVehicleDef.h"
#include "facets/EntityReferences.h"
#include "facets/OwnedByPlayer.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/presentation/InterfaceColors.h"
#include "media/mesh/MeshSystem.h"

namespace Tarv {

namespace {

// Textures, the extra flag, and the background-load slots of the diffuse,
// self-illumination and normal maps, as ships load theirs.
constexpr MeshLoadOptions kVehicleMeshOptions{true, true, 18, 19, 20};

// The cast is unchecked: the caller must hold an EntryVehicleDef.
EntryVehicleDef& DefOf(EntityDef& definition)
{
    return static_cast<EntryVehicleDef&>(definition);
}

} // namespace

EntryVehicle::EntryVehicle(EntityDef& definition)
    : Entity(definition), IChild(static_cast<Entity&>(*this)),
      IEntryVehicle(static_cast<Entity&>(*this), DefOf(definition).entryVehicleDefinition),
      IMove(static_cast<Entity&>(*this)),
      IRigidBody(static_cast<Entity&>(*this), DefOf(definition).rigidBodyDefinition),
      IShipPhysics(static_cast<Entity&>(*this), DefOf(definition).shipPhysicsDefinition),
      IMovingSound(static_cast<Entity&>(*this)),
      IRender(static_cast<Entity&>(*this), &DefOf(definition).renderDefinition, 10)
{
}

Sound3D* EntryVehicle::GetMovingSound()
{
    if (GetEntryState() == 0)
        return ResolveLoopingSound(spaceTravelSound_, DefOf(*definition).spaceTravelSoundID);
    return ResolveLoopingSound(atmosphereEntrySound_, DefOf(*definition).atmosphereEntrySoundID);
}

void EntryVehicle::ApplyMesh()
{
    // A vehicle that already holds a mesh returns here, so repeated calls neither load again nor
    // unbind a running exhaust.
    if (mesh_.Get())
        return;
    mesh_.Acquire(kVehicleMeshOptions, DefOf(*definition).meshName.View());
    // Drops any binding made before this mesh arrived; RefreshMesh updates the exhaust against the
    // new one.
    exhaust_.Unbind();
}

Mesh* EntryVehicle::RefreshMesh()
{
    const int32_t state = GetEntryState();
    // In other states the exhaust is not updated, but the mesh is still returned and drawn.
    if (state == kDescending || state == kLanding) {
        EntryVehicleDef& def = DefOf(*definition);
        exhaust_.Update({def.exhaustParticleSystemName, def.exhaustPointCache, def.exhaustTrailTextureName.View(),
                         def.exhaustTrailWidth},
                        mesh_.Get(), 0);
    }
    return mesh_.Get();
}

void EntryVehicle::ApplyOwnerColor(Entity* entity)
{
    // The colour follows the player of the entity passed in, which need not be this vehicle.
    exhaust_.SetColor(GetPlayerOwnColor(GetEntityPlayerIndex(entity), 1.0f));
}

EntryVehicle::~EntryVehicle()
{
    // The sound system must not keep playing sounds that are gone.
    StopMovingSounds();
    // Runs in the destructor body, while the move facet and the other bases still exist.
    ClearMoves();
}

template <class Fields>
void EntryVehicle::ArchiveState(Fields& fields)
{
    fields.DumpTitle(u"EntryVehicle:");
    fields(u"Basis", basis_);
    // When reading, the mesh is taken before the facets are restored, so they are read into a
    // vehicle that already has its radius. The order of the fields is the saved layout and must
    // match between reading and writing.
    if constexpr (Fields::kReading)
        ApplyMesh();
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveFacetState(fields, static_cast<IEntryVehicle&>(*this));
    ArchiveMoveQueue(fields);
    fields(static_cast<IRigidBody&>(*this));
    fields(GetPhysicsState());
    SumSpatial(fields);
}

TARV_SUMMED_STATE(EntryVehicle)

bool EntryVehicle::IsMeshVisibleInView(int32_t view)
{
    return TestMeshVisibility(view, GetViewCameraDistance(this, view),
                              GetRenderRadius() * GetGameplayConstants().visibilityDistance.entryVehicleRadiusMultiplier);
}

} // namespace Tarv
