#pragma once
// Particles start on an elliptical ring in the emitter's right-up plane,
// within a band of heights along its forward axis (the ring's normal), and
// move out from the ring, along it and along its normal.

#include "foundation/math/FloatMath.h"
#include "particles/simulation/ParticleEmitter.h"

namespace Tarv {

class ParticleEmitter_Ring final : public OwnFieldsTransfer<ParticleEmitter_Ring, ParticleEmitter> {
public:
    explicit ParticleEmitter_Ring(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleEmitterRing, definition)
    {
    }

    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"RingRadiusXMin", RingRadiusXMin);
        fields(u"RingRadiusXMax", RingRadiusXMax);
        fields(u"RingRadiusYMin", RingRadiusYMin);
        fields(u"RingRadiusYMax", RingRadiusYMax);
        fields(u"ParticleMaxStartSpeedTangential", ParticleMaxStartSpeedTangential);
        fields(u"ParticleMaxStartSpeedRingNormal", ParticleMaxStartSpeedRingNormal);
        fields(u"ScaleStartSpeedsByRadius", ScaleStartSpeedsByRadius);
        fields(u"SpawnAngleStart", SpawnAngleStart);
        fields(u"SpawnAngleStop", SpawnAngleStop);
        fields(u"minSpawnHeight", minSpawnHeight);
        fields(u"maxSpawnHeight", maxSpawnHeight);
        fields(u"spawnDirectionIsParallelToPlane", spawnDirectionIsParallelToPlane);
        fields(u"isSpawnAngleRandom", isSpawnAngleRandom);
        fields(u"nonRandomSpawnLoopEmittedParticleCount", nonRandomSpawnLoopEmittedParticleCount);
    }

    void PlaceParticle(Particle& particle, const Matrix3& orientation, const GalaxyPosition& position, int32_t emitted,
                       RandomStream& random) const override;

    float RingRadiusXMax = 10.0f;
    float RingRadiusXMin = 10.0f;
    float RingRadiusYMax = 10.0f;
    float RingRadiusYMin = 10.0f;
    float ParticleMaxStartSpeedTangential = 0.0f;
    float ParticleMaxStartSpeedRingNormal = 0.0f;
    bool ScaleStartSpeedsByRadius = false;
    float SpawnAngleStart = 0.0f; // radians
    float SpawnAngleStop = kTwoPi;
    float minSpawnHeight = 0.0f;
    float maxSpawnHeight = 0.0f;
    bool spawnDirectionIsParallelToPlane = true; // particles face their start velocity
    bool isSpawnAngleRandom = true;
    // Particles per turn when the angle is not random.
    int32_t nonRandomSpawnLoopEmittedParticleCount = 0;

private:
    float SpawnAngle(int32_t emitted, RandomStream& random) const;
};

} // namespace Tarv
