// The targeting record of the interface, the right-click action that a
// clicked entity gives and the cursor image that shows what a click would
// do. The orders themselves are the unit orders'.
#include "entity/model/Entity.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "galaxy/Galaxy.h"
#include "input/CapabilityKinds.h"
#include "input/Selection.h"
#include "input/actions/UnitOrders.h"
#include "input/mainview/UserInterface.h"
#include "media/display/InputDevices.h"

namespace Tarv {

namespace {

// Ability slots the right click tries, in order.
constexpr int32_t kRightClickAbilitySlots = 5;

bool HasEntityTargetAbility(const Entity& caster, int32_t slot)
{
    const IAbilityContainer* container = caster.GetIAbilityContainer();
    const Entity* ability = container ? container->GetAbility(slot) : nullptr;
    const IAbility* facet = ability ? ability->GetIAbility() : nullptr;
    return facet && facet->GetInstantActionTargetKind() == InstantActionTargetKind::Entity;
}

CursorImage ModeImage(int32_t mode)
{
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
    targeting = TargetingInfo{};
    targeting.mode = mode;
}

void UserInterface::SetAbilityTargetingMode(Entity* caster, int32_t abilityIndex)
{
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
        if (result)
            *result = true;
        else if (info.mode == 5)
            orders_.SetRallyPointToTarget(target);
        else
            orders_.Ping(target);
        break;
    case 7:
    case 8:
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
    if (info.mode == 1)
        orders_.OrderAttackTargets(list);
    else
        ApplyTargeting(list.Front(), nullptr, info);
}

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
    if (casterBody && casterBody == GetEntityOrbitBody(target)) {
        for (int32_t slot = 0; slot < kRightClickAbilitySlots; ++slot) {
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
    return factory && factory->GetIShipBuilderFactory() && GetWeaponCount(*factory) == 0;
}

CursorImage UserInterface::UpdateCursorImage()
{
    CursorImage image = CursorImage::Normal;
    Entity* focused = GetFocusedEntity();
    if (IsModifierHeld()) {
        image = CursorImage::Focus;
    } else if (targeting.mode != 0) {
        image = ModeImage(targeting.mode);
        bool valid = false;
        if (focused) {
            ApplyTargeting(focused, &valid, targeting);
            if (!valid)
                image = CursorImage::InvalidAction;
        }
    } else {
        TargetingInfo info;
        DetermineRightClickAction(focused, info);
        image = info.mode == 1 ? CursorImage::RightClickAttack
                : info.mode == 2 ? CursorImage::RightClickMove
                                 : CursorImage::Normal;
    }
    cursorImage = image;
    return image;
}

} // namespace Tarv
