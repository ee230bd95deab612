/*
 * Keeps one planner pointer for the whole program and answers with a planless default while none
 * is installed.
 */
#include "facets/orders/MissionPlannerCallback.h"

namespace Tarv {

namespace {

class NoPlans final : public MissionPlannerCallback {};

NoPlans noPlans;
MissionPlannerCallback* installed = nullptr;

} // namespace

MissionPlannerCallback& GetMissionPlanner()
{
    return installed ? *installed : noPlans;
}

void SetMissionPlanner(MissionPlannerCallback* planner)
{
    installed = planner;
}

} // namespace Tarv
