/*
 * Turns damage taken by a ship, squad or planet module into messages and taunts for the local
 * player. PostUnderAttackMessages is the way in: it works out once whether the damaged entity
 * belongs to the local player or to an ally whose event is visible, then hands both flags to the
 * function for that kind of entity. For ships the choice of message rests on a number from
 * GetFleetDescriptionType, which FleetDescriptionIdentifier turns into a text identifier, so the
 * two must keep the same numbering.
 */
#include "facets/combat/UnderAttackMessages.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayerOwned.h"
#include "facets/PlayerLookup.h"
#include "facets/PlayerQueries.h"
#include "facets/TradeCombatQueries.h"
#include "facets/combat/IDamage.h"
#include "facets/events/EntityMessages.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameEventType.h"
#include "facets/events/GameMessage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/planets/state/OrbitBodyName.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/IFrigate.h"
#include "facets/units/IFrigateDefinition.h"
#include "files/StringSystem.h"
#include "foundation/text/WideString.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Tarv {

namespace {

// An entity without an owner interface gives -1, which PostUnderAttackMessages takes as a reason
// to post nothing.
int32_t MessageOwnerIndex(const Entity& entity)
{
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    return owned ? owned->GetPlayerIndex() : -1;
}

// An entity that is no frigate, a capital ship for one, is not a scout. One Scout entry among
// several roles is enough.
bool IsScout(const Entity& ship)
{
    const IFrigate* frigate = ship.GetIFrigate();
    if (!frigate)
        return false;
    const auto roles = frigate->GetRoleTypes();
    return std::find(roles.begin(), roles.end(), FrigateRoleType::Scout) != roles.end();
}

// The sum in GetFleetDescriptionType is built from this; a definition of neither kind adds 0.
float SlotCountOf(const Entity& ship)
{
    if (const ICapitalShipDefinition* capital = ship.definition->GetICapitalShipDefinition())
        return capital->slotCount;
    const IFrigateDefinition* frigate = ship.definition->GetIFrigateDefinition();
    return frigate ? frigate->slotCount : 0.0f;
}

void PostShipMessages(const Entity& ship, const Entity& body, bool local, bool ally)
{
    // The fleet's description walks every ship at the body, and a battle
    // posts at every delivery: it is asked only where a message may say it.
    if (!local && !ally)
        return;
    const int32_t fleetType = GetFleetDescriptionType(&body, MessageOwnerIndex(ship));
    // A lone scout (0) or a cargo ship of the local player posts nothing: ally is false whenever
    // local is true, so the branch below stays shut too. Type -1 passes and is worded as the plain
    // fleet.
    if (local && fleetType != 0 && !IsCargoShip(ship)) {
        // Formatted into the event's own text: a battle posts these every
        // delivery, and the tick allocates nothing.
        const std::u16string_view fleetText = View(GetStringSystem().GetString(FleetDescriptionIdentifier(fleetType)));
        const GameEvent::Text text =
            FormatGameMessage(u"IDS_GAMEMESSAGE_PLAYERFLEETUNDERATTACK", fleetText, std::u16string_view(u""));
        PostGameEvent(GameEvent::ConstructWithFocusEntity(GameEventType::PlayerUnitUnderAttack, text.View(),
                                                          const_cast<Entity*>(&ship)));
    } else if (ally && fleetType > 2) {
        // An ally's lone frigate or scouting party (0 to 2) is not reported; types 3 and up are.
        PostEntityMessage(GameEventType::AllyUnitUnderAttack, u"IDS_GAMEMESSAGE_ALLYUNITUNDERATTACK", ship);
    }
}

// The ally's computer has its word about its planet.
void PostModuleMessages(const Entity& module, bool local, bool ally)
{
    const Entity* planet = GetEntityOrbitBody(&module);
    // A module orbiting something other than a planet has no planet to report, so it stays silent.
    if (!planet || !planet->GetIPlanet())
        return;
    if (local) {
        PostEntityMessage(GameEventType::PlayerPlanetUnderAttack, u"IDS_GAMEMESSAGE_PLAYERPLANETUNDERATTACK", module);
    } else if (ally) {
        PostEntityMessage(GameEventType::AllyPlanetUnderAttack, u"IDS_GAMEMESSAGE_ALLYPLANETUNDERATTACK", module);
        TrySendTauntForPlayerIndex(module, MessageOwnerIndex(module), TauntType::AllyPlanetUnderAttack,
                                   GetOrbitBodyDisplayName(planet));
    }
}

void PostCapitalShipMessages(const Entity& ship)
{
    const IDamage* damage = ship.GetIDamage();
    if (!damage)
        return;
    // The two checks are independent, so one delivery can post both messages.
    if (damage->GetShieldFraction() <= 0.0f)
        PostEntityMessage(GameEventType::PlayerCapitalShipShieldsDown, u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPSHIELDSDOWN",
                          ship);
    if (damage->GetHullFraction() <= 0.5f)
        PostEntityMessage(GameEventType::PlayerCapitalShipHullSeverelyDamaged,
             u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPHULLSEVERELYDAMAGED", ship);
}

} // namespace

int32_t GetFleetDescriptionType(const Entity* body, int32_t playerIndex)
{
    const IParent* parent = body ? body->GetIParent() : nullptr;
    if (!parent)
        return -1;
    // Friendliness is judged by the body, not by playerIndex: ships at a body of the local player
    // or of a friend count as its defense. Without a local player it is false.
    const PlayerQueries* local = GetLocalPlayerQueries(*body);
    const bool friendly =
        local && (MessageOwnerIndex(*body) == local->GetPlayerIndex() || local->IsFriendlyToEntity(body));
    int32_t capitalShips = 0;
    int32_t frigates = 0;
    float slots = 0.0f;
    bool allScouts = true;
    const Entity* onlyFrigate = nullptr;
    for (const Entity* child : parent->Children()) {
        const bool capital = child->GetICapitalShip() != nullptr;
        if ((!capital && !child->GetIFrigate()) || MessageOwnerIndex(*child) != playerIndex)
            continue;
        capitalShips += capital ? 1 : 0;
        frigates += capital ? 0 : 1;
        // Holds the last frigate met, so it is the only one just when frigates ends at 1, the one
        // case that reads it.
        onlyFrigate = capital ? onlyFrigate : child;
        slots += SlotCountOf(*child);
        allScouts = allScouts && IsScout(*child);
    }
    if (frigates == 1 && capitalShips == 0)
        return IsScout(*onlyFrigate) ? 0 : 1;
    // With no capital ship, three frigates of 6 slots sum to 18 and land here: 4 at a friendly
    // body, otherwise 2 if all are scouts, else 5. With 7 slots each the sum is 21 and the last
    // line decides.
    if (slots < 21.0f && capitalShips == 0)
        return friendly ? 4 : (allScouts ? 2 : 5);
    if (capitalShips == 1 && frigates == 0)
        return 3;
    return friendly ? 4 : 6;
}

std::u16string_view FleetDescriptionIdentifier(int32_t type)
{
    // Indexed by type + 1, so -1 gives FLEET, 3 gives CAPITALSHIP and 6 gives LARGE. The order
    // must follow the numbers GetFleetDescriptionType returns; it does not return 7 (HUGE).
    static constexpr std::array<std::u16string_view, 9> kIdentifiers{
        u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_FLEET",       u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SCOUT",
        u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SHIP",        u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SCOUTINGPARTY",
        u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_CAPITALSHIP", u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_DEFENSE",
        u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SMALL",       u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_LARGE",
        u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_HUGE"};
    if (type < -1 || type > 7)
        return {};
    return kIdentifiers[static_cast<size_t>(type + 1)];
}

void PostUnderAttackMessages(const Entity& damaged)
{
    const int32_t owner = MessageOwnerIndex(damaged);
    const PlayerQueries* viewer = GetLocalPlayerQueries(damaged);
    if (owner == -1 || !viewer)
        return;
    const bool local = owner == viewer->GetPlayerIndex();
    // Local and ally exclude each other; the branches above rely on that.
    const bool ally = !local && IsAllyEventVisible(*viewer, owner, damaged);
    const Entity* body = GetEntityOrbitBody(&damaged);
    if ((damaged.GetICapitalShip() || damaged.GetIFrigate() || damaged.GetISquad()) && body)
        PostShipMessages(damaged, *body, local, ally);
    else if (damaged.GetIPlanetModule())
        PostModuleMessages(damaged, local, ally);
    // Kept outside the body test, so a capital ship away from any orbit body still warns of lost
    // shields or a failing hull.
    if (local && damaged.GetICapitalShip())
        PostCapitalShipMessages(damaged);
}

} // namespace Tarv
