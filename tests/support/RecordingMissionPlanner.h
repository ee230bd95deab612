#pragma once
// The taunts missions ask the computer players' diplomacy to send, recorded
// while it lives; every other answer is that of a player with no plans.

#include "facets/orders/MissionPlannerCallback.h"
#include "facets/TauntType.h"

#include <cstdint>
#include <vector>

namespace Tarv::TestKit {

class RecordingMissionPlanner final : public MissionPlannerCallback {
public:
    struct Taunt {
        int32_t player;
        TauntType kind;
        Entity* subject;
        bool operator==(const Taunt&) const = default;
    };

    RecordingMissionPlanner() : previous_(&GetMissionPlanner()) { SetMissionPlanner(this); }
    ~RecordingMissionPlanner() { SetMissionPlanner(previous_); }
    RecordingMissionPlanner(const RecordingMissionPlanner&) = delete;
    RecordingMissionPlanner& operator=(const RecordingMissionPlanner&) = delete;

    bool TrySendTaunt(int32_t playerIndex, TauntType kind, Entity* subject) override
    {
        taunts.push_back({playerIndex, kind, subject});
        return true;
    }
    std::vector<TauntType> Kinds() const
    {
        std::vector<TauntType> kinds;
        for (const Taunt& taunt : taunts)
            kinds.push_back(taunt.kind);
        return kinds;
    }

    std::vector<Taunt> taunts;

private:
    MissionPlannerCallback* previous_;
};

} // namespace Tarv::TestKit
