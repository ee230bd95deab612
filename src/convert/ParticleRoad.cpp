#include "convert/Converter.h"

#include "particles/ParticleSimulationDefinition.h"

namespace Tarv {

bool ConvertParticle(std::u16string_view source, std::u16string_view destination, bool binary)
{
    ParticleSimulationDefinition definition;
    return definition.Load(source) && definition.Save(binary, destination);
}

} // namespace Tarv
