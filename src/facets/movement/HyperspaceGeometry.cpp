/*
 * Works out where a jump leaves one gravity well and where it ends at another, with plain
 * functions that hold no state. The exit radius is built in layers, the body's own value, then the
 * owner's research, then the mover's buffs, and the point functions start from that layered value.
 * Directions are flattened against a body's up axis before they are scaled, so a radius is
 * measured along the body's level and not through height.
 */
#include "facets/movement/HyperspaceGeometry.h"

#include "entity/model/Entity.h"
#include "facets/BuffMotionQueries.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/ResearchEnums.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

namespace {

// Measured from the line to the destination to one side, so the cone is twice this wide.
float JumpAngle()
{
    return GetGameplayConstants().jumpAngle.radians;
}

} // namespace

float GetHyperspaceExitRadius(const Entity& orbitBody, const Entity* player)
{
    const float radius = GetOrbitBodyExitRadius(orbitBody);
    const IPlayer* research = player ? player->GetIPlayer() : nullptr;
    if (!research)
        return radius;
    return ApplyBonusModifier(radius,
                              research->GetResearchFloatModifier(ResearchFloatModifier::HyperspaceExitDistanceAdjustment));
}

float GetHyperspaceExitRadiusForMover(const Entity& orbitBody, const Entity& mover)
{
    // The buff works on the radius that research has already changed, so the order of the two
    // calls matters.
    return ApplyBonusModifier(GetHyperspaceExitRadius(orbitBody, GetEntityPlayer(mover)),
                              GetMotionBuffModifier(mover, MotionBuffModifier::GravityWellRangeForHyperspace));
}

bool IsWithinExitRadius(const Entity& orbitBody, const Entity& mover, const GalaxyPosition& position)
{
    const float distance = Vector3Length(position.GetOffsetTo(EntityBasis(orbitBody).position));
    // True once the hull touches the sphere from inside, and also anywhere beyond it. With an exit
    // radius of 1000 and a mover radius of 50 it turns true at a distance of 950. The distance
    // includes height.
    return mover.GetISpatial()->GetRadius() >= GetHyperspaceExitRadiusForMover(orbitBody, mover) - distance;
}

float GetJumpAngleFrom(const Entity& a, const Entity& b, const GalaxyPosition& position)
{
    const GalaxyPosition& at = EntityBasis(a).position;
    const Vector3 toPosition = NormalizedVector3(position.GetOffsetTo(at));
    const Vector3 toB = NormalizedVector3(EntityBasis(b).position.GetOffsetTo(at));
    // The dot of two unit vectors can round to just past 1, where the arc cosine has no value,
    // hence the clamp. The angle carries no sign, so it does not tell the side.
    return Acos(ClampedDot(toPosition, toB));
}

GalaxyPosition GetDeparturePoint(const Entity& mover, const Entity& from, const Entity& to,
                                 const GalaxyPosition& moverPosition, bool keepDistance)
{
    const GalaxyPosition& centre = EntityBasis(from).position;
    float radius = GetHyperspaceExitRadiusForMover(from, mover);
    // Runs from the centre to the mover; its part along up is the height kept in the result.
    const Vector3 d = moverPosition.GetOffsetTo(centre);
    const Vector3 up = EntityUpAxis(from);
    const Vector3 h = NormalizedVector3(HorizontalPart(d, up));
    const bool within = IsWithinExitRadius(from, mover, moverPosition);
    Vector3 direction;
    if (GetJumpAngleFrom(from, to, moverPosition) < JumpAngle()) {
        direction = h;
        // A mover already at the edge or beyond keeps its present distance, so it is not sent back
        // inward.
        if (within)
            radius = std::max(radius, Vector3Length(d));
    } else {
        // Outside the cone the mover heads for the nearer edge of it. With a jump angle of 30
        // degrees, a mover 80 degrees to one side of the line gets the point 30 degrees to that
        // same side.
        const Vector3 t = NormalizedVector3(HorizontalPart(EntityBasis(to).position.GetOffsetTo(centre), up));
        const float side = Dot(Cross(t, h), up) >= 0.0f ? 1.0f : -1.0f;
        direction = RotateVector3(t, AxisRotation(up, side * JumpAngle()));
    }
    // A mover still inside aims one hull diameter past the sphere: with an exit radius of 1000 and
    // a mover radius of 50 the target is 1100, well beyond the 950 where the exit test turns true.
    if (!keepDistance && !within)
        radius = radius + 2.0f * mover.GetISpatial()->GetRadius();
    return centre.Offset(up * Dot(d, up) + direction * radius);
}

GalaxyPosition GetArrivalPoint(const Entity& current, const Entity& mover, const Entity& destination,
                               const Vector3& offset, bool straight)
{
    const GalaxyPosition& base = EntityBasis(destination).position;
    const float exitRadius = GetHyperspaceExitRadiusForMover(destination, mover);
    const Vector3 towardCurrent = EntityBasis(current).position.GetOffsetTo(base);
    const float offsetLength = Vector3Length(offset);
    Vector3 direction = towardCurrent;
    float distance = exitRadius;
    if (straight) {
        // The line from the mover back to the current body, so a mover standing between the two
        // bodies comes out on the near side of the destination.
        direction = EntityBasis(current).position.GetOffsetTo(EntityBasis(mover).position);
        distance = 0.4f * exitRadius;
    } else if (AreBothOrbitBodiesExplored(current, mover, destination) && offsetLength > 0.0f) {
        const float currentExit = GetOrbitBodyExitRadius(current);
        const float destinationExit = GetOrbitBodyExitRadius(destination);
        // How far the offset lies between the exit radius and the move area's edge, carried over
        // as a share. An offset of 1250 between 1000 and 1500 gives 0.5, which between 800 and
        // 1200 at the destination becomes 1000.
        const float depth = Clamp((offsetLength - currentExit) / (GetOrbitBodyMoveAreaRadius(current) - currentExit),
                                  0.0f, 1.0f);
        distance = destinationExit + depth * (GetOrbitBodyMoveAreaRadius(destination) - destinationExit);
        // The bearing at the current body, relative to the line toward
        // the destination, carried over to the destination's side.
        const Vector3 currentUp = EntityUpAxis(current);
        const Vector3 h = HorizontalPart(offset, currentUp);
        const Vector3 towardDestination = HorizontalPart(-towardCurrent, currentUp);
        const float bearing = SignedAngle(towardDestination, h, currentUp);
        const float k = Clamp(bearing / JumpAngle(), -1.0f, 1.0f);
        // The line back to the current body runs the other way, so the turn is negated to keep the
        // ship on the same side of the route.
        direction = RotateVector3(direction, AxisRotation(EntityUpAxis(destination), -k * JumpAngle()));
        const float elevation = Asin(AbsFloat(Dot(offset, currentUp)) / offsetLength);
        // Near level, offset and h are almost parallel and their cross product gives no usable
        // axis.
        if (elevation >= 0.1f)
            direction = RotateVector3(direction, AxisRotation(Cross(offset, h), elevation));
    }
    const Vector3 up = EntityUpAxis(destination);
    // Flattened last, so a tilt from the elevation can shift the bearing but not lift the point
    // off the destination's level.
    return base.Offset(NormalizedVector3(HorizontalPart(direction, up)) * distance);
}

GalaxyPosition GetExitPointToward(const Entity& body, const Entity& toward, const Entity& mover)
{
    const GalaxyPosition& centre = EntityBasis(body).position;
    const Vector3 level = HorizontalPart(EntityBasis(toward).position.GetOffsetTo(centre), EntityUpAxis(body));
    GalaxyPosition point = centre;
    // A body almost straight above or below gives no level direction, and the point stays at the
    // centre.
    if (Vector3Length(level) > 0.01f)
        point.Add(NormalizedVector3(level) * GetHyperspaceExitRadiusForMover(body, mover));
    point.Normalize();
    return point;
}

} // namespace Tarv
