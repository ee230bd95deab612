#pragma once
// The part of a particle effect that changes the particles of a running
// simulation once per update: it adds forces, kills particles near a point,
// or changes their colour, alpha or size. An affector acts on the particles
// of the emitters it names, and only while it is enabled, within its own
// time window and on particles of the ages its thresholds allow.
//
// Affectors are authored data shared read-only by every simulation of a
// definition: all that changes lives in the particles. A simulation's
// controller may supply affectors of its own ("Exposed_By_Controller"),
// which use the same base and the same rules.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"
#include "particles/simulation/Particle.h"
#include "particles/simulation/ParticleEmitter.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class GalaxyBasis;
class ParticleSimulationDefinition;
class RandomStream;

enum ParticleAffectorType : int32_t {
    kParticleAffectorInvalid = -1,
    kParticleAffectorColorOscillator = 0,
    kParticleAffectorDrag = 1,
    kParticleAffectorFade = 2,
    kParticleAffectorJitter = 3,
    kParticleAffectorKillParticlesNearPoint = 4,
    kParticleAffectorLinearBoundedInflate = 5,
    kParticleAffectorLinearForceInDirection = 6,
    kParticleAffectorLinearForceToPoint = 7,
    kParticleAffectorLinearInflate = 8,
    kParticleAffectorRotateAboutAxis = 9,
    kParticleAffectorSizeOscillator = 10,
    // Supplied by a simulation's controller at run time; never read from a file.
    kParticleAffectorExposedByController = 11,
};
EnumNames ParticleAffectorTypeNames();

// What one update hands the affectors besides the particles and their frame.
struct ParticleStep {
    float step = 0.0f;      // seconds
    float time = 0.0f;      // the simulation's time before the step
    float intensity = 1.0f; // the controller's; blends the minimum-to-maximum affectors
    RandomStream& random;   // the presentation stream
};

// Archived as the common block, then the class's own fields.
class ParticleAffector : public ArchivedBase<ParticleAffector> {
public:
    static constexpr int32_t kNameCapacity = 64;
    static constexpr int32_t kMaxAttachedEmitters = 10;

    ParticleAffector(const ParticleAffector&) = delete;
    ParticleAffector& operator=(const ParticleAffector&) = delete;
    virtual ~ParticleAffector() = default;

    // The class's effect on the affected particles of a list; `frame` is
    // the frame the particles live in.
    virtual void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const = 0;
    // Applies when enabled and within the time window, in the identity
    // frame for attached particles and in the controller's `world` frame
    // otherwise. The caller has checked that the affector applies to the
    // particles' emitter. Answers whether it applied.
    bool ApplyIfActive(ParticleList& particles, const GalaxyBasis& identity, const GalaxyBasis& world,
                       const ParticleStep& step) const
    {
        if (!IsActiveAt(step.time))
            return false;
        Apply(particles, AffectAttachedParticles ? identity : world, step);
        return true;
    }
    // From StartTime on, up to but not including the end of a finite life.
    bool IsActiveAt(float time) const
    {
        return Enabled && StartTime <= time && (HasInfiniteLifeTime || time < StartTime + TotalLifeTime);
    }
    // Whether the age thresholds let the affector act on the particle.
    bool Affects(const Particle& particle) const
    {
        return (!UseYoungParticleAffectThreshold || YoungParticleAffectThreshold > particle.age) &&
               (!UseOldParticleAffectThreshold || OldParticleAffectThreshold < particle.age);
    }

    int32_t Type() const { return type_; }
    ParticleSimulationDefinition* Definition() const { return definition_; }
    void SetDefinition(ParticleSimulationDefinition* definition) { definition_ = definition; }

    const FixedString<kNameCapacity>& Name() const { return name_; }
    void SetName(std::u16string_view name) { name_ = name; }

    const FixedVector<FixedString<kNameCapacity>, kMaxAttachedEmitters>& AttachedEmitterNames() const
    {
        return attachedEmitterNames_;
    }
    // The first attached name equal to the text, or -1.
    int32_t FindAttachedEmitterName(std::u16string_view name) const;
    // Appends a name (its first 63 characters); false when the list is full.
    bool AttachEmitterName(std::u16string_view name);
    // An index outside the list does nothing.
    void RemoveAttachedEmitterName(int32_t index);

    // Flag k: the owning definition's emitter k is one the affector names.
    bool AppliesToEmitter(int32_t index) const
    {
        return index >= 0 && index < kMaxAttachedEmitters && emitterFlags_[index];
    }
    void SetEmitterFlag(int32_t index, bool applies);
    void RecomputeEmitterFlags();

    // Stored settings, named by their labels.
    bool Enabled = true;
    float StartTime = 0.0f;
    bool HasInfiniteLifeTime = true;
    float TotalLifeTime = 0.0f;
    bool UseYoungParticleAffectThreshold = false;
    float YoungParticleAffectThreshold = 0.0f; // affects particles younger than this
    bool UseOldParticleAffectThreshold = false;
    float OldParticleAffectThreshold = 0.0f; // affects particles older than this
    bool AffectAttachedParticles = true;

protected:
    ParticleAffector(int32_t type, ParticleSimulationDefinition* definition) : type_(type), definition_(definition) {}

    // The particles of the list the thresholds let through, oldest first.
    template <class Action>
    void ForEachAffected(ParticleList& particles, Action action) const
    {
        for (Particle* particle : particles) {
            if (Affects(*particle))
                action(*particle);
        }
    }

private:
    friend ArchivedBase<ParticleAffector>;
    template <class Fields>
    void ArchiveFields(Fields& fields);

    int32_t type_;
    ParticleSimulationDefinition* definition_;
    FixedString<kNameCapacity> name_;
    FixedVector<FixedString<kNameCapacity>, kMaxAttachedEmitters> attachedEmitterNames_;
    FixedArray<bool, kMaxAttachedEmitters> emitterFlags_;
};

// The alpha of the particle's emitter's start colour: the reference of the
// colour and fade affectors (1 for a particle without an emitter).
inline float StartAlphaOf(const Particle& particle)
{
    return particle.emitter ? particle.emitter->ParticleStartColor.alpha : 1.0f;
}

} // namespace Tarv
