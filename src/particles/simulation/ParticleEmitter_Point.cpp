/*
 * Places a particle exactly at the spawn position, turns its axes by two random angles and sends
 * it along the resulting forward axis.
 */
#include "particles/simulation/ParticleEmitter_Point.h"

#include "foundation/RandomStream.h"
#include "foundation/space/GalaxyPosition.h"
#include "particles/simulation/Particle.h"

namespace Tarv {

void ParticleEmitter_Point::PlaceParticle(Particle& particle, const Matrix3& orientation,
                                          const GalaxyPosition& position, int32_t, RandomStream& random) const
{
    particle.position = position;
    // Turned about the up axis, then about the right axis.
    Matrix3 aboutUp;
    // Both turns use axes of the untouched spawn orientation, each by its own draw between
    // -AngleVariance and AngleVariance.
    MakeAxisAngleMatrix(aboutUp, orientation.Row(1), random.NextFloatInRange(-AngleVariance, AngleVariance));
    Matrix3 aboutRight;
    MakeAxisAngleMatrix(aboutRight, orientation.Row(0), random.NextFloatInRange(-AngleVariance, AngleVariance));
    particle.orientation = orientation;
    MultiplyMatrix3InPlace(particle.orientation, aboutUp);
    MultiplyMatrix3InPlace(particle.orientation, aboutRight);
    const float speed = random.NextFloatInRange(ParticleMinStartLinearSpeed, ParticleMaxStartLinearSpeed);
    // Row 2 is the forward axis, so both turns must be applied before it is read.
    particle.velocity = particle.orientation.Row(2) * speed;
}

} // namespace Tarv
