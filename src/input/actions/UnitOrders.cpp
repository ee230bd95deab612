/*
 * Turns a chosen target into commands for the selected units. The free functions judge a target
 * for one unit or for a group and can post a game event with the reason of a refusal. The
 * UnitOrders methods collect units by capability kind, run those checks and then fill and send a
 * command, in several cases followed by an acknowledgement sound. Where a method takes a result
 * pointer, a non-null one makes it store the verdict and return before sending; in the attack,
 * move, ability and module orders a null one also lets the check report. Commands carry entities
 * as ids and abilities as definition names.
 */
#include "input/actions/UnitOrders.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/BuffEnums.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IUnitSound.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/units/IModuleConstructor.h"
#include "game/commands/CommandIdList.h"
#include "game/commands/DiplomacyCommands.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "input/CapabilityKinds.h"
#include "input/Selection.h"
#include "player/PlayerFacet.h"

namespace Tarv {

namespace {

// Null maps to -1, so optional targets and leaders go into a command without a check at the call.
int32_t IdOf(const Entity* entity)
{
    return entity ? EntityIdOf(*entity) : -1;
}

void PostMessageEvent(GameEventType type, std::u16string_view stringId)
{
    // The formatted text is held in a local so that the view given to the event stays backed until
    // the event is posted.
    const GameEvent::Text text = FormatGameMessage(stringId);
    PostGameEvent(GameEvent::Construct(type, text.View()));
}

// A null entity or one without the sound facet stays silent, so callers may pass a leader that was
// not resolved.
void PlaySound(Entity* entity, OrderAcknowledgementType event)
{
    IUnitSound* sound = entity ? entity->GetIUnitSound() : nullptr;
    if (sound)
        sound->PlayEventSound(event);
}

Entity* AbilityEntityOf(const Entity& caster, int32_t index)
{
    const IAbilityContainer* container = caster.GetIAbilityContainer();
    return container ? container->GetAbility(index) : nullptr;
}

// Non-null only when the container, the ability in that slot and its facet all exist. A check that
// passed through here therefore lets the callers dereference AbilityEntityOf and its facet for the
// same caster and index.
IAbility* AbilityOf(const Entity& caster, int32_t index)
{
    Entity* ability = AbilityEntityOf(caster, index);
    return ability ? ability->GetIAbility() : nullptr;
}

// The ability of an active module constructor that builds planet modules:
// its ability aimed at an entity (the module it builds).
Entity* GetModuleBuildAbility(const Entity& constructor)
{
    const IModuleConstructor* facet = constructor.GetIModuleConstructor();
    const IAbilityContainer* container = constructor.GetIAbilityContainer();
    if (!facet || !facet->IsModuleConstructor() || !container)
        return nullptr;
    // The first slot in order with an entity-targeted ability wins; later ones are not looked at.
    for (int32_t slot = 0; slot < IAbilityContainer::kSlotCount; ++slot) {
        Entity* ability = container->GetAbility(slot);
        const IAbility* facetOfAbility = ability ? ability->GetIAbility() : nullptr;
        if (facetOfAbility && facetOfAbility->GetInstantActionTargetKind() == InstantActionTargetKind::Entity)
            return ability;
    }
    return nullptr;
}

bool IsModuleBuildingConstructor(const Entity& entity)
{
    const IModuleConstructor* facet = entity.GetIModuleConstructor();
    return facet && facet->IsModuleConstructor();
}

void SendUseAbility(ActionContext& context, const Entity& caster, Entity* target, const Entity& ability,
                    const Vector3& offset)
{
    SetCapitalShipUseAbilityCommand command;
    command.targetterID = IdOf(&caster);
    command.targetID = IdOf(target);
    // The ability travels by its definition's name, not by entity id or slot index.
    command.abilityType = ability.definition->name;
    command.stopAllOrders = ActionContext::StopAllOrders();
    command.offset = offset;
    context.Send(command);
}

// The sound comes from the ability's own definition; without a definition nothing is played.
void AcknowledgeAbility(Entity& caster, const IAbility& ability)
{
    const IAbilityDefinition* definition = ability.Definition();
    if (definition)
        PlaySound(&caster, definition->orderAcknowledgementType);
}

} // namespace

// --- Target validity ----------------------------------------------------------

void ReportAttackTargetInvalid(int32_t status)
{
    const auto code = static_cast<CanAttackStatus>(status);
    const char16_t* stringId = GetCanAttackStatusStringID(code);
    const int32_t type = GetCanAttackStatusEventType(code);
    // Both lookups must succeed: a status without a string or with a negative event type posts
    // nothing.
    if (stringId && type >= 0)
        PostMessageEvent(static_cast<GameEventType>(type), stringId);
}

// Checks run from general to specific and stop at the first failure, so at most one reason is
// posted here: wrong orbit body, then for planets missing bombing ability or a planet that cannot
// be bombed, and for other targets the attack status. A null target is refused without a message.
bool CanAttackTarget(Entity* target, const Entity& attacker, bool sameOrbitRequired, bool report)
{
    if (!target)
        return false;
    if (sameOrbitRequired && GetEntityOrbitBody(&attacker) != GetEntityOrbitBody(target)) {
        if (report)
            PostMessageEvent(GameEventType::AttackTargetInvalidAsMustBeInSameOrbitWell,
                 u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASMUSTBEINSAMEORBITWELL");
        return false;
    }
    // Planets are decided entirely by the bombing checks and never reach the attack status below.
    if (target->GetIPlanet()) {
        if (!IsPlanetBomber(&attacker)) {
            if (report)
                PostMessageEvent(GameEventType::AttackTargetInvalidAsNoWeaponsToBombPlanet,
                     u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOWEAPONSTOBOMBPLANET");
            return false;
        }
        if (!CanBombPlanet(&attacker, target, true, false)) {
            if (report)
                PostMessageEvent(GameEventType::AttackTargetInvalidAsPlanetCantBeBombed,
                     u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASPLANETCANTBEBOMBED");
            return false;
        }
        return true;
    }
    const CanAttackStatus status = IAttacker::GetCanAttackStatus(attacker, target);
    if (status == CanAttackStatus::CanAttack)
        return true;
    if (report)
        ReportAttackTargetInvalid(static_cast<int32_t>(status));
    return false;
}

// One capable attacker is enough. The loop asks quietly, since reporting there could post a
// refusal for an early unit although a later one can attack. An empty list is refused without a
// message.
bool CanAnyAttackTarget(const EntityList& attackers, Entity* target, bool sameOrbitRequired, bool report)
{
    for (const Entity* attacker : attackers) {
        if (CanAttackTarget(target, *attacker, sameOrbitRequired, false))
            return true;
    }
    // Exactly one reason is shown: the first attacker's.
    if (report && !attackers.IsEmpty())
        CanAttackTarget(target, *attackers.Front(), sameOrbitRequired, true);
    return false;
}

// True when at least one mover can go, with answers 0 and 6 counting as success. The shared travel
// message needs a non-empty list in which every mover answered 1: answers 1, 1 post it, 1, 2 do
// not, and 1, 0 return true without it.
bool CheckMoveTarget(const EntityList& movers, Entity* target, bool report)
{
    bool anySucceeded = false;
    bool anyFailed = false;
    // Starting from false for an empty list keeps the travel message from being posted when nobody
    // was asked.
    bool allCannotTravel = !movers.IsEmpty();
    for (const Entity* mover : movers) {
        const IMove* move = mover->GetIMove();
        // Reporting is passed on only until the first failure, so a large group does not repeat
        // its reasons. A unit without the move facet counts as 2, a failure that also rules out
        // the shared travel message.
        const int32_t answer = move ? move->CheckCanMoveTo(target, report && !anyFailed, false) : 2;
        if (answer == 0 || answer == 6) {
            anySucceeded = true;
            allCannotTravel = false;
            continue;
        }
        anyFailed = true;
        allCannotTravel = allCannotTravel && answer == 1;
    }
    if (report && !anySucceeded && allCannotTravel)
        PostMessageEvent(GameEventType::MoveCannotTravelBetweenPlanets, u"IDS_GAMEMESSAGE_MOVECANNOTTRAVELBETWEENPLANETS");
    return anySucceeded;
}

// The target check runs first; the ability's general use status is asked only when the target is
// accepted, and must be 0.
bool CanUseAbilityOnTarget(const Entity& caster, Entity* target, int32_t index, bool report)
{
    const IAbility* ability = AbilityOf(caster, index);
    return ability && ability->CanUseOnTarget(target, true, report, false, false) &&
           static_cast<int32_t>(ability->GetCanUseStatus(false, report, true)) == 0;
}

// Has no report switch: the status argument that carries report in CanUseAbilityOnTarget is fixed
// to true here, so this is meant for a real click and not for test mode.
bool CanUseAbilityAtPosition(const Entity& caster, Entity* orbitBody, const Vector3& offset, int32_t index)
{
    const IAbility* ability = AbilityOf(caster, index);
    return ability && ability->CanUseAtPosition(orbitBody, offset, true, false, true) &&
           static_cast<int32_t>(ability->GetCanUseStatus(false, true, true)) == 0;
}

// --- Orders -------------------------------------------------------------------

void UnitOrders::AcknowledgeAttack(const EntityList& attackers) const
{
    Entity* leader = context_.Resolve(kCapabilityAttack);
    // Without a resolved leader the first attacker answers, so the list must not be empty. Both
    // callers ensure this before they get here.
    PlaySound(leader ? leader : attackers.Front(), OrderAcknowledgementType::ONATTACKORDERISSUED);
}

void UnitOrders::OrderAttackTarget(bool* result, Entity* target)
{
    EntityList attackers;
    context_.Collect(attackers, kCapabilityAttack);
    // A valid result implies a non-null target and at least one attacker, which the code below
    // relies on.
    const bool valid = CanAnyAttackTarget(attackers, target, false, result == nullptr);
    if (result) {
        *result = valid;
        return;
    }
    if (!valid)
        return;
    SetCapitalShipsAttackTargetCommand attack(MakeIdList(attackers), MakeIdList(*target), ActionContext::StopAllOrders());
    context_.Send(attack);
    AcknowledgeAttack(attackers);
    if (!target->GetIPlanet())
        return;
    // Bombing: the units that cannot reach it from where they are move to it.
    EntityList movers;
    CommandIdList moving;
    for (const Entity* mover : context_.Collect(movers, kCapabilityMove)) {
        // A unit already orbiting the planet, or able to bomb it as things stand, is left out and
        // keeps only the attack order. The check is quiet because the order as a whole was already
        // accepted.
        if (GetEntityOrbitBody(mover) != target && !CanAttackTarget(target, *mover, false, false))
            moving.PushBack(EntityIdOf(*mover));
    }
    SetCapitalShipsMoveToTargetCommand move(moving, target->id, ActionContext::StopAllOrders());
    context_.Send(move);
}

// Targets that no attacker can attack are dropped without a message, and the rest go out together
// in a single command. With targets A, B and C where only B is refused, the command names A and C.
// Unlike OrderAttackTarget, no move order follows for planets.
void UnitOrders::OrderAttackTargets(const EntityList& targets)
{
    EntityList attackers;
    if (context_.Collect(attackers, kCapabilityAttack).IsEmpty())
        return;
    CommandIdList valid;
    for (Entity* target : targets) {
        // Null entries fail this check, so the dereference below it is reached only for real
        // targets.
        if (CanAnyAttackTarget(attackers, target, false, false))
            valid.PushBack(EntityIdOf(*target));
    }
    if (valid.IsEmpty())
        return;
    SetCapitalShipsAttackTargetCommand attack(MakeIdList(attackers), valid, ActionContext::StopAllOrders());
    context_.Send(attack);
    AcknowledgeAttack(attackers);
}

bool UnitOrders::OrderConstructorsToHelpBuild(EntityList& movers, Entity* module, const Entity* leader)
{
    const IBuildOverTime* construction = module->GetIBuildOverTime();
    // A finished module, or one without the build facet, leaves the movers untouched, so
    // constructors move to it like other units.
    if (!construction || construction->IsConstructionFinished())
        return false;
    const Entity* body = GetEntityOrbitBody(module);
    bool leaderTaken = false;
    EntityList constructors;
    for (Entity* mover : movers) {
        // Only constructors orbiting the same body as the module help; those elsewhere stay among
        // the movers and travel there.
        if (IsModuleBuildingConstructor(*mover) && GetEntityOrbitBody(mover) == body)
            constructors.PushBack(mover);
    }
    // Removal waits for this second loop because taking units out of the movers while iterating
    // over them would disturb that iteration.
    for (Entity* constructor : constructors) {
        movers.RemoveValue(constructor);
        leaderTaken = leaderTaken || constructor == leader;
        if (const Entity* ability = GetModuleBuildAbility(*constructor)) {
            SendUseAbility(context_, *constructor, module, *ability, Vector3{});
        }
    }
    return leaderTaken;
}

void UnitOrders::OrderMoveToTarget(bool* result, Entity* target)
{
    EntityList movers;
    context_.Collect(movers, kCapabilityMove);
    // An empty mover list is never valid, so Front below has an element to return.
    const bool valid = target && CheckMoveTarget(movers, target, result == nullptr);
    if (result) {
        *result = valid;
        return;
    }
    if (!valid)
        return;
    Entity* chosen = context_.Resolve(kCapabilityMove);
    // The leader is settled before constructors are taken out, because afterwards the list may be
    // empty or start with another unit.
    Entity* leader = chosen ? chosen : movers.Front();
    const Entity* leading = leader;
    if (target->GetIPlanetModule() && OrderConstructorsToHelpBuild(movers, target, leader))
        leading = nullptr;
    // When all movers were constructors sent to build, no move command is needed, but the leader
    // still acknowledges the order.
    if (!movers.IsEmpty()) {
        SetCapitalShipsMoveToTargetCommand move(MakeIdList(movers), target->id, ActionContext::StopAllOrders());
        move.subSelectedID = IdOf(leading);
        context_.Send(move);
    }
    PlaySound(leader, OrderAcknowledgementType::ONGENERALORDERISSUED);
}

// The place itself is not checked here; only a missing orbit body or an empty mover list stops the
// order. With no resolved unit the sub-selected id is -1, while OrderMoveToTarget falls back to
// the first mover.
void UnitOrders::OrderMoveToPosition(Entity* orbitBody, const Vector3& offset)
{
    EntityList movers;
    if (!orbitBody || context_.Collect(movers, kCapabilityMove).IsEmpty())
        return;
    Entity* chosen = context_.Resolve(kCapabilityMove);
    SetCapitalShipsMoveToTargetCommand move(MakeIdList(movers), orbitBody->id, ActionContext::StopAllOrders());
    move.subSelectedID = IdOf(chosen);
    move.useTargetOffset = true;
    move.targetOffset = offset;
    context_.Send(move);
    PlaySound(chosen ? chosen : movers.Front(), OrderAcknowledgementType::ONGENERALORDERISSUED);
}

void UnitOrders::UseAbility(int32_t index)
{
    Entity* caster = context_.Resolve(kCapabilityAbilities);
    Entity* abilityEntity = caster ? AbilityEntityOf(*caster, index) : nullptr;
    const IAbility* ability = abilityEntity ? abilityEntity->GetIAbility() : nullptr;
    // The use status is checked before targeting mode begins, so the player is not asked for a
    // target for an ability that cannot be used now.
    if (!ability || static_cast<int32_t>(ability->GetCanUseStatus(false, true, true)) != 0)
        return;
    const InstantActionTargetKind kind = ability->GetInstantActionTargetKind();
    if (kind == InstantActionTargetKind::Entity || kind == InstantActionTargetKind::Location) {
        context_.host.SetAbilityTargetingMode(*caster, index);
        return;
    }
    // Other target kinds need no click: the command goes out with target id -1 and a zero offset.
    SendUseAbility(context_, *caster, nullptr, *abilityEntity, Vector3{});
}

void UnitOrders::UseAbilityOnTarget(int32_t index, Entity* target, bool* result, Entity* caster)
{
    const bool valid = caster && CanUseAbilityOnTarget(*caster, target, index, result == nullptr);
    if (result) {
        *result = valid;
        return;
    }
    if (!valid)
        return;
    Entity* abilityEntity = AbilityEntityOf(*caster, index);
    const IAbility& ability = *abilityEntity->GetIAbility();
    Vector3 offset{};
    // The caster is not its own orbit body, so a location is expressed as that body plus the
    // caster's offset from it. If there is no orbit body, the target becomes null and the offset
    // stays zero.
    if (ability.GetInstantActionTargetKind() == InstantActionTargetKind::Location && target == caster) {
        // A place ability aimed at the caster: the place where it stands.
        target = GetEntityOrbitBody(caster);
        if (target)
            offset = GetEntityOffset(*target, *caster);
    }
    SendUseAbility(context_, *caster, target, *abilityEntity, offset);
    AcknowledgeAbility(*caster, ability);
}

// The target here is the orbit body that the offset is measured from. There is no test mode, so a
// failed check simply ends the call.
void UnitOrders::UseAbilityAtPosition(const Vector3& offset, Entity* target, Entity* caster, int32_t index)
{
    if (!caster || !CanUseAbilityAtPosition(*caster, target, offset, index))
        return;
    Entity* abilityEntity = AbilityEntityOf(*caster, index);
    SendUseAbility(context_, *caster, target, *abilityEntity, offset);
    AcknowledgeAbility(*caster, *abilityEntity->GetIAbility());
}

void UnitOrders::PlaceModuleAtTarget(Entity* planet, Entity* target, bool* result, const EntityDefName& moduleType)
{
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    PlanetModules* modules = facet ? facet->GetModules() : nullptr;
    bool valid = false;
    if (modules && target) {
        EntityDefName type = moduleType;
        // The check gets a local copy of the type and the target's own position; the command below
        // is filled from the original argument.
        valid = modules->CheckModulePlacement(type, target, EntityPosition(*target), false, false, result == nullptr) ==
                CanBuildModuleStatus::CanBuild;
    }
    if (result) {
        *result = valid;
        return;
    }
    if (!valid)
        return;
    AddRemovePlanetModuleCommand place;
    place.planetID = planet->id;
    place.moduleType = moduleType;
    place.count = 1;
    // No position is sent in this variant: the target is named by id and assignPositions is set,
    // whereas PlaceModuleAtPosition sends the clicked point.
    place.assignPositions = true;
    place.resourceAsteroidID = target->id;
    context_.Send(place);
}

void UnitOrders::PlaceModuleAtPosition(Entity* planet, const EntityDefName& moduleType,
                                       const GalaxyPosition& position)
{
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    const PlanetModules* modules = facet ? facet->GetModules() : nullptr;
    EntityDefName type = moduleType;
    // A planet without modules is refused before the check, and the check reports because this
    // path is always a real click.
    if (!modules ||
        modules->CheckModulePlacement(type, nullptr, position, false, false, true) != CanBuildModuleStatus::CanBuild)
        return;
    AddRemovePlanetModuleCommand place;
    place.planetID = planet->id;
    place.pos = position;
    place.moduleType = moduleType;
    place.count = 1;
    context_.Send(place);
}

// The builder must not be null; both callers resolve it first and do nothing without one. A null
// target is sent as -1.
void UnitOrders::SendRallyPoint(Entity* builder, Entity* target, bool useOffset, const Vector3& offset)
{
    MoveToRallyPointCommand rally;
    rally.shipBuilderID = builder->id;
    rally.rallySettingPlayerIndex = context_.LocalPlayerIndex();
    rally.targetID = IdOf(target);
    rally.useTargetOffset = useOffset;
    rally.targetOffset = offset;
    context_.Send(rally);
    context_.host.PlayEffect(u"UI_COMMON_SETRALLY");
}

void UnitOrders::SetRallyPointToTarget(Entity* target)
{
    if (Entity* builder = context_.Resolve(kCapabilityRallyPoint))
        SendRallyPoint(builder, target, false, Vector3{});
}

// Here the orbit body is the target and the offset is relative to it, so useOffset is true; a
// rally point on an entity sends a zero offset with the flag off.
void UnitOrders::SetRallyPointAtPosition(const Vector3& offset, Entity* orbitBody)
{
    if (Entity* builder = context_.Resolve(kCapabilityRallyPoint))
        SendRallyPoint(builder, orbitBody, true, offset);
}

void UnitOrders::Ping(Entity* target)
{
    PingCommand ping;
    ping.playerID = context_.LocalPlayerIndex();
    ping.entityID = IdOf(target);
    context_.Send(ping);
}

void UnitOrders::PingAlly(Entity* target, bool* result, int32_t requestType)
{
    // The request concerns the orbit body of the clicked entity, not the entity itself.
    Entity* pinged = target ? GetEntityOrbitBody(target) : nullptr;
    const int32_t local = context_.LocalPlayerIndex();
    // Test mode accepts any type when the body has no owner (-1). Otherwise type 0 needs a player
    // who is not friendly, type 1 a friendly one, and type 2 passes for both. With a friendly
    // owner, 0 gives false while 1 and 2 give true.
    if (result) {
        const IPlayerOwned* owned = pinged ? pinged->GetIPlayerOwned() : nullptr;
        const int32_t owner = owned ? owned->GetPlayerIndexForViewer(local) : -1;
        const PlayerFacet* player = context_.LocalPlayer();
        const bool friendly = player && player->IsFriendlyToPlayerIndex(owner);
        *result = owner == -1 || (requestType == 0 && !friendly) || (requestType == 1 && friendly) ||
                  requestType == 2;
        return;
    }
    const Entity* primary = context_.selection.Primary();
    const IPlayerOwned* primaryOwned = primary ? primary->GetIPlayerOwned() : nullptr;
    PingAllyRequestCommand request;
    // The player asked is the owner of the primary selection, not the owner of the target; without
    // either the id is -1.
    request.requesteePlayerID = primaryOwned ? primaryOwned->GetPlayerIndex() : -1;
    request.requesterPlayerID = local;
    request.requestType = requestType;
    request.targetEntityID = IdOf(pinged);
    context_.Send(request);
}

} // namespace Tarv
