#pragma once
// The research a definition needs: up to two research subjects, each with
// the number of its levels that must be researched. Abilities, ships,
// modules, star-base stages, buff finish conditions and research subjects
// themselves carry one such list.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>
#include <span>

namespace Tarv {

class ResearchPrerequisite final : public ArchivedRecord<ResearchPrerequisite> {
public:
    EntityDefName subject;
    int32_t level = -1;

private:
    friend ArchivedRecord<ResearchPrerequisite>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"Subject", subject);
        fields(u"Level", level);
    }
};
// Read and Write are made in ResearchPrerequisite.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ResearchPrerequisite)

class ResearchPrerequisites final : public ArchivedRecord<ResearchPrerequisites> {
public:
    static constexpr int32_t kCapacity = 2;

    // Whether an entry names the subject (by resolved index when both names
    // have one, else by text).
    bool ContainsSubject(const EntityDefName& subject) const;
    std::span<ResearchPrerequisite> Span() { return {entries.Data(), static_cast<size_t>(entries.Count())}; }

    FixedVector<ResearchPrerequisite, kCapacity> entries;

private:
    friend ArchivedRecord<ResearchPrerequisites>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"NumResearchPrerequisites", u"ResearchPrerequisite", entries);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ResearchPrerequisites)

} // namespace Tarv
