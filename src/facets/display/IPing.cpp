/*
 * Stamps a ping's time on the facet, words the message the local player gets and starts the
 * effect. PingEvent goes from the most to the least the player knows, and each step gives up
 * something: the target's name, then the focus on the target, then the focus altogether.
 * IsPingActive later reads only the stamp.
 */
#include "facets/display/IPing.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "foundation/Timer.h"

namespace Tarv {

namespace {

bool IsExploredOrbitBody(const Entity& entity)
{
    const IOrbitBody* orbitBody = entity.GetIOrbitBody();
    return orbitBody && orbitBody->IsExploredByLocalPlayer();
}

bool IsRevealedOrbitBody(const Entity& entity)
{
    const IOrbitBody* orbitBody = entity.GetIOrbitBody();
    // The galaxy supplies the local player's index, so a body outside a galaxy does not count as
    // revealed.
    return orbitBody && entity.galaxy &&
           orbitBody->Knowledge().IsRevealedOnMapTo(entity.galaxy->GetLocalPlayerIndex());
}

// The event for what the local player knows of the target.
GameEvent PingEvent(Entity& target, std::u16string_view sender, const PingCallback& callback)
{
    if (callback.IsDetectedByLocalPlayer(target) || IsExploredOrbitBody(target) || target.GetIStar()) {
        const auto text = FormatGameMessage(u"IDS_GAMEMESSAGE_PING", sender, callback.GetDisplayName(target));
        return GameEvent::ConstructWithFocusEntity(GameEventType::Ping, text.View(), &target);
    }
    if (IsRevealedOrbitBody(target)) {
        const auto text = FormatGameMessage(u"IDS_GAMEMESSAGE_PING_NOTEXPLORED", sender);
        return GameEvent::ConstructWithFocusEntity(GameEventType::Ping, text.View(), &target);
    }
    // The focus goes to the explored body the target is at, because focusing on the target would
    // show where an undetected entity stands.
    Entity* orbitBody = GetEntityOrbitBody(&target);
    if (orbitBody && IsExploredOrbitBody(*orbitBody)) {
        const auto text =
            FormatGameMessage(u"IDS_GAMEMESSAGE_PING_NOTDETECTED", sender, callback.GetDisplayName(*orbitBody));
        return GameEvent::ConstructWithFocusEntity(GameEventType::Ping, text.View(), orbitBody);
    }
    const auto text = FormatGameMessage(u"IDS_GAMEMESSAGE_PING_UNKNOWN", sender);
    return GameEvent::Construct(GameEventType::Ping, text.View());
}

} // namespace

void IPing::Ping(Entity& target, int32_t pingingPlayerIndex, bool report, PingCallback& callback)
{
    // Stamped before the tests below, so the local player's own ping, or one without a report or a
    // galaxy, marks the entity too.
    pingTime = RealTimer::Now();
    const EntityGalaxyCallback* galaxy = target.galaxy;
    if (report && galaxy && pingingPlayerIndex != galaxy->GetLocalPlayerIndex())
        PostGameEvent(PingEvent(target, callback.GetPlayerName(pingingPlayerIndex), callback));
    if (galaxy && !galaxy->IsEntityPendingRemoval(&target))
        callback.PlayPingEffect(target);
}

bool IPing::IsPingActive() const
{
    // The test against 0 rules out the starting -1: two seconds after start-up 2 - (-1) is 3,
    // which a constant of 5 would take for a running ping.
    return pingTime > 0.0f && RealTimer::Now() - pingTime < GetGameplayConstants().pingTime;
}

} // namespace Tarv
