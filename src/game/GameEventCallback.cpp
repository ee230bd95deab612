/*
 * Forwards reads and writes of event times to the orbit body's event facet.
 */
#include "game/GameEventCallback.h"

#include "entity/model/Entity.h"
#include "facets/presentation/IGameEvent.h"

namespace Tarv {

// GetLastEventTime mixes both constants in its answers, so they must stay equal.
static_assert(GameEventEntityCallback::kNeverRaised == IGameEvent::kNeverRaised);

float GameEventEntityCallback::GetLastEventTime(Entity& orbitBody, GameEventType type) const
{
    const IGameEvent* times = orbitBody.GetIGameEvent();
    return times ? times->GetLastEventTime(type) : kNeverRaised;
}

void GameEventEntityCallback::SetLastEventTime(Entity& orbitBody, GameEventType type, float time)
{
    // Without the facet the time is dropped, and later reads still give kNeverRaised.
    if (IGameEvent* times = orbitBody.GetIGameEvent())
        times->SetLastEventTime(type, time);
}

} // namespace Tarv
