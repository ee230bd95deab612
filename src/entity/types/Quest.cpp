/*
 * Prints the quest's checksum, which is 0 for now, as one line.
 */
#include "entity/types/Quest.h"

#include "files/OpenedFile.h"

namespace Tarv {

void Quest::PrintSums(OpenedFile* file)
{
    FilePrintf(file, u"Quest Checksum: %d\n", ComputeSum());
}

} // namespace Tarv
