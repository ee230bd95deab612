#include "facets/events/EntityMessages.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/PlayerQueries.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "files/StringSystem.h"
#include "foundation/text/Format.h"

#include <span>
#include <string_view>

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

// Formatted into the event's own text: a battle posts these every delivery,
// and the tick allocates nothing. An entry that takes other than one text
// falls back to an empty message.
GameEvent::Text MessageText(std::u16string_view stringId)
{
    const std::u16string_view entry = View(GetStringSystem().GetString(stringId));
    const FormatArg args[] = {FormatArg(u""), FormatArg(0)};
    const std::span<const FormatArg> span(args, 1);
    GameEvent::Text text;
    FormatTextV(text.Buffer(), FormatFits(entry, span) ? entry : u"%s", span);
    return text;
}

} // namespace

void PostEntityMessage(GameEventType type, std::u16string_view stringId, const Entity& focus)
{
    const GameEvent::Text text = MessageText(stringId);
    PostGameEvent(GameEvent::ConstructWithFocusEntity(type, text.View(), const_cast<Entity*>(&focus)));
}

void PostUnfocusedMessage(GameEventType type, std::u16string_view stringId)
{
    PostGameEvent(GameEvent::Construct(type, MessageText(stringId).View()));
}

} // namespace Tarv
