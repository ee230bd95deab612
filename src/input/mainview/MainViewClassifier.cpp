/*
 * Runs one frame's classification from camera to visibility lists. The camera must follow and the
 * lists must carry the frame's index and stamp before ClassifyMainView, which marks records with
 * them; the icons are collected from its result.
 */
#include "input/mainview/MainViewClassifier.h"

#include "facets/presentation/MainViewIcons.h"
#include "input/mainview/GalaxyMainViewCamera.h"
#include "media/scene/SceneCamera.h"

namespace Tarv {

void MainViewClassifier::ClassifyFrame(const SceneCamera& camera, SceneVisibility& visibility)
{
    camera_.Follow(camera);
    lists.Clear();
    lists.cameraIndex = camera.index;
    lists.frameCounter = camera.frameStamp;
    ClassifyMainView(galaxy_, lists, camera_, switches);
    if (MainViewIconList* icons = GetMainViewIconList(camera.index)) {
        icons->EndFrame();
        CollectMainViewIcons(*icons, lists);
    }
    // Appends only; the visibility lists are not emptied here.
    for (Entity* entity : lists.meshes)
        visibility.meshes.PushBack(entity);
    for (Entity* entity : lists.nearPlanets)
        visibility.nearPlanets.PushBack(entity);
}

} // namespace Tarv
