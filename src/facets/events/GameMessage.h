#pragma once
// The text of a game message: the string-table entry of an identifier,
// formatted with the poster's arguments. The entry is outside text, so it
// is used as a format only when its conversions take those arguments;
// otherwise it stands as it is. Cut to the capacity of an event's text.

#include "facets/events/GameEvent.h"
#include "files/StringSystem.h"
#include "foundation/text/Format.h"

#include <span>
#include <string_view>

namespace Tarv {

GameEvent::Text FormatGameMessageV(std::u16string_view stringId, std::span<const FormatArg> args);

template <class... Args>
GameEvent::Text FormatGameMessage(std::u16string_view stringId, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return FormatGameMessageV(stringId, std::span<const FormatArg>(list, sizeof...(Args)));
}

} // namespace Tarv
