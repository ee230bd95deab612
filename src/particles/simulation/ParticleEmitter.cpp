/*
 * Works out how many particles are due in a step and fills in the part of a new particle that does
 * not depend on the emitter's shape. ComputeEmitCount gives the number due; InitParticle sets a
 * particle's common values, then hands the spawn frame to the shape's PlaceParticle. These methods
 * are const and take the running counters as arguments, since simulations share one emitter.
 * LoadResources turns stored names into textures, mesh and animation, and has to run before
 * spawning, because mesh spin axes and spawn frames depend on what is loaded.
 */
#include "particles/simulation/ParticleEmitter.h"

#include "foundation/ErrorReport.h"
#include "foundation/RandomStream.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/FloatMath.h"
#include "foundation/space/GalaxyBasis.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/PipelineEffectNames.h"
#include "media/render/TextureSystem.h"
#include "particles/simulation/Particle.h"
#include "particles/simulation/ParticleSimulationDefinition.h"

#include <cmath>

namespace Tarv {

namespace {

// Indexed by ParticleEmitterType, so the order must match the enum: 2 is Ring. The invalid value
// -1 has no entry.
constexpr std::u16string_view kEmitterTypeNames[] = {u"Point", u"Sphere", u"Ring", u"MeshSurface"};
// Indexed by TextureAnimationSpawnType. ArchiveFields passes these names to EnumName, so their
// spelling and order are tied to the stored data.
constexpr std::u16string_view kSpawnTypeNames[] = {u"FirstFrame", u"SequentialFrames", u"RandomFrames"};
// Loaded at once.
constexpr TextureLoadOptions kTextureOptions = {true, -1, 3};
constexpr MeshLoadOptions kMeshOptions = {true, true, -1, -1, -1};

} // namespace

EnumNames ParticleEmitterTypeNames()
{
    return kEmitterTypeNames;
}

EnumNames TextureAnimationSpawnTypeNames()
{
    return kSpawnTypeNames;
}

ParticleEmitter::ParticleEmitter(int32_t type, ParticleSimulationDefinition* definition)
    : type_(type), definition_(definition)
{
    // Goes through the setter so that anchorExtents_ is filled from the start as well.
    SetBillboardAnchor(0);
    SetName(EnumNameOf(kEmitterTypeNames, type));
}

void ParticleEmitter::SetName(std::u16string_view name)
{
    // The old name must be copied before the assignment: a view of name_ taken now would show the
    // new text, and the affectors could no longer be matched by the name they hold.
    const FixedString<kNameCapacity> old = name_;
    name_ = name;
    if (definition_)
        definition_->RenameEmitterInAffectors(old.View(), name_.View());
}

void ParticleEmitter::SetBillboardAnchor(int32_t anchor)
{
    // The index is stored as given, even out of range; only the extents fall back to the empty
    // struct. Both are set here together, so a direct write to billboardAnchor_ would leave stale
    // extents.
    billboardAnchor_ = anchor;
    anchorExtents_ = anchor >= 0 && anchor < kBillboardAnchorCount ? GetBillboardAnchorExtents(anchor)
                                                                    : BillboardExtents{};
}

void ParticleEmitter::SetTextureName(int32_t slot, std::u16string_view name)
{
    if (slot >= 0 && slot < kTextureSlots)
        textureNames_[slot] = name;
}

// --- Resources -------------------------------------------------------------

void ParticleEmitter::LoadResources()
{
    // Loaded again, the emitter first gives back what it holds.
    ReleaseResources();
    TextureSystem& textureSystem = GetTextureSystem();
    // A texture keeps the slot of its name. With slot 0 unnamed and slot 1 loaded, the count is 1
    // but the texture is textures_[1], so loadedTextureCount_ is no upper bound for slot numbers.
    for (int32_t slot = 0; slot < kTextureSlots; ++slot) {
        if (textureNames_[slot].IsEmpty())
            continue;
        // A full texture list gives none: only a texture held is counted.
        textures_[slot] = textureSystem.AcquireFileTexture(textureNames_[slot].View(), kTextureOptions);
        if (textures_[slot])
            ++loadedTextureCount_;
    }
    if (!MeshName.IsEmpty())
        mesh_ = GetMeshSystem().GetMesh(kMeshOptions, MeshName.View());
    LoadTextureAnimation(textureAnimation_, textureAnimationName.View());
    // Only a report: both stay loaded, and PrimaryTexture then prefers the animation's texture. It
    // has to come after both loads, as it tests what was actually obtained.
    if (HasAnimationFrames() && textures_[0])
        ReportError(u"%s: ParticleEmitter has both a Primary Texture and a TextureAnimation set. Only one can be used.",
                    definition_ ? definition_->name.View() : std::u16string_view());
}

void ParticleEmitter::ReleaseResources()
{
    // Bound by reference so that the null written below clears the slot itself. Cleared slots are
    // skipped, so a second call neither releases a texture twice nor takes the count below 0. The
    // defaulted destructor does not release anything; that takes a call to this method.
    for (FileTexture*& texture : textures_) {
        if (!texture)
            continue;
        GetTextureSystem().ReleaseFileTexture(texture);
        texture = nullptr;
        --loadedTextureCount_;
    }
    GetMeshSystem().ReleaseMesh(mesh_);
    mesh_ = nullptr;
    textureAnimation_.Clear();
}

bool ParticleEmitter::HasAnimationFrames() const
{
    // Both halves matter: PrimaryTexture needs the texture, and InitParticle needs a frame count
    // above 0 before it lets SpawnFrame pick an index.
    return textureAnimation_.texture && !textureAnimation_.frames.IsEmpty();
}

FileTexture* ParticleEmitter::PrimaryTexture() const
{
    return HasAnimationFrames() ? textureAnimation_.texture : textures_[0];
}

// --- Archiving -------------------------------------------------------------

template <class Fields>
void ParticleEmitter::ArchiveFields(Fields& fields)
{
    // One list serves both directions, told apart by Fields::kReading, so a field added here is
    // both read and written, at its place in the sequence.
    fields(u"Name", name_);
    if constexpr (Fields::kReading)
        SetName(name_.View());
    fields(u"Enabled", Enabled);
    fields(u"EmitRate", EmitRate);
    fields(u"HasInfiniteEmitCount", HasInfiniteEmitCount);
    fields(u"MaxEmitCount", MaxEmitCount);
    fields(u"hasEmitIntervals", hasEmitIntervals);
    fields(u"emitIntervalRunDuration", emitIntervalRunDuration);
    fields(u"emitIntervalWaitDuration", emitIntervalWaitDuration);
    fields(u"ParticleLifeTime", ParticleLifeTime);
    fields(u"ParticleMinStartLinearSpeed", ParticleMinStartLinearSpeed);
    fields(u"ParticleMaxStartLinearSpeed", ParticleMaxStartLinearSpeed);
    fields(u"ParticleMinStartAngularSpeed", ParticleMinStartAngularSpeed);
    fields(u"ParticleMaxStartAngularSpeed", ParticleMaxStartAngularSpeed);
    fields(u"ParticleMinStartRotation", ParticleMinStartRotation);
    fields(u"ParticleMaxStartRotation", ParticleMaxStartRotation);
    fields(u"ParticleStartMass", ParticleStartMass);
    fields(u"ParticleStartColor", ParticleStartColor);
    fields(u"ParticleWidth", ParticleWidth);
    fields(u"ParticleHeight", ParticleHeight);
    fields(u"MeshName", MeshName);
    fields(u"Position", Position);
    fields(u"Orientation", Orientation);
    fields(u"RotateAboutForward", RotateAboutForward);
    fields(u"RotateAboutUp", RotateAboutUp);
    fields(u"RotateAboutCross", RotateAboutCross);
    fields(u"StartTime", StartTime);
    fields(u"HasInfiniteLifeTime", HasInfiniteLifeTime);
    fields(u"TotalLifeTime", TotalLifeTime);
    // Passed through a local because a value read straight into billboardAnchor_ would not update
    // anchorExtents_.
    int32_t anchor = billboardAnchor_;
    fields.IntOrInvalid(u"BillboardAnchor", anchor);
    if constexpr (Fields::kReading)
        SetBillboardAnchor(anchor);
    fields.IntOrInvalid(u"ParticleFacing", ParticleFacing);
    fields.EnumName(u"PipelineEffectID", PipelineEffectFileNames(), PipelineEffectID);
    fields(u"AreParticlesAttached", AreParticlesAttached);
    ArchiveTextureNames(fields);
    fields(u"textureAnimationName", textureAnimationName);
    fields.EnumName(u"textureAnimationSpawnType", kSpawnTypeNames, textureAnimationSpawnType);
    fields(u"textureAnimationOnParticleFPS", textureAnimationOnParticleFPS);
    fields(u"ParticlesRotate", ParticlesRotate);
    fields.IntOrInvalid(u"MeshParticleRotationAxisType", MeshParticleRotationAxisType);
    fields(u"MeshParticleRotationAxis", MeshParticleRotationAxis);
    fields.IntOrInvalid(u"RotationDirectionType", RotationDirectionType);
}

// The template's body is in this source file, so the two versions used from elsewhere must be
// instantiated here, or linking fails.
template void ParticleEmitter::ArchiveFields(FieldReader&);
template void ParticleEmitter::ArchiveFields(FieldWriter&);

// Both slots are always written, an empty one as an empty name. A file
// naming more than two has the rest consumed and dropped; one naming fewer
// leaves the other slots as they were.
template <class Fields>
void ParticleEmitter::ArchiveTextureNames(Fields& fields)
{
    FixedVector<FixedString<256>, kTextureSlots> names;
    if constexpr (!Fields::kReading) {
        for (const FixedString<256>& name : textureNames_)
            names.PushBack(name);
    }
    fields(u"numTextures", u"textureName", names);
    // The vector's capacity is kTextureSlots, which keeps i within textureNames_. Only names
    // change here; the loaded textures stay until the next LoadResources.
    if constexpr (Fields::kReading) {
        for (int32_t i = 0; i < names.Count(); ++i)
            textureNames_[i] = names[i];
    }
}

// --- Emission ---------------------------------------------------------------

float StartSpeedScale(float drawn, float largest)
{
    // The exact zero test keeps 0 / 0 from putting a NaN into the start velocity. Otherwise a
    // point drawn at distance 5 where 10 is the largest gets 0.5, half the speed.
    return largest == 0.0f ? 1.0f : drawn / largest;
}

bool ParticleEmitter::CanEmit(int32_t emitted, float time) const
{
    // Both ends of the time window are inclusive: StartTime 2 and TotalLifeTime 3 allow emission
    // from 2 up to and including 5. Enabled and the emit intervals are not looked at here, so they
    // are left to the caller.
    return (HasInfiniteEmitCount || emitted < MaxEmitCount) && StartTime <= time &&
           (HasInfiniteLifeTime || time <= StartTime + TotalLifeTime);
}

int32_t ParticleEmitter::ComputeEmitCount(int32_t emitted, float step, float time, bool limitOn, int32_t limit) const
{
    if (!CanEmit(emitted, time))
        return 0;
    // The fraction of a particle the rate has reached since StartTime is
    // carried into this step, each term rounded to float.
    const float sinceStart = time - StartTime;
    const float elapsed = sinceStart > 0.0f ? sinceStart : 0.0f;
    // Example with EmitRate 10, step 0.25 and StartTime 0: time 0 gives 2.5, so 2 particles; time
    // 0.25 has reached 2.5 and carries 0.5, so 3; time 0.5 has reached 5 and carries nothing, so
    // 2. That makes 7, the whole part of 7.5. No remainder has to be stored between steps.
    const float reached = EmitRate * elapsed;
    const float fraction = reached - std::floor(reached);
    const float thisStep = EmitRate * step;
    const float total = thisStep + fraction;
    int32_t count = FloorToInt(total);
    // A slow emitter shows its first particle at once: at rate 0.5 and step 0.25 the total is only
    // 0.125, yet 1 is emitted. A rate of 0 still emits none. This comes before the caps so that
    // they can still take the particle away.
    if (count <= 0 && emitted == 0 && EmitRate > 0.0f)
        count = 1;
    // CanEmit has ensured that at least one particle is left: with MaxEmitCount 10 and 8 emitted,
    // a count of 3 becomes 2.
    if (!HasInfiniteEmitCount && count > MaxEmitCount - emitted)
        count = MaxEmitCount - emitted;
    // The limit is a total, not a count per step: with a limit of 20 and 18 emitted, 5 becomes 2.
    if (limitOn && count > limit - emitted)
        count = limit - emitted;
    return count;
}

void ParticleEmitter::UpdateEmitInterval(bool& emitting, float& timer, float step) const
{
    if (!hasEmitIntervals)
        return;
    // The flag and timer belong to the caller. The comparisons are strict and the overshoot is
    // dropped at a switch: with a run duration of 1 and steps of 0.25, emission stops on the fifth
    // step, at 1.25, and the wait starts from 0.
    timer += step;
    if (emitting && timer > emitIntervalRunDuration) {
        emitting = false;
        timer = 0.0f;
    } else if (!emitting && timer > emitIntervalWaitDuration) {
        emitting = true;
        timer = 0.0f;
    }
}

Vector3 ParticleEmitter::MeshRotationAxis(RandomStream& random) const
{
    switch (MeshParticleRotationAxisType) {
    case 1:
        // Returned as stored, without normalising; the default has length 0.1.
        return MeshParticleRotationAxis;
    case 2:
        return random.GetRandomUnitVector();
    default: // the particle's own forward axis
        return {};
    }
}

float ParticleEmitter::SpinSign(RandomStream& random) const
{
    // Only type 2 draws from the stream. A type outside 0 to 2 gives 0, which cancels the spin in
    // InitParticle whatever speed is drawn.
    switch (RotationDirectionType) {
    case 0:
        return -1.0f;
    case 1:
        return 1.0f;
    case 2:
        return random.NextFloat() > 0.5f ? 1.0f : -1.0f;
    default:
        return 0.0f;
    }
}

int32_t ParticleEmitter::SpawnFrame(int32_t lastFrame, RandomStream& random) const
{
    // Must be above 0, which the caller checks through HasAnimationFrames. In sequence with 4
    // frames, frame 3 is followed by 0.
    const int32_t frames = textureAnimation_.frames.Count();
    switch (textureAnimationSpawnType) {
    case kTextureAnimationSpawnSequentialFrames:
        return WrapIntoRange(lastFrame + 1, frames - 1, 0);
    case kTextureAnimationSpawnRandomFrames:
        return random.RandomIndex(frames);
    default: // FirstFrame, and no spawn type
        return 0;
    }
}

void ParticleEmitter::InitParticle(const GalaxyBasis& basis, ParticleSimulation* simulation, Particle& particle,
                                   int32_t& lastFrame, int32_t emitted, RandomStream& random) const
{
    particle.mass = ParticleStartMass;
    particle.colour = ParticleStartColor;
    particle.lifeTime = ParticleLifeTime;
    particle.velocity = {};
    particle.forceAccumulator = {};
    particle.width = ParticleWidth;
    particle.height = ParticleHeight;

    // Attached particles are born in the identity frame, so the emitter's own axes and offset are
    // used unturned. For the others both are turned by the basis, which puts the particle where
    // the moving frame is at birth.
    Matrix3 spawnOrientation = Orientation;
    GalaxyPosition spawnPosition = basis.position;
    if (AreParticlesAttached) {
        spawnPosition.local += Position;
    } else {
        MultiplyMatrix3InPlace(spawnOrientation, basis.orientation);
        spawnPosition.local += RotateVector3(Position, basis.orientation);
    }
    spawnPosition.Normalize();

    // Without ParticlesRotate, the axis, angular speed and rotation are not written, so they keep
    // what the particle came with. The draws run in a fixed order, axis, sign, speed, rotation;
    // reordering them changes the result for the same stream.
    if (ParticlesRotate) {
        if (mesh_)
            particle.rotationAxis = MeshRotationAxis(random);
        const float sign = SpinSign(random);
        particle.angularSpeed =
            random.NextFloatInRange(ParticleMinStartAngularSpeed, ParticleMaxStartAngularSpeed) * sign;
        particle.rotation = random.NextFloatInRange(ParticleMinStartRotation, ParticleMaxStartRotation);
    }
    particle.simulation = simulation;
    particle.emitter = this;
    // The particle's own frameIndex stays unset: the animation step starts
    // from it.
    if (HasAnimationFrames()) {
        const int32_t frame = SpawnFrame(lastFrame, random);
        particle.texCoords = textureAnimation_.frames[frame];
        // Written back to the caller, so that the next particle can continue the sequence.
        lastFrame = frame;
    }
    // Comes last because the shape replaces the zero velocity set above and supplies the position
    // and orientation.
    PlaceParticle(particle, spawnOrientation, spawnPosition, emitted, random);
}

} // namespace Tarv
