#pragma once
// Particles leave one point in a cone of directions around the spawn
// orientation's forward axis.

#include "foundation/math/FloatMath.h"
#include "particles/simulation/ParticleEmitter.h"

namespace Tarv {

class ParticleEmitter_Point final : public OwnFieldsTransfer<ParticleEmitter_Point, ParticleEmitter> {
public:
    explicit ParticleEmitter_Point(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleEmitterPoint, definition)
    {
    }

    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"AngleVariance", AngleVariance);
    }

    void PlaceParticle(Particle& particle, const Matrix3& orientation, const GalaxyPosition& position, int32_t emitted,
                       RandomStream& random) const override;

    float AngleVariance = kPi; // half-angle of the cone, radians
};

} // namespace Tarv
