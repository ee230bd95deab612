// The targeting record of the interface, the right-click action that a
// clicked entity gives and the cursor image that shows what a click would
// do. The orders themselves are the unit orders'.
#include "entity/model/Entity.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/BuffEnums.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "files/Settings.h"
#include "galaxy/Galaxy.h"
#include "input/CapabilityKinds.h"
#include "input/UserInputSystem.h"
#include "input/Selection.h"
#include "input/actions/UnitOrders.h"
#include "input/mainview/MainViewCamera.h"
#include "input/mainview/InstantActionRangeTable.h"
#include "input/mainview/MainViewClassification.h"
#include "input/mainview/UserInterface.h"
#include "media/display/InputDevices.h"

namespace Tarv {

namespace {

// Ability slots the right click tries, in order.
constexpr int32_t kRightClickAbilitySlots = 5;

// The held identifier that asks for the tactical grid.
constexpr int32_t kInputShowTacticalGrid = 9;

// Kept between a placed module and the edges of its ring.
constexpr float kPlacementMargin = 100.0f;

const PlanetModules* ModulesOf(const Entity& entity)
{
    // The modules' answers read the planet only.
    IPlanet* planet = const_cast<Entity&>(entity).GetIPlanet();
    return planet ? planet->GetModules() : nullptr;
}

bool HasAbilityTargeting(const Entity& caster, int32_t slot, InstantActionTargetKind kind)
{
    // An empty slot counts as not matching, so callers need no check of their own.
    const IAbility* facet = GetAbilityInSlot(caster, slot);
    return facet && facet->GetInstantActionTargetKind() == kind;
}

bool HasEntityTargetAbility(const Entity& caster, int32_t slot)
{
    return HasAbilityTargeting(caster, slot, InstantActionTargetKind::Entity);
}

CursorImage ModeImage(int32_t mode)
{
    // Indexed by mode, since the enumerators follow another order: mode 5 gives SetRallyPoint,
    // whose value is 9. A mode outside 0 to 8 falls back to Normal.
    constexpr CursorImage kImages[] = {CursorImage::Normal,          CursorImage::Attack,
                                       CursorImage::Move,            CursorImage::UseAbility,
                                       CursorImage::ModulePlacement, CursorImage::SetRallyPoint,
                                       CursorImage::Ping,            CursorImage::AllyPingAttack,
                                       CursorImage::AllyPingDefend};
    return mode >= 0 && mode < static_cast<int32_t>(std::size(kImages)) ? kImages[mode] : CursorImage::Normal;
}

} // namespace

void UserInterface::SetTargetingMode(int32_t mode)
{
    // Replaces the whole record, so no caster, builder or module of an earlier mode carries over
    // into the new one.
    targeting = TargetingInfo{};
    targeting.mode = mode;
}

void UserInterface::SetAbilityTargetingMode(Entity* caster, int32_t abilityIndex)
{
    // Must come before the fields are filled in, because it wipes the record.
    SetTargetingMode(3);
    targeting.caster = caster;
    targeting.abilityIndex = abilityIndex;
}

void UserInterface::SetModulePlacementTargetingMode(const EntityDefName& moduleDef, Entity* builder)
{
    SetTargetingMode(4);
    targeting.builder = builder;
    targeting.moduleDef = moduleDef;
}

// Sends the order of the mode, or with a result only tests it. A mode without an order, such as 0,
// leaves the result untouched, so the caller has to set it to false beforehand.
void UserInterface::ApplyTargeting(Entity* target, bool* result, const TargetingInfo& info)
{
    target = ResolveTargetEntity(target);
    switch (info.mode) {
    case 1:
        orders_.OrderAttackTarget(result, target);
        break;
    case 2:
        orders_.OrderMoveToTarget(result, target);
        break;
    case 3:
        orders_.UseAbilityOnTarget(info.abilityIndex, target, result, info.caster);
        break;
    case 4:
        orders_.PlaceModuleAtTarget(info.builder, target, result, info.moduleDef);
        break;
    case 5:
    case 6:
        // Rally points and pings have no test of their own here: a test call answers true for
        // whatever target it is given.
        if (result)
            *result = true;
        else if (info.mode == 5)
            orders_.SetRallyPointToTarget(target);
        else
            orders_.Ping(target);
        break;
    case 7:
    case 8:
        // The modes map onto the ping's kind by subtraction: 7 becomes 0 and 8 becomes 1.
        orders_.PingAlly(target, result, info.mode - 7);
        break;
    default:
        break;
    }
}

void UserInterface::ApplyTargetingToList(const TargetingInfo& info, const EntityList& list)
{
    if (list.IsEmpty())
        return;
    // Only an attack takes the whole list as targets. Other orders aim at the front entity, which
    // for a fleet is its leader.
    if (info.mode == 1)
        orders_.OrderAttackTargets(list);
    else
        ApplyTargeting(list.Front(), nullptr, info);
}

// Tries attack, ability, move and rally point in that order, and the first that fits wins. When
// none fits, or there is no target or local player, info stays at mode 0, for which ApplyTargeting
// does nothing.
void UserInterface::DetermineRightClickAction(Entity* entity, TargetingInfo& info) const
{
    info = TargetingInfo{};
    Entity* target = ResolveTargetEntity(entity);
    if (!target || galaxy_.GetLocalPlayerIndex() < 0)
        return;
    EntityList attackers;
    selection_.CollectEntitiesWithCapabilityKind(attackers, kCapabilityAttack);
    if (!attackers.IsEmpty() && CanAnyAttackTarget(attackers, target, true, false)) {
        info.mode = 1;
        return;
    }
    Entity* caster = selection_.ResolvePrimary(kCapabilityAbilities);
    Entity* casterBody = caster ? GetEntityOrbitBody(caster) : nullptr;
    // The ability is considered only when caster and target share an orbit body. The null check
    // matters, since two entities without a body would otherwise compare equal.
    if (casterBody && casterBody == GetEntityOrbitBody(target)) {
        for (int32_t slot = 0; slot < kRightClickAbilitySlots; ++slot) {
            // Slots 0 to 4 are tried and the lowest usable one is taken. If slot 0 aims at a
            // location and slot 2 at an entity it can be used on, abilityIndex becomes 2.
            if (HasEntityTargetAbility(*caster, slot) && CanUseAbilityOnTarget(*caster, target, slot, false)) {
                info.mode = 3;
                info.caster = caster;
                info.abilityIndex = slot;
                return;
            }
        }
    }
    EntityList movers;
    selection_.CollectEntitiesWithCapabilityKind(movers, kCapabilityMove);
    if (!movers.IsEmpty() && CheckMoveTarget(movers, target, false)) {
        info.mode = 2;
        return;
    }
    if (CanSetRallyPoint())
        info.mode = 5;
}

bool UserInterface::CanSetRallyPoint() const
{
    if (!selection_.GetEntityForCapabilityKind(kCapabilityRallyPoint))
        return false;
    const Entity* factory = selection_.GetEntityForCapabilityKind(kCapabilityAny);
    // A factory that carries weapons does not qualify, so a right click never turns into a rally
    // point for an armed builder.
    return factory && factory->GetIShipBuilderFactory() && GetWeaponCount(*factory) == 0;
}

CursorImage UserInterface::UpdateCursorImage()
{
    CursorImage image = CursorImage::Normal;
    Entity* focused = GetFocusedEntity();
    // Checked first to match a left click, where the modifier also comes before the targeting
    // mode.
    if (IsModifierHeld()) {
        image = CursorImage::Focus;
    } else if (targeting.mode != 0) {
        image = ModeImage(targeting.mode);
        bool valid = false;
        if (focused) {
            // Passing a result makes this a test that sends nothing. It runs only over an entity,
            // so over empty space the mode's own image stays even if a click there would do
            // nothing.
            ApplyTargeting(focused, &valid, targeting);
            if (!valid)
                image = CursorImage::InvalidAction;
        }
    } else {
        TargetingInfo info;
        DetermineRightClickAction(focused, info);
        // Ability and rally point actions, modes 3 and 5, have no right-click image and show the
        // normal cursor.
        image = info.mode == 1 ? CursorImage::RightClickAttack
                : info.mode == 2 ? CursorImage::RightClickMove
                                 : CursorImage::Normal;
    }
    cursorImage = image;
    return image;
}

void UserInterface::ApplyTargetingAtCursor()
{
    if (Entity* target = GetTargetUnderCursor())
        ApplyTargetingAtPosition(targeting, UpdateTargetIndicator(targeting.mode, target));
}

void UserInterface::ApplyTargetingAtPosition(const TargetingInfo& info, const TargetIndicator& indicator)
{
    if (!indicator.target || !camera_ || !lists_)
        return;
    const CameraViewFrame frame = camera_->GetCursorFrame(cursor_, lists_->frameCounter);
    // Placement is handled before the hasPosition check because it asks the indicator for a
    // position of its own, while the orders below need an offset on the plane.
    if (info.mode == 4) {
        orders_.PlaceModuleAtPosition(info.builder, info.moduleDef, indicator.GetTargetPosition(frame));
        return;
    }
    if (!indicator.hasPosition)
        return;
    const Vector3 offset = indicator.GetTargetOffset(frame);
    switch (info.mode) {
    case 2:
        orders_.OrderMoveToPosition(indicator.target, offset);
        break;
    case 5:
        orders_.SetRallyPointAtPosition(offset, indicator.target);
        break;
    case 3:
        // Only an ability that aims at a location can be sent to a point; one that needs an entity
        // is dropped here without an order.
        if (info.caster && HasAbilityTargeting(*info.caster, info.abilityIndex, InstantActionTargetKind::Location))
            orders_.UseAbilityAtPosition(offset, indicator.target, info.caster, info.abilityIndex);
        break;
    default:
        break;
    }
}

void UserInterface::OnRightClickEmptySpace()
{
    // A waiting attack, ability, placement, rally point or ping is not disturbed by a right click
    // in space; only no mode or a move goes on.
    if (targeting.mode != 0 && targeting.mode != 2)
        return;
    Entity* target = GetTargetUnderCursor();
    if (!target || !IsCameraInsideOrbitWell(*target))
        return;
    TargetingInfo info;
    // Movers take precedence: a selection that can both move and set a rally point gets the move.
    if (selection_.GetEntityForCapabilityKind(kCapabilityMove))
        info.mode = 2;
    else if (CanSetRallyPoint())
        info.mode = 5;
    // With nothing able to move or rally, the click only cancels a waiting move mode.
    if (info.mode == 0) {
        SetTargetingMode(0);
        return;
    }
    ApplyTargetingAtPosition(info, UpdateTargetIndicator(info.mode, target));
}

TargetIndicator UserInterface::UpdateTargetIndicator(int32_t mode, Entity* entity)
{
    // While the right button is down the aim stays frozen at the last result, whatever mode and
    // entity are passed.
    if (IsButtonDown(1))
        return lastIndicator_;
    TargetIndicator out;
    switch (mode) {
    case 1:
        out.actor = selection_.GetEntityForCapabilityKind(kCapabilityAttack);
        break;
    case 2:
        out.actor = selection_.GetEntityForCapabilityKind(kCapabilityMove);
        break;
    case 3: {
        out.actor = selection_.GetEntityForCapabilityKind(kCapabilityAbilities);
        // The ability is looked up on the caster stored with the targeting mode, while the actor
        // comes from the current selection, so the two need not be the same entity.
        const IAbility* ability = targeting.caster ? GetAbilityInSlot(*targeting.caster, targeting.abilityIndex) : nullptr;
        out.abilityWithoutRange = ability && !IsRangedInstantActionType(ability->GetInstantActionType());
        break;
    }
    case 4:
        out.actor = selection_.ResolvePrimary(kCapabilityBuildModules);
        break;
    case 5:
        out.actor = selection_.ResolvePrimary(kCapabilityRallyPoint);
        break;
    default:
        break;
    }
    // Modes 0, 6, 7 and 8 set no actor, so they leave the indicator without a target or a
    // position.
    if (out.actor) {
        // An entity under the cursor wins over the plane, and then hasPosition is not set here,
        // which keeps ApplyTargetingAtPosition from sending a move or rally point to a location.
        if (Entity* focused = GetFocusedEntity()) {
            out.target = ResolveTargetEntity(focused);
        } else if (entity && IsCameraInsideOrbitWell(*entity) && camera_ && lists_) {
            out.target = entity;
            out.hasPosition = true;
            // Starts from the last position, so when the cursor's ray gives no hit on the plane
            // the aim stays where it was instead of jumping.
            out.position = lastIndicator_.position;
            out.height = GetOrbitWellTargetHeight(mode, *entity);
            float inner = 0.0f;
            float outer = 0.0f;
            GetPlacementRange(*entity, inner, outer);
            GalaxyPosition hit;
            Vector3 offset;
            // The ring's inner and outer radii are first converted to the plane's height, so the
            // limits fit the circle at the level where the cursor is tested.
            if (IntersectCursorWithOrbitPlane(camera_->GetCursorFrame(cursor_, lists_->frameCounter), *entity, hit,
                                              &offset, out.height, CircleRadiusAtHeight(inner, out.height),
                                              CircleRadiusAtHeight(outer, out.height), true))
                out.position = offset;
        }
    }
    lastIndicator_ = out;
    return out;
}

bool UserInterface::IsCameraInsideOrbitWell(const Entity& entity) const
{
    const ISpatial* spatial = entity.GetISpatial();
    if (!entity.GetIOrbitBody() || !spatial || !camera_)
        return false;
    // The edge itself is outside: with a radius of 1000 a camera at 999 is inside and one at
    // exactly 1000 is not.
    return Vector3Length(spatial->GetBasis().position.GetOffsetTo(camera_->GetPosition())) <
           GetOrbitBodyMoveAreaRadius(entity);
}

bool UserInterface::IsOrbitWellTargetable(int32_t mode, const Entity& entity) const
{
    const bool idle = mode == 0 || mode == 6 || mode == 7 || mode == 8;
    // Any one of the held input, the modifier or the setting is enough. The remaining modes skip
    // this test and depend only on the body, the camera and exploration.
    if (idle && !GetUserInputSystem().IsPressed(kInputShowTacticalGrid) && !IsModifierHeld() &&
        !GetSettings().GetBool(kSettingShowTacticalGrid))
        return false;
    const IOrbitBody* body = entity.GetIOrbitBody();
    return body && IsCameraInsideOrbitWell(entity) && body->IsExploredByLocalPlayer();
}

bool UserInterface::ShouldShowOrbitWell(const Entity& entity, int32_t mode) const
{
    const IOrbitBody* body = entity.GetIOrbitBody();
    if (!body || !IsCameraInsideOrbitWell(entity) || !body->IsExploredByLocalPlayer())
        return false;
    // Being explored with the camera inside is required in every case; after that one reason
    // suffices, such as the body being selected or hovered.
    return selection_.Contains(&entity) || &entity == GetFocusedEntity() || IsOrbitWellTargetable(mode, entity) ||
           GetSettings().GetBool(kSettingShowGravWell);
}

// Targeting happens in the body's own plane for every mode, and the parameters are not read.
// UpdateTargetIndicator uses this height both for the plane and for the ring's radii.
float UserInterface::GetOrbitWellTargetHeight(int32_t /*mode*/, const Entity& /*entity*/) const
{
    return 0.0f;
}

// Both radii are zeroed first, so an entity that is no orbit body, or has no modules during
// placement, yields 0 and 0.
void UserInterface::GetPlacementRange(const Entity& entity, float& inner, float& outer) const
{
    inner = 0.0f;
    outer = 0.0f;
    const IOrbitBody* body = entity.GetIOrbitBody();
    if (!body)
        return;
    // A wormhole counts as solid even without a mesh, so it keeps its centre blocked like a planet
    // does.
    const bool solid = entity.GetIMesh() || body->GetOrbitBodyDefinition().isWormhole;
    // The mode is read from the targeting record, not from the caller, so the ring follows the
    // order that is waiting.
    if (targeting.mode == 4) {
        // A module keeps its margin of the ring it may stand in.
        const PlanetModules* modules = ModulesOf(entity);
        if (!modules)
            return;
        EntityDefName name = targeting.moduleDef;
        // The margin narrows the ring from both sides: limits of 300 and 1000 leave 400 to 900. A
        // body that is not solid has no inner edge, so its range starts at 0 with no margin added.
        inner = solid ? modules->GetMinModulePlacementRadius(name) + kPlacementMargin : 0.0f;
        outer = modules->GetMaxModulePlacementRadius(name) - kPlacementMargin;
        return;
    }
    // A solid orbit body is relied on to have a spatial facet, since its radius is read without a
    // check.
    inner = solid ? entity.GetISpatial()->GetRadius() : 0.0f;
    outer = GetOrbitBodyMoveAreaRadius(entity);
}

} // namespace Tarv
