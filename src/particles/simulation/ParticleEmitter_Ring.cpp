/*
 * Draws a point on an ellipse in the emitter's plane, lifts it along the normal and builds its
 * velocity from outward, tangential and normal parts. The work is done in the ring's own axes and
 * turned by the spawn orientation at the end.
 */
#include "particles/simulation/ParticleEmitter_Ring.h"

#include "foundation/RandomStream.h"
#include "foundation/space/GalaxyPosition.h"
#include "particles/simulation/Particle.h"

namespace Tarv {

float ParticleEmitter_Ring::SpawnAngle(int32_t emitted, RandomStream& random) const
{
    if (isSpawnAngleRandom)
        return random.NextFloatInRange(SpawnAngleStart, SpawnAngleStop);
    // Evenly round the ring by the count emitted so far.
    const int32_t perTurn = nonRandomSpawnLoopEmittedParticleCount;
    // With 4 per turn, particles 0 to 3 get 0, 0.25, 0.5 and 0.75 of the range and particle 4
    // starts over, so the stop angle itself is not reached. A count of 0 avoids the modulo by zero
    // and puts them all at SpawnAngleStart.
    const float turn =
        perTurn > 0 ? static_cast<float>(emitted % perTurn) / static_cast<float>(perTurn) : 0.0f;
    return SpawnAngleStart + (SpawnAngleStop - SpawnAngleStart) * turn;
}

void ParticleEmitter_Ring::PlaceParticle(Particle& particle, const Matrix3& orientation,
                                         const GalaxyPosition& position, int32_t emitted, RandomStream& random) const
{
    const float radiusX = random.NextFloatInRange(RingRadiusXMin, RingRadiusXMax);
    const float radiusY = random.NextFloatInRange(RingRadiusYMin, RingRadiusYMax);
    const float angle = SpawnAngle(emitted, random);
    const float cosine = Cos(angle);
    const float sine = Sin(angle);
    const Vector3 onRing = {cosine * radiusX, sine * radiusY, 0.0f};

    float scale = 1.0f;
    if (ScaleStartSpeedsByRadius) {
        // Taken at the same angle, so that the ratio compares like with like on an ellipse too.
        const Vector3 outermost = {cosine * RingRadiusXMax, sine * RingRadiusYMax, 0.0f};
        scale = StartSpeedScale(Vector3Length(onRing), Vector3Length(outermost));
    }

    particle.position = position;
    particle.position.local += RotateVector3(onRing, orientation);
    particle.position.Normalize();
    // Added after onRing is used for the scale, so height affects neither speed nor outward
    // direction.
    const float height = random.NextFloatInRange(minSpawnHeight, maxSpawnHeight);
    particle.position.local += orientation.Row(2) * height;
    particle.position.Normalize();

    const Vector3 radial = NormalizedVector3(onRing);
    const float speed = random.NextFloatInRange(ParticleMinStartLinearSpeed, ParticleMaxStartLinearSpeed) * scale;
    const Vector3 tangent = NormalizedVector3({-sine, cosine, 0.0f});
    // Only the outward speed is drawn from a range; the normal and tangential speeds apply in
    // full, times the scale.
    const Vector3 local = Vector3{0.0f, 0.0f, ParticleMaxStartSpeedRingNormal * scale} + radial * speed +
                          tangent * (ParticleMaxStartSpeedTangential * scale);
    particle.velocity = RotateVector3(local, orientation);

    if (!spawnDirectionIsParallelToPlane) {
        particle.orientation = orientation;
        return;
    }
    // Below a speed of 0.1 (0.01 squared) the velocity gives no dependable direction, so the
    // particle faces outward.
    const Vector3 forward = LengthSquared(particle.velocity) > 0.01f ? NormalizedVector3(particle.velocity)
                                                                     : RotateVector3(radial, orientation);
    particle.orientation = MakeBasisFromForwardUp(forward, orientation.Row(1));
}

} // namespace Tarv
