#pragma once
// Stands in for the systems that buffs and abilities hand work to and that
// are not built yet (orders, planets, star bases, the entities an action
// makes), as they reach them (BuffActionCallback): every delegated action
// is recorded and nothing is done. Installed while it lives.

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

    std::vector<BuffInstantActionType> delegated;

private:
    BuffActionCallback* previous_;
};

} // namespace Tarv::TestKit
