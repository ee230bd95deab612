#include "facets/events/EntityMessages.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/PlayerQueries.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "files/StringSystem.h"
#include "foundation/text/Format.h"

#include <string>

namespace Tarv {

const PlayerQueries* GetLocalPlayerQueries(const Entity& entity)
{
    return entity.galaxy ? GetPlayerQueries(entity.galaxy->GetPlayerEntity(entity.galaxy->GetLocalPlayerIndex()))
                         : nullptr;
}

bool IsAllyEventVisible(const PlayerQueries& local, int32_t playerIndex, const Entity& entity)
{
    if (playerIndex == local.GetPlayerIndex())
        return false;
    return (local.IsFriendlyToPlayerIndex(playerIndex) || local.HasMutualExternalVision(playerIndex)) &&
           local.CanSeeEntity(entity);
}

namespace {

std::u16string MessageText(std::u16string_view stringId)
{
    return FormatStringChecked(GetStringSystem().GetString(stringId), u"%s", u"");
}

} // namespace

void PostEntityMessage(GameEventType type, std::u16string_view stringId, const Entity& focus)
{
    PostGameEvent(GameEvent::ConstructWithFocusEntity(type, MessageText(stringId), const_cast<Entity*>(&focus)));
}

void PostUnfocusedMessage(GameEventType type, std::u16string_view stringId)
{
    PostGameEvent(GameEvent::Construct(type, MessageText(stringId)));
}

} // namespace Tarv
