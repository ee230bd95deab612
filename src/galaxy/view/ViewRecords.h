#pragma once
// What one view found of each entity in its last frames: the stamps of the
// frames in which it was counted, the distance to the camera and where it
// stood on screen. The view fills it while it looks for what to draw; the
// scene and the effects read it through their callbacks. Records are found
// by entity id and never walked, so their order does not matter; they are
// made anew every frame.

#include "media/scene/SceneEntityCallback.h"
#include "particles/effects/EffectSceneCallback.h"

#include <cstdint>
#include <unordered_map>

namespace Tarv {

class Entity;

struct ViewRecord {
    RenderVisibility visibility;
    SceneRenderRecord render;
};

class ViewRecords {
public:
    // The entity's record, made empty on first use.
    ViewRecord& For(const Entity& entity);
    // Null for an entity the view never counted.
    const ViewRecord* Find(const Entity& entity) const;
    void Clear() { records_.clear(); }

private:
    std::unordered_map<int32_t, ViewRecord> records_;
};

} // namespace Tarv
