/*
 * Converts a brush set by loading it from the source path and saving it to the destination in the
 * chosen encoding.
 */
#include "convert/Converter.h"

#include "foundation/ErrorReport.h"
#include "media/brushes/BrushSystem.h"

namespace Tarv {

bool ConvertBrushes(std::u16string_view source, std::u16string_view destination, bool binary)
{
    BrushSystem::BrushSet set;
    // A cut path would name another file.
    if (source.size() >= BrushSystem::BrushSet::kPathCapacity) {
        ReportError(u"The brushes file path is too long (%d characters, at most %d): %s\n",
                    static_cast<int32_t>(source.size()), BrushSystem::BrushSet::kPathCapacity - 1, source);
        return ReportNotConverted(source, u"its path is too long for a brush set.");
    }
    set.path = source;
    FileReadOutcome read;
    set.Load(&read);
    // The && keeps the write from starting unless the read passed, and the result is held so the
    // set is cleared on failure as well.
    const bool written = CheckSourceRead(source, read) &&
                         WriteDestination(source, destination, [&] { return set.Save(binary, destination); });
    set.Clear();
    return written;
}

} // namespace Tarv
