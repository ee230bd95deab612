#pragma once
// The player's twelve ranking records: nine measures (capital ships, fleet,
// tactical modules, culture, planets, research, credit, metal and crystal
// income) and three groups (military, civilian, economy) scored from the
// places of their members. The galaxy's ranking pass (PlayerRankings)
// fills them every 5000 ticks; between passes they hold the last one.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarv {

enum class PlayerRankingType : int32_t {
    Military = 0,
    Civilian = 1,
    Economy = 2,
    CapitalShip = 3,
    Fleet = 4,
    TacticalModule = 5,
    Culture = 6,
    PlanetsOwned = 7,
    Research = 8,
    CreditIncome = 9,
    MetalIncome = 10,
    CrystalIncome = 11,
};

class PlayerRanking final : public ArchivedRecord<PlayerRanking> {
public:
    static constexpr int32_t kRankingCount = 12;
    static constexpr int32_t kGroupCount = 3;
    static constexpr int32_t kFirstMeasure = 3;

    class PlayerRankingInfo final : public ArchivedRecord<PlayerRankingInfo> {
    public:
        // The measure, or the group's score.
        float value = 0.0f;
        // The place, 1 the best; equal values share one.
        int32_t number = 0;
        // The place of the last ranked players, the same for all of them.
        int32_t lowestNumber = 0;

    private:
        friend ArchivedRecord<PlayerRankingInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"value", value);
            fields(u"number", number);
            fields(u"lowestNumber", lowestNumber);
        }
    };

    // The string-table identifier of the type's name; empty for another
    // number.
    static std::u16string_view GetRankingNameStringID(int32_t type);
    // The three members of a group, in order; none for anything else.
    static FixedVector<PlayerRankingType, kRankingCount> GetSubRankings(int32_t type);

    // The record of a type; null for another number.
    PlayerRankingInfo* Find(int32_t type);
    const PlayerRankingInfo* Find(int32_t type) const;
    PlayerRankingInfo& operator[](PlayerRankingType type) { return records[static_cast<int32_t>(type)]; }
    const PlayerRankingInfo& operator[](PlayerRankingType type) const
    {
        return records[static_cast<int32_t>(type)];
    }

    // The place as "%d"; where every ranked player shares the one place,
    // the "IDSPlayerRankingNumberInvalid" text. Empty for another number.
    std::u16string GetNumberText(int32_t type) const;
    // Where the place stands between the last (0) and the first (1) on the
    // interface's hull gradient; -1 where every ranked player shares the
    // one place, which the interface shows in its sub-value colour.
    float GetNumberColorPosition(int32_t type) const;
    // The place's colour on the interface's hull gradient ("minHull" for
    // the last, "middleHull", "maxHull" for the first), or its "subValue"
    // where every ranked player shares the one place; the alpha scaled by
    // the factor.
    Color GetNumberColor(int32_t type, float alphaFactor) const;

    FixedArray<PlayerRankingInfo, kRankingCount> records;

private:
    friend ArchivedRecord<PlayerRanking>;
    // Twelve nested records in type order, no count.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        for (PlayerRankingInfo& record : records)
            fields(u"rankingInfo", record);
    }
};
// Read and Write are made in PlayerRanking.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerRanking::PlayerRankingInfo)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerRanking)

} // namespace Tarv
