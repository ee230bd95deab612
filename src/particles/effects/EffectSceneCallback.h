#pragma once
// What effects ask of the entities and views around them: the local views
// and their frame stamps (the camera system), an entity's visibility record
// for each view, its render basis, its speed and entry-vehicle state, the
// entity that lights it, its definition's name, and the ids by which saved
// effects refer to entities. Those live in higher
// subsystems, which implement this interface and install it; until then
// there is no view, so no effect is created. An entity's mesh, radius,
// owner, shield mesh and whether it is in a galaxy are asked of the scene's
// entity callback (media/SceneEntityCallback.h), the cameras and the
// simulation tick of the scene's game callback.

#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyBasis.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class GalaxyPositionOffset;
class ParticleSimulationDefinitionRef;
struct ExhaustTrailList;

// One view row of an entity's render facet, as the main view's visibility
// pass leaves it.
struct RenderVisibility {
    int32_t viewIndex = -1;
    // The last frame in which the view counted the entity among its
    // potentially visible ones.
    int32_t potentialStamp = -1;
    // The last frame in which the entity passed the view's frustum test.
    int32_t inViewStamp = -1;
    // The last frame in which its camera distance was measured.
    int32_t distanceStamp = -1;
    float cameraDistance = 0.0f;
};

class EffectSceneCallback {
public:
    virtual ~EffectSceneCallback() = default;

    // The local views: their count and each one's view index.
    virtual int32_t GetViewCount() const { return 0; }
    virtual int32_t GetViewIndex(int32_t /*row*/) const { return -1; }
    // Raised every frame the view draws.
    virtual int32_t GetViewFrameStamp(int32_t /*viewIndex*/) const { return -1; }

    // False for an entity without a render facet or without that row.
    virtual bool GetRenderVisibility(const Entity&, int32_t /*row*/, RenderVisibility&) const { return false; }
    // The basis cached for the current frame, else the live one.
    virtual GalaxyBasis GetRenderBasis(const Entity&) const { return {}; }
    virtual Vector3 GetLinearVelocity(const Entity&) const { return {}; }
    // An entry vehicle's surface-to-surface distance to its target planet
    // and the entry depth of that planet; false without a target.
    virtual bool GetEntryTarget(const Entity&, float& /*distance*/, float& /*entryDepth*/) const { return false; }
    // The star whose light shades the entity; null when none.
    virtual Entity* GetRenderEntity(const Entity&) const { return nullptr; }
    virtual std::u16string_view GetDefinitionName(const Entity&) const { return {}; }

    // Shakes the main view's camera for an event at the entity, by how near
    // the camera is.
    virtual void AddCameraShake(const Entity&, float /*size*/, float /*strength*/, float /*duration*/) {}
    // The hyperspace exit effect and sound of the race of the player that
    // owns the entity; false for an entity without an owner.
    virtual bool GetHyperspaceExitEffect(const Entity&, ParticleSimulationDefinitionRef*& /*definition*/,
                                         std::u16string_view& /*soundName*/) const
    {
        return false;
    }
    // The entity's shield definition shows impacts ("renderShield").
    virtual bool IsShieldRendered(const Entity&) const { return false; }
    // The view's trail list, which the camera system empties every frame;
    // null for a view without one.
    virtual ExhaustTrailList* GetTrailList(int32_t /*viewIndex*/) { return nullptr; }

    // Saved references: an entity's id, and a slot to fill with the
    // entity of an id once the game's entities are all read (the slot is
    // left null where nobody resolves it).
    virtual int32_t GetEntityId(const Entity&) const { return -1; }
    virtual void QueueEntityFixUp(Entity** /*slot*/, int32_t /*id*/) {}
};

// The entity's render position with the offset applied (turned by the
// entity's render orientation when local).
GalaxyPosition RenderPositionWithOffset(const Entity& entity, const GalaxyPositionOffset& offset);

// The installed callback, or the one of no views.
EffectSceneCallback& GetEffectScene();
// Installs a callback (null: none) and returns the previous one.
EffectSceneCallback* SetEffectSceneCallback(EffectSceneCallback* callback);

} // namespace Tarv
