#pragma once
// The HUD facet: the three icons the interface shows for an entity (its
// HUD icon, its small HUD icon, its info-card icon). By default they are
// the brushes its definition names; entity classes whose icons depend on
// their state answer for themselves. A brush no loaded set holds answers
// null.

#include "facets/presentation/IHUDDefinition.h"

namespace Tarv {

class Brush;

class IHUD {
public:
    // Null for an entity that answers its icons itself.
    explicit IHUD(IHUDDefinition* definition) : hudDefinition_(definition) {}
    virtual ~IHUD() = default;

    virtual Brush* GetHUDIcon() { return Resolve(&IHUDDefinition::hudIcon); }
    virtual Brush* GetSmallHUDIcon() { return Resolve(&IHUDDefinition::smallHudIcon); }
    virtual Brush* GetInfoCardIcon() { return Resolve(&IHUDDefinition::infoCardIcon); }

    IHUDDefinition* GetHUDDefinition() const { return hudDefinition_; }

private:
    Brush* Resolve(BrushRef IHUDDefinition::*icon) const
    {
        return hudDefinition_ ? (hudDefinition_->*icon).GetBrush() : nullptr;
    }

    IHUDDefinition* hudDefinition_;
};

} // namespace Tarv
