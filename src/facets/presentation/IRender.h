#pragma once
// Where an entity is drawn: between two simulation updates the view shows
// it part of the way from the basis of the update before to that of the
// last one, so motion looks smooth at any frame rate. Each view keeps a
// record of the entity: its camera distance, the basis drawn this frame
// and its place and size on screen.
//
// The render facet sits below the spatial facet, so its callers hand it
// the live spatial basis. Nothing here enters the simulation: the bases are
// neither saved nor summed.

#include "foundation/math/IntRect.h"
#include "foundation/space/GalaxyBasis.h"

#include <array>
#include <cstdint>

namespace Tarv {

class Entity;
class IRender;
class IRenderDefinition;

// An entity's record for one view.
struct RenderViewRecord {
    IRender* render = nullptr;
    int32_t viewIndex = 0;
    int32_t potentialFrame = -1;
    int32_t inViewFrame = -1;
    int32_t distanceFrame = -1;
    // From the view's camera; -1 until measured.
    float cameraDistance = -1.0f;
    int32_t basisFrame = -1;
    GalaxyBasis renderBasis;
    int32_t projectionFrame = -1;
    bool onScreen = false;
    Point screenPoint;
    IntRect screenRect;
    // Pixels; the last accepted change steers the hysteresis.
    int32_t screenSize = 0;
    int32_t lastSizeChange = 0;
    float projectionRadius = -1.0f;
};

class IRender {
public:
    static constexpr int32_t kViewCount = 1;
    // Seconds of one simulation tick.
    static constexpr float kTickSeconds = 0.01f;
    // Screen-size reversals up to this many pixels are ignored.
    static constexpr int32_t kSizeHysteresis = 3;

    // The update period is the number of ticks between the owner's
    // simulation updates (at least 1).
    IRender(Entity& owner, const IRenderDefinition* definition, int32_t updatePeriod);
    IRender(const IRender&) = delete;
    IRender& operator=(const IRender&) = delete;
    virtual ~IRender() = default;

    // The radius the view measures the entity by.
    virtual float GetRenderRadius() const = 0;
    // The star whose light shades the entity; null for none.
    virtual Entity* GetLightingStar() const { return nullptr; }
    virtual float GetViewOpacity(int32_t /*view*/) const { return 0.0f; }
    // The basis at the fraction between previous and next.
    virtual GalaxyBasis Interpolate(const GalaxyBasis& previous, const GalaxyBasis& next, float fraction) const;
    virtual GalaxyPosition InterpolatePosition(const GalaxyPosition& previous, const GalaxyPosition& next,
                                               float fraction) const;
    virtual Matrix3 InterpolateOrientation(const Matrix3& previous, const Matrix3& next, float fraction) const;

    // Both bases take the live one: when the galaxy takes the entity in or
    // moves it elsewhere, so that it does not slide there.
    void InitRenderBasis(const GalaxyBasis& live);
    // On ticks that are a multiple of the period, the current basis
    // becomes the previous one and the live one the current one.
    void UpdateRenderBasis(int32_t tick, const GalaxyBasis& live);
    // How far the view has come from the previous basis to the current
    // one: the ticks since the update and the time already gone towards
    // the next tick, over the period; at most 1.
    float GetFadeFraction(int32_t tick, float secondsIntoTick) const;
    // The interpolated basis at the fraction, cached for the view's frame.
    const GalaxyBasis& ComputeRenderBasis(int32_t view, int32_t frame, float fraction);
    // The basis cached for the frame, else the live one; the second also
    // takes a basis cached in the frame before.
    const GalaxyBasis& GetRenderBasis(int32_t view, int32_t frame, const GalaxyBasis& live) const;
    const GalaxyBasis& GetRecentRenderBasis(int32_t view, int32_t frame, const GalaxyBasis& live) const;

    // Measures the distance from the view's camera to the position.
    void UpdateDistance(int32_t view, int32_t frame, const GalaxyPosition& camera, const GalaxyPosition& position);
    // Takes a projection of the frame: on screen or not, the point and the
    // size in pixels, which follows steady growth or shrinking at once but
    // ignores reversals of up to 3 pixels; the rectangle is the point plus
    // and minus half the kept size.
    void SetScreenProjection(int32_t view, int32_t frame, bool onScreen, Point point, int32_t size);

    // Null for a view out of range.
    RenderViewRecord* GetViewRecord(int32_t view);
    const RenderViewRecord* GetViewRecord(int32_t view) const;

    Entity& Owner() const { return owner_; }
    const IRenderDefinition* GetRenderDefinition() const { return definition_; }
    const GalaxyBasis& PreviousBasis() const { return previous_; }
    const GalaxyBasis& CurrentBasis() const { return current_; }
    int32_t UpdateStamp() const { return updateStamp_; }
    int32_t UpdatePeriod() const { return updatePeriod_; }

private:
    const IRenderDefinition* definition_;
    Entity& owner_;
    GalaxyBasis previous_;
    GalaxyBasis current_;
    int32_t updateStamp_ = 0;
    int32_t updatePeriod_;
    std::array<RenderViewRecord, kViewCount> views_;
};

} // namespace Tarv
