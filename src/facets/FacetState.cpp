/*
 * Passes a checksum dump's text to the file layer's text writer.
 */
#include "facets/FacetState.h"

#include "archive/CheckSumFields.h"
#include "files/OpenedFile.h"

namespace Tarv {

void WriteSumDump(OpenedFile* file, const SumDump& dump)
{
    WriteText(file, dump.Text());
}

} // namespace Tarv
