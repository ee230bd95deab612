/*
 * Declares the ellipsoidal shape: its settings, their archiving and the override that places a
 * particle.
 */
#pragma once
// Particles start on an ellipsoidal shell within latitude and longitude
// limits (latitude 0 is the emitter's forward axis) and move out from it
// and along its two tangent directions.

#include "foundation/math/FloatMath.h"
#include "particles/simulation/ParticleEmitter.h"

namespace Tarv {

class ParticleEmitter_Sphere final : public OwnFieldsTransfer<ParticleEmitter_Sphere, ParticleEmitter> {
public:
    explicit ParticleEmitter_Sphere(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleEmitterSphere, definition)
    {
    }

    // Handles just the shape's own settings; the common block is archived by the base class. A new
    // setting needs a line here to be stored.
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"SphereRadiusXMax", SphereRadiusXMax);
        fields(u"SphereRadiusXMin", SphereRadiusXMin);
        fields(u"SphereRadiusYMax", SphereRadiusYMax);
        fields(u"SphereRadiusYMin", SphereRadiusYMin);
        fields(u"SphereRadiusZMax", SphereRadiusZMax);
        fields(u"SphereRadiusZMin", SphereRadiusZMin);
        fields(u"ParticleMaxStartSpeedAzimuthalTangential", ParticleMaxStartSpeedAzimuthalTangential);
        fields(u"ParticleMaxStartSpeedPolarTangential", ParticleMaxStartSpeedPolarTangential);
        fields(u"ScaleStartSpeedsByRadius", ScaleStartSpeedsByRadius);
        fields(u"SpawnAngleLatitudinalStart", SpawnAngleLatitudinalStart);
        fields(u"SpawnAngleLatitudinalStop", SpawnAngleLatitudinalStop);
        fields(u"SpawnAngleLongitudinalStart", SpawnAngleLongitudinalStart);
        fields(u"SpawnAngleLongitudinalStop", SpawnAngleLongitudinalStop);
    }

    // Const, as the emitter is shared: whatever differs between particles comes from the arguments
    // and the random draws.
    void PlaceParticle(Particle& particle, const Matrix3& orientation, const GalaxyPosition& position, int32_t emitted,
                       RandomStream& random) const override;

    // A radius is drawn per axis between its Min and Max. Equal values, as here, give a thin
    // shell; a Min of 5 would give it thickness.
    float SphereRadiusXMax = 10.0f;
    float SphereRadiusXMin = 10.0f;
    float SphereRadiusYMax = 10.0f;
    float SphereRadiusYMin = 10.0f;
    float SphereRadiusZMax = 10.0f;
    float SphereRadiusZMin = 10.0f;
    // Applied in full rather than drawn from a range, reduced only by the radius scale.
    float ParticleMaxStartSpeedAzimuthalTangential = 0.0f;
    float ParticleMaxStartSpeedPolarTangential = 0.0f;
    bool ScaleStartSpeedsByRadius = false;
    // The default limits, 0 to pi and 0 to two pi, cover the whole shell; a latitude stop of pi/2
    // keeps the forward half.
    float SpawnAngleLatitudinalStart = 0.0f; // radians
    float SpawnAngleLatitudinalStop = kPi;
    float SpawnAngleLongitudinalStart = 0.0f;
    float SpawnAngleLongitudinalStop = kTwoPi;
};

} // namespace Tarv
