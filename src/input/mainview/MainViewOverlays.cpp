/*
 * Draws the main view's icons and lays bars, owner icons, level badges and planet names over
 * meshes and icons. All painting goes through a callback, which Register and Unregister swap while
 * keeping it non-null. SetMainView supplies the classified lists and the icon list, and ReadInputs
 * the held keys, before DrawIcons and PaintMainViewOverlays use them. For each entity the paint
 * methods gather slots in a MainViewOverlayRecord and hand it over whole; the helpers add a slot
 * even when they have nothing to show, so later slots keep their places.
 */
#include "input/mainview/MainViewOverlays.h"

#include "archive/Archive.h"
#include "archive/ArchiveFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IChild.h"
#include "facets/orders/IFleet.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/IUserInterface.h"
#include "facets/presentation/MainViewIcons.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/units/ICapitalShip.h"
#include "files/Settings.h"
#include "input/UserInputSystem.h"
#include "input/mainview/MainViewClassification.h"
#include "input/mainview/MainViewIconAlpha.h"
#include "input/mainview/UserInterface.h"
#include "media/brushes/Brush.h"
#include "media/display/InputDevices.h"
#include "media/render/Font.h"

#include <algorithm>

namespace Tarv {

namespace {

// Indexed by MainViewIconKind, so the order must follow that enum: Read casts the index straight
// to a kind.
constexpr std::u16string_view kIconSizeLabels[kMainViewIconKindCount] = {
    u"capitalShip",  u"cannonShell", u"frigate",  u"squad",       u"module",
    u"spaceMine",    u"planet",      u"resourceAsteroid", u"starBase", u"star",
    u"solarSystem",  u"solarSystemPlanet", u"fleet"};

// The held identifiers the overlays follow.
constexpr int32_t kInputShowAllBars = 6;
constexpr int32_t kInputShowAllNames = 7;

// The planet name's format: centred on its anchor both ways.
constexpr TextFormat kPlanetNameFormat{2, 2, 1, 0, 0};

// Takes the place of a missing callback, so the drawing code can call callback_ without testing
// it.
class NullOverlaysCallback final : public MainViewOverlaysCallback {};

IntSize BrushSize(const Brush& brush)
{
    // The first state's box gives the size, whichever state is drawn.
    const IntRect& box = brush.states[0].pixelBox;
    return {box.right - box.left, box.bottom - box.top};
}

Point Centre(const IntRect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool IsMeshDrawn(const Entity& entity)
{
    // The visibility query does not change the mesh.
    IMesh* mesh = const_cast<Entity&>(entity).GetIMesh();
    return mesh && mesh->IsMeshVisibleInView(0);
}

} // namespace

void MainViewOverlaySystemDef::IconSizes::Read(Archive& archive)
{
    for (int32_t kind = 0; kind < kMainViewIconKindCount; ++kind) {
        // A size that was read also goes to the shared icon sizes, which DrawIcon and
        // DrawSystemPlanets ask; a label that was not read leaves that kind's shared size as it
        // was.
        if (archive.ReadSize(kIconSizeLabels[kind], sizes[kind]))
            SetMainViewIconSize(static_cast<MainViewIconKind>(kind), sizes[kind]);
    }
}

void MainViewOverlaySystemDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    archive.ReadObject(u"iconSizes", iconSizes);
    fields(u"planetPlayerThemeOffsetFromCenter", planetPlayerThemeOffsetFromCenter);
    fields(u"planetNameOffsetFromTop", planetNameOffsetFromTop);
    fields.EnumName(u"planetNameFontId", FontUsageNames(), planetNameFontId);
    fields(u"meshBarsMinWidth", meshBarsMinWidth);
    fields(u"meshBarsMaxWidth", meshBarsMaxWidth);
    fields(u"capitalShipLevelOffset", capitalShipLevelOffset);
    fields(u"tacticalGridLineSpacing", tacticalGridLineSpacing);
    // The target belongs to the registered callback and is null without one. The object is then
    // skipped rather than read.
    if (iconOverlayDef)
        archive.ReadObject(u"iconOverlayDef", *iconOverlayDef);
    else
        archive.SkipObject(u"iconOverlayDef");
    fields(u"solarSystemIconPlanet", solarSystemIconPlanet);
    fields(u"solarSystemIconCapitalShip", solarSystemIconCapitalShip);
    fields(u"solarSystemIconFrigate", solarSystemIconFrigate);
    fields(u"farStarCloudFadeInBeginPerc", farStarCloudFadeInBeginPerc);
    fields(u"farStarCloudFadeInEndPerc", farStarCloudFadeInEndPerc);
    fields(u"fleetLeaderIconOffset", fleetLeaderIconOffset);
}

void MainViewOverlayRecord::Add(const MainViewOverlaySlot& slot)
{
    // Slots past kMaxSlots are dropped without a sign, so a new overlay may need a larger limit.
    if (count < kMaxSlots)
        slots[count++] = slot;
}

MainViewOverlaysCallback& GetNullMainViewOverlaysCallback()
{
    static NullOverlaysCallback callback;
    return callback;
}

MainViewOverlays::MainViewOverlays(UserInterface& ui) : ui_(ui), callback_(&GetNullMainViewOverlaysCallback()) {}

MainViewOverlays::~MainViewOverlays()
{
    // A callback that is still registered gets a last call here, so it must live at least as long
    // as this object.
    Unregister();
}

void MainViewOverlays::Register(MainViewOverlaysCallback* callback)
{
    // The previous callback has to give up def before the new one receives it.
    Unregister();
    callback_ = callback ? callback : &GetNullMainViewOverlaysCallback();
    // Set before def is handed over, because Read skips the icon overlay object for as long as
    // this pointer is null.
    def.iconOverlayDef = callback_->GetIconOverlayDef();
    callback_->RegisterOverlayDef(def, kWindowName);
    registered_ = true;
}

void MainViewOverlays::Unregister()
{
    // The flag makes repeated calls harmless: only a callback that was given def is asked to
    // release it.
    if (registered_)
        callback_->UnregisterOverlayDef(def);
    registered_ = false;
    callback_ = &GetNullMainViewOverlaysCallback();
    def.iconOverlayDef = nullptr;
}

// The key states are stored, not asked for again while painting, so every overlay painted between
// two calls sees the same state.
void MainViewOverlays::ReadInputs()
{
    const UserInputSystem& input = GetUserInputSystem();
    showAllBars = input.IsPressed(kInputShowAllBars);
    showAllNames = input.IsPressed(kInputShowAllNames);
}

void MainViewOverlays::SetMainView(const MainViewEntityLists* lists, const MainViewIconList* icons)
{
    // Both are kept as plain pointers and not owned. They must stay valid while painting goes on;
    // passing null turns the painting that needs them off.
    lists_ = lists;
    icons_ = icons;
}

bool MainViewOverlays::IsFocused(const Entity& entity) const
{
    return &entity == ui_.GetFocusedEntity();
}

// Dereferences icons_, so call it only once that is known to be set, as DrawIcons checks. An
// entity without a view record counts as distance 0 and gets no fade from its own distance.
float MainViewOverlays::IconAlpha(const Entity& entity, float alpha) const
{
    const IRender* render = entity.GetIRender();
    const RenderViewRecord* record = render ? render->GetViewRecord(icons_->cameraIndex) : nullptr;
    return GetMainViewIconAlpha(entity, *icons_, alpha, record ? record->cameraDistance : 0.0f, ui_.GetFocusedEntity(),
                                frontEnd);
}

// Each call draws one of two groups, the icons marked drawLast or all the others, in list order.
// It takes a call with each value to draw the whole list.
void MainViewOverlays::DrawIcons(bool drawLast)
{
    if (!icons_)
        return;
    for (int32_t i = 0; i < icons_->Count(); ++i) {
        const MainViewIcon& icon = (*icons_)[i];
        if (icon.entity && icon.drawLast == drawLast)
            DrawIcon(icon);
    }
}

void MainViewOverlays::DrawIcon(const MainViewIcon& icon)
{
    const Entity& entity = *icon.entity;
    const float alpha = IconAlpha(entity, icon.alpha);
    const IMainViewIcon* facet = entity.GetIMainViewIcon();
    // Only true with lists_ set, which is what lets DrawSystemPlanets use lists_ without a check.
    // An entity without an icon facet is drawn as a fleet.
    const bool system = entity.GetIStar() && lists_ && IsStarVisibleInView(entity, *lists_);
    const MainViewIconKind kind = system ? MainViewIconKind::SolarSystem
                                  : facet ? facet->GetIconKind()
                                          : MainViewIconKind::Fleet;
    // A system icon takes its own size about the star's point.
    const IntRect rect = system ? CentredRect(GetMainViewIconSize(kind), Centre(icon.rect)) : icon.rect;
    if (Brush* brush = callback_->GetIconBrush(entity, kind))
        callback_->PaintIcon(brush, rect, icon.scale, icon.angle, Color{1.0f, 1.0f, 1.0f, alpha});
    // Drawn after the star's own icon, and with the star's alpha, so the whole system fades as
    // one.
    if (system)
        DrawSystemPlanets(entity, alpha);
}

// Each planet folded into the star's system icon, a "solarSystemIconPlanet"
// of the planet icon size at the planet's own screen point; a planet where
// the player sees capital ships carries a "solarSystemIconCapitalShip" of
// that size on its right, one where it sees frigates a
// "solarSystemIconFrigate" on its left.
void MainViewOverlays::DrawSystemPlanets(const Entity& star, float alpha)
{
    const IntSize size = GetMainViewIconSize(MainViewIconKind::SolarSystemPlanet);
    const Color colour{1.0f, 1.0f, 1.0f, alpha};
    for (const Entity* planet : lists_->systemPlanets) {
        const IChild* child = planet->GetIChild();
        const RenderViewRecord* record = planet->GetIRender()->GetViewRecord(lists_->cameraIndex);
        // Takes only planets of this star whose screen point was projected in this frame; the
        // shared list holds the planets of every folded star.
        if (!child || child->GetStar() != &star || !record || record->projectionFrame != lists_->frameCounter ||
            !record->onScreen)
            continue;
        const Point point = record->screenPoint;
        auto mark = [&](BrushRef& ref, int32_t across) {
            // Across counts whole icon widths from the planet's point. With icons 16 wide at x =
            // 100 the marks centre on 84, 100 and 116. A missing brush just leaves its mark out.
            if (Brush* brush = ref.GetBrush())
                callback_->PaintIcon(brush, CentredRect(size, {point.x + across * size.width, point.y}), 1.0f, 0.0f,
                                     colour);
        };
        mark(def.solarSystemIconPlanet, 0);
        if (ShowsShipAt(*planet, true))
            mark(def.solarSystemIconCapitalShip, 1);
        if (ShowsShipAt(*planet, false))
            mark(def.solarSystemIconFrigate, -1);
    }
}

// Only ships the local player sees count, so the marks tell nothing
// hidden from it.
bool MainViewOverlays::ShowsShipAt(const Entity& planet, bool capital) const
{
    const EntityGalaxyCallback* galaxy = planet.galaxy;
    if (!galaxy)
        return false;
    // Goes through all ships of the type for each planet and stops at the first that orbits it and
    // is visible.
    for (const Entity* ship : galaxy->EntitiesOfType(capital ? EntityType::CapitalShip : EntityType::Frigate)) {
        const IChild* child = ship->GetIChild();
        if (child && child->GetOrbitBody() == &planet && galaxy->IsEntityVisibleToLocalPlayer(*ship))
            return true;
    }
    return false;
}

void MainViewOverlays::PaintMainViewOverlays()
{
    // DrawIcons does not look at interfaceShown, so hiding the interface here takes away the
    // overlays only.
    if (!interfaceShown || !lists_ || !icons_)
        return;
    const int32_t view = lists_->cameraIndex;
    for (Entity* entity : lists_->meshes) {
        const RenderViewRecord* record = entity->GetIRender()->GetViewRecord(view);
        // The mesh must have been in the frustum and projected in this very frame, otherwise its
        // screen rectangle is out of date.
        if (record && record->inViewFrame == lists_->frameCounter && record->projectionFrame == lists_->frameCounter &&
            record->onScreen)
            PaintMeshOverlays(*entity);
    }
    for (Entity* entity : lists_->icons) {
        IMainViewIcon* facet = entity->GetIMainViewIcon();
        const IMainViewIcon::ViewRecord* record = facet ? facet->GetIconViewRecord(view) : nullptr;
        // The stamp is compared with the icon list's frame, so an icon that was classified but not
        // given a rectangle this frame gets no overlays.
        if (record && record->viewFrame == icons_->frameStamp && record->flags == 0)
            PaintIconOverlays(*entity, record->screenRect, record->iconAlpha);
    }
}

void MainViewOverlays::PaintMeshOverlays(Entity& entity)
{
    MainViewOverlayRecord record;
    record.layer = kMeshLayer;
    const IntRect& rect = entity.GetIRender()->GetViewRecord(lists_->cameraIndex)->screenRect;
    Point anchor;
    // Has to come first, as it sets the anchor the bars hang from.
    AddOwnerIcon(rect, record, anchor, entity);
    // Below the minimum the minimum, above the maximum the maximum.
    const int32_t width =
        std::max(def.meshBarsMinWidth, std::min(rect.right - rect.left, def.meshBarsMaxWidth));
    // The badge is placed from the bars' corner, so the bars come before it.
    const Point topLeft = AddOverlayBars(entity, anchor, record, width, 1.0f);
    AddCapitalShipLevelIcon(entity, record, topLeft, 1.0f);
    callback_->PaintLayered(record);
}

void MainViewOverlays::PaintIconOverlays(Entity& entity, const IntRect& rect, float alpha)
{
    MainViewOverlayRecord record;
    record.layer = kIconLayer;
    // The bars start at the middle of the icon's bottom edge and are as wide as the icon, without
    // the limits used for meshes.
    const Point anchor{(rect.left + rect.right) / 2, rect.bottom};
    const Point topLeft = AddOverlayBars(entity, anchor, record, rect.right - rect.left, alpha);
    AddCapitalShipLevelIcon(entity, record, topLeft, alpha);
    AddPlanetName(entity, record, rect, alpha);
    callback_->PaintLayered(record);
}

Point MainViewOverlays::AddOverlayBars(const Entity& entity, Point anchor, MainViewOverlayRecord& record,
                                       int32_t width, float alpha)
{
    // The anchor is the middle of the bars' top edge: at x = 200 a width of 60 starts at 170.
    const Point topLeft{anchor.x - width / 2, anchor.y};
    // The callback is asked even when no bars are wanted, with a null entity, so the slot is
    // filled either way. The corner is returned in both cases because the badge needs it.
    record.Add(callback_->AddBars(ShouldShowBars(entity) ? &entity : nullptr, topLeft, width, alpha));
    return topLeft;
}

void MainViewOverlays::AddCapitalShipLevelIcon(const Entity& entity, MainViewOverlayRecord& record, Point point,
                                               float alpha)
{
    const ICapitalShip* ship = entity.GetICapitalShip();
    // Anything that is not a capital ship gets -1, which the range test below turns away.
    const int32_t level = ship ? ship->GetExperienceLevel() : -1;
    // The level icons lie one after another from kFirstLevelIcon, so the level must be below
    // kLevelCount or the index would run into other icons. The badge follows the same rule as the
    // owner icon.
    Brush* brush = level >= 0 && level < kLevelCount && ShouldShowOwnerIcon(entity)
                       ? callback_->GetHUDIcon(kFirstLevelIcon + level)
                       : nullptr;
    if (!brush) {
        record.Add({});
        return;
    }
    const IntSize size = BrushSize(*brush);
    const int32_t left = point.x + def.capitalShipLevelOffset.x;
    const int32_t top = point.y + def.capitalShipLevelOffset.y;
    Color colour = callback_->GetLevelBadgeColor();
    // Multiplied, so a badge colour that is already translucent fades along with its icon instead
    // of being overwritten.
    colour.alpha *= alpha;
    record.Add(MainViewOverlaySlot::Of(
        MainViewOverlaySlot::kBrush,
        callback_->AddBrushItem(brush, IntRect{left, top, left + size.width, top + size.height}, colour)));
}

void MainViewOverlays::AddOwnerIcon(const IntRect& rect, MainViewOverlayRecord& record, Point& anchor,
                                    const Entity& entity)
{
    const Point centre = Centre(rect);
    // The bars hang a quarter of the mesh's width below its centre: for a rectangle 80 wide
    // centred at y = 240 that is 260. The anchor is set before the early returns because the
    // caller uses it even when no owner icon is drawn.
    anchor = {centre.x, centre.y + (rect.right - rect.left) / 4};
    Brush* brush = callback_->GetOwnerThemeBrush(entity, kOwnerThemeBrushKind);
    if (!brush) {
        // Every way out of this method adds two slots, which keeps the bars and the badge at the
        // same positions in the record.
        record.Add({});
        record.Add(callback_->AddOwnerUnderlay(nullptr, rect));
        return;
    }
    const int32_t height = BrushSize(*brush).height;
    // The icon's lower edge lies a quarter of its height above the centre. With a height of 32 and
    // a centre at y = 240 it covers 200 to 232, across the full width of the rectangle.
    const int32_t top = centre.y - height / 4;
    anchor.y = std::max(anchor.y, top);
    if (!ShouldShowOwnerIcon(entity)) {
        record.Add({});
        record.Add(callback_->AddOwnerUnderlay(nullptr, rect));
        return;
    }
    record.Add(callback_->AddOwnerUnderlay(&entity, rect));
    record.Add(MainViewOverlaySlot::Of(
        MainViewOverlaySlot::kBrush,
        callback_->AddBrushItem(brush, IntRect{rect.left, top - height, rect.right, top},
                                callback_->GetOwnerColor(entity))));
}

void MainViewOverlays::AddPlanetName(const Entity& entity, MainViewOverlayRecord& record, const IntRect& rect,
                                     float alpha)
{
    // Any one of the three is enough: the setting, the held key, or the callback naming this
    // entity as the bottom window's.
    const bool wanted = GetSettings().GetBool(kSettingShowNames) || showAllNames ||
                        callback_->IsBottomWindowEntity(entity);
    if (!entity.GetIPlanet() || !wanted) {
        record.Add({});
        return;
    }
    Color colour = callback_->GetDisplayColor(entity);
    colour.alpha *= alpha;
    // Centred across the icon and measured down from its top edge; the text format centres the
    // name on this point.
    const Point anchor{(rect.left + rect.right) / 2, rect.top + def.planetNameOffsetFromTop};
    record.Add(MainViewOverlaySlot::Of(MainViewOverlaySlot::kText,
                                       callback_->AddTextItem(callback_->GetDisplayName(entity), colour, anchor,
                                                              def.planetNameFontId, kPlanetNameFormat)));
}

bool MainViewOverlays::ShouldShowBars(const Entity& entity) const
{
    // Holding the key lifts only this first test. Without it bars appear for the focused entity
    // and for anything still under construction.
    if (!showAllBars) {
        const IBuildOverTime* build = entity.GetIBuildOverTime();
        if (!IsFocused(entity) && !(build && !build->IsConstructionFinished()))
            return false;
    }
    // Applies with the key held too, so an entity whose mesh is not visible shows no bars.
    if (!IsMeshDrawn(entity))
        return false;
    const IPlanet* planet = entity.GetIPlanet();
    // A planet has bars only if it can be colonized; everything else passes.
    return !planet || planet->IsColonizable();
}

bool MainViewOverlays::ShouldShowOwnerIcon(const Entity& entity) const
{
    const IUserInterface* facet = entity.GetIUserInterface();
    // The setting, focus, highlight or modifier can each ask for the icon, but the mesh must be
    // visible in every case.
    const bool wanted = (GetSettings().GetBool(kSettingShowMeshPlayerOwnerIconAlways) || IsFocused(entity) ||
                         (facet && facet->highlighted) || IsModifierHeld()) &&
                        IsMeshDrawn(entity);
    const IDamage* damage = entity.GetIDamage();
    // These exclusions beat the setting and the focus: debris, dying entities, resource asteroids
    // and fighters never get an owner icon.
    if (entity.GetIDebris() || (damage && damage->IsDying()))
        return false;
    if (entity.GetIResourceAsteroid() || entity.GetIFighter())
        return false;
    return wanted;
}

} // namespace Tarv
