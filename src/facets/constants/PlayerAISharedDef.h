#pragma once
// The AI tuning every computer player shares: per AI style, how many items
// each of the build planners adds per planning step. A player's style is
// never Random once resolved, so the Random table is neither read nor
// written and stays all zero; the other four are stored under their style's
// name.

#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

#define TARV_AI_STYLE_NAMES(X) X(Random) X(Aggressive) X(Defensive) X(Research) X(Economic)
TARV_NAMED_ENUM(AIStyle, TARV_AI_STYLE_NAMES)

// What a planner builds, indexing a style table.
#define TARV_AI_BUILD_TYPE_NAMES(X)                                                                                    \
    X(BuildShip) X(BuildModuleTactical) X(BuildModuleCivilian) X(BuildModuleResearch) X(UpgradeResearch)               \
    X(UpgradePlanetArtifactLevel) X(UpgradePlanetPopulation) X(UpgradePlanetInfastructure) X(MaxBountyBidCount)        \
    X(UpgradeStarBase)
TARV_NAMED_ENUM(AIBuildType, TARV_AI_BUILD_TYPE_NAMES)

class PlayerAISharedDef final : public ArchivedRecord<PlayerAISharedDef> {
public:
    static constexpr int32_t kStyleCount = EnumCount<AIStyle>();
    static constexpr int32_t kBuildTypeCount = EnumCount<AIBuildType>();

    class StyleTable final : public ArchivedRecord<StyleTable> {
    public:
        FixedArray<int32_t, kBuildTypeCount> counts;

    private:
        friend ArchivedRecord<StyleTable>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            for (int32_t type = 0; type < kBuildTypeCount; ++type)
                fields(EnumName(static_cast<AIBuildType>(type)), counts[type]);
        }
    };

    // The entry of a style and build type; 0 for values outside the tables.
    int32_t GetCount(AIStyle style, AIBuildType type) const
    {
        const auto s = static_cast<int32_t>(style);
        const auto t = static_cast<int32_t>(type);
        return s >= 0 && s < kStyleCount && t >= 0 && t < kBuildTypeCount ? styleTables[s].counts[t] : 0;
    }

    FixedArray<StyleTable, kStyleCount> styleTables;

private:
    friend ArchivedRecord<PlayerAISharedDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        for (int32_t style = static_cast<int32_t>(AIStyle::Aggressive); style < kStyleCount; ++style)
            fields(EnumName(static_cast<AIStyle>(style)), styleTables[style]);
    }
};
// Read and Write are made in PlayerAISharedDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerAISharedDef::StyleTable)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerAISharedDef)

} // namespace Tarv
