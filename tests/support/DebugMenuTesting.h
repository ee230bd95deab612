#pragma once
// Types characters into a debug page menu through the recording input
// device, as a player's keyboard would in one frame; the small started
// world the menu's entries act on.

#include "platform/RecordingInputSource.h"
#include "support/GalaxyScenario.h"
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

// A yellow star with a terran planet, a human player 0 and a computer
// player 1 with 1,000 credits and 200 metal each; started. The planet.
inline Entity* PlaceDebugMenuWorld(GalaxyScenario& scenario)
{
    scenario.LoadStrings();
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {20000.0f, 5000.0f, 30000.0f}));
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
    const Price start(1000.0f, 200.0f, 0.0f);
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, -1, start},
                           {1, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, -1, start}});
    scenario.Flush();
    scenario.World().Start();
    return planet;
}

} // namespace Tarv::TestKit
