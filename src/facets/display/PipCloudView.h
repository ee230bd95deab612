#pragma once
// What pip clouds ask of the interface that draws them: the cursor, the
// selection and highlights, the HUD's colours, and the drawing itself.
// The HUD and the main view answer it; tests record what is drawn.

#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"

#include <cstdint>

namespace Tarv {

class BrushRef;
class Brush;
class Entity;

// The HUD colours pips and segments take.
enum class PipColor : int32_t {
    Hovered,
    Selected,
    Highlighted,
    // Segments of unowned members.
    Unowned,
    // The backdrop of a main-view overlay.
    Backdrop,
};

class PipCloudView {
public:
    virtual Point GetCursorPosition() const = 0;
    virtual const Entity* GetEntityUnderCursor() const = 0;
    // The interface's focused entity.
    virtual const Entity* GetFocusedEntity() const = 0;
    virtual bool IsSelected(const Entity& entity) const = 0;
    virtual bool IsHighlighted(const Entity& entity) const = 0;
    virtual Color GetPipColor(PipColor kind) const = 0;
    // The display colour of a player index.
    virtual Color GetPlayerColor(int32_t playerIndex) const = 0;

    // The empire window: a backdrop over a cloud's rectangle, a pip with
    // its top left at the point.
    virtual void DrawBackdrop(const BrushRef& brush, const IntRect& rect) = 0;
    virtual void DrawPip(const BrushRef& brush, Point topLeft, const Color& colour) = 0;
    // The main view's overlay entries of a kind: the backdrop, then the
    // segments at offsets from the icon's origin; a null segment brush is
    // an empty entry, which keeps every cloud of a kind at one count of
    // entries.
    virtual void AddOverlayBackdrop(int32_t overlayKind, const BrushRef& brush, const Color& colour) = 0;
    virtual void AddOverlaySegment(int32_t overlayKind, const Brush* brush, Point offset, const Color& colour) = 0;

protected:
    ~PipCloudView() = default;
};

} // namespace Tarv
