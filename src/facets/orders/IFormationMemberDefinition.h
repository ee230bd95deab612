#pragma once
// The definition part of an entity that can stand in a formation: its rank,
// 0 the front. The layout has four ranks; the file's value is kept as it
// stands, and the layout places a rank outside them at the nearest one.

#include "archive/ArchiveFields.h"

#include <algorithm>
#include <cstdint>

namespace Tarv {

class IFormationMemberDefinition : public ArchivedRecord<IFormationMemberDefinition> {
public:
    static constexpr int32_t kRankCount = 4;

    virtual ~IFormationMemberDefinition() = default;

    int32_t GetLayoutRank() const { return std::clamp(formationRank, 0, kRankCount - 1); }

    int32_t formationRank = 0;

private:
    friend ArchivedRecord<IFormationMemberDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"formationRank", formationRank);
    }
};

} // namespace Tarv
