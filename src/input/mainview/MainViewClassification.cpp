/*
 * Classifies the galaxy's entities for one view and then queues their icons. ClassifyMainView
 * works in passes: it measures distances and picks the potentials, interpolates their positions,
 * tests them against the frustum, settles and sorts the icons, and last projects every potential.
 * CollectMainViewIcons runs after it on the same lists, steps the fades and queues what was
 * projected. The passes share the view's render and icon records, where the frame counter tells a
 * current value from one left by an earlier frame.
 */
#include "input/mainview/MainViewClassification.h"

#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IFleet.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/IUserInterface.h"
#include "facets/presentation/MainViewIcons.h"
#include "facets/production/IBuildOverTime.h"
#include "files/Settings.h"
#include "foundation/GameClock.h"
#include "foundation/text/Format.h"
#include "galaxy/Galaxy.h"
#include "input/GroupSelection.h"
#include "input/mainview/MainViewCamera.h"
#include "media/display/InputDevices.h"

#include <algorithm>
#include <vector>

namespace Tarv {

namespace {

// A star's system icon reaches this many times its visibility distance.
constexpr float kStarSystemIconReach = 10.0f;

bool IsOrbitBody(const Entity& entity)
{
    return entity.GetIPlanet() || entity.GetIStar();
}

bool IsMeshVisible(Entity& entity, int32_t view)
{
    IMesh* mesh = entity.GetIMesh();
    return entity.GetIRender() && mesh && mesh->IsMeshVisibleInView(view);
}

void InterpolateRenderBasis(Entity& entity, const MainViewEntityLists& lists)
{
    if (IRender* render = entity.GetIRender())
        render->ComputeRenderBasis(lists.cameraIndex, lists.frameCounter, render->GetFadeFraction(GetGameTick(), 0.0f));
}

// The fleet of a leader, once.
void AddFleetOfLeader(Entity& entity, EntityList& fleets)
{
    const IFleetMember* member = entity.GetIFleetMember();
    Entity* fleet = member ? member->GetFleet() : nullptr;
    // A leader can be both a mesh and an icon in one frame, so the fleet may already be listed.
    if (fleet && member->GetFleetLeader() == &entity && !fleets.Contains(fleet))
        fleets.PushBack(fleet);
}

// The entity must have a render and a spatial facet, which ClassifyMainView checks before it makes
// anything a potential.
const GalaxyPosition& RenderPosition(Entity& entity, const MainViewEntityLists& lists)
{
    IRender& render = *entity.GetIRender();
    return render.GetRenderBasis(lists.cameraIndex, lists.frameCounter, entity.GetISpatial()->GetBasis()).position;
}

void ProjectToScreen(Entity& entity, const MainViewEntityLists& lists, const MainViewCamera& camera)
{
    IRender& render = *entity.GetIRender();
    const Vector3 offset = RenderPosition(entity, lists).GetOffsetTo(camera.GetPosition());
    Point point;
    float depth = 0.0f;
    const bool inFront = camera.ProjectOffsetToScreenPoint(offset, point, depth);
    // A potential behind the eye is still recorded for this frame, with size 0.
    const int32_t size = inFront ? camera.GetSphereScreenSize(offset, render.GetRenderRadius()) : 0;
    render.SetScreenProjection(lists.cameraIndex, lists.frameCounter, inFront, point, size);
}

float CameraDistance(const Entity& entity, int32_t view)
{
    const RenderViewRecord* record = entity.GetIRender()->GetViewRecord(view);
    // Without a record the entity counts as nearest, so it sorts to the end of the icons.
    return record ? record->cameraDistance : 0.0f;
}

} // namespace

void MainViewEntityLists::Clear()
{
    meshes.Clear();
    nearPlanets.Clear();
    icons.Clear();
    fleets.Clear();
    systemPlanets.Clear();
}

bool IsStarVisibleInView(const Entity& star, const MainViewEntityLists& lists)
{
    const IRender* render = star.GetIRender();
    const RenderViewRecord* record = render ? render->GetViewRecord(lists.cameraIndex) : nullptr;
    // A distance from an earlier frame does not count, so UpdateDistance must have run for the
    // star in this frame.
    if (!star.GetIStar() || !record || record->distanceFrame != lists.frameCounter)
        return false;
    // With a render radius of 100 and a multiplier of 5 the reach is 10 x 100 x 5 = 5000; a star
    // at exactly that distance is already out.
    const float reach = kStarSystemIconReach * render->GetRenderRadius() *
                        GetGameplayConstants().visibilityDistance.starRadiusMultiplier;
    return record->cameraDistance < reach;
}

// Stars and planets are settled by their mesh and their own switches alone and return early.
// Everything else needs both a mesh and a render facet and goes through the orbit body and
// construction rules below.
bool IsMainViewPotential(Entity& entity, int32_t cameraIndex, const MainViewSwitches& switches)
{
    const bool meshVisible = IsMeshVisible(entity, cameraIndex);
    if (entity.GetIStar())
        return meshVisible || switches.forceStarMeshes;
    if (entity.GetIPlanet())
        return meshVisible || switches.forcePlanetMeshes || switches.frontEnd;
    if (!entity.GetIMesh() || !entity.GetIRender())
        return false;
    bool visible = meshVisible || switches.forceOtherMeshes;
    // With icons switched off and no modifier held, an entity without a visible mesh still passes
    // while the mesh of the body it orbits is visible. An entity that is its own orbit body was
    // already tested above.
    if (!visible && !GetSettings().GetBool(kSettingShowMainViewIcons) && !IsModifierHeld()) {
        Entity* body = GetEntityOrbitBody(&entity);
        visible = body && body != &entity && IsMeshVisible(*body, cameraIndex);
    }
    const IBuildOverTime* build = entity.GetIBuildOverTime();
    // Checked last so that it overrules the mesh, the force switch and the orbit body alike.
    if (build && build->IsUnstartedAndForeignToLocalSide())
        return false;
    return visible;
}

bool ShouldShowMainViewIcon(Entity& entity, int32_t cameraIndex)
{
    IMainViewIcon* icon = entity.GetIMainViewIcon();
    const bool show = icon && entity.GetIRender() && icon->IsIconShownInView(cameraIndex);
    const IBuildOverTime* build = entity.GetIBuildOverTime();
    // Another player's structure shows no icon until its construction has passed 0 percent,
    // whatever the icon facet answers.
    if (build && !IsOwnedByLocalPlayer(entity) && build->GetConstructionPerc() <= 0.0f)
        return false;
    return show;
}

void ClassifyMainView(const Galaxy& galaxy, MainViewEntityLists& lists, const MainViewCamera& camera,
                      const MainViewSwitches& switches)
{
    const int32_t view = lists.cameraIndex;
    const int32_t stamp = lists.frameCounter;
    std::vector<Entity*> potentials;
    for (Entity* entity : galaxy.SpatialEntities()) {
        IRender* render = entity->GetIRender();
        const ISpatial* spatial = entity->GetISpatial();
        if (!render || !spatial)
            continue;
        // Distances are taken for every entity with both facets, not just the potentials, because
        // IsStarVisibleInView later rejects a star whose distance is not from this frame.
        render->UpdateDistance(view, stamp, camera.GetPosition(), spatial->GetBasis().position);
        if (IsMainViewPotential(*entity, view, switches))
            potentials.push_back(entity);
    }
    // This pass must finish before the next one, which tests the interpolated positions against
    // the frustum; the projection at the end reads them too.
    for (Entity* entity : potentials)
        InterpolateRenderBasis(*entity, lists);

    std::vector<Entity*> candidates;
    for (Entity* entity : potentials) {
        RenderViewRecord& record = *entity->GetIRender()->GetViewRecord(view);
        record.potentialFrame = stamp;
        const Vector3 centre = RenderPosition(*entity, lists).GetOffsetTo(camera.GetPosition());
        // Both 1 (inside) and 2 (across the bounds) count as in view.
        if (camera.ClassifySphere(centre, entity->GetIRender()->GetRenderRadius()) != 0) {
            lists.meshes.PushBack(entity);
            record.inViewFrame = stamp;
            AddFleetOfLeader(*entity, lists.fleets);
        }
        if (IsOrbitBody(*entity))
            lists.nearPlanets.PushBack(entity);
        // A potential outside the frustum can still become an icon; whether it is on screen is
        // decided when the icons are collected.
        if (entity->GetIMainViewIcon())
            candidates.push_back(entity);
    }

    // Shown and hidden icons turn, then the shown and the fading are icons.
    const float now = IUserInterface::NowSeconds();
    std::vector<Entity*> icons;
    for (Entity* entity : candidates) {
        IMainViewIcon::ViewRecord& record = *entity->GetIMainViewIcon()->GetIconViewRecord(view);
        const bool shown = ShouldShowMainViewIcon(*entity, view);
        // The fade restarts only when the state flips. Restarting it each frame would keep it from
        // getting anywhere.
        if (shown != record.shown) {
            record.shown = shown;
            record.RestartFade(now);
        }
        // A hidden icon stays listed until its fade has run down to 0, so it can fade out instead
        // of vanishing at once.
        if (record.shown || record.fade > 0.0f) {
            icons.push_back(entity);
            AddFleetOfLeader(*entity, lists.fleets);
        }
    }
    // Farthest first; equal distances keep their order.
    std::stable_sort(icons.begin(), icons.end(), [view](const Entity* a, const Entity* b) {
        return CameraDistance(*a, view) > CameraDistance(*b, view);
    });
    for (Entity* entity : icons) {
        lists.icons.PushBack(entity);
        const IChild* child = entity->GetIPlanet() ? entity->GetIChild() : nullptr;
        // Only planets can be folded into a star's system icon; for anything else the child is
        // null and the star with it.
        const Entity* star = child ? child->GetStar() : nullptr;
        if (star && IsStarVisibleInView(*star, lists))
            lists.systemPlanets.PushBack(entity);
    }

    // Every potential is projected, in the frustum or not, because the icons read the screen point
    // as well as the meshes.
    for (Entity* entity : potentials)
        ProjectToScreen(*entity, lists, camera);
    lists.potentialCount = static_cast<int32_t>(potentials.size());
}

// Needs the lists as ClassifyMainView left them for this frame: it dereferences the icon and
// render records without a check, relying on the facets tested there.
void CollectMainViewIcons(MainViewIconList& list, const MainViewEntityLists& lists)
{
    const int32_t view = lists.cameraIndex;
    list.cameraIndex = view;
    list.frameStamp = lists.frameCounter;
    const float now = IUserInterface::NowSeconds();
    for (Entity* entity : lists.icons) {
        // Skipped before the fade step, so a folded planet's fade stands still until it is an icon
        // of its own again.
        if (lists.systemPlanets.Contains(entity))
            continue;
        IMainViewIcon& icon = *entity->GetIMainViewIcon();
        IMainViewIcon::ViewRecord& record = *icon.GetIconViewRecord(view);
        // On a reset, icons already hidden lose what is left of their fade, while shown ones go on
        // from where they are.
        if (!record.shown && list.resetFades)
            record.fade = 0.0f;
        record.StepFade(now);
        // The icon is drawn as far as it has faded in.
        record.iconAlpha = record.fade;
        const RenderViewRecord* render = entity->GetIRender()->GetViewRecord(view);
        // The stamp keeps an icon from being queued at a screen point left over from an earlier
        // frame.
        if (render->projectionFrame == lists.frameCounter && render->onScreen)
            icon.QueueIcon(view, render->screenPoint, 0.0f);
    }
    for (Entity* fleet : lists.fleets) {
        if (IMainViewIcon* icon = fleet->GetIMainViewIcon())
            icon->QueueIcon(view, {0, 0}, 0.0f);
    }
    // Both factors go back to full here, so SetMainViewIconFocus, which writes the same two
    // fields, has to run afterwards to have an effect.
    list.focusSystemIconAlpha = 1.0f;
    list.otherSystemIconAlpha = 1.0f;
    // A reset is used up by one collection.
    list.resetFades = false;
}

std::vector<std::u16string> PrintMainViewCounts(const MainViewEntityLists& lists)
{
    const std::pair<std::u16string_view, int32_t> lines[] = {
        {u"# Potentials: %d", lists.potentialCount}, {u"# Meshs: %d", lists.meshes.Count()},
        {u"# NearPlanets: %d", lists.nearPlanets.Count()}, {u"# Icons: %d", lists.icons.Count()},
        {u"# Fleets: %d", lists.fleets.Count()}};
    std::vector<std::u16string> out;
    // Each line is copied into its own string before the next call formats into the static buffer.
    for (const auto& [format, count] : lines)
        out.emplace_back(FormatToStaticBuffer(format, count));
    return out;
}

} // namespace Tarv
