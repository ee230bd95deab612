#pragma once
// The engines of a craft of one mesh (fighters, entry vehicles): the
// particle exhaust and the trail behind the mesh's "Exhaust" points, both
// in the owner's colour. They are presentation only: they bind to the
// mesh at the first draw after the craft takes it and are brought up to
// date as a view draws the craft, so a craft no view draws makes no
// effects.

#include "foundation/math/Color.h"
#include "particles/effects/ExhaustParticleEffect.h"
#include "particles/effects/ExhaustTrailEffect.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class Mesh;
class ParticleSimulationDefinitionRef;

// What the craft's definition names for its engines.
struct CraftExhaustParts {
    // No particle exhaust while its name is empty.
    ParticleSimulationDefinitionRef& particles;
    // The definition's "Exhaust" points of its mesh.
    ExhaustPointCache& pointCache;
    // No trail while its texture name is empty.
    std::u16string_view trailTexture;
    float trailWidth;
};

class CraftExhaust {
public:
    explicit CraftExhaust(Entity& craft) : particles_(craft), trail_(craft) {}
    CraftExhaust(const CraftExhaust&) = delete;
    CraftExhaust& operator=(const CraftExhaust&) = delete;

    // The craft took another mesh: the engines let go of the old one's
    // points and bind to the new one's at the next draw.
    void Unbind();
    // As a view draws the craft with its mesh: binds when unbound, then
    // both move on for the view row.
    void Update(const CraftExhaustParts& parts, const Mesh* mesh, int32_t viewRow);
    bool IsBound() const { return bound_; }
    // The particles stop; the trail empties as its segments age.
    void Stop() { particles_.StopAll(); }
    // Both take the colour.
    void SetColor(const Color& colour);

    const ExhaustParticleEffect& Particles() const { return particles_; }
    const ExhaustTrailEffect& Trail() const { return trail_; }

private:
    void Bind(const CraftExhaustParts& parts);

    ExhaustParticleEffect particles_;
    ExhaustTrailEffect trail_;
    bool bound_ = false;
    bool trailSetUp_ = false;
};

} // namespace Tarv
