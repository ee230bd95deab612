#pragma once
// The star base's own definition part: its icon and picture, the
// experience it is worth, its name, the statistic it counts under, the
// ability that creates it, how many upgrade stages all its upgrades may
// hold together, and its upgrade lines (at most nine star-base upgrade
// definitions; an empty name is skipped when the upgrades are made).

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"

#include <cstdint>

namespace Tarv {

class IStarBaseDef : public ArchivedRecord<IStarBaseDef> {
public:
    static constexpr int32_t kMaxUpgradeTypes = 9;

    virtual ~IStarBaseDef() = default;

    BrushRef mainViewIcon;
    float experiencePointsForDestroying = 0.0f;
    FixedString<256> nameStringID;
    BrushRef picture;
    StatCountType statCountType = StatCountType::Invalid;
    EntityDefName creationSourceAbility;
    // Upgrade points: stages above stage 0, upgraded or queued, over all
    // the star base's upgrades.
    int32_t maxUpgradeLevelCount = 0;
    FixedVector<EntityDefName, kMaxUpgradeTypes> upgradeTypes;

private:
    friend ArchivedRecord<IStarBaseDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"mainViewIcon", mainViewIcon);
        fields(u"experiencePointsForDestroying", experiencePointsForDestroying);
        fields(u"nameStringID", nameStringID);
        fields(u"picture", picture);
        fields(u"statCountType", statCountType);
        fields(u"creationSourceAbility", creationSourceAbility);
        fields(u"maxUpgradeLevelCount", maxUpgradeLevelCount);
        fields(u"UpgradeTypeCount", u"UpgradeType", upgradeTypes);
    }
};
// Read and Write are made in IStarBaseDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IStarBaseDef)

} // namespace Tarv
