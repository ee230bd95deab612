#pragma once
// Types characters into a debug page menu through the recording input
// device, as a player's keyboard would in one frame.

#include "platform/RecordingInputSource.h"
#include "ui/debug/DebugMenuPage.h"

#include <string_view>

namespace Tarv::TestKit {

inline void TypeIntoMenu(DebugMenu2& menu, std::u16string_view keys)
{
    Platform::RecordingInputSource source;
    source.Type(keys);
    Platform::InputEvent event;
    while (source.PollEvent(event))
        menu.HandleInput(event);
}

} // namespace Tarv::TestKit
