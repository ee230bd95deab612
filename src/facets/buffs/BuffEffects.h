#pragma once
// What buff actions show: the effect played on the action's owner at the
// first mesh point of its kind, weapon-like effects from one entity to
// another, and effects scattered about the owner's orbit body. Only shown:
// every draw comes from the presentation stream, and nothing is made where
// no view can see it (the effect system's gate).
//
// A buff keeps the one lasting attached effect its actions started in its
// effect reference, which stops it when the buff ends and moves it to the
// point of its kind when the owner changes its mesh.

#include "facets/buffs/BuffEffectAttachInfo.h"
#include "particles/effects/EffectBases.h"

namespace Tarv {

class AttachedEffect;
class BuffInstantAction;
class Entity;
struct BuffInstantActionContext;
struct Vector3;

class BuffReferenceToEffect final : public ReferenceToEffect {
public:
    BuffReferenceToEffect() = default;
    BuffReferenceToEffect(const BuffReferenceToEffect&) = delete;
    BuffReferenceToEffect& operator=(const BuffReferenceToEffect&) = delete;
    ~BuffReferenceToEffect() override { StopEffects(); }

    // Holds the effect, stopping the one held before; the attach kind (the
    // definition's, or none) names the mesh point it sits at.
    void Hold(AttachedEffect* effect, const BuffEffectAttachInfo* attachInfo = nullptr);
    void StopEffects();
    // The held effect takes the first point of its kind on the owner's
    // current mesh (the owner's centre without one).
    void FollowMesh();
    void OnEffectDestroyed(EffectWithReference* part) override;
    AttachedEffect* Held() const { return attached_; }

private:
    AttachedEffect* attached_ = nullptr;
    // A copy: the effect may outlive a reloaded definition.
    BuffEffectAttachInfo attachInfo_;
    bool followsMesh_ = false;
};

// The action's "effectInfo" on the context's owner; with persistent it is
// held by the context's effect reference.
void PlayInstantActionEffect(const BuffInstantAction& action, const BuffInstantActionContext& context,
                             bool persistent);
// The action's weapon effect from one entity to another, after the delay,
// leaving from the origin (an offset from `from`).
void PlayInstantActionWeaponEffect(const BuffInstantAction& action, const BuffInstantActionContext& context,
                                   Entity& from, Entity& to, float delay, const Vector3& origin);
// "numEffects" effects about the owner at its orbit body.
void PlayDetachedEffects(const BuffInstantAction& action, const BuffInstantActionContext& context);

} // namespace Tarv
