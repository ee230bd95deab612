#pragma once
// Types characters into a debug page menu through the recording input
// device, as a player's keyboard would in one frame; the small started
// world the menu's entries act on.

#include "platform/RecordingInputSource.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"
#include "ui/debug/DebugMenuPage.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tarv::TestKit {

inline void TypeIntoMenu(DebugMenu2& menu, std::u16string_view keys)
{
    Platform::RecordingInputSource source;
    source.Type(keys);
    Platform::InputEvent event;
    while (source.PollEvent(event))
        menu.HandleInput(event);
}

// The texts of the current page's entries as drawn.
inline std::vector<std::string> PageEntries(const DebugMenu2& menu)
{
    std::vector<std::string> texts;
    for (const DebugMenuItem2* item : menu.currentPage->items)
        texts.push_back(Narrow(item->GetDisplayText().View()));
    return texts;
}

// The scenario's data folders behind a folder of the test data that adds
// to them.
inline std::vector<std::string> DataFoldersBehind(const std::string& testDataFolder)
{
    std::vector<std::string> folders = {std::string(TEST_DATA_DIR) + "/" + testDataFolder};
    for (const std::string& folder : GalaxyScenario::ScenarioDataFolders())
        folders.push_back(folder);
    return folders;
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
