// Picking the entity under the cursor: the cursor's ray against the
// spheres of the meshes view 0 drew, then the icons it placed on the
// screen. An icon under the cursor wins over a mesh, and a later icon over
// an earlier one.
#include "entity/model/Entity.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/IUserInterface.h"
#include "facets/presentation/MainViewIcons.h"
#include "galaxy/Galaxy.h"
#include "input/mainview/MainViewCamera.h"
#include "input/mainview/MainViewClassification.h"
#include "input/mainview/UserInterface.h"
#include "media/mesh/Mesh.h"
#include "foundation/math/Ray.h"

#include <cmath>

namespace Tarv {

namespace {

float SquaredLength(const Vector3& v)
{
    return Dot(v, v);
}

// Whether the ray from the eye along the unit direction meets the sphere
// (centre as an offset from the eye) in front of the eye.
bool RayMeetsSphere(const Vector3& direction, const Vector3& centre, float radius)
{
    // Pythagoras gives the squared distance of the centre from the ray, which holds only for a
    // unit direction. With direction (0, 0, 1) and centre (0, 3, 4), along is 4 and apart is 25 -
    // 16 = 9, so a radius of 3 just meets. Adding the radius to along still accepts a sphere
    // around the eye whose centre lies behind it.
    const float along = Dot(centre, direction);
    const float apart = SquaredLength(centre) - along * along;
    return apart <= radius * radius && along + radius > 0.0f;
}

// Whether the ray meets a triangle of the entity's mesh as drawn at the
// basis (centre as an offset from the eye). Without a mesh loaded the
// sphere is all there is to meet.
bool RayMeetsMesh(Entity& entity, const GalaxyBasis& basis, const Vector3& direction, const Vector3& centre)
{
    const IMesh* facet = entity.GetIMesh();
    const Mesh* mesh = facet ? facet->GetMesh() : nullptr;
    if (!mesh)
        return true;
    // Into the mesh's own axes: the drawn mesh is its points along them.
    const Matrix3& axes = basis.orientation;
    auto local = [&](const Vector3& v) { return Vector3{Dot(v, axes.Row(0)), Dot(v, axes.Row(1)), Dot(v, axes.Row(2))}; };
    // The mesh sits at the origin of its own axes, so the eye is at the negated centre: a centre
    // 10 ahead along an axis puts the eye at -10 on it.
    return mesh->IntersectRay(Ray{local(centre * -1.0f), local(direction)}, nullptr, nullptr);
}

float SquaredPixels(Point a, Point b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return dx * dx + dy * dy;
}

Point RectCentre(const IntRect& rect)
{
    // Integer division drops the half pixel: edges 10 and 15 give 12.
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool IsHoverable(const Entity& entity)
{
    // Pip clouds and fleets can be hovered without being asked whether they can be selected,
    // because a click acts on their members.
    if (entity.GetIPipCloud() || entity.GetIFleet())
        return true;
    const IUserInterface* facet = entity.GetIUserInterface();
    return facet && facet->CanBeSelected();
}

float DistanceBetween(const Entity& entity, const GalaxyPosition& position)
{
    const ISpatial* spatial = entity.GetISpatial();
    return spatial ? Vector3Length(spatial->GetBasis().position.GetOffsetTo(position)) : UserInterface::kNoDistance;
}

} // namespace

// Clears the last pick before the early return, so an active drag box or a missing view leaves
// nothing under the cursor. Then the meshes and the icons are each gone through twice, by
// closeness on the screen for pickedEntity and by depth for entityUnderCursor.
void UserInterface::UpdateEntityUnderCursor()
{
    nearestDistance = kNoDistance;
    hoverKind = -1;
    entityUnderCursor = nullptr;
    pickedEntity = nullptr;
    nearestEntityToCursor = nullptr;
    if (IsDragBoxActive() || !camera_ || !lists_)
        return;
    // Two separate bests, because the measures can't be compared: one is squared pixels on the
    // screen, the other squared distance from the eye.
    float bestScreen = kNoDistance;
    float bestDepth = kNoDistance;
    PickMeshes(pickedEntity, bestScreen, true);
    PickMeshes(entityUnderCursor, bestDepth, false);
    // A mesh the ray really meets replaces one whose sphere was merely close on the screen.
    if (entityUnderCursor)
        pickedEntity = entityUnderCursor;
    // Icons come after the meshes so that they can overwrite a mesh already found.
    PickIcons(pickedEntity, bestScreen, true);
    PickIcons(entityUnderCursor, bestDepth, false);
}

void UserInterface::PickMeshes(Entity*& out, float& best, bool screenMode)
{
    if (out)
        return;
    const Vector3 direction = camera_->GetPickDirection(cursor_);
    const Vector3 forward = camera_->GetForward();
    const int32_t view = lists_->cameraIndex;
    for (Entity* entity : lists_->meshes) {
        const IRender* render = entity->GetIRender();
        const RenderViewRecord* record = render->GetViewRecord(view);
        const Vector3 centre = record->renderBasis.position.GetOffsetTo(camera_->GetPosition());
        // Written as a negated test so that a centre level with the eye, behind it or not a number
        // is skipped.
        if (!(Dot(centre, forward) > 0.0f))
            continue;
        float measure = kNoDistance;
        if (screenMode) {
            Point point;
            float depth = 0.0f;
            if (camera_->ProjectOffsetToScreenPoint(centre, point, depth)) {
                measure = SquaredPixels(point, cursor_);
                const float distance = std::sqrt(measure);
                // Measured before the ray tests, so nearestEntityToCursor can be a mesh the cursor
                // does not touch.
                if (distance < nearestDistance) {
                    nearestDistance = distance;
                    nearestEntityToCursor = entity;
                }
            }
        } else {
            measure = SquaredLength(centre);
        }
        // The sphere rejects most misses cheaply before the triangles are tried; the screen pass
        // stops at the sphere.
        if (!RayMeetsSphere(direction, centre, render->GetRenderRadius()))
            continue;
        if (!screenMode && !RayMeetsMesh(*entity, record->renderBasis, direction, centre))
            continue;
        // The best moves only when the candidate is accepted, so a nearer mesh that can't be
        // hovered does not hide one behind it: with squared depths 100 (refused) and 400
        // (hoverable), the second is still taken.
        if (measure < best && SetHoverCandidate(entity, out, 0))
            best = measure;
    }
}

void UserInterface::PickIcons(Entity*& out, float& best, bool screenMode)
{
    if (!icons_)
        return;
    for (int32_t i = 0; i < icons_->Count(); ++i) {
        const MainViewIcon& icon = (*icons_)[i];
        Entity* entity = const_cast<Entity*>(icon.entity);
        if (!entity)
            continue;
        const float squared = SquaredPixels(RectCentre(icon.rect), cursor_);
        const float distance = std::sqrt(squared);
        if (screenMode && IsHoverable(*entity) && distance < nearestDistance) {
            nearestDistance = distance;
            nearestEntityToCursor = entity;
        }
        const bool inside = cursor_.x >= icon.rect.left && cursor_.x <= icon.rect.right &&
                            cursor_.y >= icon.rect.top && cursor_.y <= icon.rect.bottom;
        // The best is compared but not lowered here, so among icons the last match wins. In the
        // depth pass being inside the rectangle is enough; in the screen pass the icon's centre
        // must also be closer to the cursor than the best mesh was.
        if (inside && (!screenMode || squared < best))
            SetHoverCandidate(entity, out, 1);
    }
}

// A refused entity leaves both out and hoverKind as they were. The passes share hoverKind, so it
// tells the kind of the last accepted candidate.
bool UserInterface::SetHoverCandidate(Entity* entity, Entity*& out, int32_t kind)
{
    if (!entity || !IsHoverable(*entity))
        return false;
    out = entity;
    hoverKind = kind;
    return true;
}

// Goes by the camera's position, not the cursor's, and gives null when there is no local player.
Entity* UserInterface::GetTargetUnderCursor() const
{
    if (galaxy_.GetLocalPlayerIndex() < 0 || !camera_)
        return nullptr;
    return FindNearestOrbitBody(camera_->GetPosition());
}

Entity* UserInterface::FindNearestOrbitBody(const GalaxyPosition& position) const
{
    Entity* star = galaxy_.FindClosestEntityInList(galaxy_.EntitiesOfType(EntityType::Star), position);
    if (!star)
        return nullptr;
    const IParent* parent = star->GetIParent();
    Entity* child = parent ? galaxy_.FindClosestEntityInList(parent->List(IParent::kPlanets), position) : nullptr;
    // With the star at 500 and its nearest planet at 200 the planet is returned; a tie goes to the
    // star. A child without a position counts as kNoDistance and so never wins.
    return child && DistanceBetween(*child, position) < DistanceBetween(*star, position) ? child : star;
}

} // namespace Tarv
