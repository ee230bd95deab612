/*
 * Writes a weapon's computed checksum to a file as one labelled line.
 */
#include "entitytypes/Weapon.h"

#include "files/OpenedFile.h"

namespace Tarv {

void Weapon::PrintSums(OpenedFile* file)
{
    FilePrintf(file, u"Weapon:%d\n", ComputeSum());
}

} // namespace Tarv
