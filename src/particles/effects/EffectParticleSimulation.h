#pragma once
// One running particle simulation tied to an entity: where on the entity
// the particles come from (an offset and an orientation relative to it),
// how it behaves (kept alive by its owner, its particles' colour
// overridden, intensity from the ship's speed or from an entry vehicle's
// depth), and the controller through which the particle system asks for
// its frame, its end, its intensity and its own colour affector.
//
// Attached effects hold one each; flair and build effects, the hyperspace
// facet (a pair) and planets embed them directly. A saved holder saves it
// too: the entity by id, the offset, the orientation and the flags; the
// colour comes back as white.
//
// A kept-alive simulation runs as long as its owner keeps calling Start
// (each frame) and ends on the wall clock once the owner stops, at least a
// second after the last call; the next call starts a new run.

#include "archive/ArchiveFields.h"
#include "foundation/Timer.h"
#include "foundation/math/Color.h"
#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "particles/simulation/ParticleAffector.h"
#include "particles/simulation/ParticleSimulationController.h"

#include <cstdint>

namespace Tarv {

class Entity;
class ParticleSimulationDefinitionRef;

class EffectParticleSimulation : public ArchivedRecord<EffectParticleSimulation> {
public:
    class Controller final : public ParticleSimulationController {
    public:
        explicit Controller(EffectParticleSimulation& owner);
        // Stops the simulation it drives.
        ~Controller() override;

        bool GetTransform(GalaxyBasis& transform) override;
        int32_t GetExposedAffectorCount() override;
        ParticleAffector* GetExposedAffector(int32_t index) override;
        void CheckFinished(bool& finished) override;
        float GetIntensity() override;
        Entity* GetRenderEntity() override;

        // Starts a simulation of the definition unless one runs or less
        // than minPause game seconds have passed since the last stop.
        void StartIfReady(ParticleSimulationDefinitionRef& definition, float minPause);
        // Stops the simulation it drives, if any, and restarts the stop
        // timer.
        void Stop();

        EffectParticleSimulation& owner;
        // Since the owner's last start (wall clock).
        RealTimer runTimer;
        // Since this controller last stopped its simulation (game time).
        GameTimer stopTimer;
    };

    // Gives the particles the owner's override colour, keeping their alpha.
    class Affector final : public ParticleAffector {
    public:
        explicit Affector(EffectParticleSimulation& owner);

        void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

        EffectParticleSimulation& owner;

    protected:
        void ReadOwnFields(FieldReader&) override {}
        void WriteOwnFields(FieldWriter&) override {}
    };

    EffectParticleSimulation();
    EffectParticleSimulation(const EffectParticleSimulation&) = delete;
    EffectParticleSimulation& operator=(const EffectParticleSimulation&) = delete;
    virtual ~EffectParticleSimulation() = default;

    // The entity, offset, orientation, flags and colour of another.
    void CopyFrom(const EffectParticleSimulation& other);
    // Starts a run when none is going, and keeps the run alive.
    void Start(ParticleSimulationDefinitionRef& definition);
    // Stops the run once its emitters hold no live particle.
    void StopWhenEmpty();
    bool IsRunning() const { return controller.simulation != nullptr; }

    Entity* entity = nullptr;
    GalaxyPositionOffset entityOffset{GalaxyPositionOffset::kLocalSpace, Vector3{}};
    GalaxyOrientation orientation;
    bool keptAlive = false;
    bool overrideParticleColor = false;
    bool useShipPhysics = false;
    bool useDistanceToTarget = false;
    Color overrideColor = Color::Named(NamedColor::White);
    // Destroyed before the offset and after the affector it exposes.
    Controller controller{*this};
    Affector affector{*this};

private:
    friend ArchivedRecord<EffectParticleSimulation>;
    template <class Fields>
    void ArchiveFields(Fields& fields);
};
// Read and Write are made in EffectParticleSimulation.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(EffectParticleSimulation)

// Two simulations side by side (the hyperspace facet's charge-up and
// travel) and three flags of their holder's. The second is destroyed
// first.
struct EffectParticleSimulationPair {
    EffectParticleSimulation first;
    EffectParticleSimulation second;
    bool flags[3] = {false, false, false};
};

// Both follow the entity from its centre, turned with it, kept alive; the
// first flag is set.
void InitEffectParticleSimulationPair(EffectParticleSimulationPair& pair, Entity* entity);
// Places the first; the third flag is set.
void SetupFirstOfPair(EffectParticleSimulationPair& pair, Entity* entity, int32_t offsetSpace, float x, float y,
                      float z, int32_t orientationSpace, const Matrix3& orientation);
// Clears the second and third flags and stops both runs.
void StopEffectParticleSimulationPair(EffectParticleSimulationPair& pair);

} // namespace Tarv
