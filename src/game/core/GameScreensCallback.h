#pragma once
// What the game asks of the layers that show it and talk to the player:
// the front end and its screens, the HUD and the in-game windows, the
// window tree, the camera and the user interface, the loading screen and
// the chat window. They lie above the game and implement this; until one
// is installed the answers are those of a game with no screen: no front
// end is up, nothing is drawn, messages go nowhere, and the sections of a
// saved game that the screens keep are empty blocks.

#include "game/save/SavedGame.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class GameScreensCallback : public SavedSectionsCallback {
public:
    virtual ~GameScreensCallback() = default;

    // Init's and Shutdown's share: the screens, windows and interface data
    // loaded and registered, and released again.
    virtual void LoadScreens() {}
    virtual void ReleaseScreens() {}

    // The front end shows a screen or has one requested: no game frame
    // runs.
    virtual bool IsFrontEndUp() const { return false; }
    // A frame of the front end (and its starscape).
    virtual void UpdateFrontEnd() {}
    // The frame's per-frame updates and drawing of Render: input, camera,
    // interface, effects, the scene and the window tree.
    virtual void RenderFrame(bool /*skipOverlays*/, float /*tickInterpolation*/, float /*simulatedSeconds*/) {}

    // A game starts on this peer: the front end left, the loading screen
    // for the race, and for a local player the selection, camera and HUD
    // on its first entity.
    virtual void PrepareGameStart() {}
    virtual void ShowLoadingScreen(std::u16string_view /*raceName*/) {}
    virtual void CloseLoadingScreen() {}
    virtual void ShowLocalPlayerStart(bool /*isNewGame*/) {}

    // The escape menu opened at its network tab while ticks stall, and
    // closed when they run again.
    virtual void OpenStallNotice() {}
    virtual void CloseStallNotice() {}

    // The one message box: a title (a string id), the text and its style.
    virtual void ShowMessageWindow(std::u16string_view /*titleId*/, std::u16string_view /*text*/, int32_t /*style*/) {}
    // The empire window rebuilds its lists at its next frame.
    virtual void RefreshEmpireWindow() {}

    // The chat window.
    virtual void AddSystemMessage(std::u16string_view /*text*/) {}
    virtual void AddChatMessage(int32_t /*fromPlayer*/, int32_t /*messageType*/, std::u16string_view /*text*/) {}
    virtual bool IsPlaybackShowingEverything() const { return false; }
    virtual void AddLobbyChatLine(std::u16string_view /*line*/) {}
};

} // namespace Tarv
