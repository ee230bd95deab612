/*
 * Draws the main view's 3-D line work: range circles, order and jump lines, planet connections,
 * the trade route, gravity wells and targeting previews. DrawMainViewWorldOverlays is the entry
 * for a pass; it needs SetMainView first, opens one Prim3D line batch and sends each entity on
 * show through DrawEntityWorldOverlays, then adds the markers that belong to no single entity.
 * Shapes and lines end in DrawLine, which makes them relative to the camera. Gravity wells are
 * textured, so they are queued while the line batch is open and flushed in a batch of their own
 * after it closes. Travel lines are gathered in legs_, a buffer shared by the orders and the path
 * preview, and drawn from there.
 */
#include "input/mainview/MainViewWorldOverlays.h"

#include "entity/model/Entity.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "entity/model/EntityDefCallback.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/HyperspaceGeometry.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IFleet.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/orders/IOrder.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/IUserInterface.h"
#include "facets/presentation/MainViewIcons.h"
#include "foundation/math/Matrix3.h"
#include "files/Settings.h"
#include "galaxy/Galaxy.h"
#include "input/Selection.h"
#include "input/UserInputSystem.h"
#include "input/camera/CameraController.h"
#include "input/mainview/InstantActionRangeTable.h"
#include "input/mainview/MainViewCamera.h"
#include "input/mainview/MainViewClassification.h"
#include "input/mainview/MainViewIconAlpha.h"
#include "input/camera/CursorPlanes.h"
#include "input/mainview/UserInterface.h"
#include "media/display/InputDevices.h"
#include "media/render/FileTexture.h"
#include "media/render/TextureSystem.h"
#include "media/scene/SceneEffects.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tarv {

namespace {

// The held identifiers the markers follow.
constexpr int32_t kInputShowWeaponRanges = 8;
constexpr int32_t kInputShowTravelLines = 10;
constexpr int32_t kInputShowPlanetConnections = 11;

// The travel-line kinds of the colour table by the order's class.
constexpr std::u16string_view kMovingLine = u"Moving";
constexpr std::u16string_view kHyperspacingLine = u"Hyperspacing";
constexpr std::u16string_view kAttackingLine = u"Attacking";

// Linear in each channel, alpha included, and t is not clamped: t = 0 gives a, t = 1 gives b, and
// from red 0.2 to red 0.6 a t of 0.25 gives 0.3.
Color Mix(const Color& a, const Color& b, float t)
{
    return Color{a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
                 a.alpha + (b.alpha - a.alpha) * t};
}

// The distance is in world units as long as the direction has unit length. A negative distance
// walks backwards, which DrawTravelLine uses to pull in a line's end.
GalaxyPosition Along(const GalaxyPosition& from, const Vector3& direction, float distance)
{
    return from.Offset(direction * distance);
}

// The entity must have a spatial facet; callers test for it first. This is the simulation's live
// position, which can differ from the one the view draws at, see RenderPositionOf and
// DrawingBasisOf.
const GalaxyPosition& PositionOf(const Entity& entity)
{
    return entity.GetISpatial()->GetBasis().position;
}

// An entity that is no orbit body counts as unexplored.
bool IsExploredLocally(const Entity& body)
{
    const IOrbitBody* facet = body.GetIOrbitBody();
    return facet && facet->IsExploredByLocalPlayer();
}

// Decides which entities draw their order lines in pass 1; modules and starbases draw theirs in
// pass 0.
bool IsShip(const Entity& entity)
{
    return entity.GetICapitalShip() || entity.GetIFrigate() || entity.GetISquad();
}

// A move to another star than the one it starts at is a jump.
std::u16string_view MoveLineKindOf(const Entity* startBody, const Entity* goal)
{
    // If the star of either end is unknown, the move is taken for an ordinary one and not for a
    // jump.
    const Entity* from = GetStarOfBody(startBody);
    const Entity* to = GetStarOfBody(goal);
    return from && to && from != to ? kHyperspacingLine : kMovingLine;
}

// Attacks and bombings, jumps to another star than the one the order
// starts at, and every other move.
std::u16string_view LineKindOf(const OrderSegment& segment, const Entity* startBody)
{
    // A range test on the kind's value: it relies on the attack and bombing kinds lying next to
    // each other between these two. A new attack kind numbered outside them would get a move's
    // colour.
    const int32_t kind = segment.kind;
    if (kind >= OrderKind::kAttack && kind <= OrderKind::kBombAuto)
        return kAttackingLine;
    return MoveLineKindOf(startBody, segment.target);
}

// The steps of a move queue that go somewhere.
bool HasDestination(const MoveSegment& step)
{
    // A finished step is left out so that the line starts with what is still to be travelled. A
    // step that has a target but none of these flags adds no leg.
    return !step.done && step.target &&
           (step.goToPosition || step.goThruPosition || step.goToMovingPosition || step.exitGravityWell ||
            step.hyperspaceToPosition || step.avoidCollision);
}

// The module kinds whose abilities reach over a range around them.
bool ShowsAbilityRanges(PlanetModuleRoleType type)
{
    return type == PlanetModuleRoleType::REPAIRPLATFORM || type == PlanetModuleRoleType::JUMPBLOCKER ||
           type == PlanetModuleRoleType::ANTIMATTERRECHARGER || type == PlanetModuleRoleType::NANOWEAPONJAMMER;
}

// The modules' answers read the planet only.
const PlanetModules* ModulesOf(const Entity* entity)
{
    // A null entity and an entity that is no planet both end in null, so callers need test one
    // pointer only. The cast serves the accessor; what comes out is const again.
    IPlanet* planet = entity ? const_cast<Entity*>(entity)->GetIPlanet() : nullptr;
    return planet ? planet->GetModules() : nullptr;
}

} // namespace

// A snapshot of what is held at the moment of the call. Nothing is latched, so it has to be read
// again before a released key shows.
MainViewOverlayInputs MainViewOverlayInputs::Read()
{
    const UserInputSystem& input = GetUserInputSystem();
    MainViewOverlayInputs out;
    out.showTravelLines = input.IsPressed(kInputShowTravelLines);
    out.showWeaponRanges = input.IsPressed(kInputShowWeaponRanges);
    out.showPlanetConnections = input.IsPressed(kInputShowPlanetConnections);
    out.modifier = IsModifierHeld();
    return out;
}

MainViewWorldOverlays::MainViewWorldOverlays(UserInterface& ui, const Selection& selection, const Galaxy& galaxy)
    : ui_(ui), selection_(selection), galaxy_(galaxy)
{
}

MainViewWorldOverlays::~MainViewWorldOverlays()
{
    // After an explicit Shutdown this does nothing more, because the texture pointer is already
    // null.
    Shutdown();
}

// The pointers are kept, not owned, so they must stay valid until they are replaced. Null is
// allowed: without a camera or lists a pass draws nothing, and without the icon list IconAlphaOf
// answers full alpha.
void MainViewWorldOverlays::SetMainView(const MainViewCamera* camera, const MainViewEntityLists* lists,
                                        const MainViewIconList* icons)
{
    camera_ = camera;
    lists_ = lists;
    icons_ = icons;
}

void MainViewWorldOverlays::Init()
{
    // A second Init must not acquire again: one pointer is held, and Shutdown gives back one
    // reference.
    if (!gravityWell_)
        gravityWell_ = GetTextureSystem().AcquireFileTexture(u"gravitywell", TextureLoadOptions{});
    // Restarted even when the texture is already held, so the travel-line pulse begins at its
    // start.
    pulseTimer_.Start();
}

void MainViewWorldOverlays::Shutdown()
{
    if (gravityWell_)
        GetTextureSystem().ReleaseFileTexture(gravityWell_);
    // Cleared so that a later Init acquires the texture again and a second Shutdown does not
    // release it twice.
    gravityWell_ = nullptr;
}

// Pass 0 carries the planet connections and the order lines of modules and starbases; pass 1 the
// ships' order lines, the orbit wells and the targeting previews other than mode 4's. Weapon and
// ability ranges, the trade route and the mode 4 preview do not look at the pass.
void MainViewWorldOverlays::DrawMainViewWorldOverlays(int32_t pass)
{
    // The camera and the lists are dereferenced below without further tests, so this check has to
    // stay ahead of them.
    if (!worldOverlaysOn || !gameRunning || !camera_ || !lists_)
        return;
    Prim3D& prim3D = GetPrim3D();
    // Lines added from here to Stop share this one batch, so nothing called in between may start
    // another.
    prim3D.Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
    const Entity* focused = ui_.GetFocusedEntity();
    // Orbit bodies have their own loop over nearPlanets, and the focused entity comes with the
    // selection further down. Leaving both out here keeps the two lists from drawing them a second
    // time.
    auto drawnAsMember = [&](const Entity* entity) { return entity != focused && !entity->GetIOrbitBody(); };
    for (Entity* entity : lists_->meshes) {
        if (drawnAsMember(entity))
            DrawEntityWorldOverlays(pass, *entity);
    }
    const IntSize screen = camera_->GetScreenSize();
    const IntRect screenRect{0, 0, screen.width, screen.height};
    for (Entity* entity : lists_->icons) {
        const RenderViewRecord* record = entity->GetIRender()->GetViewRecord(lists_->cameraIndex);
        // A record keeps its rectangle from the last frame it was projected in. The frame
        // comparison rejects such leftovers, which would otherwise let an icon through by where it
        // used to be.
        if (drawnAsMember(entity) && record && record->projectionFrame == lists_->frameCounter &&
            record->onScreen && RectsOverlap(record->screenRect, screenRect))
            DrawEntityWorldOverlays(pass, *entity);
    }
    for (Entity* entity : lists_->nearPlanets)
        DrawEntityWorldOverlays(pass, *entity);
    // These get their overlays whether or not the view lists hold them, so a selected ship off
    // screen still shows its order lines. Orbit bodies are left to the loop above.
    for (Entity* entity : {selection_.Primary(), ui_.GetFocusedEntity(), selection_.PreviousPrimary()}) {
        if (entity && !entity->GetIOrbitBody())
            DrawEntityWorldOverlays(pass, *entity);
    }
    DrawPreviewedAbility();
    DrawPlanetConnections(pass);
    DrawTradeNetwork();
    DrawTargetingPreviews(pass);
    // The line batch must be closed before FlushWellQuads, which starts a triangle batch on the
    // same Prim3D.
    prim3D.Stop();
    FlushWellQuads();
}

void MainViewWorldOverlays::DrawPlanetConnections(int32_t pass)
{
    // One of four is enough: the setting, the held key, the modifier, or targeting mode 2, whose
    // preview is itself a path from body to body.
    const bool wanted = GetSettings().GetBool(kSettingShowConnections) || inputs.showPlanetConnections ||
                        inputs.modifier || ui_.targeting.mode == 2;
    if (pass != 0 || !wanted)
        return;
    for (const Entity* connection : galaxy_.EntitiesOfType(EntityType::PlanetConnection)) {
        // A lane lacking an end, or with an end that has no place in space, is skipped. PositionOf
        // and DrawCultureShare rely on this test.
        const IPlanetConnection* lane = connection->GetIPlanetConnection();
        const Entity* a = lane ? lane->endPointA : nullptr;
        const Entity* b = lane ? lane->endPointB : nullptr;
        if (!a || !b || !a->GetISpatial() || !b->GetISpatial())
            continue;
        const bool wormhole = lane->type == PlanetConnectionType::Wormhole;
        // A wormhole stays hidden until the local player has explored both of its ends; showing it
        // earlier would give away where it leads. Other lanes are drawn whatever has been
        // explored.
        if (wormhole && !(IsExploredLocally(*a) && IsExploredLocally(*b)))
            continue;
        // The stronger end decides, so a lane stays visible while either icon does: ends at 0.2
        // and 0.9 give 0.9.
        const float alpha = std::max(IconAlphaOf(*a), IconAlphaOf(*b));
        const Color colour = Named(wormhole ? u"wormholeConnectionColor" : u"connectionColor", alpha);
        DrawLine(PositionOf(*a), PositionOf(*b), colour, colour);
        if (!wormhole)
            DrawCultureShare(*connection, alpha);
    }
}

// Each end's leading player holds the lane from its end as far as its
// points out of 100 reach, in its colour tinted by the culture colour.
void MainViewWorldOverlays::DrawCultureShare(const Entity& connection, float alpha)
{
    // Needs the connection facet and both end points with their positions, as
    // DrawPlanetConnections has checked.
    const IPlanetConnection& lane = *connection.GetIPlanetConnection();
    const Color culture = Named(u"cultureConnectionColor", alpha);
    auto drawFrom = [&](const PlayerCultureInfoWithLeader& end, const Entity& from, const Entity& to) {
        const PlayerCultureInfo leader = end.GetLeaderInfo();
        // Capped at the whole lane: 45 points give 0.45 of its length, 150 points give 1.
        const float share = std::min(1.0f, leader.culturePoints / 100.0f);
        // A negative player index means the end has no leader. Shares too small to see are dropped
        // as well.
        if (leader.playerIndex < 0 || std::fabs(share) < kMinCultureShare)
            return;
        // Without a colour source the player's colour is white, which leaves the culture colour
        // unchanged in the product below.
        const Color player = colors_ ? colors_->GetPlayerDisplayColor(leader.playerIndex) : Color{1.0f, 1.0f, 1.0f, 1.0f};
        const Color colour{culture.red * player.red, culture.green * player.green, culture.blue * player.blue,
                           culture.alpha * player.alpha};
        const GalaxyPosition& start = PositionOf(from);
        // Throughout this code x.GetOffsetTo(y) is the vector from y to x. Here it points from
        // this end to the other; swapping the two would draw the share away from the lane. With a
        // share of 0.45, a lane 1000 long is covered for its first 450.
        DrawLine(start, start.Offset(PositionOf(to).GetOffsetTo(start) * share), colour, colour);
    };
    drawFrom(lane.playerCultureInfoFromA, *lane.endPointA, *lane.endPointB);
    drawFrom(lane.playerCultureInfoFromB, *lane.endPointB, *lane.endPointA);
}

void MainViewWorldOverlays::DrawTradeNetwork()
{
    if (!colors_ || !colors_->IsCursorInTradeNetworkArea())
        return;
    const int32_t local = galaxy_.GetLocalPlayerIndex();
    // A negative local index means there is no local player, and it must not reach
    // GetPlayerEntity.
    const PlayerFacet* player = local >= 0 ? GetPlayerFacet(galaxy_.GetPlayerEntity(local)) : nullptr;
    if (!player)
        return;
    const Color colour = Named(u"normal", 1.0f);
    const Entity* previous = nullptr;
    // Joins each body to the one before it, so a path of four bodies gives three lines, and an
    // empty or single-body path gives none.
    for (const Entity* body : player->tradeNetwork.longestPath) {
        if (previous && previous->GetIRender() && body->GetIRender()) {
            const GalaxyPosition& from = RenderPositionOf(*previous);
            const GalaxyPosition& to = RenderPositionOf(*body);
            DrawTravelLine(from, to, Vector3Length(to.GetOffsetTo(from)) >= kFarApartDistance, 0.0f, 0.0f, false,
                           colour, colour);
        }
        // Moves on even when the body has no render facet. Such a body then loses the line to it
        // and the line from it, and its neighbours are not joined across the gap.
        previous = body;
    }
}

// Where the view draws the entity this frame. The entity needs both a render and a spatial facet,
// and lists_ must be set.
const GalaxyPosition& MainViewWorldOverlays::RenderPositionOf(const Entity& entity) const
{
    return entity.GetIRender()->GetRenderBasis(lists_->cameraIndex, lists_->frameCounter, entity.GetISpatial()->GetBasis())
        .position;
}

float MainViewWorldOverlays::IconAlphaOf(const Entity& entity) const
{
    if (!icons_)
        return 1.0f;
    const IRender* render = entity.GetIRender();
    // An entity that has no record in this view is treated as being at camera distance 0.
    const RenderViewRecord* record = render ? render->GetViewRecord(lists_->cameraIndex) : nullptr;
    return GetMainViewIconAlpha(entity, *icons_, 1.0f, record ? record->cameraDistance : 0.0f, ui_.GetFocusedEntity(),
                                false);
}

// Emphasis gives range circles full alpha instead of a quarter, and lets the last leg of the
// entity's order line pulse.
bool MainViewWorldOverlays::IsEmphasised(const Entity& entity) const
{
    return &entity == ui_.GetFocusedEntity() || &entity == selection_.Primary();
}

void MainViewWorldOverlays::DrawEntityWorldOverlays(int32_t pass, Entity& entity)
{
    // Three things override the highlight: the held travel-lines key for every entity, the
    // modifier for the primary selection, and focus for the focused entity.
    const bool fullAlpha = inputs.showTravelLines || (inputs.modifier && &entity == selection_.Primary()) ||
                           &entity == ui_.GetFocusedEntity();
    const IUserInterface* facet = entity.GetIUserInterface();
    // Otherwise the lines fade with the entity's highlight, and an entity without the interface
    // facet counts as not highlighted.
    const float alpha = fullAlpha ? 1.0f : facet ? facet->GetHighlightIntensity() : 0.0f;
    if (alpha <= 0.0f)
        return;
    if (IsShip(entity) && pass == 1)
        DrawOrderTravelLines(entity, alpha);
    // The highlight does not fade an orbit well: it is passed on at full strength.
    if (entity.GetIOrbitBody())
        DrawOrbitBodyOverlays(entity, pass, 1.0f);
    const IOrder* order = entity.GetIOrder();
    if ((entity.GetIPlanetModule() || entity.GetIStarBase()) && pass == 0 && IsOwnedByLocalPlayer(&entity) && order &&
        order->CanAcceptOrders())
        DrawOrderTravelLines(entity, alpha);
    if (entity.GetIWeaponOwner() && inputs.showWeaponRanges && MayShowRangeOf(entity))
        DrawWeaponRange(entity);
    // Ability ranges are for the local player's own modules, whereas MayShowRangeOf also lets the
    // weapon ranges of hostile entities through.
    if (entity.GetIPlanetModule() && inputs.showWeaponRanges && IsOwnedByLocalPlayer(&entity))
        DrawModuleAbilityRanges(entity, DrawingBasisOf(entity), IsEmphasised(entity) ? 1.0f : 0.25f, false);
}

// The local player's own, and hostile ones at a body it sees now.
bool MainViewWorldOverlays::MayShowRangeOf(const Entity& entity) const
{
    if (IsOwnedByLocalPlayer(&entity))
        return true;
    const int32_t local = galaxy_.GetLocalPlayerIndex();
    const Entity* player = local >= 0 ? galaxy_.GetPlayerEntity(local) : nullptr;
    const IPlayer* facet = player ? player->GetIPlayer() : nullptr;
    // Without a local player there is nobody to be hostile to, so the range stays hidden. Entities
    // that are neither the player's own nor hostile stop here as well.
    if (!facet || !facet->IsHostileToEntity(&entity))
        return false;
    const Entity* body = GetEntityOrbitBody(&entity);
    const IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
    const PlayerOrbitBodyInfo* info = orbitBody ? orbitBody->Knowledge().GetPlayerInfo(local) : nullptr;
    // Zero seconds since detection means the body is being detected now. One last detected 3
    // seconds ago fails, so the range does not reveal what may have changed since.
    return info && orbitBody->Knowledge().IsExploredBy(local) && info->GetSecondsSinceDetection() <= 0.0f;
}

// Turned as the entity, where the view draws it.
GalaxyBasis MainViewWorldOverlays::DrawingBasisOf(const Entity& entity) const
{
    const GalaxyBasis& live = entity.GetISpatial()->GetBasis();
    const IRender* render = entity.GetIRender();
    // With no render facet or no view there is no drawn position, and the live basis serves for
    // both parts.
    if (!render || !lists_)
        return live;
    // The orientation stays the live one and the position alone comes from the view, so a circle
    // sits on the mesh as drawn.
    return GalaxyBasis(live.orientation,
                       render->GetRenderBasis(lists_->cameraIndex, lists_->frameCounter, live).position);
}

void MainViewWorldOverlays::DrawWeaponRange(Entity& entity)
{
    // A range of zero needs no test here, since DrawOutline draws nothing for it.
    const float range = entity.GetIWeaponOwner()->GetRangeWeaponRange();
    DrawRangeCircle(DrawingBasisOf(entity), range, Named(u"attackRangeColor", IsEmphasised(entity) ? 1.0f : 0.25f));
}

// Serves modules in the game and the prototype shown while placing one. The basis is passed in
// because a prototype is drawn at the cursor's target and not at a position of its own.
void MainViewWorldOverlays::DrawModuleAbilityRanges(const Entity& module, const GalaxyBasis& basis, float alpha,
                                                    bool prototype)
{
    const IPlanetModule* facet = module.GetIPlanetModule();
    IAbilityContainer* container = const_cast<Entity&>(module).GetIAbilityContainer();
    if (!facet || !container || !ShowsAbilityRanges(facet->GetPlanetModuleType()))
        return;
    EntityDefCallback* definitions = GetEntityDefCallback();
    const std::span<EntityDefName, IAbilityContainer::kSlotCount> names = container->GetAbilityDefNames();
    for (int32_t slot = 0; slot < IAbilityContainer::kSlotCount; ++slot) {
        // A module in the game shows the abilities it really holds, and an empty slot shows
        // nothing.
        if (!prototype) {
            if (const IAbility* held = GetAbilityInSlot(module, slot))
                DrawAbilityRange(*held, held->GetLevel(false), basis, alpha);
            continue;
        }
        // A prototype holds no abilities: those its module would get.
        Entity* ability = definitions && names[slot].IsSet()
                              ? definitions->GetPrototypeEntity(names[slot], GetEntityPlayerIndex(&module))
                              : nullptr;
        // The level is raised to at least 0, so that the range table is not asked for a negative
        // level.
        if (const IAbility* granted = ability ? ability->GetIAbility() : nullptr)
            DrawAbilityRange(*granted, std::max(0, granted->GetLevel(false)), basis, alpha);
    }
}

void MainViewWorldOverlays::DrawAbilityRange(const IAbility& ability, int32_t level, const GalaxyBasis& basis,
                                             float alpha)
{
    // Filled by the search below and read after it succeeds. An ability without a range table
    // draws no circle.
    BuffLevelFloatTable table;
    if (ability.Definition() && FindInstantActionRangeTable(*ability.Definition(), kRangeTableSearchDepth, table))
        DrawRangeCircle(basis, table.GetValueForLevel(level), Named(u"abilityRangeColor", alpha));
}

void MainViewWorldOverlays::DrawPreviewedAbility()
{
    // GetPreviewedAbility fills both through references, so they are tested after the call, in the
    // same condition.
    Entity* entity = nullptr;
    int32_t slot = -1;
    if (!lists_ || !colors_ || !colors_->GetPreviewedAbility(entity, slot) || !entity || !entity->GetISpatial())
        return;
    const IRender* render = entity->GetIRender();
    const RenderViewRecord* record = render ? render->GetViewRecord(lists_->cameraIndex) : nullptr;
    const IAbility* ability = GetAbilityInSlot(*entity, slot);
    // The entity must have been projected in the current frame; a record from an earlier one does
    // not count.
    if (record && record->projectionFrame == lists_->frameCounter && ability)
        DrawAbilityRange(*ability, ability->GetLevel(false), DrawingBasisOf(*entity), 1.0f);
}

CameraViewFrame MainViewWorldOverlays::CursorFrame() const
{
    // Without a camera or lists this is a default frame, so callers need no test of their own.
    return camera_ && lists_ ? camera_->GetCursorFrame(ui_.CursorPosition(), lists_->frameCounter) : CameraViewFrame{};
}

Entity* MainViewWorldOverlays::GetPreviewedTarget() const
{
    if (galaxy_.GetLocalPlayerIndex() < 0 || !camera_)
        return nullptr;
    // The body under the cursor is preferred. If the controller is missing or finds no body there,
    // the one nearest to the camera is used instead.
    if (controller_) {
        const ZoomFocusPos focus = controller_->ComputeZoomFocusAtCursor(1.0f, false, false);
        if (focus.isValid && focus.orbitBody)
            return focus.orbitBody;
    }
    return ui_.FindNearestOrbitBody(camera_->GetPosition());
}

// Mode 5 previews a path and mode 4 a module's placement; the others go to DrawTargetingPreview,
// which draws a path for mode 2 and ability ranges for mode 3.
void MainViewWorldOverlays::DrawTargetingPreviews(int32_t pass)
{
    const int32_t mode = ui_.targeting.mode;
    if (pass == 1) {
        const TargetIndicator indicator = ui_.UpdateTargetIndicator(mode, GetPreviewedTarget());
        if (indicator.actor && indicator.target && mode == 5)
            DrawPathPreview(indicator);
        else if (indicator.actor && indicator.target && mode != 4)
            DrawTargetingPreview(indicator);
    }
    if (mode != 4)
        return;
    const TargetIndicator indicator = ui_.UpdateTargetIndicator(mode, GetPreviewedTarget());
    // Placement needs a target but no actor, unlike the previews above.
    if (indicator.target)
        DrawModulePlacementPreview(indicator, indicator.GetTargetPosition(CursorFrame()));
}

void MainViewWorldOverlays::DrawTargetingPreview(const TargetIndicator& indicator)
{
    if (!indicator.actor || !indicator.target)
        return;
    const int32_t mode = ui_.targeting.mode;
    if (mode == 2) {
        DrawPathPreview(indicator);
        return;
    }
    const Entity* caster = ui_.targeting.caster;
    // The caster is used in mode 3 alone; in other modes the ability stays null and the next check
    // ends the preview.
    const IAbility* ability = mode == 3 && caster ? GetAbilityInSlot(*caster, ui_.targeting.abilityIndex) : nullptr;
    if (!ability || !ability->Definition() || !caster->GetISpatial())
        return;
    const int32_t level = ability->GetLevel(false);
    const Color colour = Named(u"abilityRangeColor", 1.0f);
    BuffLevelFloatTable table;
    // The first circle is how far the caster reaches. Depth 0 keeps this search shallower than the
    // one in DrawAbilityRange.
    if (FindInstantActionRangeTable(*ability->Definition(), 0, table))
        DrawRangeCircle(DrawingBasisOf(*caster), table.GetValueForLevel(level), colour);
    // The second circle is the range of a buff the ability applies, drawn around the target. It
    // reuses the table, which is possible because the first circle has been drawn by now.
    if (indicator.target->GetISpatial() &&
        FindAppliedBuffRangeTable(*ability->Definition(), kRangeTableSearchDepth, table)) {
        // Turned as the target, but centred on the position the indicator works out from the
        // cursor, which need not be the target's own.
        const GalaxyBasis at(DrawingBasisOf(*indicator.target).orientation, indicator.GetTargetPosition(CursorFrame()));
        DrawRangeCircle(at, table.GetValueForLevel(level), colour);
    }
}

// Through the bodies between, as a queued move would go.
void MainViewWorldOverlays::DrawPathPreview(const TargetIndicator& indicator)
{
    if (!indicator.actor || !indicator.target || !indicator.actor->GetISpatial() || !indicator.target->GetISpatial())
        return;
    Entity& actor = *indicator.actor;
    // legs_ is shared with CollectTravelLegs, so it is cleared before filling and drawn before
    // anything else can fill it.
    legs_.clear();
    Entity* start = GetEntityOrbitBody(&actor);
    Entity* goal = GetEntityOrbitBody(indicator.target);
    const std::u16string_view kind = MoveLineKindOf(start, goal);
    // A copy that AddJumpLegs moves along, so the last leg starts at the last body passed, or at
    // the actor if no bodies lie between.
    GalaxyPosition from = PositionOf(actor);
    AddJumpLegs(actor, start, goal, kind, from);
    legs_.push_back({from, indicator.GetTargetPosition(CursorFrame()), kind});
    DrawLegs(1.0f, false);
}

void MainViewWorldOverlays::DrawModulePlacementPreview(const TargetIndicator& indicator, const GalaxyPosition& target)
{
    Entity* planet = indicator.target;
    const PlanetModules* modules = ModulesOf(planet);
    if (!modules || !planet->GetISpatial())
        return;
    EntityDefName name = ui_.targeting.moduleDef;
    Matrix3 orientation = planet->GetISpatial()->GetBasis().orientation;
    // DrawOutline uses the rows of this matrix as the axes of its circle. Rows that are scaled or
    // not at right angles would turn the ring into an ellipse of the wrong size.
    OrthonormalizeBasis(orientation);
    const GalaxyBasis ring(orientation, DrawingBasisOf(*planet).position);
    const Color highlight = Named(u"highlight", 1.0f);
    // The two rings bound the area around the planet in which the module may stand.
    DrawRangeCircle(ring, modules->GetMinModulePlacementRadius(name), highlight);
    DrawRangeCircle(ring, modules->GetMaxModulePlacementRadius(name), highlight);
    // The check a click makes: the builder's modules, its owner's prototype.
    const Entity* builder = ui_.targeting.builder ? ui_.targeting.builder : planet;
    EntityDefCallback* definitions = GetEntityDefCallback();
    Entity* prototype = definitions ? definitions->GetPrototypeEntity(name, GetEntityPlayerIndex(builder)) : nullptr;
    const IPlanetModule* module = prototype ? prototype->GetIPlanetModule() : nullptr;
    if (!module)
        return;
    const PlanetModules* building = ModulesOf(builder);
    // Anything but CanBuild, and also a builder without modules, colours the footprint as
    // negative.
    const bool passes = building && building->CheckModulePlacement(name, nullptr, target, false, false, false) ==
                                        CanBuildModuleStatus::CanBuild;
    const GalaxyBasis at(orientation, target);
    const IPlanetModuleDefinition* definition = module->GetModuleDefinition();
    // A missing definition gives a radius of 0, for which no footprint is drawn.
    DrawRangeCircle(at, definition ? definition->placementRadius : 0.0f, Named(passes ? u"positive" : u"negative", 1.0f));
    if (const IWeaponOwner* weapons = prototype->GetIWeaponOwner())
        DrawRangeCircle(at, weapons->GetRangeWeaponRange(), Named(u"attackRangeColor", 1.0f));
    DrawModuleAbilityRanges(*prototype, at, 1.0f, true);
}

void MainViewWorldOverlays::DrawOrderTravelLines(Entity& entity, float alpha)
{
    const IOrder* order = entity.GetIOrder();
    if (!order || order->Segments().IsEmpty() || !IsOwnedByLocalPlayer(&entity) || !order->CanAcceptOrders())
        return;
    const IFleetMember* member = entity.GetIFleetMember();
    // A follower is a ship in a fleet led by another one. Ships without a fleet, and the leader
    // itself, keep the full strength.
    const bool follower = member && member->GetFleet() && member->GetFleetLeader() != &entity;
    // Followers' lines are halved so that a fleet's nearly identical orders do not crowd the view:
    // a highlight of 0.8 gives 0.4. The primary selection is exempt even when it is a follower.
    const float lineAlpha = (follower && &entity != selection_.Primary() ? 0.5f : 1.0f) * alpha;
    CollectTravelLegs(entity, *order);
    DrawLegs(lineAlpha, IsEmphasised(entity));
}

void MainViewWorldOverlays::DrawLegs(float alpha, bool pulseLast)
{
    for (size_t i = 0; i < legs_.size(); ++i) {
        const TravelLeg& leg = legs_[i];
        // The colour table is keyed by prefix and kind, for instance "travelLineBaseColor:Moving".
        // append changes the string itself, which is why it is assigned anew before the second
        // lookup.
        std::u16string name = u"travelLineBaseColor:";
        const Color base = Named(name.append(leg.kind), alpha);
        name = u"travelLinePulseColor:";
        const Color pulse = Named(name.append(leg.kind), alpha);
        // At most one leg pulses, the last, and a leg of kFarApartDistance or longer is drawn
        // plain even then.
        DrawTravelLine(leg.from, leg.to, Vector3Length(leg.to.GetOffsetTo(leg.from)) >= kFarApartDistance, 0.0f, 0.0f,
                       pulseLast && i + 1 == legs_.size(), base, pulse);
    }
}

// The running order goes the way its moves run: out of the well, the
// jump, the approach. An order queued behind it goes from where the one
// before ends, jumping from body to body along the path the entity would
// take. Every line of an order has the order's colour; an ability used on
// an entity reaches it from the entity itself.
void MainViewWorldOverlays::CollectTravelLegs(Entity& entity, const IOrder& order)
{
    // from and body carry the end of one order over to the next: the point where its line starts,
    // and the orbit body that tells whether it is a jump.
    legs_.clear();
    const IMove* move = entity.GetIMove();
    GalaxyPosition from = PositionOf(entity);
    Entity* body = GetEntityOrbitBody(&entity);
    bool running = true;
    for (const OrderSegment& segment : order.Segments()) {
        const std::u16string_view kind = LineKindOf(segment, body);
        // An ability order leaves from and body as they are, so the next order's line does not
        // start at the ability's target.
        if (IsAbilityOrderKind(segment.kind)) {
            if (segment.target && segment.target->GetISpatial())
                legs_.push_back({PositionOf(entity), PositionOf(*segment.target), kind});
        } else if (running && move && !move->IsEmpty()) {
            for (const MoveSegment& step : move->Segments()) {
                if (!HasDestination(step))
                    continue;
                // Each step starts where the one before ended, so the legs form one unbroken line
                // from the entity.
                const GalaxyPosition to = move->GetDestinationPosition(step, true);
                legs_.push_back({from, to, kind});
                from = to;
            }
            // The next order is then judged from the body where these moves finish, not from where
            // the entity is now.
            body = GetEntityOrbitBody(move->GetFinalMoveTarget());
        } else if (segment.target && segment.target->GetISpatial()) {
            Entity* goal = GetEntityOrbitBody(segment.target);
            AddJumpLegs(entity, body, goal, kind, from);
            // An entity that can move is asked where such a move would really end; without a move
            // facet the target's position plus the order's offset has to do.
            const GalaxyPosition to = move ? move->GetDestinationPosition(order.MakeMoveSegment(segment, segment.target), true)
                                           : PositionOf(*segment.target).Offset(segment.offset);
            legs_.push_back({from, to, kind});
            from = to;
            body = goal;
        }
        // The entity's move queue belongs to the first order. Reading it for a later one would
        // draw the same steps again.
        running = false;
    }
}

// A leg to each body the path passes between the two, ending at the last
// of them before the goal.
void MainViewWorldOverlays::AddJumpLegs(Entity& entity, Entity* start, Entity* goal, std::u16string_view kind,
                                        GalaxyPosition& from)
{
    // With an end missing or both the same there is nothing to pass, and from keeps its value.
    if (!start || !goal || start == goal || !entity.galaxy)
        return;
    OrbitBodyFindPathRequest request;
    request.start = start;
    request.goal = goal;
    request.travellingEntity = &entity;
    request.ApplyPlayerTravelFlags();
    EntityList route;
    // If no path is found no legs are added, and the caller's own last leg becomes a single
    // straight line to the destination.
    if (entity.galaxy->FindOrbitBodyPath(&route, request) != OrbitBodyFindPathRequest::kFound)
        return;
    for (const Entity* hop : route) {
        // The start and the goal are skipped, because the caller adds the last leg to the exact
        // destination. For the path A, B, C, D this adds legs to B and C, leaves from at C, and
        // the caller draws from C to the point at D.
        if (hop == start || hop == goal || !hop->GetISpatial())
            continue;
        legs_.push_back({from, PositionOf(*hop), kind});
        from = PositionOf(*hop);
    }
}

void MainViewWorldOverlays::DrawTravelLine(const GalaxyPosition& from, const GalaxyPosition& to, bool farApart,
                                           float startInset, float endInset, bool pulse, const Color& base,
                                           const Color& pulseColour)
{
    const Vector3 span = to.GetOffsetTo(from);
    const float length = Vector3Length(span);
    // Two equal ends would divide by zero; a zero direction also makes the insets do nothing.
    const Vector3 direction = length > 0.0f ? span * (1.0f / length) : Vector3{};
    const GalaxyPosition start = Along(from, direction, startInset);
    const GalaxyPosition end = Along(to, direction, -endInset);
    if (farApart || !pulse) {
        DrawLine(start, end, base, base);
        return;
    }
    const Vector3 line = end.GetOffsetTo(start);
    auto at = [&](float t) { return start.Offset(line * t); };
    // One timer drives every pulse, so the lines pulse in step, about once a second. It is
    // restarted by the first line that finds more than a second gone.
    float t = PulseSeconds();
    if (t > 1.0f) {
        pulseTimer_.Start();
        t = 0.0f;
    }
    // s is the front of the pulse and runs from -0.3 to 1.3, past both ends, so the pulse slides
    // in and out instead of popping. At t = 0.5, s is 0.5: a = 0.2, b = 0.4 and c = 0.5. At t = 0
    // all three are 0, at t = 1 all are 1, and the line is plain.
    const float s = 1.6f * t - 0.3f;
    const float a = std::clamp(s - 0.3f, 0.0f, 1.0f);
    const float b = std::clamp(s - 0.1f, 0.0f, 1.0f);
    const float c = std::clamp(s, 0.0f, 1.0f);
    // A piece in 15 segments whose colour runs from one end's to the other's.
    auto graded = [&](float t0, float t1, const Color& c0, const Color& c1) {
        for (int32_t i = 0; i < kPulsePieceSegments; ++i) {
            // Neighbouring segments share their end point and colour, u1 of one being u0 of the
            // next, so the gradient has no gaps or steps.
            const float u0 = static_cast<float>(i) / kPulsePieceSegments;
            const float u1 = static_cast<float>(i + 1) / kPulsePieceSegments;
            DrawLine(at(t0 + (t1 - t0) * u0), at(t0 + (t1 - t0) * u1), Mix(c0, c1, u0), Mix(c0, c1, u1));
        }
    };
    // The four pieces together cover the whole line: plain up to a, rising to the pulse colour at
    // b, falling back by c, and plain to the end.
    DrawLine(start, at(a), base, base);
    graded(a, b, base, pulseColour);
    graded(b, c, pulseColour, base);
    DrawLine(at(c), end, base, base);
}

float MainViewWorldOverlays::PulseSeconds()
{
    // Covers a pulse drawn before Init has started the timer.
    if (!pulseTimer_.IsValid())
        pulseTimer_.Start();
    return pulseTimer_.GetElapsedSeconds();
}

void MainViewWorldOverlays::DrawOrbitBodyOverlays(Entity& entity, int32_t pass, float alpha)
{
    if (pass != 1 || !worldOverlaysOn || !camera_ || !lists_)
        return;
    const IChild* child = entity.GetIChild();
    // The entity may be the star itself or a body belonging to one. Without a star nothing is
    // drawn.
    Entity* star = entity.GetIStar() ? &entity : child ? child->GetStar() : nullptr;
    IMesh* starMesh = star ? star->GetIMesh() : nullptr;
    // A star in view shows its system as one icon instead.
    if (!star || (starMesh && starMesh->IsMeshVisibleInView(0)))
        return;
    const GalaxyBasis& live = entity.GetISpatial()->GetBasis();
    Matrix3 orientation = live.orientation;
    // The rings and the well quad are built on these rows, so they must be of unit length for a
    // radius to come out true.
    OrthonormalizeBasis(orientation);
    const GalaxyBasis basis(
        orientation, entity.GetIRender()->GetRenderBasis(lists_->cameraIndex, lists_->frameCounter, live).position);
    const int32_t local = galaxy_.GetLocalPlayerIndex();
    const float exit =
        GetHyperspaceExitRadius(entity, local >= 0 ? galaxy_.GetPlayerEntity(local) : nullptr);
    const int32_t mode = ui_.targeting.mode;
    // The well's picture and its rings are decided separately, so either can show without the
    // other. The quad's side is the diameter, twice the exit radius, times the picture's scale.
    if (ui_.ShouldShowOrbitWell(entity, mode))
        QueueGravityWell(basis, 2.0f * kGravityWellScale * exit, alpha);
    if (ui_.IsOrbitWellTargetable(mode, entity))
        DrawOrbitWellRings(entity, basis, exit, ui_.GetOrbitWellTargetHeight(mode, entity), alpha);
}

void MainViewWorldOverlays::DrawOrbitWellRings(Entity& entity, const GalaxyBasis& basis, float exit, float height,
                                               float alpha)
{
    float inner = 0.0f;
    float outer = 0.0f;
    ui_.GetPlacementRange(entity, inner, outer);
    // ring can be lifted off the body's plane, while basis stays in it for the move-area circle
    // below.
    GalaxyBasis ring = basis;
    float ringExit = exit;
    // At height 0, or with the alternate interface off, the rings lie in the body's own plane at
    // their full radii.
    if (height != 0.0f && alternateZInterface) {
        inner = CircleRadiusAtHeight(inner, height);
        outer = CircleRadiusAtHeight(outer, height);
        ringExit = CircleRadiusAtHeight(exit, height);
        // Lifted along the body's own up axis, row 1, so the ring stays parallel to its plane.
        ring.position = basis.position.Offset(basis.orientation.Row(1) * height);
        DrawAlternateZ(entity, ring, height, alpha);
    }
    const Color planetRange = Named(u"planetRangeColor:Planet", 1.0f);
    if (inner > 0.0f)
        DrawRangeCircle(ring, inner, planetRange);
    if (ringExit > 0.0f)
        DrawRangeCircle(ring, ringExit, planetRange);
    DrawRangeCircle(basis, GetOrbitBodyMoveAreaRadius(entity), planetRange);
    DrawTacticalGrid(ring, outer);
}

// The well as the camera sees it: a quad turned to face the camera whose
// half side is the well sphere's apparent radius at the body's distance,
// R' = d x tan(asin(min(1, R / d))), a circle of R' there, and the well's
// circle in the lifted plane.
void MainViewWorldOverlays::DrawAlternateZ(Entity& entity, const GalaxyBasis& ring, float height, float alpha)
{
    const GalaxyPosition& centre =
        entity.GetIRender()->GetRenderBasis(lists_->cameraIndex, lists_->frameCounter, entity.GetISpatial()->GetBasis())
            .position;
    // Points from the body to the camera. Divided by its length, it becomes the normal of the quad
    // below.
    const Vector3 toCamera = camera_->GetPosition().GetOffsetTo(centre);
    const float distance = Vector3Length(toCamera);
    const float radius = GetOrbitBodyMoveAreaRadius(entity);
    // From inside the well the sphere has no outline to show.
    if (radius <= 0.0f || distance <= radius)
        return;
    // A sphere seen from nearby hides more than its radius at its own distance. With R = 3 and d =
    // 5, the sine is 0.6 and the tangent 0.75, so the outline has a radius of 3.75.
    const float apparent = distance * std::tan(std::asin(std::min(1.0f, radius / distance)));
    // Facing the camera: the plane's normal (its up axis) points at it.
    Matrix3 facing = MakeBasisFromForwardUp(camera_->GetForward(), toCamera * (1.0f / distance));
    const GalaxyBasis billboard(facing, centre);
    QueueGravityWell(billboard, 2.0f * kGravityWellScale * apparent, alpha);
    const Color planetRange = Named(u"planetRangeColor:Planet", 1.0f);
    DrawRangeCircle(billboard, apparent, planetRange);
    DrawRangeCircle(ring, CircleRadiusAtHeight(radius, height), planetRange);
}

// Lines along both horizontal axes, spaced evenly from -outer to +outer,
// each cut to the circle's chord at its offset.
void MainViewWorldOverlays::DrawTacticalGrid(const GalaxyBasis& basis, float outer)
{
    const float spacing = tacticalGridLineSpacing > 0.0f ? tacticalGridLineSpacing : kTacticalGridSpacing;
    // The spacing sets the number of lines, and they are then spread over the whole width. An
    // outer radius of 1000 at a spacing of 300 gives 4 lines at -1000, -333, 333 and 1000.
    const int32_t lines = static_cast<int32_t>(std::ceil(outer / spacing));
    // One line would divide by zero in the step below, and an outer radius of 0 gives no lines at
    // all.
    if (lines < 2)
        return;
    const Color colour = Named(u"planetRangeColor:Planet", 1.0f);
    const float step = 2.0f * outer / static_cast<float>(lines - 1);
    const Vector3 axes[2] = {basis.orientation.Row(0), basis.orientation.Row(2)};
    for (int32_t axis = 0; axis < 2; ++axis) {
        const Vector3& across = axes[axis];
        // The two axes swap roles in the second round, which gives the crossing set of lines.
        const Vector3& along = axes[1 - axis];
        for (int32_t i = 0; i < lines; ++i) {
            const float x = -outer + step * static_cast<float>(i);
            // Half the chord by Pythagoras: with outer 5 and x = 3 it is 4. At the last line
            // rounding can push x slightly past outer, and the max keeps the square root from
            // getting a negative number.
            const float half = std::sqrt(std::max(0.0f, outer * outer - x * x));
            const GalaxyPosition middle = basis.position.Offset(across * x);
            DrawLine(middle.Offset(along * -half), middle.Offset(along * half), colour, colour);
        }
    }
}

void MainViewWorldOverlays::QueueGravityWell(const GalaxyBasis& basis, float side, float alpha)
{
    // Wells beyond kMaxWellQuads are dropped for the pass.
    if (wellQuads_.Count() >= kMaxWellQuads || !camera_)
        return;
    // Made relative to the camera when queued, so the quads have to be flushed before the camera
    // moves.
    const Vector3 centre = basis.position.GetOffsetTo(camera_->GetPosition());
    const Vector3 right = basis.orientation.Row(0) * (side * 0.5f);
    const Vector3 forward = basis.orientation.Row(2) * (side * 0.5f);
    Prim3D::Quad quad;
    // The corners go round the quad in order; rows 0 and 2 span its plane, as in DrawOutline.
    quad.corners = {centre - right + forward, centre + right + forward, centre + right - forward,
                    centre - right - forward};
    quad.colourA = Color{1.0f, 1.0f, 1.0f, alpha};
    quad.colourB = quad.colourA;
    wellQuads_.PushBack(quad);
}

void MainViewWorldOverlays::FlushWellQuads()
{
    // Avoids opening a batch with nothing in it.
    if (wellQuads_.IsEmpty())
        return;
    Prim3D& prim3D = GetPrim3D();
    prim3D.Start(kEffectParticleNotAdditive, Prim3D::kBatchTriangles, gravityWell_);
    for (const Prim3D::Quad& quad : wellQuads_)
        prim3D.QueueQuad(quad);
    prim3D.Stop();
    // Emptied so that the next pass neither repeats these wells nor finds the queue already full.
    wellQuads_.Clear();
}

void MainViewWorldOverlays::DrawRangeCircle(const GalaxyBasis& basis, float radius, const Color& colour)
{
    DrawOutline(basis, radius, kCirclePoints, colour);
}

void MainViewWorldOverlays::DrawRangeTriangle(const GalaxyBasis& basis, float radius, const Color& colour)
{
    DrawOutline(basis, radius, kTrianglePoints, colour);
}

void MainViewWorldOverlays::DrawOutline(const GalaxyBasis& basis, float radius, int32_t points, const Color& colour)
{
    // Callers count on this: a missing definition or an entity without range passes 0 and gets no
    // outline.
    if (radius <= 0.0f)
        return;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(points);
    // Rows 0 and 2 span the plane and row 1 is its normal, so an outline lies flat in the basis it
    // is given.
    const Vector3 right = basis.orientation.Row(0);
    const Vector3 forward = basis.orientation.Row(2);
    auto point = [&](int32_t i) {
        // The remainder brings the last point back to angle 0, so the outline closes exactly on
        // its first point and not on a rounded full turn.
        const float angle = step * static_cast<float>(i % points);
        return basis.position.Offset(right * (radius * std::cos(angle)) + forward * (radius * std::sin(angle)));
    };
    for (int32_t i = 0; i < points; ++i)
        DrawLine(point(i), point(i + 1), colour, colour);
}

void MainViewWorldOverlays::DrawLine(const GalaxyPosition& from, const GalaxyPosition& to, const Color& a,
                                     const Color& b)
{
    if (!camera_)
        return;
    // Prim3D receives vertices relative to the camera, taken as offsets between galaxy positions.
    // A line batch has to be open when this is called.
    const GalaxyPosition& eye = camera_->GetPosition();
    GetPrim3D().AddLine(from.GetOffsetTo(eye), to.GetOffsetTo(eye), a, b);
}

Color MainViewWorldOverlays::Named(std::u16string_view name, float alpha) const
{
    // Without a colour source everything is drawn in white.
    Color colour = colors_ ? colors_->GetColor(name) : Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Multiplied and not replaced, so a colour's own transparency survives: a table alpha of 0.5
    // at 0.25 gives 0.125.
    colour.alpha *= alpha;
    return colour;
}

} // namespace Tarv
