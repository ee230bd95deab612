#pragma once
// The rally marker a ship builder shows the local player: an attached
// effect on the rally target (the gameplay constants' rally-point effect),
// where it is attached, and the interface sound it plays as it appears.
// It is only seen: it draws nothing from the simulation and is not saved.

#include "facets/buffs/BuffEffects.h"
#include "foundation/math/Vector3.h"

#include <string_view>

namespace Tarv {

class Entity;

class ShipBuilderRallyMarker {
public:
    static constexpr std::u16string_view kShowSound = u"UI_COMMON_SHOWRALLY";

    ShipBuilderRallyMarker() = default;
    ShipBuilderRallyMarker(const ShipBuilderRallyMarker&) = delete;
    ShipBuilderRallyMarker& operator=(const ShipBuilderRallyMarker&) = delete;

    // The effect stops and is let go.
    void Remove() { effect_.StopEffects(); }
    // Where the next marker goes: on the target itself, or with an offset
    // vector kept beside it.
    void AttachTo(const Vector3& offset)
    {
        noOffset_ = true;
        offset_ = offset;
    }
    void Reset() { AttachTo(Vector3()); }
    // On the target, unless one is shown, there is no target or it is
    // leaving the galaxy; the sound plays as it appears.
    void Show(Entity* target);
    bool IsShown() const { return effect_.Held() != nullptr; }
    bool HasNoOffset() const { return noOffset_; }
    const Vector3& Offset() const { return offset_; }

private:
    BuffReferenceToEffect effect_;
    bool noOffset_ = true;
    Vector3 offset_;
};

} // namespace Tarv
