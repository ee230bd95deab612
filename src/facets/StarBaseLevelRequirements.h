#pragma once
// Minimum levels of star-base upgrade properties, at most three: a star
// base's mesh entry holds one, and the star base shows that mesh once its
// upgrades reach every level listed.
//
// The test reads the star-base facet, so it is defined with it
// (facets/production/StarBaseLevelRequirements.cpp).

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class Entity;

class StarBaseLevelRequirements final : public ArchivedRecord<StarBaseLevelRequirements> {
public:
    static constexpr int32_t kCapacity = 3;

    class StarBaseLevelRequirement final : public ArchivedRecord<StarBaseLevelRequirement> {
    public:
        StarBaseUpgradePropertyType upgradePropertyType = StarBaseUpgradePropertyType::Invalid;
        int32_t upgradeLevel = -1;

    private:
        friend ArchivedRecord<StarBaseLevelRequirement>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"upgradePropertyType", upgradePropertyType);
            fields(u"upgradeLevel", upgradeLevel);
        }
    };

    // Every level holds for the entity's star base, in stored order: the
    // whole part of the property's total over the current stages (queued
    // stages never count). An empty list is met by any star base; an
    // entity that is no star base meets no list.
    bool AreMet(const Entity& entity) const;

    FixedVector<StarBaseLevelRequirement, kCapacity> requirements;

private:
    friend ArchivedRecord<StarBaseLevelRequirements>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"levelRequirementCount", u"levelRequirement", requirements);
    }
};
// Read and Write are made in StarBaseLevelRequirements.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(StarBaseLevelRequirements::StarBaseLevelRequirement)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(StarBaseLevelRequirements)

} // namespace Tarv
