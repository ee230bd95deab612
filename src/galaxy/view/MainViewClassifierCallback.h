#pragma once
// How the galaxy view has its frame classified by the main view above it:
// the main view sorts the galaxy's entities into the meshes and near
// planets the view draws (and keeps the icons for itself). Without one the
// view counts what lies within its sight distance.

#include <cstdint>

namespace Tarv {

struct SceneCamera;
struct SceneVisibility;

class MainViewClassifierCallback {
public:
    virtual ~MainViewClassifierCallback() = default;
    // The view's camera of the frame (its stamp raised); the lists to fill
    // are empty.
    virtual void ClassifyFrame(const SceneCamera& camera, SceneVisibility& visibility) = 0;
};

} // namespace Tarv
