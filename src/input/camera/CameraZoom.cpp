// The controller's zoom: an exponential change of the distance to the
// target, moving toward the zoom-focus point chosen under the cursor (an
// entity, a point in an orbit body's plane or an orbit body's icon) or
// kept at the screen centre's plane point.
#include "archive/Archive.h"
#include "archive/EnumNameField.h"
#include "entity/model/Entity.h"
#include "facets/EntityReferences.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/IUserInterface.h"
#include "facets/squads/ISquad.h"
#include "files/Settings.h"
#include "foundation/math/CoreMath.h"
#include "foundation/math/FloatMath.h"
#include "entity/model/TutorialEvents.h"
#include "galaxy/Galaxy.h"
#include "input/camera/CameraController.h"
#include "input/camera/GalaxyCamera.h"
#include "media/display/InputDevices.h"

#include <cmath>

namespace Tarv {

namespace {

// Indexed by ZoomFocusPos::Type, so the order must follow the enum. kInvalid (-1) has no entry
// here and gets its name from kInvalidEnumName.
constexpr std::u16string_view kTypeNames[] = {u"Entity", u"Close", u"Far"};
// The icon of an orbit body is taken from within this many pixels while
// the camera is inside the nearest body's well.
constexpr float kWellIconPixels = 30.0f;
// The height above an orbit body's plane beyond which the centre's focus
// point is brought back into the plane.
constexpr float kPlaneHeightSlack = 1.0f;
// Multiplies an orbit body's move-area radius to limit how far from the body the centre's plane
// point may lie: a radius of 1000 allows 10000.
constexpr float kCentrePlaneWeight = 10.0f;

float PixelDistance(const Point& a, const Point& b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

Entity* OrbitBodyOf(const Entity* entity)
{
    const IChild* child = entity ? entity->GetIChild() : nullptr;
    return child ? child->GetOrbitBody() : nullptr;
}

float Distance(const GalaxyPosition& a, const GalaxyPosition& b)
{
    return Vector3Length(a.GetOffsetToByAbsolute(b));
}

// Null for a null entity or one without a spatial facet. The pointer refers to the facet's live
// position, so use it at once and do not keep it.
const GalaxyPosition* SpatialPosition(const Entity* entity)
{
    const ISpatial* spatial = entity ? entity->GetISpatial() : nullptr;
    return spatial ? &spatial->GetBasis().position : nullptr;
}

// The modifier slows every zoom by the same factor.
float SlowZoomFactor(const CameraConstants& constants)
{
    return IsModifierHeld() ? constants.slowZoomMult : 1.0f;
}

} // namespace

// --- The focus record -------------------------------------------------------------

EnumNames ZoomFocusTypeNames()
{
    return kTypeNames;
}

const char16_t* GetZoomFocusTypeName(int32_t type)
{
    const char16_t* name = EnumNameOrNull(kTypeNames, type);
    return name ? name : kInvalidEnumName.data();
}

// --- Queries ----------------------------------------------------------------------

Entity* FindNearestOrbitBody(const Galaxy& galaxy, const GalaxyPosition& position)
{
    // Stars are compared first, then the winner's children alone, so a planet of another star is
    // not considered even if it is closer.
    Entity* star = FindClosestEntityInList(galaxy.EntitiesOfType(EntityType::Star), position);
    const GalaxyPosition* starAt = SpatialPosition(star);
    if (!starAt)
        return star;
    Entity* nearest = star;
    float best = Distance(position, *starAt);
    if (const IParent* parent = star->GetIParent()) {
        for (Entity* child : parent->Children()) {
            const GalaxyPosition* at = child->GetIOrbitBody() ? SpatialPosition(child) : nullptr;
            if (!at)
                continue;
            const float d = Distance(position, *at);
            // Strictly nearer, so on a tie the star, or the child found first, is kept.
            if (d < best) {
                best = d;
                nearest = child;
            }
        }
    }
    return nearest;
}

bool IsCameraInsideOrbitWell(const GalaxyCamera& camera, const Entity* entity)
{
    const GalaxyPosition* at = entity && entity->GetIOrbitBody() ? SpatialPosition(entity) : nullptr;
    // The distance is three-dimensional, so height counts: a camera straight above the body leaves
    // the well once it is higher than the move-area radius. Null, an entity that is no orbit body
    // and one without a position all give false.
    return at && Distance(camera.Position(), *at) < GetOrbitBodyMoveAreaRadius(*entity);
}

bool CameraController::IsInsideWell(const Entity* body) const
{
    return IsCameraInsideOrbitWell(*camera, body);
}

bool CameraController::IsZoomToCursorInEffect() const
{
    // The inequality acts as an exclusive or: the modifier turns cursor zoom off when the setting
    // is on, and on when it is off. The same modifier slows the zoom through SlowZoomFactor.
    return GetSettings().GetBool(kSettingIsCameraZoomToCursor) != IsModifierHeld();
}

float CameraController::GetZoomPower() const
{
    const float s = GetSettings().GetFloat(kSettingZoomSensitivity);
    // The fourth power makes low sensitivities fine-grained: 0.5 gives 0.0625 of the span between
    // the two constants, 1 gives all of it. ZoomStep uses the result as a logarithm base, so the
    // constants must keep it positive and different from 1.
    return constants.minZoomPowerConstant + s * s * s * s * (constants.maxZoomPowerConstant - constants.minZoomPowerConstant);
}

float CameraController::GetMinDistance(const Entity* entity)
{
    float minimum = kMinDistance;
    // The debug switch outranks the entity's own limit, and kMinDistance remains for a null entity
    // or one without an interface facet.
    if (Callback().IsMinDistanceDisabled()) {
        minimum = kMinDistanceDisabled;
    } else if (const IUserInterface* ui = entity ? entity->GetIUserInterface() : nullptr) {
        minimum = ui->GetMinZoomDistance();
        // The larger of the two wins, so a big entity with a small zoom limit still keeps the eye
        // at least its radius from its centre.
        if (const ISpatial* spatial = entity->GetISpatial())
            minimum = Max(minimum, spatial->GetRadius());
    }
    // Stored as well as returned, which is why this query is not const.
    minDistanceToTarget = minimum;
    return minimum;
}

float CameraController::DistanceToEntity(const Entity* entity) const
{
    // An entity without a position gives 0, the same answer as an eye exactly at the entity.
    const GalaxyPosition* at = SpatialPosition(entity);
    return at ? Vector3Length(at->GetOffsetTo(camera->Position())) : 0.0f;
}

GalaxyPosition CameraController::ViewPosition(const Entity& entity) const
{
    return GetViewRenderBasis(entity, cameraIndex, frame).position;
}

bool CameraController::IsOnScreenInFront(const GalaxyPosition& position, Point& point) const
{
    return camera->ProjectToScreenPoint(position, point);
}

// --- Input ------------------------------------------------------------------------

void CameraController::StartZoom(bool zoomIn)
{
    zoomingIn = zoomIn;
    // The speed is set, not added to, so repeated wheel steps restart the zoom instead of piling
    // up.
    zoomSpeed = constants.zoomMult * constants.secondsPerZoom * SlowZoomFactor(constants);
    // Zooming out ends the aim at the cursor. Zooming in starts it only when cursor zoom is in
    // effect, and otherwise leaves the flag as it was.
    if (!zoomIn)
        zoomToCursorActive = false;
    else if (IsZoomToCursorInEffect())
        zoomToCursorActive = true;
    if (TutorialEvents::CameraFlags* flags = GetTutorialCameraFlags(galaxy))
        flags->zoomed = true;
}

void CameraController::SetZoomFocusFromPosition(const GalaxyPosition& position)
{
    zoomFocusPosition.Reset();
    // Kept even when no orbit body is found, but the focus then stays invalid and UpdateZoom does
    // not move toward it.
    zoomFocusPosition.pos = position;
    Entity* body = galaxy ? FindNearestOrbitBody(*galaxy, position) : nullptr;
    if (!body)
        return;
    zoomFocusPosition.orbitBody = body;
    zoomFocusPosition.isValid = true;
    // The camera's own place decides between the types, not the position passed in.
    zoomFocusPosition.type = IsInsideWell(body) ? ZoomFocusPos::kClose : ZoomFocusPos::kFar;
}

// --- The frame --------------------------------------------------------------------

void CameraController::ZoomStep(float dt, float minimum)
{
    // Works on the exponent m for which power^m is the distance, so equal steps change the
    // distance by equal ratios. With power 10, distance 1000, speed 2 and dt 0.02, m is 3 and
    // zooming in gives 10^2.96, about 912; from 100 the same step gives about 91.
    const float power = GetZoomPower();
    // Zero has no logarithm, so the minimum is applied before it is taken.
    const float d = Max(distanceToTarget, minimum);
    const float m = std::log(d) / std::log(power);
    const float s = zoomingIn ? -1.0f : 1.0f;
    const float next = std::pow(power, zoomSpeed * dt * s + m);
    const float sign = next - distanceToTarget < 0.0f ? -1.0f : 1.0f;
    // A step counts only if it is finite and goes the way the zoom asks. At distance 5 with
    // minimum 20, zooming in starts from 20 and may yield 19, which is farther out than 5 and is
    // refused; the clamp below then sets 20. Beyond the maximum distance only inward steps pass.
    if (std::isfinite(next) && sign == s && (next < distanceToTarget || !beyondMaxDistance))
        distanceToTarget = next;
    // StartZoom also scales the speed by secondsPerZoom, so that constant cancels out of the
    // duration: an unslowed zoom runs for zoomMult / 2.718 seconds, about 0.37 for a zoomMult of
    // 1.
    zoomSpeed = Max(0.0f, zoomSpeed - dt * constants.secondsPerZoom * 2.7182817f);
    distanceToTarget = Max(distanceToTarget, minimum);
}

void CameraController::UpdateZoom(float dt)
{
    if (zoomSpeed > 0.0f) {
        UpdateZoomFocus();
        if (zoomFocusPosition.isValid) {
            const GalaxyPosition focus = zoomFocusPosition.pos;
            const GalaxyPosition eye = camera->Position();
            // For the step the distance is measured from the eye to the focus instead of to the
            // old target, so the zoom closes in on the focus itself.
            distanceToTarget = Vector3Length(focus.GetOffsetTo(eye));
            ZoomStep(dt, GetMinDistance(zoomFocusPosition.zoomTarget));
            const Vector3 f = NormalizedVector3(focus.GetOffsetTo(eye));
            Vector3 t = NormalizedVector3(targetBasis.position.GetOffsetTo(eye));
            // While zooming out, the direction to the target is bent slightly toward the focus, so
            // the focus drifts to the centre of the view. A factor of 2 and a dt of 0.02 mix in
            // 0.04 of f per frame.
            if (!zoomingIn) {
                const Entity* target = zoomFocusPosition.zoomTarget;
                const bool followsEntity = constants.zoomToCursorLocksOnMovingEntities &&
                                           zoomFocusPosition.type == ZoomFocusPos::kEntity && target &&
                                           !target->GetIOrbitBody();
                const float k = (followsEntity ? constants.entityRecenteringFactor : constants.defaultRecenteringFactor) * dt;
                t = NormalizedVector3(t + f * k);
            }
            // Stepping back from the focus along f gives the new eye, and going the same distance
            // along t gives the new target. If the step shortens 100 to 90, the eye moves 10
            // toward the focus. With t unchanged the gap between target and focus shrinks in
            // proportion, so the focus keeps its place on the screen.
            GalaxyPosition target = focus;
            target.Add(f * -distanceToTarget);
            target.Add(t * distanceToTarget);
            targetBasis.position = target;
        }
    }
    // Runs without a zoom too, so the distance also rises when the locked entity's minimum grows.
    distanceToTarget = Max(distanceToTarget, GetMinDistance(zoomFocusPosition.zoomTarget));
}

bool CameraController::IsZoomingToCursor() const
{
    // In the slow tail of a zoom the focus is no longer re-chosen, so it does not jump to whatever
    // the cursor passes. The threshold is slowed like the starting speed; otherwise a slowed zoom
    // could fall below it from the start. Holding the right button also freezes the choice.
    return zoomToCursorActive && zoomSpeed > constants.zoomSpeedTargettingThreshold * SlowZoomFactor(constants) &&
           !Callback().IsRightButtonDown();
}

void CameraController::UpdateZoomFocus()
{
    if (IsZoomToCursorInEffect()) {
        if (IsZoomingToCursor()) {
            // An invalid choice leaves the previous focus in place, so a zoom under way keeps its
            // goal.
            const ZoomFocusPos chosen = ComputeZoomFocusAtCursor(constants.gravWellZoomMultiplier, true, true);
            if (chosen.isValid)
                zoomFocusPosition = chosen;
        }
    } else if (Entity* body = galaxy ? FindNearestOrbitBody(*galaxy, targetBasis.position) : nullptr) {
        const ISpatial* spatial = body->GetISpatial();
        const Vector3 up = spatial->GetBasis().orientation.Row(1);
        // Only the part along the body's up axis matters: a focus already in the plane is kept
        // however far it lies from the screen centre, and an entity focus is kept at any height.
        const Vector3 height = ProjectVectorOnto(zoomFocusPosition.pos.GetOffsetTo(spatial->GetBasis().position), up);
        if (Vector3Length(height) > kPlaneHeightSlack && zoomFocusPosition.type != ZoomFocusPos::kEntity) {
            const ZoomFocusPos chosen = GetPlaneCandidate(body, kCentrePlaneWeight, camera->ScreenCentre());
            if (chosen.isValid)
                zoomFocusPosition = chosen;
        }
    }
    // Reaching an entity ends the search: IsZoomingToCursor turns false, and the focus stays on
    // that entity until another zoom in sets the flag again.
    if (zoomFocusPosition.IsOfType(ZoomFocusPos::kEntity))
        zoomToCursorActive = false;
}

void CameraController::LockOnMovingEntity()
{
    // The constant governs cursor zoom alone; with centre zoom a focused entity is followed
    // regardless.
    if (IsZoomToCursorInEffect() && !constants.zoomToCursorLocksOnMovingEntities)
        return;
    if (zoomFocusPosition.type != ZoomFocusPos::kEntity || !zoomFocusPosition.zoomTarget)
        return;
    const GalaxyPosition now = ViewPosition(*zoomFocusPosition.zoomTarget);
    const Vector3 moved = now.GetOffsetTo(zoomFocusPosition.pos);
    // Small movements are not lost, because pos stays at its old value until the gap exceeds 0.1:
    // at 0.04 per frame the third frame moves the target by the whole 0.12.
    if (Vector3Length(moved) <= 0.1f)
        return;
    zoomFocusPosition.pos = now;
    // The target is shifted by the entity's own movement rather than placed on it, so an
    // off-centre view keeps its offset.
    targetBasis.position.Add(moved);
}

// --- Choosing the focus -----------------------------------------------------------

ZoomFocusPos CameraController::MakeEntityFocus(Entity* entity) const
{
    ZoomFocusPos focus;
    // A squad is followed through its first undocked fighter; with none out, the squad entity
    // itself is the focus.
    const ISquad* squad = entity ? entity->GetISquad() : nullptr;
    if (Entity* fighter = squad ? squad->GetFirstUndockedFighter() : nullptr)
        entity = fighter;
    if (!entity)
        return focus;
    const IRender* render = entity->GetIRender();
    const RenderViewRecord* record = render ? render->GetViewRecord(cameraIndex) : nullptr;
    const GalaxyPosition* spatial = SpatialPosition(entity);
    // A basis drawn in this frame or the last is preferred to the simulation's position: frame 50
    // accepts stamps 49 and 50. At frame 0 the limit is -1, so negative stamps need their own
    // test.
    if (record && record->basisFrame >= 0 && record->basisFrame >= frame - 1)
        focus.pos = record->renderBasis.position;
    else if (spatial)
        focus.pos = *spatial;
    focus.orbitBody = OrbitBodyOf(entity);
    focus.zoomTarget = entity;
    focus.screenDistance = 0.0f;
    focus.isValid = true;
    focus.type = ZoomFocusPos::kEntity;
    return focus;
}

ZoomFocusPos CameraController::GetEntityCandidate(const Point& cursor) const
{
    Entity* picked = Callback().GetPickedEntity();
    Entity* nearest = Callback().GetNearestEntityToCursor();
    const ZoomFocusPos& current = zoomFocusPosition;
    ZoomFocusPos candidate;
    const auto hasFacets = [](const Entity* e) { return e && e->GetIRender() && e->GetIChild(); };
    // The current entity is kept while no cursor zoom is choosing, or while it is still the picked
    // or nearest one. Otherwise the picked entity comes before the nearest.
    if (current.IsOfType(ZoomFocusPos::kEntity) &&
        (!zoomToCursorActive || picked == current.zoomTarget || nearest == current.zoomTarget)) {
        candidate = current;
        if (current.zoomTarget)
            candidate.orbitBody = OrbitBodyOf(current.zoomTarget);
        // Distance 0 makes the kept entity beat the other candidates. If it is merely nearest and
        // not picked, it falls through and competes with its real pixel distance.
        if (!(nearest && nearest == current.zoomTarget && nearest != picked)) {
            candidate.screenDistance = 0.0f;
            return candidate;
        }
    } else if (hasFacets(picked)) {
        return MakeEntityFocus(picked);
    } else if (hasFacets(nearest)) {
        candidate = MakeEntityFocus(nearest);
    } else {
        return candidate;
    }
    Point at;
    if (IsOnScreenInFront(candidate.pos, at))
        candidate.screenDistance = PixelDistance(at, cursor);
    return candidate;
}

ZoomFocusPos CameraController::GetPlaneCandidate(Entity* body, float weight, const Point& point) const
{
    ZoomFocusPos candidate;
    const IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
    // A plane point needs a local player, a body that player has explored and a camera inside the
    // body's well; otherwise the result is invalid.
    if (!galaxy || galaxy->GetLocalPlayerIndex() < 0 || !orbitBody || !IsInsideWell(body) ||
        !orbitBody->IsExploredByLocalPlayer())
        return candidate;
    const float h = Callback().GetOrbitWellTargetHeight(*body);
    GalaxyPosition hit;
    Vector3 offset;
    if (!IntersectCursorWithOrbitPlane(View(), *body, hit, &offset, h, 0.0f, std::numeric_limits<float>::max(), false))
        return candidate;
    // A ray almost parallel to the plane meets it very far out. With radius 1000 and weight 2, a
    // hit 5000 away is drawn in to 2000 in the same direction.
    ClampLength(offset, GetOrbitBodyMoveAreaRadius(*body) * weight);
    const GalaxyBasis basis = GetViewRenderBasis(*body, cameraIndex, frame);
    // Rebuilt from the clamped offset and raised by h along the body's up axis, instead of using
    // the raw hit.
    candidate.pos = basis.position.Offset(offset + basis.orientation.Row(1) * h);
    candidate.orbitBody = body;
    candidate.type = ZoomFocusPos::kClose;
    Point at;
    // The clamp may have moved the point away from the cursor ray, so it is projected again, and
    // it is valid only if that succeeds.
    if (IsOnScreenInFront(candidate.pos, at)) {
        candidate.isValid = true;
        candidate.screenDistance = PixelDistance(at, point);
    }
    return candidate;
}

ZoomFocusPos CameraController::GetIconCandidate(bool wellRule, bool useNearestEntity, Entity* nearest,
                                                const Point& cursor) const
{
    ZoomFocusPos candidate;
    if (!galaxy)
        return candidate;
    // Inside the nearest body's well an icon must lie within kWellIconPixels, so that distant
    // bodies do not draw the zoom out of the well. An icon 45 pixels away is ignored there but
    // counts outside.
    const bool insideNearest = wellRule && IsInsideWell(nearest);
    const bool seesAll = galaxy->IsEverythingVisibleToLocalPlayer();
    const int32_t local = galaxy->GetLocalPlayerIndex();
    Entity* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Entity* body : *galaxy->GetOrbitBodies()) {
        const IRender* render = body->GetIRender();
        const RenderViewRecord* record = render ? render->GetViewRecord(cameraIndex) : nullptr;
        const IOrbitBody* orbitBody = body->GetIOrbitBody();
        // Icons are projected after the controller's update, so the freshest record is one frame
        // old: frame 50 takes stamp 49.
        if (!record || record->projectionFrame + 1 != frame || !orbitBody || !camera->IsBeyondNearPlane(*SpatialPosition(body)))
            continue;
        // Bodies not revealed to the local player are skipped, so the zoom cannot give away where
        // they are.
        if (!seesAll && !orbitBody->Knowledge().IsRevealedOnMapTo(local))
            continue;
        const float d = PixelDistance(record->screenPoint, cursor);
        if (d < bestDistance && (!insideNearest || d < kWellIconPixels)) {
            best = body;
            bestDistance = d;
        }
    }
    if (best) {
        candidate.pos = *SpatialPosition(best);
        candidate.orbitBody = best;
        candidate.screenDistance = bestDistance;
        candidate.isValid = true;
        candidate.type = ZoomFocusPos::kFar;
    }
    Entity* r = useNearestEntity ? Callback().GetNearestEntityToCursor() : nullptr;
    const IRender* rRender = r ? r->GetIRender() : nullptr;
    const RenderViewRecord* rRecord = rRender ? rRender->GetViewRecord(cameraIndex) : nullptr;
    if (!r || !r->GetIChild() || !rRecord || rRecord->projectionFrame != frame || !SpatialPosition(r) ||
        !camera->IsBeyondNearPlane(*SpatialPosition(r)))
        return candidate;
    Entity* rBody = OrbitBodyOf(r);
    // An entity of another orbit body than the focused one is not offered; one without an orbit
    // body is.
    if (rBody && rBody != zoomFocusPosition.orbitBody)
        return candidate;
    // With no icon found, bestDistance is still the float maximum, so a smaller entity distance
    // wins. On a tie the icon stays.
    if (bestDistance > Callback().GetNearestEntityDistance())
        candidate = MakeEntityFocus(r);
    return candidate;
}

// Weighs three candidates: a, an entity; b, a point in a body's plane; c, an icon or the nearest
// entity. The result may be invalid, so callers must test isValid.
ZoomFocusPos CameraController::ComputeZoomFocusAtCursor(float weight, bool wellRule, bool useNearestEntity) const
{
    const Point q = camera->cursor;
    const ZoomFocusPos a = constants.zoomToCursorSnapsToEntities ? GetEntityCandidate(q) : ZoomFocusPos{};
    Entity* n = galaxy ? FindNearestOrbitBody(*galaxy, camera->Position()) : nullptr;
    Entity* w = zoomFocusPosition.orbitBody;
    // The focused body's plane stays in use, so the focus does not hop between neighbours, until
    // the camera is inside the nearest body's well and outside the focused one's.
    if (!w || (IsInsideWell(n) && !IsInsideWell(w)))
        w = n;
    const ZoomFocusPos b = w ? GetPlaneCandidate(w, weight, q) : ZoomFocusPos{};
    const ZoomFocusPos c = GetIconCandidate(wellRule, useNearestEntity, n, q);
    const float snap = constants.distanceToEntitySnap;
    // Within the snap distance an entity of the same body wins even over a closer plane point:
    // with a snap of 20, an entity at 15 pixels beats a point at 0.
    if (a.isValid && (!b.isValid || a.screenDistance < b.screenDistance || (a.screenDistance < snap && a.orbitBody == w)))
        return a;
    if (!b.isValid)
        return c;
    // For one and the same body its plane point is preferred to its icon, because it follows the
    // cursor more exactly.
    if (!c.isValid || c.orbitBody == b.orbitBody)
        return b;
    if (Entity* o = c.orbitBody) {
        // The icon's body may offer a plane point of its own, which must be more than 2 pixels
        // nearer to replace the winner, so near ties do not flip the focus. With the icon at 8, b
        // at 12 and a tolerance of 10 the icon wins; b2 at 7 changes nothing, b2 at 5 is taken.
        const ZoomFocusPos b2 = GetPlaneCandidate(o, weight, q);
        const bool iconWins = c.screenDistance <= b.screenDistance &&
                              (c.screenDistance <= constants.iconZoomTolerance ||
                               (zoomFocusPosition.isValid && zoomFocusPosition.orbitBody == o));
        if (iconWins)
            return b2.isValid && b2.screenDistance < c.screenDistance - 2.0f ? b2 : c;
        return b2.isValid && b2.screenDistance < b.screenDistance - 2.0f ? b2 : b;
    }
    // An entity without an orbit body: the nearer of the two to the cursor.
    return c.screenDistance < b.screenDistance ? c : b;
}

} // namespace Tarv
