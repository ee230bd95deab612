#pragma once
// Draws the particles of every running simulation. Quad particles are kept
// in batches by render effect and then by texture pair, so that each frame
// begins each effect once and binds each texture pair once; mesh particles
// are drawn one by one with their emitter's mesh. Batches follow the
// simulations as they start and end (AddEmitterRecord, RemoveEmitterRecord)
// and keep their storage between frames.
//
// Without a render device the 3D batcher is disabled and nothing reaches a
// device, but the batching and each particle's geometry are still worked
// out.

#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class EntityMeshRenderer;
class ParticleSimulation;
class Texture;
struct EmitterParticles;
struct SceneCamera;

class ParticleRenderer {
public:
    using RecordList = PooledList<EmitterParticles*, ListCapacity::kEmitterParticlesPointers>;

    struct BillboardParticleInfoPerTexture {
        Texture* primaryTexture = nullptr;
        Texture* secondaryTexture = nullptr;
        RecordList emitterRecords;
    };
    struct BillboardParticleInfoPerPipelineEffectID {
        int32_t pipelineEffectId = -1;
        DynamicVector<BillboardParticleInfoPerTexture, 1> textureBatches;
    };

    ParticleRenderer() = default;
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // An emitter with a mesh joins the mesh list; any other joins the
    // texture batch of its effect and textures, made when none exists.
    void AddEmitterRecord(EmitterParticles& record);
    // A texture batch left empty goes; effect batches stay.
    void RemoveEmitterRecord(EmitterParticles& record);

    // Takes the simulation's frame for this frame: a simulation that has
    // not run yet, or whose controller has no frame, is not drawn.
    void PrepareDraw(ParticleSimulation& simulation, const SceneCamera& camera);
    // Mesh particles are placed and drawn by the camera's mesh renderer;
    // those drawn with the ship effect take the lighting of the entity
    // their controller names.
    void DrawMeshParticles(EntityMeshRenderer& view);
    void DrawBillboards(const SceneCamera& camera);

    // In order of first use; never removed.
    DynamicVector<BillboardParticleInfoPerPipelineEffectID, 1> billboardBatches;
    RecordList meshEmitterRecords;

private:
    BillboardParticleInfoPerPipelineEffectID& EffectBatch(int32_t pipelineEffectId);
    BillboardParticleInfoPerPipelineEffectID* FindEffectBatch(int32_t pipelineEffectId);
};

} // namespace Tarv
