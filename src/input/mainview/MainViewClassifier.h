#pragma once
// The main view's classification of each frame of the galaxy view: the
// camera follows the view's, the galaxy's entities are sorted into meshes,
// near planets, icons and fleets, the icons are collected, and the view
// draws the meshes and near planets.

#include "galaxy/view/MainViewClassifierCallback.h"
#include "input/mainview/MainViewClassification.h"

namespace Tarv {

class Galaxy;
class GalaxyMainViewCamera;

class MainViewClassifier final : public MainViewClassifierCallback {
public:
    MainViewClassifier(const Galaxy& galaxy, GalaxyMainViewCamera& camera) : galaxy_(galaxy), camera_(camera) {}

    void ClassifyFrame(const SceneCamera& camera, SceneVisibility& visibility) override;

    MainViewEntityLists lists{0};
    MainViewSwitches switches;

private:
    const Galaxy& galaxy_;
    GalaxyMainViewCamera& camera_;
};

} // namespace Tarv
