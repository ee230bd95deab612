/*
 * Wires the cameras, the classifier, the interface and two overlay layers around one galaxy, then
 * drives them in a fixed sequence each frame. Cameras move first, the scene is drawn from the
 * resulting view, and the interface updates before the world markers that read its state. The
 * interface and both overlay layers share the classifier's lists and the icon list of the same
 * view index, so they work on the same entities. The galaxy and selection are references held for
 * the whole lifetime and must outlive this object.
 */
#include "input/mainview/PlayerGameView.h"

#include "entity/model/Entity.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/MainViewIcons.h"
#include "foundation/math/Vector3.h"
#include "galaxy/Galaxy.h"
#include "input/Selection.h"

namespace Tarv {

PlayerGameView::PlayerGameView(Galaxy& galaxy, Selection& selection, UnitOrders& orders)
    : view(galaxy),
      classifier(galaxy, mainCamera),
      ui(selection, galaxy, orders),
      overlays(ui, selection, galaxy),
      galaxy_(galaxy),
      selection_(selection)
{
    cameras.Init();
    cameras.AttachGalaxy(&galaxy);
    view.classifier = &classifier;
    ui.camera = this;
    ui.SetMainView(&mainCamera, &classifier.lists, GetMainViewIconList(GalaxyView::kViewIndex));
    overlays.SetMainView(&mainCamera, &classifier.lists, GetMainViewIconList(GalaxyView::kViewIndex));
    overlays.SetCameraController(&cameras.Controller());
    overlays.Init();
    screenOverlays.SetMainView(&classifier.lists, GetMainViewIconList(GalaxyView::kViewIndex));
    galaxy_.AddForgetCallback(this);
}

PlayerGameView::~PlayerGameView()
{
    // Unregistering comes first, so the galaxy cannot call ForgetEntity on an object that is being
    // taken down.
    galaxy_.RemoveForgetCallback(this);
    overlays.Shutdown();
    cameras.AttachGalaxy(nullptr);
    cameras.Shutdown();
}

void PlayerGameView::StartFocus(Entity* planet)
{
    cameras.Controller().StartFocus(planet);
}

void PlayerGameView::Frame()
{
    cameras.UpdateMainViews(true);
    cameras.PlaceViewCamera(view);
    screenOverlays.ReadInputs();
    screenOverlays.DrawIcons(false);
    view.DrawFrame();
    screenOverlays.DrawIcons(true);
    ui.Update();
    ui.UpdateCursorQuery();
    overlays.inputs = MainViewOverlayInputs::Read();
    // Copied every frame because a value of 0 or less leaves the grid at its default spacing of
    // 1000.
    overlays.tacticalGridLineSpacing = screenOverlays.def.tacticalGridLineSpacing;
    overlays.DrawMainViewWorldOverlays(0);
    UpdatePlanetsCameraInside();
    overlays.DrawMainViewWorldOverlays(1);
    screenOverlays.PaintMainViewOverlays();
    cameras.EndFrame();
}

void PlayerGameView::UpdatePlanetsCameraInside()
{
    const GalaxyPosition& eye = cameras.Camera().Position();
    for (Entity* entity : classifier.lists.nearPlanets) {
        IPlanet* planet = entity->GetIPlanet();
        const IMesh* mesh = entity->GetIMesh();
        if (!planet)
            continue;
        // The strict test below counts an eye exactly on the radius as outside: with a radius of
        // 500, a distance of 499 is inside and 500 is not. A planet without a mesh still receives
        // the eye position but is never marked inside.
        const float distance = Vector3Length(entity->GetISpatial()->GetBasis().position.GetOffsetTo(eye));
        planet->cameraPosition = eye;
        planet->cameraInside = mesh && distance < mesh->GetMeshRadius();
    }
}

Archivable* PlayerGameView::GetSavedSection(std::u16string_view label)
{
    if (label == u"cameraSystem")
        return &cameras;
    if (label == u"userInterface")
        return &ui;
    if (label == u"selection")
        return &selection_;
    // An unknown label yields null; the other results point to objects the caller does not own.
    return nullptr;
}

void PlayerGameView::FocusCameraOnEntity(int32_t view, Entity& entity)
{
    if (view != GalaxyView::kViewIndex)
        return;
    CameraController& controller = cameras.Controller();
    controller.FocusOnEntity(&entity, false, false, 0.0f);
    controller.Update();
}

void PlayerGameView::ForgetEntity(Entity& entity)
{
    ui.ForgetEntity(&entity);
}

} // namespace Tarv
