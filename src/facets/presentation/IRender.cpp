/*
 * Keeps the last two simulation bases of an entity and blends them into the one a view draws.
 * UpdateRenderBasis shifts the pair on update ticks, GetFadeFraction turns the time since then
 * into a fraction, and ComputeRenderBasis blends once per frame into the view's record.
 * GetRenderBasis finds that result only after ComputeRenderBasis has run for the frame.
 */
#include "facets/presentation/IRender.h"

#include "foundation/math/CoreMath.h"
#include "foundation/math/Quaternion.h"

namespace Tarv {

// A period below 1 becomes 1, because the period is a divisor in UpdateRenderBasis and
// GetFadeFraction.
IRender::IRender(Entity& owner, const IRenderDefinition* definition, int32_t updatePeriod)
    : definition_(definition), owner_(owner), updatePeriod_(updatePeriod > 0 ? updatePeriod : 1)
{
    for (RenderViewRecord& record : views_)
        record.render = this;
}

GalaxyBasis IRender::Interpolate(const GalaxyBasis& previous, const GalaxyBasis& next, float fraction) const
{
    return GalaxyBasis(InterpolateOrientation(previous.orientation, next.orientation, fraction),
                       InterpolatePosition(previous.position, next.position, fraction));
}

GalaxyPosition IRender::InterpolatePosition(const GalaxyPosition& previous, const GalaxyPosition& next,
                                            float fraction) const
{
    return GalaxyPosition::Interpolate(previous, 0.0f, next, 1.0f, fraction);
}

Matrix3 IRender::InterpolateOrientation(const Matrix3& previous, const Matrix3& next, float fraction) const
{
    Matrix3 blended = MatrixFromQuaternion(Slerp(QuaternionFromMatrix3(previous), QuaternionFromMatrix3(next), fraction));
    // Rounding in the conversions can leave the axes slightly skewed or off unit length, which
    // this corrects.
    OrthonormalizeBasis(blended);
    return blended;
}

void IRender::InitRenderBasis(const GalaxyBasis& live)
{
    previous_ = live;
    current_ = live;
}

void IRender::UpdateRenderBasis(int32_t tick, const GalaxyBasis& live)
{
    if (tick % updatePeriod_ != 0)
        return;
    // A repeated call for the same tick replaces only the current basis; shifting again would lose
    // the basis of the update before.
    if (updateStamp_ < tick) {
        updateStamp_ = tick;
        previous_ = current_;
        views_[0].renderBasis = previous_;
    }
    current_ = live;
}

float IRender::GetFadeFraction(int32_t tick, float secondsIntoTick) const
{
    // With a period of 10 and the last update at tick 200, tick 205 plus 0.005 s is 0.055 s of 0.1
    // s, a fraction of 0.55.
    const float elapsed = static_cast<float>(tick - updateStamp_) * kTickSeconds + secondsIntoTick;
    const float fraction = elapsed / (static_cast<float>(updatePeriod_) * kTickSeconds);
    return fraction < 1.0f ? fraction : 1.0f;
}

const GalaxyBasis& IRender::ComputeRenderBasis(int32_t view, int32_t frame, float fraction)
{
    RenderViewRecord* record = GetViewRecord(view);
    if (!record)
        return current_;
    // The first fraction given in a frame counts; later calls in that frame get the cached basis
    // whatever fraction they pass.
    if (record->basisFrame != frame) {
        record->basisFrame = frame;
        record->renderBasis = Interpolate(previous_, current_, fraction);
    }
    return record->renderBasis;
}

const GalaxyBasis& IRender::GetRenderBasis(int32_t view, int32_t frame, const GalaxyBasis& live) const
{
    // The result may refer to live itself, so live has to outlast its use.
    const RenderViewRecord* record = GetViewRecord(view);
    return record && record->basisFrame == frame ? record->renderBasis : live;
}

const GalaxyBasis& IRender::GetRecentRenderBasis(int32_t view, int32_t frame, const GalaxyBasis& live) const
{
    const RenderViewRecord* record = GetViewRecord(view);
    const bool recent = record && (record->basisFrame == frame || record->basisFrame == frame - 1);
    return recent ? record->renderBasis : live;
}

void IRender::UpdateDistance(int32_t view, int32_t frame, const GalaxyPosition& camera, const GalaxyPosition& position)
{
    if (RenderViewRecord* record = GetViewRecord(view)) {
        record->distanceFrame = frame;
        record->cameraDistance = Vector3Length(position.GetOffsetTo(camera));
    }
}

void IRender::SetScreenProjection(int32_t view, int32_t frame, bool onScreen, Point point, int32_t size)
{
    RenderViewRecord* record = GetViewRecord(view);
    if (!record)
        return;
    record->projectionFrame = frame;
    record->onScreen = onScreen;
    // Off screen, the point, size and rectangle keep their old values, so onScreen must be checked
    // before they are used.
    if (!onScreen)
        return;
    record->screenPoint = point;
    const int32_t change = size - record->screenSize;
    // A change of 0 counts as growth. After growing from 40 to 42, a size of 40 is a reversal of 2
    // and ignored, while 38 is a change of -4 and taken.
    const bool sameWay = (change < 0) == (record->lastSizeChange < 0);
    if (sameWay || change > kSizeHysteresis || change < -kSizeHysteresis) {
        record->screenSize = size;
        record->lastSizeChange = change;
    }
    const int32_t half = record->screenSize / 2;
    record->screenRect = {point.x - half, point.y - half, point.x + half, point.y + half};
}

RenderViewRecord* IRender::GetViewRecord(int32_t view)
{
    return view >= 0 && view < kViewCount ? &views_[static_cast<size_t>(view)] : nullptr;
}

const RenderViewRecord* IRender::GetViewRecord(int32_t view) const
{
    return view >= 0 && view < kViewCount ? &views_[static_cast<size_t>(view)] : nullptr;
}

} // namespace Tarv
