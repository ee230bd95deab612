/*
 * Draws three radii and two angles for a point on an ellipsoid, then combines an outward speed
 * with two tangential ones. Directions are worked out in the emitter's axes and turned by the
 * spawn orientation, and the particle ends up facing its velocity.
 */
#include "particles/simulation/ParticleEmitter_Sphere.h"

#include "foundation/RandomStream.h"
#include "foundation/space/GalaxyPosition.h"
#include "particles/simulation/Particle.h"

namespace Tarv {

void ParticleEmitter_Sphere::PlaceParticle(Particle& particle, const Matrix3& orientation,
                                           const GalaxyPosition& position, int32_t, RandomStream& random) const
{
    const float radiusX = random.NextFloatInRange(SphereRadiusXMin, SphereRadiusXMax);
    const float radiusY = random.NextFloatInRange(SphereRadiusYMin, SphereRadiusYMax);
    const float radiusZ = random.NextFloatInRange(SphereRadiusZMin, SphereRadiusZMax);
    const float longitude = random.NextFloatInRange(SpawnAngleLongitudinalStart, SpawnAngleLongitudinalStop);
    const float latitude = random.NextFloatInRange(SpawnAngleLatitudinalStart, SpawnAngleLatitudinalStop);
    const float sinLongitude = Sin(longitude);
    const float cosLongitude = Cos(longitude);
    const float sinLatitude = Sin(latitude);
    const float cosLatitude = Cos(latitude);

    // Latitude is measured from the forward axis: at 0 the point is (0, 0, radiusZ), at pi/2 with
    // longitude 0 it is (radiusX, 0, 0).
    const Vector3 onShell = {sinLatitude * radiusX * cosLongitude, sinLatitude * radiusY * sinLongitude,
                             cosLatitude * radiusZ};
    const float distance = Vector3Length(onShell);
    float scale = 1.0f;
    if (ScaleStartSpeedsByRadius) {
        // The same direction angles with the largest radii; drawn radii of 5 against maxima of 10
        // give a scale of 0.5.
        const Vector3 outermost = {cosLongitude * sinLatitude * SphereRadiusXMax,
                                   sinLatitude * SphereRadiusYMax * sinLongitude, SphereRadiusZMax * cosLatitude};
        scale = StartSpeedScale(distance, Vector3Length(outermost));
    }

    // A point at the centre has no outward direction: it moves along the
    // emitter's forward axis.
    const Vector3 radial = distance == 0.0f ? Vector3{0.0f, 0.0f, 1.0f}
                                            : Vector3{onShell.x / distance, onShell.y / distance, onShell.z / distance};
    const float speed = random.NextFloatInRange(ParticleMinStartLinearSpeed, ParticleMaxStartLinearSpeed) * scale;
    const Vector3 azimuthal = NormalizedVector3({-sinLongitude * sinLatitude, sinLatitude * cosLongitude, 0.0f}) *
                              (ParticleMaxStartSpeedAzimuthalTangential * scale);
    // Points the way latitude grows: at latitude pi/2 and longitude 0 it is (0, 0, -1), away from
    // the forward pole.
    const Vector3 polar = NormalizedVector3({cosLatitude * cosLongitude, cosLatitude * sinLongitude, -sinLatitude}) *
                          (ParticleMaxStartSpeedPolarTangential * scale);
    const Vector3 velocity = RotateVector3(polar + radial * speed + azimuthal, orientation);

    particle.position = position;
    particle.position.local += RotateVector3(onShell, orientation);
    particle.position.Normalize();

    // A velocity of length 0.1 or less is too short to give a facing, so the outward direction is
    // used. The up axis of the spawn orientation settles the roll.
    const Vector3 forward =
        LengthSquared(velocity) > 0.01f ? NormalizedVector3(velocity) : RotateVector3(radial, orientation);
    particle.orientation = MakeBasisFromForwardUp(forward, orientation.Row(1));
    particle.velocity = velocity;
}

} // namespace Tarv
