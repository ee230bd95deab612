#include "facets/ResearchPrerequisite.h"

#include "foundation/CheckSum.h"

#include <algorithm>

namespace Tarv {

int32_t ResearchPrerequisite::ComputeCheckSum() const
{
    return static_cast<int32_t>(static_cast<uint32_t>(ComputeStringCheckSum(subject.text)) +
                                static_cast<uint32_t>(level));
}

bool ResearchPrerequisites::ContainsSubject(const EntityDefName& subject) const
{
    return std::any_of(entries.begin(), entries.end(),
                       [&subject](const ResearchPrerequisite& entry) { return entry.subject.Equals(subject); });
}

int32_t ResearchPrerequisites::ComputeCheckSum() const
{
    uint32_t sum = 0;
    for (const ResearchPrerequisite& entry : entries)
        sum += static_cast<uint32_t>(entry.ComputeCheckSum());
    return static_cast<int32_t>(sum);
}

} // namespace Tarv
