#pragma once
// The instant and over-time actions of buffs that act on planets: adding
// population, colonising, and bombing damage at once or over time.

namespace Tarv {

class BuffInstantAction;
class BuffOverTimeAction;
struct BuffInstantActionContext;
struct BuffOverTimeContext;

// True when the action is one of the planets' (done or not).
bool PerformPlanetInstantAction(const BuffInstantAction& action, const BuffInstantActionContext& context);
bool PerformPlanetOverTimeAction(const BuffOverTimeAction& action, const BuffOverTimeContext& context);

} // namespace Tarv
