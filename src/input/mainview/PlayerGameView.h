#pragma once
// One player's view of a running game: the camera system that the input
// moves, the galaxy view drawn from its camera and classified by the main
// view, the user interface on top, and the markers drawn in the scene.
// Each frame the camera's controller moves, the view is classified and
// drawn, the interface picks what lies under the cursor, the markers are
// queued in their two passes and the planets hear whether the camera
// stands inside them.
//
// The view keeps its sections of a saved game: the camera ("cameraSystem")
// and the user interface ("userInterface"), answered through the game's
// SavedSectionsCallback, and the selection ("selection") it was given.
// It hears of entities leaving the galaxy, so that neither the camera nor
// the interface keeps a pointer to a freed entity.
//
// Drawing reads the simulation and never writes it.

#include "galaxy/EntityForgetCallback.h"
#include "galaxy/view/GalaxyView.h"
#include "game/save/SavedGame.h"
#include "input/camera/CameraSystem.h"
#include "input/mainview/GalaxyMainViewCamera.h"
#include "input/mainview/MainViewClassifier.h"
#include "input/mainview/MainViewOverlays.h"
#include "input/mainview/MainViewWorldOverlays.h"
#include "input/mainview/UserInterface.h"

#include <string_view>

namespace Tarv {

class Galaxy;
class Selection;
class UnitOrders;

class PlayerGameView final : public SavedSectionsCallback,
                             public UserInterfaceCameraCallback,
                             public EntityForgetCallback {
public:
    PlayerGameView(Galaxy& galaxy, Selection& selection, UnitOrders& orders);
    ~PlayerGameView();
    PlayerGameView(const PlayerGameView&) = delete;
    PlayerGameView& operator=(const PlayerGameView&) = delete;

    // The first view of a new game: the camera on the planet's module
    // constructor, else its first module, else the planet.
    void StartFocus(Entity* planet);
    // One frame, on the display size of the camera.
    void Frame();
    // Each near planet is told where the camera stands and whether inside
    // its mesh's radius.
    void UpdatePlanetsCameraInside();

    Archivable* GetSavedSection(std::u16string_view label) override;
    void FocusCameraOnEntity(int32_t view, Entity& entity) override;
    void ForgetEntity(Entity& entity) override;

    CameraSystem cameras;
    GalaxyView view;
    GalaxyMainViewCamera mainCamera{cameras.Camera()};
    MainViewClassifier classifier;
    UserInterface ui;
    MainViewWorldOverlays overlays;
    // The icons and the overlay stacks; drawn by the HUD's callback once it
    // registers one.
    MainViewOverlays screenOverlays{ui};

private:
    Galaxy& galaxy_;
    Selection& selection_;
};

} // namespace Tarv
