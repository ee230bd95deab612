#pragma once
// Minimum levels of star-base upgrade properties, at most three: a star
// base's mesh entry holds one, and the star base shows that mesh once its
// upgrades reach every level listed. A level is the whole part of the
// property's total over the upgrades' current stages; stages bought and not
// built never count.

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

    // Whether the entity's star base reaches every level, in list order (an
    // empty list always); false for an entity that is no star base.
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

} // namespace Tarv
