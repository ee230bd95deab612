/*
 * Turns a string identifier and its arguments into event text through the string table.
 */
#include "facets/events/GameMessage.h"

namespace Tarv {

GameEvent::Text FormatGameMessageV(std::u16string_view stringId, std::span<const FormatArg> args)
{
    const std::u16string_view entry = View(GetStringSystem().GetString(stringId));
    GameEvent::Text text;
    // An entry that does not fit is copied with its conversions unexpanded.
    if (FormatFits(entry, args))
        FormatTextV(text.Buffer(), entry, args);
    else
        text = entry;
    return text;
}

} // namespace Tarv
