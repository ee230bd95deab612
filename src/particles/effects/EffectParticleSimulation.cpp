/*
 * Ties a particle simulation to an entity by answering the particle system's questions from the
 * holder's fields. Start goes through the controller, which passes itself to the particle system
 * when no simulation is running; its overrides then supply the frame, the intensity, the colour
 * affector and the end of the run. Each Start also restarts the run timer, and for a kept-alive
 * simulation CheckFinished ends the run once that timer has gone too long without a restart. The
 * functions at the end set up and stop two such simulations together.
 */
#include "particles/effects/EffectParticleSimulation.h"

#include "particles/effects/EffectSceneCallback.h"
#include "particles/simulation/ParticleSimulation.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"
#include "particles/simulation/ParticleSystem.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(EffectParticleSimulation)

namespace {

// The runs of a kept-alive simulation last at least this long.
constexpr float kShortestKeptAliveRun = 1.0f;
// Speed over this is full intensity.
constexpr float kFullIntensitySpeed = 1000.0f;

// An entity reference as saved games hold it: a block with the entity's
// id, resolved once every entity of the game has been read.
class EntityReferenceRecord final : public Archivable {
public:
    // Binds to the caller's pointer itself, so reading changes the holder's field directly.
    explicit EntityReferenceRecord(Entity*& entity) : entity_(entity) {}

    void Read(Archive& archive) override
    {
        int32_t id = -1;
        archive.ReadInt(u"entityID", id);
        entity_ = nullptr;
        // The address queued is that of the holder's field, not of this short-lived record, so it
        // stays valid after the record is gone. The holder must not move or be destroyed before
        // the id is resolved.
        GetEffectScene().QueueEntityFixUp(&entity_, id);
    }
    void Write(Archive& archive) override
    {
        archive.WriteInt(u"entityID", entity_ ? GetEffectScene().GetEntityId(*entity_) : -1);
    }

private:
    Entity*& entity_;
};

} // namespace

EffectParticleSimulation::Controller::Controller(EffectParticleSimulation& simulationOwner) : owner(simulationOwner)
{
    // Both timers run from construction, so a minimum pause is measured from here until the first
    // stop.
    runTimer.Start();
    stopTimer.Start();
}

EffectParticleSimulation::Controller::~Controller()
{
    Stop();
}

void EffectParticleSimulation::Controller::Stop()
{
    if (simulation)
        GetParticleSystem().StopParticleSimulation(this);
    stopTimer.Start();
}

bool EffectParticleSimulation::Controller::GetTransform(GalaxyBasis& transform)
{
    if (!simulation || !owner.entity)
        return false;
    const GalaxyBasis basis = GetEffectScene().GetRenderBasis(*owner.entity);
    transform.orientation = owner.orientation.GetWorldOrientation(basis.orientation);
    OrthonormalizeBasis(transform.orientation);
    // The offset is turned by the entity's own orientation, not by the combined one computed
    // above, so changing the effect's turn does not move its origin.
    transform.position = owner.entityOffset.Apply(basis.position, basis.orientation);
    return true;
}

int32_t EffectParticleSimulation::Controller::GetExposedAffectorCount()
{
    return owner.overrideParticleColor ? 1 : 0;
}

// The index is ignored because the count is never more than one.
ParticleAffector* EffectParticleSimulation::Controller::GetExposedAffector(int32_t)
{
    return &owner.affector;
}

void EffectParticleSimulation::Controller::CheckFinished(bool& finished)
{
    if (!owner.keptAlive || !simulation)
        return;
    // A definition lasting 0.4 seconds is held to 1 second, while one lasting 2.5 keeps 2.5. The
    // time counts from the latest Start, not from the beginning of the run.
    const float lifeTime = std::max(simulation->definition->TotalLifeTime, kShortestKeptAliveRun);
    if (runTimer.GetElapsedSeconds() > lifeTime)
        finished = true;
}

float EffectParticleSimulation::Controller::GetIntensity()
{
    const EffectSceneCallback& scene = GetEffectScene();
    // Ship physics wins when both flags are set. A speed of 250 gives 0.25; the quotient is not
    // capped here, so 2000 gives 2.
    if (owner.useShipPhysics)
        return owner.entity ? Vector3Length(scene.GetLinearVelocity(*owner.entity)) / kFullIntensitySpeed : 0.0f;
    if (owner.useDistanceToTarget) {
        // Without a target, or with a target of no depth, there is nothing
        // to measure against.
        float distance = 0.0f;
        float entryDepth = 0.0f;
        // Intensity rises as the distance shrinks: 25 left of a depth of 100 gives 0.75, and a
        // distance of 0 gives 1.
        if (owner.entity && scene.GetEntryTarget(*owner.entity, distance, entryDepth) && entryDepth != 0.0f)
            return 1.0f - distance / entryDepth;
    }
    return 1.0f;
}

Entity* EffectParticleSimulation::Controller::GetRenderEntity()
{
    return owner.entity ? GetEffectScene().GetRenderEntity(*owner.entity) : nullptr;
}

void EffectParticleSimulation::Controller::StartIfReady(ParticleSimulationDefinitionRef& definition, float minPause)
{
    if (simulation)
        return;
    if (minPause <= stopTimer.GetElapsedSeconds())
        GetParticleSystem().StartByReference(definition, this);
}

EffectParticleSimulation::Affector::Affector(EffectParticleSimulation& simulationOwner)
    : ParticleAffector(kParticleAffectorExposedByController, nullptr), owner(simulationOwner)
{
}

void EffectParticleSimulation::Affector::Apply(ParticleList& particles, const GalaxyBasis&, const ParticleStep&) const
{
    // Read again at each Apply, so a new override colour also reaches particles of a simulation
    // already running.
    const Color& colour = owner.overrideColor;
    ForEachAffected(particles, [&colour](Particle& particle) {
        particle.colour.red = colour.red;
        particle.colour.green = colour.green;
        particle.colour.blue = colour.blue;
    });
}

EffectParticleSimulation::EffectParticleSimulation()
{
    orientation.space = GalaxyOrientation::kAbsoluteSpace;
}

// One list of fields serves both reading and writing, which keeps the names and their order the
// same in both directions.
template <class Fields>
void EffectParticleSimulation::ArchiveFields(Fields& fields)
{
    EntityReferenceRecord reference(entity);
    fields(u"Entity", reference);
    fields(u"EntityOffset", entityOffset);
    fields(u"Orientation", orientation);
    fields(u"NeedsToBeKeptAlive", keptAlive);
    fields(u"NeedsToOverrideParticleColor", overrideParticleColor);
    fields(u"NeedsToUseShipPhysics", useShipPhysics);
    fields(u"NeedsToUseDistanceToTarget", useDistanceToTarget);
}

// The template's body is visible only in this source, so both forms are instantiated here.
template void EffectParticleSimulation::ArchiveFields(FieldReader&);
template void EffectParticleSimulation::ArchiveFields(FieldWriter&);

// The controller and affector are not copied, as each is bound to its own holder: a run in
// progress stays with the other, and this one's own run goes on with the new values.
void EffectParticleSimulation::CopyFrom(const EffectParticleSimulation& other)
{
    entity = other.entity;
    entityOffset = other.entityOffset;
    orientation = other.orientation;
    keptAlive = other.keptAlive;
    overrideParticleColor = other.overrideParticleColor;
    useShipPhysics = other.useShipPhysics;
    useDistanceToTarget = other.useDistanceToTarget;
    overrideColor = other.overrideColor;
}

void EffectParticleSimulation::Start(ParticleSimulationDefinitionRef& definition)
{
    controller.StartIfReady(definition, 0.0f);
    // Restarted even when a simulation was already running; this is what keeps a kept-alive run
    // from reaching its end.
    controller.runTimer.Start();
}

void EffectParticleSimulation::StopWhenEmpty()
{
    // A run that holds no particles yet counts as empty too, so calling this right after a start
    // can end it.
    if (controller.simulation && controller.simulation->ParticleCount() == 0)
        controller.Stop();
}

void InitEffectParticleSimulationPair(EffectParticleSimulationPair& pair, Entity* entity)
{
    // The override colours and the other two flags are left as they were.
    for (EffectParticleSimulation* simulation : {&pair.first, &pair.second}) {
        simulation->entity = entity;
        simulation->entityOffset = GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, Vector3{});
        simulation->orientation.space = GalaxyOrientation::kRelativeSpace;
        simulation->orientation.orientation = IdentityMatrix3();
        simulation->keptAlive = true;
        simulation->overrideParticleColor = false;
        simulation->useShipPhysics = false;
        simulation->useDistanceToTarget = false;
    }
    pair.flags[0] = true;
}

// Changes only the first's entity and placement, so its kept-alive setting and other switches must
// already be set, as InitEffectParticleSimulationPair does.
void SetupFirstOfPair(EffectParticleSimulationPair& pair, Entity* entity, int32_t offsetSpace, float x, float y,
                      float z, int32_t orientationSpace, const Matrix3& orientation)
{
    pair.first.entity = entity;
    pair.first.entityOffset = GalaxyPositionOffset(offsetSpace, Vector3{x, y, z});
    pair.first.orientation.space = orientationSpace;
    pair.first.orientation.orientation = orientation;
    pair.flags[2] = true;
}

void StopEffectParticleSimulationPair(EffectParticleSimulationPair& pair)
{
    // The first flag and both placements stay, so the pair can be started again without a new
    // setup.
    pair.flags[1] = false;
    pair.flags[2] = false;
    pair.first.controller.Stop();
    pair.second.controller.Stop();
}

} // namespace Tarv
