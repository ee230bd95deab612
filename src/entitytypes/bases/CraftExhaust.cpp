/*
 * Binds a craft's particle exhaust and trail to its mesh at the first update that has a loaded
 * one, then moves both on at every update. Unbinding drops the particles' points and clears the
 * flag, which makes the next update bind again.
 */
#include "entitytypes/bases/CraftExhaust.h"

#include "media/mesh/Mesh.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

namespace Tarv {

void CraftExhaust::Unbind()
{
    particles_.Init(nullptr, particles_.definition);
    bound_ = false;
}

void CraftExhaust::Bind(const CraftExhaustParts& parts)
{
    particles_.Init(parts.particles.name.IsEmpty() ? nullptr : &parts.pointCache, &parts.particles);
    if (!parts.trailTexture.empty()) {
        // The trail is initialised once; later bindings only attach it again and do not pass the
        // texture and width.
        if (trailSetUp_) {
            trail_.BindToMesh();
        } else {
            trail_.Init(parts.trailTexture, parts.trailWidth);
            trailSetUp_ = true;
        }
    }
    bound_ = true;
}

void CraftExhaust::Update(const CraftExhaustParts& parts, const Mesh* mesh, int32_t viewRow)
{
    // A mesh still loading has no points yet: the binding waits for it.
    if (!bound_ && mesh && mesh->data.loaded)
        Bind(parts);
    particles_.Update(viewRow);
    trail_.Update(viewRow);
}

void CraftExhaust::SetColor(const Color& colour)
{
    particles_.SetColor(colour);
    trail_.colour = colour;
}

} // namespace Tarv
