/*
 * Resolves the ids and player indices a command carries into live objects of the galaxy. The
 * sender variants add an ownership test to the plain lookup, and the list variants apply the
 * single lookup to each id, leaving out those that fail without reporting them.
 */
#include "game/commands/CommandTargets.h"

#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandFields.h"
#include "player/PlayerFacet.h"

namespace Tarv {

bool IsOwnedBySender(const Entity& entity, int32_t senderPlayerIndex)
{
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    // The index test comes first so that an unstamped sender, -1, owns nothing, even if an
    // entity's own player index were -1 too.
    return IsPlayerIndex(senderPlayerIndex) && owned && owned->GetPlayerIndex() == senderPlayerIndex;
}

Entity* FindCommandEntity(Galaxy& galaxy, int32_t id)
{
    // A negative id, such as the -1 default, names no entity and is not looked up.
    return id < 0 ? nullptr : galaxy.FindEntityByID(id);
}

Entity* FindSenderEntity(Galaxy& galaxy, int32_t id, int32_t senderPlayerIndex)
{
    Entity* entity = FindCommandEntity(galaxy, id);
    return entity && IsOwnedBySender(*entity, senderPlayerIndex) ? entity : nullptr;
}

EntityList FindSenderEntities(Galaxy& galaxy, const CommandIdList& ids, int32_t senderPlayerIndex)
{
    EntityList entities;
    for (const int32_t id : ids)
        if (Entity* entity = FindSenderEntity(galaxy, id, senderPlayerIndex))
            entities.PushBack(entity);
    return entities;
}

EntityList FindCommandEntities(Galaxy& galaxy, const CommandIdList& ids)
{
    EntityList entities;
    for (const int32_t id : ids)
        if (Entity* entity = FindCommandEntity(galaxy, id))
            entities.PushBack(entity);
    return entities;
}

PlayerFacet* FindSenderPlayer(Galaxy& galaxy, int32_t playerIndex, int32_t senderPlayerIndex)
{
    // Equality alone is not enough: two indices of -1 would match and reach GetPlayer.
    if (!IsPlayerIndex(playerIndex) || playerIndex != senderPlayerIndex)
        return nullptr;
    return GetPlayerFacet(galaxy.Players().GetPlayer(playerIndex));
}

PlayerFacet* FindLocalPlayer(Galaxy& galaxy)
{
    // A negative index means this peer has no player of its own.
    const int32_t local = galaxy.Players().localPlayerIndex;
    return local < 0 ? nullptr : GetPlayerFacet(galaxy.Players().GetPlayer(local));
}

} // namespace Tarv
