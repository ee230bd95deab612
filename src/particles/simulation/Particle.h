#pragma once
// One particle: filled by its emitter, changed by the affectors, aged and
// moved by the simulation and drawn by the renderer. The values below are
// those of a fresh record, before an emitter fills it.

#include "foundation/containers/ListKinds.h"
#include "foundation/math/Color.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"
#include "media/render/TextureQuad.h"

#include <cstdint>

namespace Tarv {

class ParticleEmitter;
class ParticleSimulation;

// What every update reads and writes comes first (ageing, the forces,
// moving, the spin, the colour and emitter the fade reads), close together
// in few cache lines; then what is set at emission and read when drawing.
struct Particle {
    // Every member has its fresh value below; a constructor of its own
    // keeps a pool's value-initialising Create from zeroing the record
    // first, at every emission.
    Particle() {}

    float age = 0.0f;      // seconds since emission
    float lifeTime = 0.0f; // the particle dies when its age exceeds this
    bool killed = false;   // removed at the next update
    float mass = -1.0f;
    Vector3 velocity; // units per second
    // Velocity change the affectors add during one update; the integration
    // step applies and clears it.
    Vector3 forceAccumulator;
    // In the emitter's frame for attached particles, else in the galaxy.
    GalaxyPosition position;
    float rotation = 0.0f;     // radians
    float angularSpeed = 0.0f; // radians per second
    Color colour;
    const ParticleEmitter* emitter = nullptr;
    float width = -1.0f;
    float height = -1.0f;
    Matrix3 orientation; // rows right, up, forward
    TextureQuad texCoords; // the whole texture until an animation frame is chosen
    Vector3 rotationAxis;    // a mesh particle's spin axis
    int32_t frameIndex = -1; // texture-animation frame
    ParticleSimulation* simulation = nullptr;
};

// One emitter's particles in one simulation, oldest first. All such lists
// share one node pool.
using ParticleListNodes = ListNodeFactory_Pool<Particle*, ListCapacity::kParticlePointers, Particle*, 1>;
using ParticleList = List<Particle*, ParticleListNodes>;

} // namespace Tarv
