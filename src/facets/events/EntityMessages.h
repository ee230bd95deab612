#pragma once
// The game messages facets post about an entity to the local player: the
// local player's queries, whether an ally's event is shown to it, and the
// posting of a message text focused on the entity.

#include "facets/events/GameEventType.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class PlayerQueries;

// The local player's queries in the entity's galaxy; null outside one or
// without a local player.
const PlayerQueries* GetLocalPlayerQueries(const Entity& entity);
// Another player sharing vision or an alliance with the local one, and an
// entity the local player can see.
bool IsAllyEventVisible(const PlayerQueries& local, int32_t playerIndex, const Entity& entity);
// The string's text, its name argument empty until entities have display
// names, focused on the entity.
void PostEntityMessage(GameEventType type, std::u16string_view stringId, const Entity& focus);
// The same focused on nothing.
void PostUnfocusedMessage(GameEventType type, std::u16string_view stringId);

} // namespace Tarv
