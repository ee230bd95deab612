/*
 * Prints the shared module lines, then a build-effect line whose value is fixed at 0.
 */
#include "entity/types/modules/PlanetModuleOrbit_ShipFactory.h"

#include "files/OpenedFile.h"

namespace Tarv {

void PlanetModuleOrbit_ShipFactory::PrintSums(OpenedFile* file)
{
    SharedRecordModule::PrintSums(file);
    FilePrintf(file, u"IBuildEffectHolder:%d\n", 0);
}

} // namespace Tarv
