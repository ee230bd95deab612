#pragma once
// Stands for the order system's part in movement and combat until orders
// are built: every tick, at the place in the galaxy's tick where the orders
// and the computer players act (the AI update pass), each mover's queue
// runs once (IMove::Update), in the order the movers joined; then each
// attacker keeps up its targets once every kTargetUpkeepPeriod ticks
// (staggered by its id, as the staggered order updates spread them) and
// fires its banks. It listens to the galaxy's passes as its observer.
//
// The issue that builds the orders deletes this file.

#include "entity/model/Entity.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/IMove.h"
#include "galaxy/Galaxy.h"
#include "galaxy/GalaxyPass.h"

namespace Tarv::TestKit {

class FakeOrderSystem final : public GalaxyObserver {
public:
    explicit FakeOrderSystem(Galaxy& galaxy) : galaxy_(&galaxy) { galaxy.SetObserver(this); }
    FakeOrderSystem(const FakeOrderSystem&) = delete;
    FakeOrderSystem& operator=(const FakeOrderSystem&) = delete;
    ~FakeOrderSystem() { galaxy_->SetObserver(nullptr); }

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
        for (Entity* mover : galaxy_->Movers())
            mover->GetIMove()->Update();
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
