#include "support/PlayerTesting.h"

#include "support/TestSupport.h"

namespace Tarv::TestKit {

std::vector<std::string> RecordingGameEvents::Lines() const
{
    std::vector<std::string> lines;
    for (const GameEvent& event : events) {
        const char16_t* name = EnumNameOrNull<GameEventType>(static_cast<int32_t>(event.type));
        lines.push_back(Narrow(name ? name : u"?") + ": " + Narrow(event.contextString.View()));
    }
    return lines;
}

} // namespace Tarv::TestKit
