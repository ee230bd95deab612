// The lean reference of the particle update: the work ParticleUpdate
// measures (emission with its two turns, drag, fade, a force, ageing and
// moving) for the same 2,000 simulations, with the same arithmetic and the
// same draws from the presentation stream, so that it makes the same
// particles, but as a loop over arrays: each simulation's particles
// contiguous, each value in an array of its own, no list, no virtual call,
// the clock read once an update. Before it is timed, its particles are
// compared with the particle system's after the same steps from the same
// seed; any difference stops the benchmark.

#include "files/Settings.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/Timer.h"
#include "foundation/math/FloatMath.h"
#include "foundation/space/GalaxyPosition.h"
#include "particles/SparksSetup.h"

#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using BenchKit::kSparkSimulations;

class LeanSparks {
public:
    // Room for each simulation's particles: three live, one more while the
    // oldest is aged out.
    static constexpr int32_t kSlots = 8;

    LeanSparks(const ParticleSimulationDefinition& definition, int32_t seed)
        : emitter_(static_cast<const ParticleEmitter_Point&>(*definition.emitters[0])),
          drag_(static_cast<const ParticleAffector_Drag&>(*definition.affectors[0])),
          fade_(static_cast<const ParticleAffector_Fade&>(*definition.affectors[1])),
          force_(static_cast<const ParticleAffector_LinearForceInDirection&>(*definition.affectors[2])),
          random_(seed)
    {
        const auto slots = static_cast<size_t>(kSparkSimulations * kSlots);
        for (std::vector<float>* values : {&age_, &lifeTime_, &x_, &y_, &z_, &vx_, &vy_, &vz_, &fx_, &fy_, &fz_,
                                           &mass_, &alpha_, &rotation_, &angularSpeed_})
            values->resize(slots);
        sectors_.resize(slots);
        orientation_.resize(slots);
        count_.resize(kSparkSimulations);
        emitted_.resize(kSparkSimulations);
        time_.resize(kSparkSimulations);
    }

    void Step(float step)
    {
        const float start = RealTimer::Now();
        const GalaxyBasis world; // every controller stands still at the origin
        for (int32_t s = 0; s < kSparkSimulations; ++s) {
            Emit(s, world, step);
            Update(s, step);
            time_[static_cast<size_t>(s)] += step;
        }
        lastUpdateTime = RealTimer::Now() - start;
    }

    int32_t Count(int32_t simulation) const { return count_[static_cast<size_t>(simulation)]; }

    // The particle's state in the particle system's form.
    Particle State(int32_t simulation, int32_t index) const
    {
        const size_t i = Slot(simulation) + static_cast<size_t>(index);
        Particle p;
        p.age = age_[i];
        p.lifeTime = lifeTime_[i];
        p.position = GalaxyPosition(sectors_[i][0], sectors_[i][1], sectors_[i][2], {x_[i], y_[i], z_[i]});
        p.orientation = orientation_[i];
        p.velocity = {vx_[i], vy_[i], vz_[i]};
        p.mass = mass_[i];
        p.colour = emitter_.ParticleStartColor;
        p.colour.alpha = alpha_[i];
        p.width = emitter_.ParticleWidth;
        p.height = emitter_.ParticleHeight;
        p.rotation = rotation_[i];
        p.angularSpeed = angularSpeed_[i];
        return p;
    }

    float lastUpdateTime = 0.0f;

private:
    static size_t Slot(int32_t simulation) { return static_cast<size_t>(simulation) * kSlots; }

    void Emit(int32_t s, const GalaxyBasis& basis, float step)
    {
        const auto k = static_cast<size_t>(s);
        const int32_t count = emitter_.ComputeEmitCount(emitted_[k], step, time_[k], false, -1);
        for (int32_t n = 0; n < count && count_[k] < kSlots; ++n) {
            const size_t i = Slot(s) + static_cast<size_t>(count_[k]++);
            ++emitted_[k];
            mass_[i] = emitter_.ParticleStartMass;
            alpha_[i] = emitter_.ParticleStartColor.alpha;
            lifeTime_[i] = emitter_.ParticleLifeTime;
            age_[i] = 0.0f;
            fx_[i] = fy_[i] = fz_[i] = 0.0f;
            // In the galaxy: the emitter's axes and place in the world frame.
            Matrix3 orientation = emitter_.Orientation;
            GalaxyPosition position = basis.position;
            MultiplyMatrix3InPlace(orientation, basis.orientation);
            position.local += RotateVector3(emitter_.Position, basis.orientation);
            position.Normalize();
            // Spinning the negative way (no draw), at a drawn speed, from a drawn angle.
            angularSpeed_[i] = random_.NextFloatInRange(emitter_.ParticleMinStartAngularSpeed,
                                                        emitter_.ParticleMaxStartAngularSpeed) * -1.0f;
            rotation_[i] = random_.NextFloatInRange(emitter_.ParticleMinStartRotation, emitter_.ParticleMaxStartRotation);
            // The point's two turns, about up and then about right.
            Matrix3 aboutUp;
            MakeAxisAngleMatrix(aboutUp, orientation.Row(1),
                                random_.NextFloatInRange(-emitter_.AngleVariance, emitter_.AngleVariance));
            Matrix3 aboutRight;
            MakeAxisAngleMatrix(aboutRight, orientation.Row(0),
                                random_.NextFloatInRange(-emitter_.AngleVariance, emitter_.AngleVariance));
            MultiplyMatrix3InPlace(orientation, aboutUp);
            MultiplyMatrix3InPlace(orientation, aboutRight);
            const float speed =
                random_.NextFloatInRange(emitter_.ParticleMinStartLinearSpeed, emitter_.ParticleMaxStartLinearSpeed);
            const Vector3 velocity = orientation.Row(2) * speed;
            orientation_[i] = orientation;
            vx_[i] = velocity.x;
            vy_[i] = velocity.y;
            vz_[i] = velocity.z;
            x_[i] = position.local.x;
            y_[i] = position.local.y;
            z_[i] = position.local.z;
            sectors_[i] = {position.sectorX, position.sectorY, position.sectorZ};
        }
    }

    // Drag, fade and the force (the affectors' order), then ageing and
    // moving, keeping the particles that live in order.
    void Update(int32_t s, float step)
    {
        const auto k = static_cast<size_t>(s);
        const size_t first = Slot(s);
        const size_t end = first + static_cast<size_t>(count_[k]);
        const float dragStep = -drag_.DragCoefficient;
        const float force = force_.MinForce + (force_.MaxForce - force_.MinForce) * 1.0f;
        const Vector3 direction = force_.Direction;
        const float startAlpha = emitter_.ParticleStartColor.alpha;
        size_t kept = first;
        for (size_t i = first; i < end; ++i) {
            Vector3 accumulated = {fx_[i], fy_[i], fz_[i]};
            Vector3 velocity = {vx_[i], vy_[i], vz_[i]};
            const float speedSquared = LengthSquared(velocity);
            if (speedSquared > 0.001f) {
                const float speed = Sqrt(speedSquared);
                const Vector3 unit = {velocity.x / speed, velocity.y / speed, velocity.z / speed};
                accumulated += unit * (dragStep * speedSquared * step / mass_[i]);
            }
            const float remaining = lifeTime_[i] - age_[i];
            if (fade_.FadeOutTime >= remaining)
                alpha_[i] = startAlpha * Min(remaining / fade_.FadeOutTime, 1.0f);
            accumulated += direction * (force * step / mass_[i]);

            const float age = age_[i] + step;
            if (age > lifeTime_[i])
                continue;
            velocity += accumulated * step;
            const Vector3 local = Vector3{x_[i], y_[i], z_[i]} + velocity * step;
            age_[i] = age;
            CopySlot(kept, i);
            vx_[kept] = velocity.x;
            vy_[kept] = velocity.y;
            vz_[kept] = velocity.z;
            fx_[kept] = fy_[kept] = fz_[kept] = 0.0f;
            x_[kept] = local.x;
            y_[kept] = local.y;
            z_[kept] = local.z;
            rotation_[kept] += angularSpeed_[kept] * step;
            ++kept;
        }
        count_[k] = static_cast<int32_t>(kept - first);
    }

    // A particle that lives moves down over those that died before it.
    void CopySlot(size_t to, size_t from)
    {
        if (to == from)
            return;
        for (std::vector<float>* values : {&age_, &lifeTime_, &mass_, &alpha_, &rotation_, &angularSpeed_})
            (*values)[to] = (*values)[from];
        sectors_[to] = sectors_[from];
        orientation_[to] = orientation_[from];
    }

    const ParticleEmitter_Point& emitter_;
    const ParticleAffector_Drag& drag_;
    const ParticleAffector_Fade& fade_;
    const ParticleAffector_LinearForceInDirection& force_;
    RandomStream random_;
    std::vector<float> age_, lifeTime_, x_, y_, z_, vx_, vy_, vz_, fx_, fy_, fz_, mass_, alpha_, rotation_,
        angularSpeed_;
    std::vector<std::array<int32_t, 3>> sectors_;
    std::vector<Matrix3> orientation_;
    std::vector<int32_t> count_, emitted_;
    std::vector<float> time_;
};

bool SameBits(const void* a, const void* b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

// The particle system's particles and the lean loop's, field by field.
bool SameParticles(const std::vector<std::unique_ptr<BenchKit::StillController>>& controllers, const LeanSparks& lean)
{
    for (int32_t s = 0; s < kSparkSimulations; ++s) {
        const ParticleList& particles = controllers[static_cast<size_t>(s)]->simulation->emitterRecords[0].particles;
        if (particles.Count() != lean.Count(s))
            return false;
        int32_t index = 0;
        for (const Particle* p : particles) {
            const Particle q = lean.State(s, index++);
            const float a[] = {p->age, p->lifeTime, p->position.local.x, p->position.local.y, p->position.local.z,
                               p->velocity.x, p->velocity.y, p->velocity.z, p->mass, p->colour.red, p->colour.alpha,
                               p->width, p->height, p->rotation, p->angularSpeed};
            const float b[] = {q.age, q.lifeTime, q.position.local.x, q.position.local.y, q.position.local.z,
                               q.velocity.x, q.velocity.y, q.velocity.z, q.mass, q.colour.red, q.colour.alpha,
                               q.width, q.height, q.rotation, q.angularSpeed};
            if (!SameBits(a, b, sizeof a) || !SameBits(&p->orientation, &q.orientation, sizeof(Matrix3)) ||
                !(p->position == q.position))
                return false;
        }
    }
    return true;
}

// The particle system's update and the lean loop's, one after the other in
// each iteration, each timed on its own: the share of the lean loop's speed
// comes from the same moments of a shared machine.
void ParticleUpdateAgainstLean(benchmark::State& state)
{
    GetSettings().SetInt(kSettingMaxParticleCount, 8000);
    ParticleSystem& system = GetParticleSystem();
    system.InitPools();
    ParticleSimulationDefinition definition;
    BenchKit::MakeSparks(definition);
    std::vector<std::unique_ptr<BenchKit::StillController>> controllers;
    GetCore().PresentationRandom().Seed(BenchKit::kSparkSeed);
    for (int32_t i = 0; i < kSparkSimulations; ++i) {
        controllers.push_back(std::make_unique<BenchKit::StillController>());
        system.Start(&definition, controllers.back().get());
    }
    LeanSparks lean(definition, BenchKit::kSparkSeed);
    constexpr float kStep = ParticleSystem::kTickTime;
    bool same = true;
    for (int32_t i = 0; i < 10 && same; ++i) {
        BenchKit::StepParticles(system);
        lean.Step(kStep);
        same = SameParticles(controllers, lean);
    }
    if (!same)
        state.SkipWithError("the lean loop's particles differ from the particle system's");

    using Clock = std::chrono::steady_clock;
    Clock::duration systemTime{};
    Clock::duration leanTime{};
    int64_t particles = 0;
    for (auto _ : state) {
        if (!same)
            break;
        particles += system.ParticlePool().Used();
        const Clock::time_point start = Clock::now();
        BenchKit::StepParticles(system);
        const Clock::time_point between = Clock::now();
        lean.Step(kStep);
        const Clock::time_point end = Clock::now();
        systemTime += between - start;
        leanTime += end - between;
    }
    const double systemSeconds = std::chrono::duration<double>(systemTime).count();
    const double leanSeconds = std::chrono::duration<double>(leanTime).count();
    if (systemSeconds > 0.0 && leanSeconds > 0.0) {
        state.counters["particles/s"] = static_cast<double>(particles) / systemSeconds;
        state.counters["lean particles/s"] = static_cast<double>(particles) / leanSeconds;
        state.counters["share of lean"] = leanSeconds / systemSeconds;
    }
    controllers.clear();
    system.ShutdownPools();
}
BENCHMARK(ParticleUpdateAgainstLean)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Tarv
