#pragma once
// The host tab of the online lobby for a saved game: the game's name and
// password, the multiplayer saves (saved or autosaved, chosen by the
// save-type button) with the selected save's facts, and the host button,
// which asks the service to create the custom game. Once the service
// accepts, the tab hands the save to the setup flow with the seats of the
// save: those humans held are opened for anyone or for the host's friends
// only. A hosted save always carries the normal speeds in its request.

#include "frontend/online/OnlineScreenParts.h"
#include "frontend/online/QORFriendsOnlyButton.h"
#include "frontend/online/QORTestGameHostingStatusWindow.h"
#include "frontend/setup/GalaxyInfoWindow.h"
#include "frontend/setup/GameNameAndPasswordEntryWindow.h"
#include "frontend/setup/SelectGameSaveTypeWindow.h"
#include "player/setup/PlayerSetup.h"
#include "ui/controls/FileNameListWindow.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenLabel.h"

#include <optional>
#include <string>

namespace Tarv {

class GalaxySetup;
class OnlineFrontEnd;

class QORHostSavedGameContentWindow final : public OnlineTabPage,
                                            public ScreenButtonCallback,
                                            public SelectGameSaveTypeWindowCallback,
                                            public ScreenLabelCallback,
                                            public FileNameListWindowCallback {
public:

    QORHostSavedGameContentWindow(OnlineFrontEnd& frontEnd, ScreenTextEntryDef& entryDef);

    // "GameNameAndPasswordEntry", "SelectGameSaveType", "GalaxyInfo".
    void RegisterDefs(WindowDefs& defs);
    void OnCreateGameResult(int32_t pendingRequest, bool hostOnProxy);
    // The selected save's seats, reset when there is none.
    PlayerSetup BuildPlayerSetup() const;
    // The selected save, to be loaded; none without a selection.
    std::optional<GalaxySetup> MakeGalaxySetup() const;

    bool IsWindowEnabled(Window& child) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    void OnTabSelected() override;
    void OnSaveKindChanged(SelectGameSaveTypeWindow& window) override;
    const char16_t* GetLabelText(ScreenLabel& label) override;
    void OnFileNameSelectionChanged(FileNameListWindow& list) override;

    OnlineFrontEnd& frontEnd;
    GameNameAndPasswordEntryWindow gameNameAndPasswordEntryWindow;
    FixedIconAndTextScreenButton hostSavedGameButton{u"hostSavedGameButton", this};
    QORFriendsOnlyButton friendsOnlyButton;
    QORTestGameHostingStatusWindow testGameHostingStatusWindow;
    ScreenLabel fileNameListLabel{u"fileNameListLabel", this};
    FileNameListWindow fileNameList{u"fileNameListWindow"};
    SelectGameSaveTypeWindow selectGameSaveTypeWindow{this, SelectGameSaveTypeWindow::kMultiPlayerSaves};
    GalaxyInfoWindow galaxyInfoWindow{true};

private:
    std::u16string requestedName_;
    void ShowFilesOfCurrentKind();
};

} // namespace Tarv
