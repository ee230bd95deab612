#pragma once
// Stands in for the galaxy's systems that buffs and abilities hand work to
// (planets, star bases, squads, mines, the entities an action makes), as
// they reach them (BuffActionCallback): every delegated action is recorded
// and nothing is done; the counts of mines and star bases, a mine's
// activation and a bombing are what the test sets.
// Installed while it lives.

#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffInstantAction.h"

#include <vector>

namespace Tarv::TestKit {

class FakeBuffActions final : public BuffActionCallback {
public:
    FakeBuffActions() : previous_(SetBuffActionCallback(this)) {}
    ~FakeBuffActions() override { SetBuffActionCallback(previous_); }
    FakeBuffActions(const FakeBuffActions&) = delete;
    FakeBuffActions& operator=(const FakeBuffActions&) = delete;

    int32_t PerformDelegatedAction(const BuffInstantAction& action, const BuffInstantActionContext&) override
    {
        delegated.push_back(action.actionType);
        return 0;
    }
    float GetMineActivationTimeLeft(const Entity&) override { return mineActivationTimeLeft; }
    int32_t GetSpaceMineCount(const Entity&, const Entity&) override { return spaceMines; }
    int32_t GetStarBaseCount(const Entity&, const Entity&) override { return starBases; }
    Entity* GetBombingTarget(const Entity&) override { return bombing; }

    std::vector<BuffInstantActionType> delegated;
    float mineActivationTimeLeft = 0.0f;
    int32_t spaceMines = 0;
    int32_t starBases = 0;
    Entity* bombing = nullptr;

private:
    BuffActionCallback* previous_;
};

} // namespace Tarv::TestKit
