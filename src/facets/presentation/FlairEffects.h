#pragma once
// Decorative particle effects at the points of an entity's mesh whose name
// holds "Flair-": the rest of the name, past its first six characters,
// names the effect. Each effect starts after a delay of its own, drawn
// from the presentation stream, and is kept alive from then on while the
// view draws the mesh. Nothing here enters the simulation.
//
// N is the most effects one entity runs. The points of a mesh choice are
// found once and kept in the choice's cache for every entity of the
// definition.

#include "foundation/Timer.h"
#include "particles/effects/EffectParticleSimulation.h"
#include "particles/effects/MeshPointEffectCallback.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tarv {

class Mesh;

struct FlairPoint {
    int32_t meshPointIndex = -1;
    ParticleSimulationDefinitionRef effect;
};

// A mesh choice's flair points, found the first time the mesh is attached.
template <int32_t N>
struct FlairPointCache {
    std::array<FlairPoint, N> points;
    int32_t count = 0;
};

struct FlairEffectSlot {
    EffectParticleSimulation simulation;
    // Game seconds after the stamp before the effect starts.
    float startDelay = 0.0f;
    GameTimer stamp;
    // Keeps the running effect alive; the real-time stamp says when.
    bool keptAlive = false;
    float keptAliveAt = 0.0f;
};

// The shared steps, over slots and points the template holds.
class FlairEffectsBase : private MeshPointEffectCallback {
public:
    static constexpr std::u16string_view kPattern = u"Flair-";

    FlairEffectsBase(const FlairEffectsBase&) = delete;
    FlairEffectsBase& operator=(const FlairEffectsBase&) = delete;

    // Nothing without a loaded mesh. An empty cache is filled from the
    // mesh's points first (each beyond the capacity is reported); then each
    // point takes a slot bound to the entity at the point's place and turn,
    // with a start delay in [0, maximum).
    void AttachToMesh(Entity& entity, const Mesh* mesh);
    // Starts (and keeps alive) each effect whose delay has passed since
    // its stamp.
    void StartPending();
    // Stops every effect, stamps each slot with the game time and lets the
    // points go.
    void Stop();

    int32_t Count() const { return count_; }
    // A loaded mesh has been attached since the last stop.
    bool IsAttached() const { return attached_; }
    const FlairEffectSlot& Slot(int32_t index) const { return slots_[index]; }
    float MaxStartDelay() const { return maxStartDelay_; }

protected:
    FlairEffectsBase(FlairEffectSlot* slots, int32_t capacity, float maxStartDelay)
        : slots_(slots), capacity_(capacity), maxStartDelay_(maxStartDelay)
    {
    }
    ~FlairEffectsBase() = default;

    // The cache of the choice attached next.
    void UsePoints(FlairPoint* points, int32_t* pointCount)
    {
        points_ = points;
        pointCount_ = pointCount;
    }

private:
    void OnMeshPoint(int32_t pointIndex, std::u16string_view effectName) override;

    FlairEffectSlot* slots_;
    int32_t capacity_;
    float maxStartDelay_;
    FlairPoint* points_ = nullptr;
    int32_t* pointCount_ = nullptr;
    int32_t count_ = 0;
    bool attached_ = false;
};

// Made before the steps that use them.
template <int32_t N>
struct FlairEffectSlots {
    std::array<FlairEffectSlot, N> slots;
};

template <int32_t N>
class FlairEffects final : private FlairEffectSlots<N>, public FlairEffectsBase {
public:
    explicit FlairEffects(float maxStartDelay)
        : FlairEffectsBase(FlairEffectSlots<N>::slots.data(), N, maxStartDelay)
    {
    }

    void AttachToMesh(FlairPointCache<N>& cache, Entity& entity, const Mesh* mesh)
    {
        UsePoints(cache.points.data(), &cache.count);
        FlairEffectsBase::AttachToMesh(entity, mesh);
    }
};

} // namespace Tarv
