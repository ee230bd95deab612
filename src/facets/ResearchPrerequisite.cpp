/*
 * Makes the archiving code of both records once and searches a prerequisite list by subject.
 */
#include "facets/ResearchPrerequisite.h"

#include "foundation/CheckSum.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(ResearchPrerequisite)
TARV_ARCHIVED_RECORD_MADE_HERE(ResearchPrerequisites)

bool ResearchPrerequisites::ContainsSubject(const EntityDefName& subject) const
{
    // Compares the subject alone, so an entry's level plays no part; an empty list answers false.
    return std::any_of(entries.begin(), entries.end(),
                       [&subject](const ResearchPrerequisite& entry) { return entry.subject.Equals(subject); });
}

} // namespace Tarv
