#pragma once
// The part of a particle effect that creates particles: how many per
// second and for how long, with which life, mass, colour and size, and
// where and how fast each new particle starts. The shape subclasses (point,
// sphere, ring) decide the start position, velocity and orientation.
//
// Emitters are authored data, shared read-only by every simulation of
// their definition: what varies per simulation (how many particles it has
// emitted, the interval timer) lives in the simulation and is passed in.
// Every random draw comes from the presentation stream the caller hands
// over, never from the lockstep simulation's stream.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Color.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "foundation/text/FixedString.h"
#include "media/render/BillboardAnchor.h"
#include "media/render/TextureAnimation.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class FileTexture;
class GalaxyBasis;
class GalaxyPosition;
class Mesh;
class ParticleSimulation;
class ParticleSimulationDefinition;
class RandomStream;
struct Particle;

enum ParticleEmitterType : int32_t {
    kParticleEmitterInvalid = -1,
    kParticleEmitterPoint = 0,
    kParticleEmitterSphere = 1,
    kParticleEmitterRing = 2,
    kParticleEmitterMeshSurface = 3, // known by name; no emitter of it exists
};
EnumNames ParticleEmitterTypeNames();

enum TextureAnimationSpawnType : int32_t {
    kTextureAnimationSpawnInvalid = -1,
    kTextureAnimationSpawnFirstFrame = 0,
    kTextureAnimationSpawnSequentialFrames = 1,
    kTextureAnimationSpawnRandomFrames = 2,
};
EnumNames TextureAnimationSpawnTypeNames();

// Archived as the common block, then the shape's own fields.
class ParticleEmitter : public ArchivedBase<ParticleEmitter> {
public:
    static constexpr int32_t kNameCapacity = 64;
    static constexpr int32_t kTextureSlots = 2;

    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    virtual ~ParticleEmitter() = default;

    int32_t Type() const { return type_; }
    ParticleSimulationDefinition* Definition() const { return definition_; }

    const FixedString<kNameCapacity>& Name() const { return name_; }
    // Affectors attach to emitters by name; they follow a rename.
    void SetName(std::u16string_view name);
    int32_t BillboardAnchor() const { return billboardAnchor_; }
    // All extents 0 for an anchor outside 0 to 8.
    const BillboardExtents& AnchorExtents() const { return anchorExtents_; }
    void SetBillboardAnchor(int32_t anchor);
    const FixedArray<FixedString<256>, kTextureSlots>& TextureNames() const { return textureNames_; }
    // Takes effect at the next LoadResources; a slot outside 0 and 1 is
    // ignored.
    void SetTextureName(int32_t slot, std::u16string_view name);

    // Acquires the named textures, each into the slot of its name, the
    // named mesh, which makes the particles meshes instead of quads, and
    // the texture animation; ReleaseResources gives them back.
    void LoadResources();
    void ReleaseResources();
    FileTexture* TextureAt(int32_t slot) const { return textures_[slot]; }
    int32_t LoadedTextureCount() const { return loadedTextureCount_; }
    Mesh* GetMesh() const { return mesh_; }
    const TextureAnimation& GetTextureAnimation() const { return textureAnimation_; }
    // The animation has a texture and at least one frame to hand out.
    bool HasAnimationFrames() const;
    // What the particles are drawn with: the animation's texture when it
    // has frames, else texture 0; and texture 1.
    FileTexture* PrimaryTexture() const;
    FileTexture* SecondaryTexture() const { return textures_[1]; }

    // Whether a simulation at `time` that has emitted `emitted` particles
    // may emit more.
    bool CanEmit(int32_t emitted, float time) const;
    // The particles to emit over the step that starts at `time`: the whole
    // particles the rate reaches since StartTime, the first one at once,
    // within MaxEmitCount and, when limitOn, within `limit` in total.
    int32_t ComputeEmitCount(int32_t emitted, float step, float time, bool limitOn, int32_t limit) const;
    // Alternates emitting and pausing when the emitter has intervals.
    void UpdateEmitInterval(bool& emitting, float& timer, float step) const;
    // Fills a fresh particle. `basis` is the frame the particle is born in:
    // the identity for attached particles, the controller's frame otherwise.
    // `lastFrame` is the animation frame the simulation handed out last; a
    // particle's spawn frame follows it by textureAnimationSpawnType.
    void InitParticle(const GalaxyBasis& basis, ParticleSimulation* simulation, Particle& particle,
                      int32_t& lastFrame, int32_t emitted, RandomStream& random) const;
    // The shape's placement: position, velocity and orientation from the
    // spawn orientation and position.
    virtual void PlaceParticle(Particle& particle, const Matrix3& orientation, const GalaxyPosition& position,
                               int32_t emitted, RandomStream& random) const = 0;

    // Stored settings, named by their labels.
    bool Enabled = true;
    float EmitRate = 1.0f; // particles per second
    bool HasInfiniteEmitCount = true;
    int32_t MaxEmitCount = 1;
    bool hasEmitIntervals = false;
    float emitIntervalRunDuration = 0.0f;
    float emitIntervalWaitDuration = 0.0f;
    float ParticleLifeTime = 3.0f;
    float ParticleMinStartLinearSpeed = 0.0f;
    float ParticleMaxStartLinearSpeed = 0.0f;
    float ParticleMinStartAngularSpeed = 0.0f;
    float ParticleMaxStartAngularSpeed = 0.0f;
    float ParticleMinStartRotation = 0.0f;
    float ParticleMaxStartRotation = 0.0f;
    float ParticleStartMass = 1.0f;
    Color ParticleStartColor = {1.0f, 1.0f, 1.0f, 1.0f};
    float ParticleWidth = 1.0f;
    float ParticleHeight = 1.0f;
    FixedString<256> MeshName;
    Vector3 Position;                     // in the simulation's frame
    Matrix3 Orientation = IdentityMatrix3(); // the emitter's axes in that frame
    float RotateAboutForward = 0.0f;
    float RotateAboutUp = 0.0f;
    float RotateAboutCross = 0.0f;
    float StartTime = 0.0f;
    bool HasInfiniteLifeTime = true;
    float TotalLifeTime = 0.0f; // seconds of emission after StartTime
    int32_t ParticleFacing = 0;
    int32_t PipelineEffectID = -1;
    bool AreParticlesAttached = true; // particles live in the simulation's moving frame
    FixedString<256> textureAnimationName;
    int32_t textureAnimationSpawnType = kTextureAnimationSpawnRandomFrames;
    float textureAnimationOnParticleFPS = 0.0f;
    bool ParticlesRotate = false;
    int32_t MeshParticleRotationAxisType = 0;
    Vector3 MeshParticleRotationAxis = {0.0f, 0.1f, 0.0f};
    int32_t RotationDirectionType = 0; // 0 negative, 1 positive, 2 random sign

protected:
    // Named after its type.
    ParticleEmitter(int32_t type, ParticleSimulationDefinition* definition);

private:
    friend ArchivedBase<ParticleEmitter>;
    template <class Fields>
    void ArchiveFields(Fields& fields);
    template <class Fields>
    void ArchiveTextureNames(Fields& fields);
    // A mesh particle's spin axis by MeshParticleRotationAxisType.
    Vector3 MeshRotationAxis(RandomStream& random) const;
    // -1, 0 or +1 by RotationDirectionType.
    float SpinSign(RandomStream& random) const;
    // The animation frame a new particle starts on.
    int32_t SpawnFrame(int32_t lastFrame, RandomStream& random) const;

    int32_t type_;
    ParticleSimulationDefinition* definition_;
    FixedString<kNameCapacity> name_;
    int32_t billboardAnchor_ = 0;
    BillboardExtents anchorExtents_;
    FixedArray<FixedString<256>, kTextureSlots> textureNames_;
    FixedArray<FileTexture*, kTextureSlots> textures_;
    int32_t loadedTextureCount_ = 0;
    Mesh* mesh_ = nullptr;
    TextureAnimation textureAnimation_;
};

// The start-speed scale of the shapes that scale speeds by radius: the
// drawn distance from the centre over the largest at that angle, or 1 when
// the largest is 0 and no ratio exists.
float StartSpeedScale(float drawn, float largest);

} // namespace Tarv
