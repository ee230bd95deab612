#pragma once
// The culture flowing along a connection from one of its ends: a record
// per normal player of the rate sent this tick and the points gathered
// (0 to 100), and the one player who leads the end and owns its points.
// The points of the others never outlive a tick.

#include "archive/ArchiveFields.h"
#include "facets/PerNormalPlayerArray.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

class PlayerQueries;

class PlayerCultureInfo final : public ArchivedRecord<PlayerCultureInfo> {
public:
    int32_t playerIndex = -1;
    float cultureRate = 0.0f;
    float culturePoints = 0.0f;
    float prevCulturePoints = 0.0f;

    // Between two culture steps: from the previous points to the current
    // ones over the 50 frames, by the simulation frame.
    float GetDisplayCulture(int32_t frame) const;

private:
    friend ArchivedRecord<PlayerCultureInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"playerIndex", playerIndex);
        fields(u"cultureRate", cultureRate);
        fields(u"culturePoints", culturePoints);
        fields(u"prevCulturePoints", prevCulturePoints);
    }
};
// Read and Write are made in PlayerCultureInfo.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerCultureInfo)

class PlayerCultureInfoWithLeader final : public ArchivedRecord<PlayerCultureInfoWithLeader> {
public:
    PlayerCultureInfoWithLeader();

    // A copy of the leader's record; an empty one (index -1) without.
    PlayerCultureInfo GetLeaderInfo() const;
    // The leader's points / 100, positive when the leader is friendly to
    // the player, negative otherwise; 0 without a leader or player.
    float GetSignedCulture(const PlayerQueries* player) const;
    // One culture step of dt: the top rate takes an end without a leader,
    // the leader's points move by scale x change x dt (scale: the speed's
    // reference length over the connection's length), an end whose points
    // fall below 0 loses its leader, and the others' points are cleared.
    void UpdateLeader(float dt, float scale, float decayRate);
    void ClearRates();
    void CopyPointsToPrevious();

    FixedArray<PlayerCultureInfo, kNormalPlayerCount> records;
    int32_t leaderIndex = -1;

private:
    friend ArchivedRecord<PlayerCultureInfoWithLeader>;
    // A saved record's slot is its place, and a leader outside the ten
    // slots is none: saved state is outside data.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"playerCultureInfoCount", u"playerCultureInfo", records);
        fields(u"leaderIndex", leaderIndex);
        if constexpr (Fields::kReading)
            AfterRead();
    }
    void AfterRead();
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerCultureInfoWithLeader)

// The points of the leaders of both ends of a connection after their
// step: a lone leader is held to 100; two leaders above 100 together give
// back the excess by their rates' shares.
void BalanceCulture(PlayerCultureInfoWithLeader& endA, PlayerCultureInfoWithLeader& endB);
// The player who holds the connection: one leader of both ends with 0.99
// points between them, or a leader of 100 points; -1 for none.
int32_t GetDominantPlayerIndex(const PlayerCultureInfoWithLeader& endA, const PlayerCultureInfoWithLeader& endB);

} // namespace Tarv
