#pragma once
// Stands for the order AI's part in combat until its attacker steps are
// joined to the attackers: at the place in the galaxy's tick where the
// orders act (the AI update pass), each attacker keeps up its targets once
// every kTargetUpkeepPeriod ticks (staggered by its id, as the staggered
// order updates spread them) and fires its banks. It listens to the
// galaxy's passes as its observer.

#include "entity/model/Entity.h"
#include "facets/combat/IAttacker.h"
#include "galaxy/Galaxy.h"
#include "galaxy/GalaxyPass.h"

namespace Tarv::TestKit {

class FakeAttackerDriver final : public GalaxyObserver {
public:
    explicit FakeAttackerDriver(Galaxy& galaxy) : galaxy_(&galaxy) { galaxy.SetObserver(this); }
    FakeAttackerDriver(const FakeAttackerDriver&) = delete;
    FakeAttackerDriver& operator=(const FakeAttackerDriver&) = delete;
    ~FakeAttackerDriver() { galaxy_->SetObserver(nullptr); }

    // A galaxy made anew (a load) is listened to instead; the old one is
    // gone.
    void Follow(Galaxy& galaxy)
    {
        galaxy_ = &galaxy;
        galaxy.SetObserver(this);
    }

    static constexpr int32_t kTargetUpkeepPeriod = 10;

    void OnPassRun(GalaxyPass pass, int32_t frame) override
    {
        if (pass != GalaxyPass::AIUpdate)
            return;
        for (Entity* entity : galaxy_->Attackers()) {
            IAttacker* attacker = entity->GetIAttacker();
            if ((frame + entity->id) % kTargetUpkeepPeriod == 0)
                attacker->UpdateAutoAttackTargets();
            attacker->Update();
        }
    }

private:
    Galaxy* galaxy_;
};

} // namespace Tarv::TestKit
