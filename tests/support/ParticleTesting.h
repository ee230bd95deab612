#pragma once
// Helpers for tests of running particle simulations: a controller whose
// answers the test sets, and a bench that builds the particle pools from
// the default settings, seeds the presentation stream, and afterwards
// ends every simulation and empties the definition cache.

#include "foundation/space/GalaxyBasis.h"
#include "particles/simulation/ParticleSimulationController.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {
class ParticleAffector;
class ParticleSimulationDefinition;
class ParticleSystem;
} // namespace Tarv

namespace Tarv::TestKit {

class ScopedDataRoot;

// A controller at a frame the test chooses; it stops its simulation when
// it goes, as every controller must.
class TestController final : public ParticleSimulationController {
public:
    TestController() = default;
    explicit TestController(const GalaxyBasis& where) : frame(where) {}
    ~TestController() override;

    bool GetTransform(GalaxyBasis& transform) override;
    int32_t GetExposedAffectorCount() override { return static_cast<int32_t>(exposed.size()); }
    ParticleAffector* GetExposedAffector(int32_t index) override;
    void CheckFinished(bool& finished) override;
    float GetIntensity() override { return intensity; }
    Entity* GetRenderEntity() override { return renderEntity; }

    GalaxyBasis frame;
    bool hasFrame = true;
    bool finish = false;
    float intensity = 1.0f;
    Entity* renderEntity = nullptr;
    std::vector<ParticleAffector*> exposed;
    int32_t transformQueries = 0;
};

class ParticleBench {
public:
    static constexpr int32_t kSeed = 2024;

    explicit ParticleBench(int32_t seed = kSeed);
    ~ParticleBench();
    ParticleBench(const ParticleBench&) = delete;
    ParticleBench& operator=(const ParticleBench&) = delete;

    // One particle step of 0.05 s, as five simulation ticks bring it.
    void Step(int32_t steps = 1);

    ParticleSystem& system;
};

// Saves the definition in the text encoding as
// "<root>/Particle/<name>.particle".
void AddParticleFile(const ScopedDataRoot& root, std::string_view name, ParticleSimulationDefinition& definition);
// The particle file of one point emitter drawing additive square particles
// of the texture: `rate` a second, each living `life` seconds, for
// `totalLife` seconds.
struct PointParticles {
    float totalLife = 1.0f;
    float rate = 10.0f;
    float life = 0.3f;
    float size = 20.0f;
    // The simulation's length, by which a projectile's path stops short.
    float length = 0.0f;
};
void AddPointParticleFile(const ScopedDataRoot& root, std::string_view name, const PointParticles& particles,
                          std::u16string_view texture);

// A galaxy position near the origin, normalised into its sectors.
GalaxyPosition PositionAt(const Vector3& point);

} // namespace Tarv::TestKit
