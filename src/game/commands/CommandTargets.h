#pragma once
// How commands find what they act on when they execute. Entities are named
// by id and players by index; an id whose entity is gone is skipped. The
// sender is the player the server received the command from, so a command
// that acts on the sender's own things takes only what the sender owns:
// a player naming another player's units or research is refused there.

#include "foundation/containers/ListKinds.h"
#include "game/commands/CommandIdList.h"

#include <cstdint>

namespace Tarv {

class Entity;
class Galaxy;
class PlayerFacet;

// Whether the player is a normal player that owns the entity.
bool IsOwnedBySender(const Entity& entity, int32_t senderPlayerIndex);
// Null when the id names no entity.
Entity* FindCommandEntity(Galaxy& galaxy, int32_t id);
// The entity of the id when the sender owns it; null otherwise.
Entity* FindSenderEntity(Galaxy& galaxy, int32_t id, int32_t senderPlayerIndex);
// The entities of the list that exist and the sender owns, in list order.
EntityList FindSenderEntities(Galaxy& galaxy, const CommandIdList& ids, int32_t senderPlayerIndex);
// The entities of the list that exist, in list order.
EntityList FindCommandEntities(Galaxy& galaxy, const CommandIdList& ids);
// The player the index names when it is the sender; null otherwise.
PlayerFacet* FindSenderPlayer(Galaxy& galaxy, int32_t playerIndex, int32_t senderPlayerIndex);
// This peer's player; null without one.
PlayerFacet* FindLocalPlayer(Galaxy& galaxy);

} // namespace Tarv
