#pragma once
// The game's statistics: once a game minute (every 6000 ticks, tick 0
// included) the 146 statistics of every occupied player slot are copied
// from the players' statistics into a sample; the last 500 samples are
// kept for the statistics screen's graphs, with the smallest and largest
// value of each statistic over all players and samples as their scale.
// The ring is allocated once with the game, so sampling allocates nothing.
//
// A saved game carries the newest sample and its time base; the side file
// of a saved game the whole series.

#include "archive/Archivable.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedLoopVector.h"
#include "game/stats/GameStatType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

class Galaxy;

class GameStats {
public:
    static constexpr int32_t kSlotCount = 10;
    static constexpr int32_t kKeptSamples = 500;
    static constexpr float kSampleInterval = 60.0f;
    static constexpr int32_t kSampleTickPeriod = 6000;
    static constexpr int32_t kPageCount = 9;

    // One value per statistic.
    class StatValues final : public Archivable {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        float& operator[](GameStatType stat) { return values[static_cast<int32_t>(stat)]; }
        float operator[](GameStatType stat) const { return values[static_cast<int32_t>(stat)]; }
        FixedArray<float, kGameStatTypeCount> values{};
    };

    // One StatValues per player slot, "P0" to "P9".
    class StatValuesForPlayers final : public Archivable {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        FixedArray<StatValues, kSlotCount> players;
    };

    GameStats();
    GameStats(const GameStats&) = delete;
    GameStats& operator=(const GameStats&) = delete;
    ~GameStats();

    // Every tick; samples the galaxy's players on the multiples of 6000.
    void Sample(Galaxy& galaxy, int32_t tick);
    // A game starts: no sample, the extremes 0, the culture maximum 100.
    void Reset();

    static std::u16string_view GetStatName(GameStatType stat);
    // "IDS_GameStat_" and the name; empty for a value outside the 146.
    static std::u16string GetStatStringId(GameStatType stat);
    // What a page of the statistics screen shows, in order; none for a
    // page outside 0 .. 8.
    static std::vector<GameStatType> GetPageStats(int32_t page);

    int32_t SampleCount() const;
    // 0 for a slot outside 0 .. 9 or a sample not kept.
    float GetSampledValue(int32_t slot, int32_t sampleIndex, GameStatType stat) const;
    float GetMostRecentValue(int32_t slot, GameStatType stat) const;
    float GetSampleTime(int32_t sampleIndex) const { return firstSampleTime + kSampleInterval * sampleIndex; }

    // The saved game's part: the time base and the newest sample.
    void WriteMostRecent(Archive& archive);
    // Resets, then widens the extremes by the newest sample read; the ring
    // stays empty.
    void ReadMostRecent(Archive& archive);
    // The side file's part: the time base, the extremes and every sample.
    void WriteAll(Archive& archive);
    void ReadAll(Archive& archive);

    // The end-of-game text file of every occupied slot's newest values,
    // "PlayerStats-MMDDhhmm.stats" in the per-user "Stats" folder; the path
    // written, empty when nothing was.
    std::u16string WritePlayerStatsFile(const Galaxy& galaxy) const;

    float firstSampleTime = 0.0f;
    StatValues minSampledStats;
    StatValues maxSampledStats;

private:
    struct SampleRing;

    void Widen(const StatValues& values);

    std::unique_ptr<SampleRing> samples_;
};

} // namespace Tarv
