/*
 * Converts a particle simulation definition by loading it and, if the read check passes, saving it
 * in the requested form.
 */
#include "convert/Converter.h"

#include "particles/simulation/ParticleSimulationDefinition.h"

namespace Tarv {

bool ConvertParticle(std::u16string_view source, std::u16string_view destination, bool binary)
{
    ParticleSimulationDefinition definition;
    FileReadOutcome read;
    // The check below judges this load by read alone.
    definition.Load(source, &read);
    return CheckSourceRead(source, read) &&
           WriteDestination(source, destination, [&] { return definition.Save(binary, destination); });
}

} // namespace Tarv
