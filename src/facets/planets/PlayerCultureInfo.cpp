/*
 * Keeps the culture contest at one end of a connection and settles it between the two ends. Rates
 * gather in the records after ClearRates; UpdateLeader then keeps or picks a leader and moves that
 * leader's points alone. BalanceCulture expects both ends to have been stepped, and
 * GetDominantPlayerIndex reads the outcome. Each record sits in its own player's slot, so the
 * leader index doubles as a player index.
 */
#include "facets/planets/PlayerCultureInfo.h"

#include "facets/PlayerQueries.h"
#include "foundation/CheckSum.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerCultureInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerCultureInfoWithLeader)

namespace {

constexpr float kMaxPoints = 100.0f;
constexpr int32_t kCulturePeriod = 50;

} // namespace

float PlayerCultureInfo::GetDisplayCulture(int32_t frame) const
{
    const float previous = prevCulturePoints / kMaxPoints;
    const float current = culturePoints / kMaxPoints;
    // Frame 1 is step 0 and shows the previous points; frame 50 is step 49 and shows 98 percent of
    // the way; frame 51 starts over. With previous 20, current 30 and frame 26, the step is 25,
    // the fraction 0.5 and the result 0.25.
    int32_t step = (frame - 1) % kCulturePeriod;
    // The remainder of a negative number is negative in C++, so frame 0 gives -1, which becomes
    // 49.
    if (step < 0)
        step += kCulturePeriod;
    const float fraction = static_cast<float>(step) * 0.01f * 2.0f;
    return previous + fraction * (current - previous);
}

PlayerCultureInfoWithLeader::PlayerCultureInfoWithLeader()
{
    for (int32_t i = 0; i < kNormalPlayerCount; ++i)
        records[i].playerIndex = i;
}

void PlayerCultureInfoWithLeader::AfterRead()
{
    // GetLeaderInfo hands out the stored playerIndex and callers index per-player arrays with it,
    // so it must match the slot.
    for (int32_t i = 0; i < kNormalPlayerCount; ++i)
        records[i].playerIndex = i;
    if (!IsNormalPlayerIndex(leaderIndex))
        leaderIndex = -1;
}

PlayerCultureInfo PlayerCultureInfoWithLeader::GetLeaderInfo() const
{
    if (!IsNormalPlayerIndex(leaderIndex))
        return PlayerCultureInfo();
    PlayerCultureInfo copy;
    const PlayerCultureInfo& leader = records[leaderIndex];
    copy.playerIndex = leader.playerIndex;
    copy.cultureRate = leader.cultureRate;
    copy.culturePoints = leader.culturePoints;
    copy.prevCulturePoints = leader.prevCulturePoints;
    return copy;
}

float PlayerCultureInfoWithLeader::GetSignedCulture(const PlayerQueries* player) const
{
    if (!IsNormalPlayerIndex(leaderIndex) || !player)
        return 0.0f;
    const float culture = records[leaderIndex].culturePoints / kMaxPoints;
    return player->IsFriendlyToPlayerIndex(records[leaderIndex].playerIndex) ? culture : -culture;
}

void PlayerCultureInfoWithLeader::UpdateLeader(float dt, float scale, float decayRate)
{
    int32_t top = -1;
    float total = 0.0f;
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        const float rate = records[i].cultureRate;
        total += rate;
        if (rate > 0.0f && (top == -1 || rate > records[top].cultureRate))
            top = i;
    }
    // Stands when nobody has a positive rate here: the decay rate alone then moves the leader's
    // points.
    float change = decayRate;
    if (top != -1) {
        if (leaderIndex == -1)
            leaderIndex = top;
        const float topRate = records[top].cultureRate;
        // A stronger rival does not take over at once but drains the leader by the difference: 2
        // against 5 gives -3. A leader with the top rate gains that rate weighted by its share of
        // the total: rates 6 and 2 give 6 x 6/8 = 4.5.
        if (top != leaderIndex)
            change = records[leaderIndex].cultureRate - topRate;
        else
            change = total > 0.0f ? topRate * (topRate / total) : topRate;
    }
    if (leaderIndex != -1) {
        float& points = records[leaderIndex].culturePoints;
        points += scale * change * dt;
        // Exactly 0 keeps the leader. Below 0 the loop that follows also clears the negative
        // points, and a rival can take the end in the next call at the earliest.
        if (points < 0.0f)
            leaderIndex = -1;
    }
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        if (i != leaderIndex)
            records[i].culturePoints = 0.0f;
    }
}

void PlayerCultureInfoWithLeader::ClearRates()
{
    for (PlayerCultureInfo& record : records)
        record.cultureRate = 0.0f;
}

void PlayerCultureInfoWithLeader::CopyPointsToPrevious()
{
    // GetDisplayCulture starts from these values, so the copy has to be taken before a step
    // changes the points.
    for (PlayerCultureInfo& record : records)
        record.prevCulturePoints = record.culturePoints;
}

void BalanceCulture(PlayerCultureInfoWithLeader& endA, PlayerCultureInfoWithLeader& endB)
{
    const bool ledA = endA.leaderIndex != -1;
    const bool ledB = endB.leaderIndex != -1;
    if (ledA != ledB) {
        PlayerCultureInfo& lone = ledA ? endA.records[endA.leaderIndex] : endB.records[endB.leaderIndex];
        lone.culturePoints = std::min(lone.culturePoints, kMaxPoints);
        return;
    }
    if (!ledA)
        return;
    PlayerCultureInfo& a = endA.records[endA.leaderIndex];
    PlayerCultureInfo& b = endB.records[endB.leaderIndex];
    if (a.culturePoints + b.culturePoints <= kMaxPoints)
        return;
    // The higher rate loses less. Points 70 and 50 with rates 3 and 1 are 20 over: A loses a
    // quarter of that and B three quarters, leaving 65 and 35.
    const float rates = a.cultureRate + b.cultureRate;
    const float shareA = rates > 0.0f ? a.cultureRate / rates : 0.5f;
    const float shareB = rates > 0.0f ? b.cultureRate / rates : 0.5f;
    const float excess = a.culturePoints + b.culturePoints - kMaxPoints;
    a.culturePoints -= (1.0f - shareA) * excess;
    b.culturePoints -= (1.0f - shareB) * excess;
    // The two now add up to 100, so if one is negative the other is above 100 and ends at exactly
    // 100.
    if (a.culturePoints < 0.0f) {
        b.culturePoints = std::min(b.culturePoints - a.culturePoints, kMaxPoints);
        a.culturePoints = 0.0f;
    }
    if (b.culturePoints < 0.0f) {
        a.culturePoints = std::min(a.culturePoints - b.culturePoints, kMaxPoints);
        b.culturePoints = 0.0f;
    }
}

int32_t GetDominantPlayerIndex(const PlayerCultureInfoWithLeader& endA, const PlayerCultureInfoWithLeader& endB)
{
    const PlayerCultureInfo a = endA.GetLeaderInfo();
    const PlayerCultureInfo b = endB.GetLeaderInfo();
    // Two ends without a leader match here too, both with -1, and the answer is -1 on either
    // branch.
    if (a.playerIndex == b.playerIndex)
        return a.culturePoints + b.culturePoints >= 0.99f ? a.playerIndex : -1;
    if (a.culturePoints >= kMaxPoints)
        return a.playerIndex;
    if (b.culturePoints >= kMaxPoints)
        return b.playerIndex;
    return -1;
}

} // namespace Tarv
