/*
 * Sorts emitter records into batches as simulations come and go, and turns their particles into
 * quads or mesh draws each frame. A record goes either to the mesh list or to one texture batch
 * inside one effect batch, and removal looks for it by the same mesh and effect settings.
 * PrepareDraw must run for a simulation before either draw method, because both read the drawable
 * flag and the frame it leaves in the simulation. Attached particles are stored relative to their
 * simulation and the others in galaxy space, so both drawing paths place the two kinds
 * differently.
 */
#include "particles/simulation/ParticleRenderer.h"

#include "foundation/space/GalaxyBasis.h"
#include "media/render/Billboard.h"
#include "media/render/FileTexture.h"
#include "media/render/PipelineEffect.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/Prim3D.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneEffects.h"
#include "particles/simulation/ParticleEmitter.h"
#include "particles/simulation/ParticleSimulation.h"
#include "particles/simulation/ParticleSimulationController.h"

namespace Tarv {

namespace {

// Sector x 100000 + local, per axis.
Vector3 AbsolutePosition(const GalaxyPosition& position)
{
    // Measured from a default position, the offset is the position itself: sector 2 with local 500
    // gives 200500 on that axis.
    return position.GetOffsetToByAbsolute(GalaxyPosition());
}

// What every quad of a frame faces.
struct BillboardView {
    const SceneCamera& camera;
    BillboardAxes cameraAxes;
    Vector3 towardsCamera; // the camera's forward axis reversed
};

// The quad's axes by the emitter's facing mode; an unknown mode keeps the
// axes it is given.
void FaceParticle(const Particle& particle, const ParticleSimulation& simulation, const BillboardView& view,
                  BillboardAxes& axes)
{
    const bool attached = particle.emitter->AreParticlesAttached;
    switch (particle.emitter->ParticleFacing) {
    // Attachment makes no difference in this mode, since the quad follows the camera's axes
    // however the simulation is turned.
    case 0:
        RotateBillboardAxes(view.cameraAxes, view.camera.orientation, particle.rotation, axes);
        break;
    case 1: {
        // Stretched along the particle's forward axis, turned about it
        // towards the camera.
        Vector3 forward = particle.orientation.Row(2);
        // An attached particle's orientation is relative to the simulation, so its forward axis
        // must be turned by the simulation's frame before it can be used with the camera's
        // direction, which is in galaxy space.
        if (attached)
            forward = RotateVector3(forward, simulation.drawBasis.orientation);
        axes = GetFacingBillboardAxes(forward, view.towardsCamera, particle.rotation);
        break;
    }
    case 2: {
        // A copy is turned, so the stored orientation stays relative to the simulation; turning
        // the particle itself would add the simulation's rotation again every frame.
        Matrix3 orientation = particle.orientation;
        if (attached)
            MultiplyMatrix3InPlace(orientation, simulation.drawBasis.orientation);
        axes = GetMirroredBillboardAxes(orientation, particle.rotation);
        break;
    }
    default:
        break;
    }
}

// Where a mesh particle is drawn: attached particles are carried by the
// simulation's frame; then the spin about the emitter's chosen axis.
GalaxyBasis MeshParticleFrame(const Particle& particle, const ParticleSimulation& simulation)
{
    const ParticleEmitter& emitter = *particle.emitter;
    GalaxyBasis frame(particle.orientation, particle.position);
    if (emitter.AreParticlesAttached) {
        // The particle's place is an offset inside the simulation's frame: it is turned with that
        // frame and added to the simulation's local coordinates. The sum can leave the sector's
        // range, hence the Normalize that follows.
        frame.position = simulation.drawBasis.position;
        frame.position.local += RotateVector3(AbsolutePosition(particle.position), simulation.drawBasis.orientation);
        frame.position.Normalize();
        MultiplyMatrix3InPlace(frame.orientation, simulation.drawBasis.orientation);
    }
    // The rows serve as axes below and the frame may be returned as it is, so scale or drift from
    // the product is removed first.
    OrthonormalizeBasis(frame.orientation);
    if (!emitter.ParticlesRotate)
        return frame;
    Vector3 axis;
    // Mode 0 spins about the mesh's own forward axis, and mode 1 about the particle's axis carried
    // along by its orientation. Any other value takes the particle's axis as it stands, unaffected
    // by the orientation or by attachment.
    switch (emitter.MeshParticleRotationAxisType) {
    case 0:
        axis = frame.orientation.Row(2);
        break;
    case 1:
        axis = RotateVector3(particle.rotationAxis, frame.orientation);
        break;
    default:
        axis = particle.rotationAxis;
        break;
    }
    Matrix3 spin;
    MakeAxisAngleMatrix(spin, axis, particle.rotation);
    // The spin comes after the orientation because its axis is already expressed in the space the
    // finished frame lives in.
    MultiplyMatrix3InPlace(frame.orientation, spin);
    OrthonormalizeBasis(frame.orientation);
    return frame;
}

} // namespace

// --- Batches ----------------------------------------------------------------

ParticleRenderer::BillboardParticleInfoPerPipelineEffectID*
ParticleRenderer::FindEffectBatch(int32_t pipelineEffectId)
{
    for (BillboardParticleInfoPerPipelineEffectID& batch : billboardBatches) {
        if (batch.pipelineEffectId == pipelineEffectId)
            return &batch;
    }
    return nullptr;
}

// Finds the batch by a linear search and appends one only when the effect is new, so an effect id
// never has two batches and its place in the drawing order stays fixed.
ParticleRenderer::BillboardParticleInfoPerPipelineEffectID& ParticleRenderer::EffectBatch(int32_t pipelineEffectId)
{
    if (BillboardParticleInfoPerPipelineEffectID* batch = FindEffectBatch(pipelineEffectId))
        return *batch;
    BillboardParticleInfoPerPipelineEffectID& batch = billboardBatches.PushBack();
    batch.pipelineEffectId = pipelineEffectId;
    return batch;
}

// Both textures must match for a batch to be shared: the same primary with a different secondary
// opens a new batch. The record's address is stored, so the record must stay where it is until
// RemoveEmitterRecord is called for it.
void ParticleRenderer::AddEmitterRecord(EmitterParticles& record)
{
    const ParticleEmitter& emitter = *record.emitter;
    if (emitter.GetMesh()) {
        meshEmitterRecords.PushBack(&record);
        return;
    }
    BillboardParticleInfoPerPipelineEffectID& batch = EffectBatch(emitter.PipelineEffectID);
    Texture* primary = emitter.PrimaryTexture();
    Texture* secondary = emitter.SecondaryTexture();
    for (BillboardParticleInfoPerTexture& textures : batch.textureBatches) {
        if (textures.primaryTexture == primary && textures.secondaryTexture == secondary) {
            textures.emitterRecords.PushBack(&record);
            return;
        }
    }
    BillboardParticleInfoPerTexture& textures = batch.textureBatches.PushBack();
    textures.primaryTexture = primary;
    textures.secondaryTexture = secondary;
    textures.emitterRecords.PushBack(&record);
}

// The mesh and effect id are read again from the emitter, so they must still lead to the list the
// record was added to. Textures are not compared: each texture batch of the effect is searched for
// the pointer itself, so changed textures do not hide a record. A record that is not found is
// ignored.
void ParticleRenderer::RemoveEmitterRecord(EmitterParticles& record)
{
    if (record.emitter->GetMesh()) {
        meshEmitterRecords.RemoveValue(&record);
        return;
    }
    BillboardParticleInfoPerPipelineEffectID* batch = FindEffectBatch(record.emitter->PipelineEffectID);
    if (!batch)
        return;
    DynamicVector<BillboardParticleInfoPerTexture, 1>& textureBatches = batch->textureBatches;
    for (int32_t i = 0; i < textureBatches.Count(); ++i) {
        RecordList& records = textureBatches[i].emitterRecords;
        const auto found = records.FindValue(&record);
        if (found == records.End())
            continue;
        records.Erase(found);
        if (records.IsEmpty()) {
            // Count has already dropped when the vacated slot is cleared: removing batch 1 of 3
            // leaves a count of 2, and index 2 is the old last slot. The return below keeps the
            // loop from going on with shifted indices.
            textureBatches.RemoveAt(i);
            // The slot the later batches moved out of keeps no nodes.
            textureBatches.Data()[textureBatches.Count()].emitterRecords.Clear();
        }
        return;
    }
}

// --- Drawing ----------------------------------------------------------------

void ParticleRenderer::PrepareDraw(ParticleSimulation& simulation, const SceneCamera& camera)
{
    // Cleared first, so a controller that stops giving a frame hides the simulation instead of
    // leaving it drawn at its last place.
    simulation.drawable = false;
    // Time is still zero until the first Update has run, which keeps a simulation that was only
    // just started off the screen.
    if (simulation.time > 0.0f && simulation.controller->GetTransform(simulation.drawBasis)) {
        simulation.drawMatrix = simulation.drawBasis.GetMatrixRelativeTo(camera.position);
        simulation.drawable = true;
    }
}

void ParticleRenderer::DrawBillboards(const SceneCamera& camera)
{
    // The reversed forward axis is one direction for the whole frame, not a line from each
    // particle to the camera.
    const BillboardView view{camera, GetBasisBillboardAxes(camera.orientation), -camera.orientation.Row(2)};
    // A particle of an unknown facing mode keeps the axes before it.
    BillboardAxes axes{};
    Prim3D& prim3D = GetPrim3D();
    for (BillboardParticleInfoPerPipelineEffectID& batch : billboardBatches) {
        // Each Start is matched by the Stop after the texture batches; an effect whose texture
        // batches have all gone still passes through both.
        prim3D.Start(batch.pipelineEffectId, Prim3D::kBatchTriangles, nullptr);
        for (BillboardParticleInfoPerTexture& textures : batch.textureBatches) {
            prim3D.SetTextures(textures.primaryTexture, textures.secondaryTexture);
            for (const EmitterParticles* record : textures.emitterRecords) {
                const ParticleSimulation& simulation = *record->simulation;
                if (!simulation.drawable)
                    continue;
                const ParticleEmitter& emitter = *record->emitter;
                for (const Particle* particle : record->particles) {
                    FaceParticle(*particle, simulation, view, axes);
                    const BillboardCorners corners =
                        ComputeBillboardCorners(axes, emitter.AnchorExtents(), particle->width, particle->height);
                    // Both branches give a position relative to the camera, since drawMatrix was
                    // built against the camera's position. Free particles may hold local
                    // coordinates beyond their sector, which absolute offsets tolerate: sector 1
                    // with local 120000 and sector 2 with local 20000 both come to 220000.
                    const Vector3 position =
                        emitter.AreParticlesAttached
                            ? TransformPoint(AbsolutePosition(particle->position), simulation.drawMatrix)
                            : particle->position.GetOffsetToByAbsolute(camera.position);
                    DrawBillboardQuadWithTexCoords(particle->colour, corners, position, particle->texCoords);
                }
            }
        }
        prim3D.Stop();
    }
}

void ParticleRenderer::DrawMeshParticles(EntityMeshRenderer& view)
{
    for (const EmitterParticles* record : meshEmitterRecords) {
        const ParticleSimulation& simulation = *record->simulation;
        const ParticleEmitter& emitter = *record->emitter;
        // The effect is looked up for each record because mesh records are not grouped by effect;
        // it is made active and inactive around that record's particles alone.
        PipelineEffect* effect = GetPipelineEffectSystem().Effect(emitter.PipelineEffectID);
        // Like quads, a simulation without a frame this frame is not drawn.
        if (!effect || !simulation.drawable)
            continue;
        effect->MakeActive();
        for (const Particle* particle : record->particles) {
            // Lighting is set up before the draw that uses it. When the controller names no entity
            // the particle is still drawn, only without this setup.
            if (emitter.PipelineEffectID == kEffectShip) {
                if (const Entity* entity = simulation.controller->GetRenderEntity())
                    view.SetupEntityLighting(*entity, *effect);
            }
            view.DrawMeshAt(*effect, *emitter.GetMesh(), MeshParticleFrame(*particle, simulation));
        }
        effect->MakeInactive();
    }
}

} // namespace Tarv
