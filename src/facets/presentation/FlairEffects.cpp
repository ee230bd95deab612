/*
 * Runs a mesh's flair effects from a cached list of points. AttachToMesh fills the cache if empty
 * and binds a slot to each point, StartPending starts the slots whose delay is over, and Stop
 * clears the binding. The cache must be set through UsePoints before each attach that follows a
 * stop.
 */
#include "facets/presentation/FlairEffects.h"

#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "media/mesh/Mesh.h"

namespace Tarv {

void FlairEffectsBase::AttachToMesh(Entity& entity, const Mesh* mesh)
{
    if (!mesh || !mesh->data.loaded || !points_ || !pointCount_)
        return;
    attached_ = true;
    // Calls back OnMeshPoint for the points found. A count of 0 also means a mesh without flair
    // points, so such a mesh is searched again at each attach.
    if (*pointCount_ == 0)
        ForEachNamedMeshPoint(entity, mesh, u"Flair", kPattern, capacity_, *this);
    RandomStream& presentation = GetCore().PresentationRandom();
    count_ = 0;
    for (int32_t i = 0; i < *pointCount_ && count_ < capacity_; ++i) {
        // Both indices rise together from 0, so slot i belongs to point i; StartPending relies on
        // this.
        FlairEffectSlot& slot = slots_[count_++];
        slot.startDelay = presentation.NextFloatInRange(0.0f, maxStartDelay_);
        slot.stamp.Start();
        slot.keptAlive = false;
        const Mesh::Point& point = mesh->data.PointOrDefault(points_[i].meshPointIndex);
        EffectParticleSimulation& simulation = slot.simulation;
        simulation.entity = &entity;
        simulation.entityOffset = GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, point.position);
        simulation.orientation.space = GalaxyOrientation::kRelativeSpace;
        simulation.orientation.orientation = point.orientation;
        simulation.keptAlive = true;
        simulation.overrideParticleColor = false;
        simulation.useShipPhysics = false;
        simulation.useDistanceToTarget = false;
    }
}

void FlairEffectsBase::StartPending()
{
    for (int32_t i = 0; i < count_; ++i) {
        FlairEffectSlot& slot = slots_[i];
        if (slot.stamp.GetElapsedSeconds() >= slot.startDelay)
            slot.simulation.Start(points_[i].effect);
        slot.keptAlive = true;
        slot.keptAliveAt = RealTimer::Now();
    }
}

void FlairEffectsBase::Stop()
{
    for (int32_t i = 0; i < count_; ++i) {
        slots_[i].simulation.controller.Stop();
        slots_[i].stamp.Start();
    }
    count_ = 0;
    attached_ = false;
    points_ = nullptr;
    pointCount_ = nullptr;
}

// Appends to the shared cache; the bound is the capacity AttachToMesh hands to the search.
void FlairEffectsBase::OnMeshPoint(int32_t pointIndex, std::u16string_view effectName)
{
    FlairPoint& point = points_[(*pointCount_)++];
    point.meshPointIndex = pointIndex;
    point.effect = ParticleSimulationDefinitionRef(effectName);
}

} // namespace Tarv
