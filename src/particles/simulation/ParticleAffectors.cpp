/*
 * Works out what each affector class does to a list of particles in one update. An Apply first
 * settles whatever is the same for the whole list, then hands a per-particle action to
 * ForEachAffected, which drops particles outside the age thresholds. The action either overwrites
 * colour, size or the killed flag, or adds to the force accumulator. Pushes therefore add up
 * across affectors, while of two affectors writing the same colour or size the later one wins. The
 * settings stay untouched; only the particles and the random stream change.
 */
#include "particles/simulation/ParticleAffectors.h"

#include "foundation/RandomStream.h"
#include "foundation/math/CoreMath.h"
#include "foundation/math/FloatMath.h"
#include "foundation/space/GalaxyBasis.h"

namespace Tarv {

namespace {

// Adds an impulse (force x step, in the caller's order of terms) along a
// direction, divided by the particle's mass.
void Push(Particle& particle, const Vector3& direction, float impulse)
{
    // The direction's length counts as well: an impulse of 1 on a mass of 2 along {3, 0, 0} adds
    // 1.5. Callers that want the impulse alone to set the strength must pass a unit vector.
    particle.forceAccumulator += direction * (impulse / particle.mass);
}

float BlendByIntensity(float min, float max, float intensity)
{
    // The intensity is not clamped: between 2 and 10, an intensity of 0.25 gives 4 and one of 1.5
    // gives 14.
    return min + (max - min) * intensity;
}

// How far into the current swing an age is, and whether that swing runs
// backwards (every second period).
float SwingOf(float age, float period, bool& backwards)
{
    // With a period of 2, age 5 is 2.5 periods: swing 2, forwards, half way. Age 7 is 3.5 periods:
    // swing 3, backwards, half way. A full trip there and back thus takes two periods.
    const float periods = age / period;
    const int32_t whole = FloorToInt(periods);
    backwards = IsOdd(whole);
    return periods - static_cast<float>(whole);
}

float LerpFloat(float from, float to, float t)
{
    return from + (to - from) * t;
}

// The particle's position relative to the frame, from absolute coordinates.
Vector3 OffsetFromFrame(const Particle& particle, const GalaxyBasis& frame)
{
    return particle.position.GetOffsetToByAbsolute(frame.position);
}

} // namespace

void ParticleAffector_ColorOscillator::Apply(ParticleList& particles, const GalaxyBasis&, const ParticleStep&) const
{
    ForEachAffected(particles, [this](Particle& particle) {
        bool backwards = false;
        const float t = SwingOf(particle.age, TransitionPeriod, backwards);
        // The ends are swapped on a backward swing while t still runs from 0 up to 1, so each
        // swing starts at the value where the last one ended and nothing jumps.
        const Color& fromColor = backwards ? EndColor : StartColor;
        const Color& toColor = backwards ? StartColor : EndColor;
        const float fromAlpha = backwards ? EndAlpha : StartAlpha;
        const float toAlpha = backwards ? StartAlpha : EndAlpha;
        particle.colour = Color::Lerp(fromColor, toColor, t);
        // Must follow the colour assignment, which overwrites the alpha too. With a start alpha of
        // 0.5, half way from StartAlpha 1 to EndAlpha 0 gives 0.25.
        particle.colour.alpha = LerpFloat(fromAlpha, toAlpha, t) * StartAlphaOf(particle);
    });
}

void ParticleAffector_Drag::Apply(ParticleList& particles, const GalaxyBasis&, const ParticleStep& step) const
{
    // A negative coefficient would push particles along their motion, so it is ignored like 0.
    if (!(DragCoefficient > 0.0f))
        return;
    ForEachAffected(particles, [&](Particle& particle) {
        const Vector3& velocity = particle.velocity;
        const float speedSquared = LengthSquared(velocity);
        // Below about 0.03 units per second a particle feels no drag.
        if (!(speedSquared > 0.001f))
            return;
        const float speed = Sqrt(speedSquared);
        const Vector3 direction = {velocity.x / speed, velocity.y / speed, velocity.z / speed};
        // The minus sign turns the push against the motion. At speed 4 with coefficient 0.5 and a
        // step of 0.1, the impulse is -0.5 x 16 x 0.1 = -0.8, before the division by mass.
        Push(particle, direction, -DragCoefficient * speedSquared * step.step);
    });
}

void ParticleAffector_Fade::Apply(ParticleList& particles, const GalaxyBasis&, const ParticleStep&) const
{
    ForEachAffected(particles, [this](Particle& particle) {
        // Both fades scale the emitter's start alpha and not the particle's current one, so
        // repeated updates do not compound. Outside the fade windows the alpha is left as it was.
        const float alpha = StartAlphaOf(particle);
        if (DoFadeIn && FadeInTime > 0.0f && FadeInTime >= particle.age)
            particle.colour.alpha = alpha * Min(particle.age / FadeInTime, 1.0f);
        const float remaining = particle.lifeTime - particle.age;
        // With 0.5 seconds left, a FadeOutTime of 2 and a start alpha of 0.8, the alpha becomes
        // 0.8 x 0.25 = 0.2.
        if (DoFadeOut && FadeOutTime >= 0.0f && FadeOutTime >= remaining)
            particle.colour.alpha = alpha * Min(remaining / FadeOutTime, 1.0f);
    });
}

void ParticleAffector_Jitter::Apply(ParticleList& particles, const GalaxyBasis&, const ParticleStep& step) const
{
    // The shared direction is drawn once, before the loop, even if no particle turns out to be
    // affected. Otherwise each affected particle takes its own draw from the stream.
    const Vector3 common = UseCommonForce ? step.random.GetRandomUnitVector() : Vector3{};
    ForEachAffected(particles, [&](Particle& particle) {
        const Vector3 direction = UseCommonForce ? common : step.random.GetRandomUnitVector();
        Push(particle, direction, JitterForce * step.step);
    });
}

void ParticleAffector_KillParticlesNearPoint::Apply(ParticleList& particles, const GalaxyBasis& frame,
                                                    const ParticleStep&) const
{
    // Attached particles are handled in the identity frame, where Point already fits; for the
    // others it has to be turned with the controller's orientation.
    const Vector3 point = AffectAttachedParticles ? Point : RotateVector3(Point, frame.orientation);
    const float distanceSquared = Distance * Distance;
    ForEachAffected(particles, [&](Particle& particle) {
        // Comparing squares avoids a root. With Distance 2, a particle exactly 2 away survives,
        // and a Distance of 0 kills nothing. The particle is only flagged and stays in the list
        // during this pass.
        if (distanceSquared > LengthSquared(point - OffsetFromFrame(particle, frame)))
            particle.killed = true;
    });
}

void ParticleAffector_LinearBoundedInflate::Apply(ParticleList& particles, const GalaxyBasis&,
                                                  const ParticleStep& step) const
{
    // The size is the same for every particle and replaces the old one on each update, so earlier
    // growth is lost.
    const float width = BlendByIntensity(MinWidth, MaxWidth, step.intensity);
    const float height = BlendByIntensity(MinHeight, MaxHeight, step.intensity);
    ForEachAffected(particles, [&](Particle& particle) {
        particle.width = width;
        particle.height = height;
    });
}

void ParticleAffector_LinearForceInDirection::Apply(ParticleList& particles, const GalaxyBasis& frame,
                                                    const ParticleStep& step) const
{
    // Direction keeps its authored length after the turn, so {2, 0, 0} pushes twice as hard as {1,
    // 0, 0}.
    const Vector3 direction = AffectAttachedParticles ? Direction : RotateVector3(Direction, frame.orientation);
    const float force = BlendByIntensity(MinForce, MaxForce, step.intensity);
    ForEachAffected(particles, [&](Particle& particle) { Push(particle, direction, force * step.step); });
}

void ParticleAffector_LinearForceToPoint::Apply(ParticleList& particles, const GalaxyBasis& frame,
                                                const ParticleStep& step) const
{
    const float force = BlendByIntensity(MinForce, MaxForce, step.intensity);
    ForEachAffected(particles, [&](Particle& particle) {
        // Normalised so that the pull is equally strong at any distance; only the force settings
        // and the mass scale it.
        const Vector3 direction = NormalizedVector3(Point - OffsetFromFrame(particle, frame));
        Push(particle, direction, step.step * force);
    });
}

void ParticleAffector_LinearInflate::Apply(ParticleList& particles, const GalaxyBasis&, const ParticleStep& step) const
{
    ForEachAffected(particles, [&](Particle& particle) {
        // Builds on the current size, so the growth adds up over updates. A width of 0.5 at rate
        // -4 and a step of 0.1 becomes 0.1, and on the next update 0 instead of -0.3.
        const float width = particle.width + WidthInflateRate * step.step;
        const float height = particle.height + HeightInflateRate * step.step;
        particle.width = width > 0.0f ? width : 0.0f;
        particle.height = height > 0.0f ? height : 0.0f;
    });
}

void ParticleAffector_RotateAboutAxis::Apply(ParticleList& particles, const GalaxyBasis& frame,
                                             const ParticleStep&) const
{
    // Radius divides the centripetal term below, so it has to be positive.
    if (!(Radius > 0.0f))
        return;
    Vector3 origin = AxisOrigin;
    Vector3 axis = AxisOfRotation;
    if (AffectAttachedParticles) {
        origin = RotateVector3(origin, frame.orientation);
        axis = RotateVector3(axis, frame.orientation);
    }
    NormalizeVector3(axis);
    ForEachAffected(particles, [&](Particle& particle) {
        const Vector3 toOrigin = origin - OffsetFromFrame(particle, frame);
        // Taking away the part along the axis leaves the shortest way from the particle to the
        // axis: {3, 4, 5} with the axis along z becomes {3, 4, 0}, a distance of 5.
        const Vector3 toAxis = toOrigin - ProjectVectorOnto(toOrigin, axis);
        const float distance = Vector3Length(toAxis);
        // A particle on the axis has no direction to circle in.
        if (AbsFloat(distance) < 0.01f)
            return;
        const Vector3 inward = {toAxis.x / distance, toAxis.y / distance, toAxis.z / distance};
        // Inward and axis are perpendicular unit vectors, so the tangent has length 1 without
        // being normalised.
        const Vector3 tangent = Cross(-inward, axis);
        const float speed = AngularVelocity * distance;
        const float centripetal = speed * speed / Radius;
        const Vector3 accumulated = particle.forceAccumulator;
        // Counts what the particle already has along the tangent: for a target speed of 6, a
        // velocity part of 2 and an accumulated part of 1, only 3 is added. Pushes from earlier
        // affectors are thus absorbed in the tangential and radial directions, while those along
        // the axis remain.
        const Vector3 tangentialChange = tangent * speed - ProjectVectorOnto(particle.velocity, tangent) -
                                         ProjectVectorOnto(accumulated, tangent);
        const Vector3 radialChange = inward * centripetal - ProjectVectorOnto(accumulated, inward);
        particle.forceAccumulator += radialChange;
        particle.forceAccumulator += tangentialChange;
    });
}

void ParticleAffector_SizeOscillator::Apply(ParticleList& particles, const GalaxyBasis&, const ParticleStep&) const
{
    ForEachAffected(particles, [this](Particle& particle) {
        bool backwards = false;
        const float t = SwingOf(particle.age, TransitionPeriod, backwards);
        // Sizes of 1 to 3 with a period of 1 give 2.5 at age 1.25: the swing runs backwards and is
        // a quarter of the way from 3 to 1.
        particle.width = backwards ? LerpFloat(EndSizeX, BeginSizeX, t) : LerpFloat(BeginSizeX, EndSizeX, t);
        particle.height = backwards ? LerpFloat(EndSizeY, BeginSizeY, t) : LerpFloat(BeginSizeY, EndSizeY, t);
    });
}

} // namespace Tarv
