/*
 * Turns a ship's jump into events and taunts for the local player. Each public function first
 * drops ships that have no say, then sorts the rest by how the owner stands to the local player:
 * itself, ally or hostile. What the orbit body knows of the ships around it then picks between a
 * plain arrival and backup in a fight. Nothing is remembered here between calls, so the caller has
 * to stop asking once CheckHostileEnRoute answers true.
 */
#include "facets/movement/HyperspaceMessages.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/PlayerLookup.h"
#include "facets/PlayerQueries.h"
#include "facets/TradeCombatQueries.h"
#include "facets/events/EntityMessages.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/planets/state/OrbitBodyName.h"
#include "facets/units/IModuleConstructor.h"
#include "facets/units/IFrigate.h"
#include "files/StringSystem.h"
#include "foundation/text/Format.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Tarv {

namespace {

// Scouts and colony ships jump without a word.
bool PassesMessageGate(const Entity& ship)
{
    const IFrigate* frigate = ship.GetIFrigate();
    // The gate is about frigate roles alone; a ship without that facet passes.
    if (!frigate)
        return true;
    // A frigate may hold several roles, and one of the two named below is enough to silence it.
    const auto roles = frigate->GetRoleTypes();
    return std::find(roles.begin(), roles.end(), FrigateRoleType::Scout) == roles.end() &&
           std::find(roles.begin(), roles.end(), FrigateRoleType::Colony) == roles.end();
}

bool CausesNoMessages(const Entity& ship)
{
    return IsCargoOrConstructorShip(&ship);
}

// A missing list counts as an empty one, so callers can test a lookup's result directly.
bool IsEmptyOrMissing(const EntityList* list)
{
    return !list || list->IsEmpty();
}

void Post(GameEventType type, std::u16string_view id, const Entity& body)
{
    // Bodies have no names until names are built.
    const std::u16string text = FormatStringChecked(GetStringSystem().GetString(id), u"%s", u"");
    // The event takes a non-const entity; casting here lets the callers keep their references
    // const.
    PostGameEvent(GameEvent::ConstructWithFocusEntity(type, text, const_cast<Entity*>(&body)));
}

// Null for a ship outside a galaxy, so callers test the result before they use it.
PlayerQueries* LocalPlayer(const Entity& ship)
{
    return ship.galaxy ? GetPlayerQueries(ship.galaxy->GetPlayerEntity(ship.galaxy->GetLocalPlayerIndex())) : nullptr;
}

// Told only where the local player has ships or owns the body; backup
// comes where it sees enemies, and the ally's computer says so.
void PostAllyArrival(const Entity& ship, const Entity& body, const OrbitBodyKnowledgeCallback* known, int32_t local)
{
    // Either one is enough: a ship present at another's body, or an owned body with no ships at
    // it.
    if (!known || (IsEmptyOrMissing(known->GetOwnedChildren(local)) && OwnerIndexOf(body) != local))
        return;
    // Without enemies it is a plain arrival, which leaves before the taunt below.
    if (IsEmptyOrMissing(known->GetAttackableChildren(local, true))) {
        Post(GameEventType::AllyFleetArrived, u"IDS_GAMEMESSAGE_ALLYFLEETARRIVED", body);
        return;
    }
    Post(GameEventType::AllyBackUpArrived, u"IDS_GAMEMESSAGE_ALLYBACKUPARRIVED", body);
    TrySendTauntForPlayerIndex(ship, OwnerIndexOf(ship), TauntType::AllyBackUpArrived, GetOrbitBodyDisplayName(&body));
}

// The local player's ship seen on its way by the body's owner, whose
// computer lets it know.
bool CheckDetectedEnRoute(const Entity& ship, const Entity& body)
{
    const PlayerQueries* bodyOwner = GetOwnerQueries(body);
    // False leaves the check open, so a ship not seen yet is tried again at a later step. Once the
    // taunt has gone out the answer is true, which ends the asking and keeps the taunt from
    // repeating.
    if (!bodyOwner || !bodyOwner->CanSeeEntity(ship))
        return false;
    TrySendTauntForPlayerIndex(ship, OwnerIndexOf(body), TauntType::PlayerDetectedEnroute,
                               GetOrbitBodyDisplayName(&body));
    return true;
}

} // namespace

void PostArrivalMessage(const Entity& ship, int spawnType, const Entity& body)
{
    // The galaxy is tested first because the player index is read from it just below.
    if (!ship.galaxy || CausesNoMessages(ship) || !PassesMessageGate(ship))
        return;
    const int32_t local = ship.galaxy->GetLocalPlayerIndex();
    const int32_t owner = OwnerIndexOf(ship);
    // An index of -1 stands for no player; without both sides there is no relation to report.
    if (local == -1 || owner == -1)
        return;
    const IOrbitBody* orbitBody = body.GetIOrbitBody();
    if (owner == local) {
        const OrbitBodyKnowledgeCallback* known = orbitBody ? &orbitBody->Knowledge() : nullptr;
        // A fleet beacon arrival goes ahead of the fight test, so it is announced as such even
        // where enemies are present.
        if (spawnType == 0)
            Post(GameEventType::PlayerFleetArrivedToFleetBeacon, u"IDS_GAMEMESSAGE_PLAYERFLEETARRIVEDTOFLEETBEACON", body);
        else if (known && !IsEmptyOrMissing(known->GetAttackableChildren(local, false)) &&
                 !IsEmptyOrMissing(known->GetAttackableChildren(local, true)))
            Post(GameEventType::PlayerBackUpArrived, u"IDS_GAMEMESSAGE_PLAYERBACKUPARRIVED", body);
        else
            Post(GameEventType::PlayerFleetArrived, u"IDS_GAMEMESSAGE_PLAYERFLEETARRIVED", body);
        return;
    }
    const PlayerQueries* viewer = LocalPlayer(ship);
    const PlayerQueries* arriving = GetOwnerQueries(ship);
    const OrbitBodyKnowledgeCallback* known = orbitBody ? &orbitBody->Knowledge() : nullptr;
    // Allies are settled before the hostile tests. An ally whose event is not visible falls
    // through and is dropped by the friendly test below, not announced as hostile.
    if (viewer && IsAllyEventVisible(*viewer, owner, ship)) {
        PostAllyArrival(ship, body, known, local);
        return;
    }
    // A hostile arrival is told only at the local player's own body, and only when that player can
    // see the ship.
    if (!viewer || !arriving || viewer->IsFriendlyToPlayerIndex(owner) || OwnerIndexOf(body) != local ||
        !viewer->CanSeeEntity(ship))
        return;
    // Pirates are tested first and have an event type of their own. Rebels share the type of other
    // hostile fleets and differ in the text alone.
    if (arriving->IsPirateRaider())
        Post(GameEventType::PirateFleetArrived, u"IDS_GAMEMESSAGE_PIRATEFLEETARRIVED", body);
    else if (arriving->IsRebel())
        Post(GameEventType::HostileFleetArrived, u"IDS_GAMEMESSAGE_REBELFLEETARRIVED", body);
    else
        Post(GameEventType::HostileFleetArrived, u"IDS_GAMEMESSAGE_HOSTILEFLEETARRIVED", body);
    // The newcomer boasts when it comes at least as strong as the defence.
    if (!arriving->IsPirateRaider() && known && known->RatesEnemyAtLeastOwn(local))
        TrySendTauntForPlayerIndex(ship, owner, TauntType::HostileFleetArrived, GetOrbitBodyDisplayName(&body));
}

void PostAllyBackUpEnRoute(const Entity& ship, const Entity& body)
{
    // Cargo ships on a trade run are passed over once cargo ships are built.
    if (!ship.galaxy || CausesNoMessages(ship) || !PassesMessageGate(ship))
        return;
    const PlayerQueries* viewer = LocalPlayer(ship);
    const int32_t owner = OwnerIndexOf(ship);
    // The local player's own ships are left out here, as this message concerns allies only.
    if (!viewer || owner == -1 || owner == viewer->GetPlayerIndex() || !IsAllyEventVisible(*viewer, owner, ship))
        return;
    // Backup only where the local player has ships and sees enemies.
    const int32_t local = viewer->GetPlayerIndex();
    const IOrbitBody* orbitBody = body.GetIOrbitBody();
    const OrbitBodyKnowledgeCallback* known = orbitBody ? &orbitBody->Knowledge() : nullptr;
    // Both lists must have something in them: enemies without own ships, or own ships without
    // enemies, post nothing.
    if (!known || IsEmptyOrMissing(known->GetAttackableChildren(local, true)) ||
        IsEmptyOrMissing(known->GetOwnedChildren(local)))
        return;
    Post(GameEventType::AllyBackUpEnRoute, u"IDS_GAMEMESSAGE_ALLYBACKUPENROUTE", body);
    TrySendTauntForPlayerIndex(ship, owner, TauntType::AllyBackUpEnRoute, GetOrbitBodyDisplayName(&body));
}

// The answer means that this jump needs no further check, not that a message was posted. A ship
// that is friendly, unseen or bound for another's body gives false and is asked about again.
bool CheckHostileEnRoute(const Entity& ship, const Entity& body)
{
    // Cargo ships on a trade run are passed over once cargo ships are built.
    const PlayerQueries* viewer = LocalPlayer(ship);
    if (!viewer || OwnerIndexOf(ship) == -1)
        return false;
    const int32_t local = viewer->GetPlayerIndex();
    // The roles are reversed for an own ship: what counts is whether the body's owner sees it.
    if (OwnerIndexOf(ship) == local)
        return CheckDetectedEnRoute(ship, body);
    if (viewer->IsFriendlyToEntity(&ship))
        return false;
    if (!viewer->CanSeeEntity(ship) || OwnerIndexOf(body) != local)
        return false;
    // A scout or colony ship posts nothing but still gives true, so it is not checked again for
    // the rest of the jump.
    if (PassesMessageGate(ship))
        Post(GameEventType::HostileFleetEnRoute, u"IDS_GAMEMESSAGE_HOSTILEFLEETENROUTE", body);
    return true;
}

} // namespace Tarv
