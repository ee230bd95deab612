/*
 * Turns camera input into a view once per frame. Input methods only add to velocities and to a pan
 * offset; Update lets drag wear the velocities down, moves the target and its distance, and ends
 * in ApplyOrientation, which sets the eye back from the target along the view direction and hands
 * the basis to the driven camera. In front-end mode a timed transition between two targets takes
 * the place of zoom and strafe. The target basis, the distance and the two angles are the state
 * these steps share, so the eye must be placed after they have changed. Camera shake is laid over
 * the finished basis and does not feed back into the target.
 */
#include "input/camera/CameraController.h"

#include "archive/Archive.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/TutorialEvents.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/IUserInterface.h"
#include "facets/presentation/MainViewIcons.h"
#include "facets/squads/ISquad.h"
#include "files/Settings.h"
#include "foundation/Core.h"
#include "foundation/math/CoreMath.h"
#include "foundation/math/FloatMath.h"
#include "galaxy/Galaxy.h"
#include "input/GroupSelection.h"
#include "input/camera/GalaxyCamera.h"

#include <cmath>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(ZoomFocusPos)

namespace {

// The angle between two vectors, 0 .. pi.
float UnsignedAngle(const Vector3& x, const Vector3& y)
{
    // The arctangent of sine and cosine parts needs no unit vectors and stays exact near 0 and pi,
    // where an arccosine loses precision.
    return std::atan2(Vector3Length(Cross(y, x)), Dot(x, y));
}

// The angle about the axis from x to y: negative when the axis points
// along y x x.
float SignedAngleAbout(const Vector3& axis, const Vector3& x, const Vector3& y)
{
    // With x = (1,0,0) and y = (0,1,0), Cross(y, x) is (0,0,-1): about (0,0,1) the result is pi/2,
    // about (0,0,-1) it is -pi/2.
    const float w = UnsignedAngle(x, y);
    return Dot(axis, Cross(y, x)) > 0.0f ? -w : w;
}

// `a` is taken by value because the multiplication works in place; the caller's matrix stays as it
// was.
Matrix3 Times(Matrix3 a, const Matrix3& b)
{
    MultiplyMatrix3InPlace(a, b);
    return a;
}

float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

} // namespace

// The camera is held by address and must outlive its use here. The timer starts at once because
// ApplyOrientation reads it whenever the front-end screen is shown, even before a transition has
// restarted it.
CameraController::CameraController(int32_t index, GalaxyCamera& driven) : cameraIndex(index), camera(&driven)
{
    transitionTimer.Start();
}

const CameraControllerCallback& CameraController::Callback() const
{
    // One shared default object answers while no callback is set, so callers need no null test.
    static const CameraControllerCallback none;
    return callback ? *callback : none;
}

float CameraController::Now()
{
    // Frame times and the shake's time marks all come from this clock, which is what lets them be
    // subtracted from one another.
    return Timer<kRealTimeClock>::Now();
}

// --- Saved state ------------------------------------------------------------------

void CameraController::Read(Archive& archive)
{
    // The four entries must keep the order in which Write puts them out.
    archive.ReadObject(u"zoomFocusPosition", zoomFocusPosition);
    archive.ReadFloat(u"distanceToTarget", distanceToTarget);
    archive.ReadObject(u"targetBasis", targetBasis);
    archive.ReadObject(u"camera", *camera);
}

void CameraController::Write(Archive& archive)
{
    if (includeLocalState) {
        archive.WriteObject(u"zoomFocusPosition", zoomFocusPosition);
        archive.WriteFloat(u"distanceToTarget", distanceToTarget);
        archive.WriteObject(u"targetBasis", targetBasis);
        archive.WriteObject(u"camera", *camera);
        return;
    }
    // Without the local state the same four entries are still written, with blank values, because
    // Read expects them in either case.
    ZoomFocusPos noFocus;
    GalaxyBasis noBasis;
    GalaxyCamera noCamera;
    archive.WriteObject(u"zoomFocusPosition", noFocus);
    archive.WriteFloat(u"distanceToTarget", 0.0f);
    archive.WriteObject(u"targetBasis", noBasis);
    archive.WriteObject(u"camera", noCamera);
}

bool CameraController::LoadConstants(std::u16string_view path)
{
    return CameraConstantsFile(constants, path).Load();
}

// --- The frame --------------------------------------------------------------------

void CameraController::Update()
{
    // Returns before lastUpdateTime is renewed, so the first frame after the lock spans the whole
    // locked time; the cap on dt below keeps that from becoming one huge step.
    if (Callback().IsCameraLocked())
        return;
    const float now = Now();
    const float dt = Min(now - lastUpdateTime, kMaxFrameSeconds);
    lastUpdateTime = now;
    // Turning and zooming gathered behind the loading screen is dropped before this frame can use
    // it.
    if (Callback().IsLoadingScreenShown()) {
        zoomSpeed = 0.0f;
        yawVelocity = 0.0f;
        pitchVelocity = 0.0f;
        rollVelocity = 0.0f;
    }
    if (frontEndMode) {
        UpdateTransition();
    } else {
        UpdateZoom(dt);
        LockOnMovingEntity();
        UpdateStrafe(dt);
    }
    // Last, since it places the eye from the target and distance that the steps above have just
    // set.
    UpdateRotation(dt);
}

// Takes off the share rate * dt: at rate 10 and dt 0.02 a velocity of 50 falls to 40. Once rate *
// dt reaches 1 the result is 0, so a long frame stops the motion and cannot reverse it.
void CameraController::ApplyDrag(float& velocity, float dt, float rate)
{
    const float size = AbsFloat(velocity);
    // A proportional loss alone would only creep towards zero, so tiny speeds are cut off.
    if (size < 0.001f) {
        velocity = 0.0f;
        return;
    }
    const float left = size - size * rate * dt;
    velocity = left <= 0.0f ? 0.0f : (velocity < 0.0f ? -left : left);
}

void CameraController::AddRotationVelocity(float& velocity, float x)
{
    // With the default base of 5 and maximum of 50, a speed of 48 and an input of 1 give 50, not
    // 53. The sum is clamped, so repeated input cannot build up beyond the limit.
    velocity = Clamp(velocity + constants.baseRotationSpeed * x, -constants.maxRotationSpeed, constants.maxRotationSpeed);
    if (TutorialEvents::CameraFlags* flags = GetTutorialCameraFlags(galaxy))
        flags->rotated = true;
}

void CameraController::AddStrafeVelocity(float& velocity, float x)
{
    velocity = Clamp(velocity + constants.baseStrafeSpeed * x, -constants.maxStrafeSpeed, constants.maxStrafeSpeed);
    if (TutorialEvents::CameraFlags* flags = GetTutorialCameraFlags(galaxy))
        flags->strafed = true;
}

void CameraController::AddHorizontalRotation(float x)
{
    // The running transition sets the angles itself every frame, so yaw added now would only
    // surface once it ended.
    if (Callback().IsFrontEndScreenShown() && transitionRunning)
        return;
    const bool inverted = GetSettings().GetBool(kSettingInvertCameraHorizontalRotation);
    AddRotationVelocity(yawVelocity, inverted ? -x : x);
}

void CameraController::StrafeHorizontal(float x)
{
    AddStrafeVelocity(strafeXVelocity, x);
    // UpdateStrafe moves the target only while the focus is not an entity, so the focus is set
    // anew as a position, at the place it already has.
    SetZoomFocusFromPosition(zoomFocusPosition.pos);
}

void CameraController::StrafeVertical(float x)
{
    AddStrafeVelocity(strafeYVelocity, x);
    SetZoomFocusFromPosition(zoomFocusPosition.pos);
}

// Converts a cursor movement into a distance at the target's depth, as the difference of two
// tangents. With d = 1000, f = 1, half = 500, the cursor at 500 and delta = 50, it is 1000 *
// tan(0.06), about 60. Towards the edge the tangent is steeper and the same delta moves farther.
void CameraController::Pan(float delta, float cursor, float half, const Vector3& axis)
{
    // The negated form turns away a NaN as well as zero, which would otherwise be divided by.
    if (!(half > 0.0f))
        return;
    const float d = distanceToTarget;
    const float f = camera->fieldOfView;
    const float moved = d * std::tan(f * ((cursor + delta - half) / half) * 0.6f) -
                        d * std::tan(f * ((cursor - half) / half) * 0.6f);
    if (moved == 0.0f || !std::isfinite(moved))
        return;
    // Added up, so several pans between two frames all count; UpdateStrafe applies the sum and
    // clears it.
    panOffset += axis * moved;
    SetZoomFocusFromPosition(zoomFocusPosition.pos);
}

void CameraController::PanHorizontal(float dx)
{
    // The axis is reversed so that a drag to the right moves the target left and the scene follows
    // the cursor.
    Pan(dx, static_cast<float>(camera->cursor.x), static_cast<float>(camera->viewport.width) * 0.5f,
        -camera->Right());
}

void CameraController::PanVertical(float dy)
{
    Pan(dy, static_cast<float>(camera->cursor.y), static_cast<float>(camera->viewport.height) * 0.5f, camera->Up());
}

void CameraController::UpdateStrafe(float dt)
{
    // Drag runs even while locked on an entity, so an old strafe speed does not survive until the
    // lock ends.
    ApplyDrag(strafeYVelocity, dt, constants.strafeDragRate);
    ApplyDrag(strafeXVelocity, dt, constants.strafeDragRate);
    if (!IsLockedOnEntity()) {
        // Forward along the target's plane: the camera's forward, else its
        // up, with the part along the target's up taken out.
        const Vector3 targetUp = targetBasis.orientation.Row(1);
        Vector3 forward = RejectVectorFrom(targetUp, camera->Forward());
        // Looking almost straight along the target's up leaves next to nothing of the forward
        // vector in the plane, and normalizing that gives no usable direction.
        if (Vector3Length(forward) < 0.01f)
            forward = RejectVectorFrom(targetUp, camera->Up());
        MoveTarget(camera->Right(), NormalizedVector3(forward), dt);
    }
    // Cleared even when the target did not move, or the offset would make it jump in a later
    // frame.
    panOffset = {};
}

void CameraController::MoveTarget(const Vector3& right, const Vector3& forward, float dt)
{
    // Strafing speeds up with distance. At scale 0.05 and distance 1000, k is 50; a velocity of 50
    // over 0.02 seconds then moves the target 50 units.
    const float k = constants.strafeDistanceToTargetScale * distanceToTarget;
    const Vector3 across = right * (strafeXVelocity * dt * k);
    const Vector3 ahead = forward * (strafeYVelocity * dt * k);
    GalaxyPosition moved = targetBasis.position;
    moved.Add(across);
    moved.Add(ahead);
    // Not scaled by dt, as it is already a distance.
    moved.Add(panOffset);
    if (galaxy) {
        const float radius = galaxy->SpatialRadius();
        const float after = Vector3Length(moved.GetOffsetTo(galaxy->Center()));
        const float before = Vector3Length(targetBasis.position.GetOffsetTo(galaxy->Center()));
        // A target outside the galaxy's radius may still come nearer: with radius 1000, a step
        // from 1200 to 1150 is taken and one to 1250 is not. A refused step is dropped whole. A
        // NaN distance fails both comparisons and is refused too.
        if (!(after <= radius || after < before))
            return;
    }
    targetBasis.position = moved;
    // The focus takes the same steps as the target, which keeps the offset between the two.
    zoomFocusPosition.pos.Add(across);
    zoomFocusPosition.pos.Add(ahead);
    zoomFocusPosition.pos.Add(panOffset);
}

void CameraController::UpdateRotation(float dt)
{
    ApplyDrag(rollVelocity, dt, constants.rotationDragRate);
    ApplyDrag(pitchVelocity, dt, constants.rotationDragRate);
    ApplyDrag(yawVelocity, dt, constants.rotationDragRate);
    ApplyOrientation(yawVelocity * dt, pitchVelocity * dt, rollVelocity * dt);
}

void CameraController::ApplyOrientation(float yaw, float pitch, float roll)
{
    const bool frontEndShown = Callback().IsFrontEndScreenShown();
    Matrix3 o;
    // Free rotation turns the camera's present orientation a little further each frame. The other
    // way rebuilds it from two stored angles in the target's frame, which leaves roll out and
    // allows the vertical limit. The front-end screen uses the angles whatever the setting, since
    // its transition drives them.
    if (GetSettings().GetBool(kSettingIsCameraFreeRotateEnabled) && !frontEndShown) {
        const Matrix3& turn = camera->basis.orientation;
        o = Times(Times(Times(turn, AxisRotation(turn.Row(1), -yaw)), AxisRotation(turn.Row(0), pitch)),
                  AxisRotation(turn.Row(2), roll));
    } else {
        // The angles are held in radians and the limits in degrees. With a maximum of 89 degrees,
        // a pitch of 3 from 88 stops at 89.
        verticalAngle = Clamp(verticalAngle + pitch, constants.noFreeRotateMinVerticalAngle * kDegreesToRadians,
                              constants.noFreeRotateMaxVerticalAngle * kDegreesToRadians);
        horizontalAngle -= yaw;
        const Matrix3& frame = targetBasis.orientation;
        o = Times(Times(frame, AxisRotation(frame.Row(0), verticalAngle)), AxisRotation(frame.Row(1), horizontalAngle));
    }
    GalaxyPosition look = targetBasis.position;
    if (frontEndShown) {
        const float t = Clamp01(transitionTimer.GetElapsedSeconds() / constants.transitionTime);
        // Max and Min let the blend move one way only, so a restarted timer does not snap it back.
        // At 3 of 7.5 seconds t is 0.4: running in, the blend is at least 0.4; running out, at
        // most 0.6.
        frontEndBlend = Callback().IsFrontEndBlendRunningOut() ? Min(frontEndBlend, 1.0f - t) : Max(frontEndBlend, t);
        // Shifting the point looked at places the target off the screen's centre. At full blend
        // and distance 1000, the defaults shift by -300 along the first axis and 200 along the
        // second.
        look.Add(o.Row(0) * (frontEndBlend * distanceToTarget * constants.frontEndHorizontalOffsetPercentage));
        look.Add(o.Row(1) * (frontEndBlend * distanceToTarget * constants.frontEndVerticalOffsetPercentage));
    }
    const GalaxyPosition eye = look.Offset(o.Row(2) * -distanceToTarget);
    // Only records that the eye is far out and does not hold it back; without a galaxy it is
    // false.
    beyondMaxDistance = galaxy && Vector3Length(eye.GetOffsetToByAbsolute(galaxy->Center())) >
                                      constants.maxDistanceMult * galaxy->SpatialRadius();
    GalaxyBasis basis;
    basis.SetFromPositionAndDirection(eye, o.Row(1), o.Row(2));
    // Only the second pass stamps the time. If the first did, the second would find the frame time
    // not yet passed and skip its own draw.
    ApplyShake(basis, true, false);
    ApplyShake(basis, false, true);
    camera->SetBasis(basis);
}

// Goes back from an orientation to the stored angles, measured in the target's frame, so
// targetBasis must be set before the call. With `both` false the vertical angle is left alone.
void CameraController::SetAnglesFromOrientation(const Matrix3& orientation, bool both)
{
    const Vector3 u = targetBasis.orientation.Row(1);
    const Vector3 flatForward = RejectVectorFrom(u, orientation.Row(2));
    const Vector3 targetForward = targetBasis.orientation.Row(2);
    float a = UnsignedAngle(flatForward, targetForward);
    // UnsignedAngle covers only half a turn, so the side decides the rest: pi/2 on this side
    // becomes 3pi/2, and the horizontal angle -3pi/2, the same heading as pi/2.
    if (Dot(u, Cross(targetForward, flatForward)) > 0.0f)
        a = kTwoPi - a;
    horizontalAngle = -a;
    if (!both)
        return;
    const Vector3 r = orientation.Row(0);
    // The part of the target's up that lies along the right axis is removed first, so that only
    // tilt about that axis is measured.
    verticalAngle = -SignedAngleAbout(r, orientation.Row(1), RejectVectorFrom(r, u));
}

void CameraController::SetTargetFromEntity(Entity& entity)
{
    targetBasis = GetViewRenderBasis(entity, cameraIndex, frame);
    // With free rotation the entity's own basis stands. Otherwise the closest star's orientation
    // replaces the entity's, so the stored angles do not depend on which way a ship is heading;
    // the position remains the entity's. Without a galaxy or a star the entity's basis is kept.
    if (GetSettings().GetBool(kSettingIsCameraFreeRotateEnabled) || !galaxy)
        return;
    const ISpatial* spatial = entity.GetISpatial();
    const Entity* star = spatial ? FindClosestEntityInList(galaxy->EntitiesOfType(EntityType::Star),
                                                           spatial->GetBasis().position)
                                 : nullptr;
    const ISpatial* starSpace = star ? star->GetISpatial() : nullptr;
    if (!starSpace)
        return;
    targetBasis.orientation = starSpace->GetBasis().orientation;
    OrthonormalizeBasis(targetBasis.orientation);
}

// A squad stands for its first undocked fighter.
static Entity* FocusStandIn(Entity* entity)
{
    const ISquad* squad = entity ? entity->GetISquad() : nullptr;
    if (!squad)
        return entity;
    Entity* fighter = squad->GetFirstUndockedFighter();
    return fighter ? fighter : entity;
}

void CameraController::FocusOnEntity(Entity* entity, bool cinematic, bool useDistance, float distance)
{
    entity = FocusStandIn(entity);
    if (!entity || !entity->GetIRender() || !entity->GetISpatial())
        return;
    // The gradual move exists only in front-end mode; elsewhere a cinematic request jumps like any
    // other. Both ends are stored here because UpdateTransition works each frame from these fixed
    // values, not from the previous frame's result.
    if (frontEndMode && cinematic) {
        transitionRunning = true;
        transitionTimer.Start();
        transitionStartOrientation = camera->basis.orientation;
        transitionStartBasis = targetBasis;
        transitionEndBasis = GetViewRenderBasis(*entity, cameraIndex, frame);
        transitionStartDistance = distanceToTarget;
        transitionEndDistance = useDistance ? distance : distanceToTarget;
        SetAnglesFromOrientation(transitionStartOrientation, true);
    } else {
        SetTargetFromEntity(*entity);
        if (useDistance)
            distanceToTarget = distance;
        else
            distanceToTarget = Min(distanceToTarget, DistanceToEntity(entity));
    }
    distanceToTarget = Max(distanceToTarget, GetMinDistance(entity));
    zoomSpeed = 0.0f;
    zoomFocusPosition = MakeEntityFocus(entity);
    if (galaxy) {
        const IPlayerOwned* owned = entity->GetIPlayerOwned();
        RecordTutorialEvent(galaxy, TutorialEvent::CameraFocused, entity->definition->name,
                            owned ? owned->GetPlayerIndex() : -1);
    }
}

void CameraController::UpdateTransition()
{
    if (!transitionRunning)
        return;
    const float t = transitionTimer.GetElapsedSeconds() / constants.transitionTime;
    // The end values are set outright, so no rounding from the curve remains. The target comes
    // before the angles because its frame may differ from the start's, and the heading must be
    // worked out again in the new one.
    if (t > 1.0f) {
        transitionRunning = false;
        targetBasis = transitionEndBasis;
        distanceToTarget = transitionEndDistance;
        SetAnglesFromOrientation(camera->basis.orientation, false);
        return;
    }
    if (t < 0.0f)
        return;
    // Eases in and out: t = 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
    const float c = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    const Vector3 v = transitionEndBasis.position.GetOffsetTo(transitionStartBasis.position);
    const float length = Vector3Length(v);
    // Two targets at one place have no direction between them; zero avoids the division.
    const Vector3 g = length > 0.0f ? v * (1.0f / length) : Vector3{};
    const float e = constants.transitionSplineExtension * length;
    const Matrix3& start = transitionStartOrientation;
    const Vector3 right = start.Row(0);
    // This point ahead of the start bends the path. For a length of 1000 and an extension of 0.5,
    // e is 500, so it lies 1000 to the side, or 3500 when the view is already within 60 degrees of
    // the way to go. The sign puts it opposite the side travelled to.
    Vector3 side = right * ((Dot(start.Row(2), g) < 0.5f ? 2.0f : 7.0f) * e);
    if (Dot(g, right) > 0.0f)
        side = -side;
    // A Catmull-Rom curve passes through its two middle points, so the step runs from zero at c =
    // 0 to the full way at c = 1, while the outer points only shape it.
    const Vector3 along = CatmullRom(side, {}, g * length, g * (length + e), c);
    targetBasis = transitionStartBasis;
    targetBasis.position.Add(along);
    const Vector3 up = start.Row(1);
    // Turns the starting view about its own up towards the direction of travel, by the share c of
    // the whole angle.
    const Matrix3 m = Times(start, AxisRotation(up, c * SignedAngleAbout(up, start.Row(2), g)));
    SetAnglesFromOrientation(m, true);
    // From 4000 to 1000, c = 0.125 gives 3625.
    distanceToTarget = transitionStartDistance + (transitionEndDistance - transitionStartDistance) * c;
}

bool CanFocusCameraOn(const Entity& entity)
{
    if (!entity.GetIUserInterface() && !entity.GetIDebris())
        return false;
    // The local player's own entities need no visibility check, and the galaxy is tested for null
    // before it is asked.
    return IsOwnedByLocalPlayer(&entity) || !entity.galaxy || entity.galaxy->IsEntityVisibleToLocalPlayer(entity);
}

void CameraController::StartFocus(Entity* planet)
{
    // Set before the null test, so a start without a planet still gets defined angles.
    horizontalAngle = 0.0f;
    verticalAngle = kGameStartVerticalAngle;
    if (!planet)
        return;
    Entity* e = planet;
    const IParent* parent = planet->GetIParent();
    Entity* constructor = nullptr;
    if (parent) {
        for (Entity* child : parent->Children()) {
            if (IsModuleConstructorShip(*child)) {
                constructor = child;
                break;
            }
        }
    }
    IPlanet* planetFacet = planet->GetIPlanet();
    const PlanetModules* modules = planetFacet ? planetFacet->GetModules() : nullptr;
    // A constructor ship is preferred, then the planet's first module, and the planet itself is
    // the last choice.
    if (constructor)
        e = constructor;
    else if (modules && !modules->AllModules().IsEmpty())
        e = modules->AllModules().Front();
    const IUserInterface* ui = e->GetIUserInterface();
    const float zoom = (ui ? ui->GetMinZoomDistance() : 0.0f) * 25.0f;
    if (CanFocusCameraOn(*e)) {
        FocusOnEntity(e, false, false, 0.0f);
        Update();
        if (MainViewIconList* icons = GetMainViewIconList(cameraIndex))
            icons->resetFades = true;
    }
    // Set after FocusOnEntity, which would otherwise have cut the distance down. A minimum zoom
    // distance of 40 gives 1000 here.
    distanceToTarget = zoom;
    zoomSpeed = 0.0f;
    // The focus becomes a plain position, and the second Update places the eye at the new
    // distance.
    if (const ISpatial* spatial = e->GetISpatial())
        SetZoomFocusFromPosition(spatial->GetBasis().position);
    Update();
}

void CameraController::EnterFrontEndMode()
{
    frontEndMode = true;
    // The constant is in degrees and the angle in radians: 15 becomes about 0.26.
    verticalAngle = constants.frontEndVerticalDegreeAngle * kDegreesToRadians;
    horizontalAngle = 0.0f;
}

void CameraController::LeaveFrontEndMode()
{
    // A transition under way is dropped where it stands; the target and distance keep the values
    // it last gave them.
    frontEndMode = false;
    transitionRunning = false;
}

// Must be called before the entity goes away, since these are raw pointers. A shake keeps its last
// origin and plays on, and a lost zoom target ends the lock, but a lost orbit body resets the
// whole focus.
void CameraController::ForgetEntity(const Entity& entity)
{
    if (shake.entity == &entity)
        shake.entity = nullptr;
    if (zoomFocusPosition.zoomTarget == &entity)
        zoomFocusPosition.zoomTarget = nullptr;
    if (zoomFocusPosition.orbitBody == &entity)
        zoomFocusPosition.Reset();
}

bool CameraController::IsLockedOnEntity() const
{
    // The type alone is not enough: ForgetEntity clears the target and leaves the type.
    return zoomFocusPosition.IsOfType(ZoomFocusPos::kEntity) && zoomFocusPosition.zoomTarget;
}

// --- Shake ------------------------------------------------------------------------

float CameraController::ShakeWeight(float distance, float range)
{
    // Full strength holds within a tenth of the range, then falls in a line: at range 1000, a
    // distance of 100 gives 1, 500 gives 0.5 and 1000 or more gives 0.
    if (distance <= range / 10.0f)
        return 1.0f;
    return Clamp01(1.0f - distance / range);
}

void CameraController::UpdateShakeOrigin()
{
    const ISpatial* spatial = shake.entity ? shake.entity->GetISpatial() : nullptr;
    // Follows a moving entity; without one the last origin stays.
    if (spatial)
        shake.origin = shake.offset.Apply(spatial->GetBasis().position, spatial->GetBasis().orientation);
}

void CameraController::AddShakeFromEntity(const GalaxyPositionOffset& shakeOffset, Entity* entity, float range,
                                          float durationScale, float duration)
{
    if (!entity || !entity->GetISpatial())
        return;
    CameraShake started;
    started.offset = shakeOffset;
    started.entity = entity;
    started.range = range;
    started.startTime = Now();
    // Replaces a running shake outright, so its jitter and drift are not carried over. The origin
    // is then worked out before the weight, which is measured from it.
    shake = started;
    UpdateShakeOrigin();
    const float w = ShakeWeight(Vector3Length(shake.origin.GetOffsetTo(camera->Position())), range);
    // A duration of 0 asks for one by nearness: with limits 0.5 and 4 and w = 0.5 it is 2.25
    // seconds times the scale. A given duration is used unscaled.
    shake.duration = duration != 0.0f ? duration
                                      : (constants.shakeMinDuration +
                                         (constants.shakeMaxDuration - constants.shakeMinDuration) * w) *
                                            durationScale;
}

void CameraController::ApplyShake(GalaxyBasis& basis, bool translate, bool stampTime)
{
    if (!GetSettings().GetBool(kSettingShakeCamera))
        return;
    const float now = Now();
    const float elapsed = now - shake.startTime;
    // New values are drawn only once shakeFrameTime has passed, so the strength of the shake does
    // not hang on the frame rate; frames in between reuse the last ones. The first test also keeps
    // the division by the duration away from zero.
    if (shake.duration > elapsed && now - shake.lastJitterTime > constants.shakeFrameTime) {
        if (stampTime)
            shake.lastJitterTime = now;
        const float p = Min(elapsed / shake.duration, 1.0f);
        // The shake only moves the view: it draws from the presentation
        // stream, never the simulation's.
        RandomStream& random = GetCore().PresentationRandom();
        const auto deviates = [&random](float x, float y, float z) {
            // Braces fix the evaluation from left to right, so the three draws are taken from the
            // stream in a set order.
            return Vector3{random.NextGaussian() * x, random.NextGaussian() * y, random.NextGaussian() * z};
        };
        UpdateShakeOrigin();
        const float w = ShakeWeight(Vector3Length(shake.origin.GetOffsetTo(camera->Position())), shake.range);
        // The weaker of age and distance decides: halfway through, with w = 0.8, the fade is 0.25.
        const float fade = Min((1.0f - p) * (1.0f - p), w);
        const CameraConstants& k = constants;
        if (translate) {
            shake.translationJitter = deviates(k.shakeXTrans, k.shakeYTrans, k.shakeZTrans);
            // Jitter is drawn afresh, while drift builds on its earlier value; scaling both by the
            // fade makes the drift shrink as the shake ages.
            shake.translationDrift += deviates(k.destabiliseXTrans, k.destabiliseYTrans, k.destabiliseZTrans);
            if (IsLockedOnEntity()) {
                const EntityType type = zoomFocusPosition.zoomTarget->definition->entityType;
                if (type == EntityType::Squad || type == EntityType::Fighter) {
                    Scale(shake.translationJitter, k.translationReductionFactorForFighters);
                    Scale(shake.translationDrift, k.translationReductionFactorForFighters);
                }
            }
            Scale(shake.translationJitter, fade);
            Scale(shake.translationDrift, fade);
        } else {
            shake.rotationJitter = deviates(k.shakeXRot, k.shakeYRot, k.shakeZRot);
            shake.rotationDrift += deviates(k.destabiliseXRot, k.destabiliseYRot, k.destabiliseZRot);
            Scale(shake.rotationJitter, fade);
            Scale(shake.rotationDrift, fade);
        }
    }
    if (translate)
        basis.position.Add(shake.translationJitter + shake.translationDrift);
    else
        OrthonormalizeBasis(basis.orientation);
}

// --- Debug ------------------------------------------------------------------------

void CameraController::AddDebugText(DebugTextRender::StringList& lines) const
{
    const auto printPosition = [&lines](std::u16string_view format, const GalaxyPosition& p) {
        DebugTextRender::Print(lines, format, p.sectorX, p.sectorY, p.sectorZ, p.local.x, p.local.y, p.local.z);
    };
    printPosition(u"Camera Sector     : [%d %d %d][%f %f %f]", camera->Position());
    printPosition(u"Target Sector     : [%d %d %d][%f %f %f]", targetBasis.position);
    printPosition(u"ZoomTarget Sector : [%d %d %d][%f %f %f]", zoomFocusPosition.pos);
    DebugTextRender::Print(lines, u"distanceToTarget: %.1f", distanceToTarget);
    DebugTextRender::Print(lines, u"minDistanceToTarget: %.1f", minDistanceToTarget);
    DebugTextRender::Print(lines, u"zoomPowerConstant: %.1f", GetZoomPower());
    // Printed in radians as they are held, unlike the limits in the constants, which are in
    // degrees.
    DebugTextRender::Print(lines, u"Angles: Horizontal %.1f Vertical %.1f", horizontalAngle, verticalAngle);
    // Entities may be absent here and below; -1 then stands in for the id.
    const Entity* nearest = Callback().GetNearestEntityToCursor();
    DebugTextRender::Print(lines, u"EntityClosestToCursor %d", nearest ? nearest->id : -1);
    DebugTextRender::Print(lines, u"ZoomSpeed: %.2f", zoomSpeed);
    DebugTextRender::Print(lines, u"fov: %f", camera->fieldOfView);
    const ZoomFocusPos& f = zoomFocusPosition;
    DebugTextRender::Print(lines, u"ZoomType: %s OrbitBody: %d Target: %d ScreenDist: %.1f IsValid: %s",
                           GetZoomFocusTypeName(f.type), f.orbitBody ? f.orbitBody->id : -1,
                           f.zoomTarget ? f.zoomTarget->id : -1, f.screenDistance, f.isValid ? u"True" : u"False");
}

} // namespace Tarv
