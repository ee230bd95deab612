/*
 * Answers two separate questions about a numbered input action: whether it is offered for the
 * current selection and grid page, and whether it can be carried out now.
 * IsUserInputActionAvailable handles the first, with a switch for single ids and ranges for the
 * numbered families. IsUserInputActionEnabled handles the second: it filters by id range and
 * playback, then leaves the rest to IsEnabledWhilePlaying and its helpers. Both turn an id into a
 * slot by subtracting the family's first id, and find the entity concerned through the selection's
 * capability lookups. The shown page also decides which ship a frigate id names, so page must be
 * current before either question is asked.
 */
#include "input/ActionAvailability.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IFleet.h"
#include "facets/IScuttle.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IStarBaseUpgrade.h"
#include "facets/production/IShipBuilder.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseDef.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "facets/units/ICapitalShip.h"
#include "input/CapabilityKinds.h"
#include "input/GroupSelection.h"
#include "input/Selection.h"
#include "input/UserInputIds.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"

namespace Tarv {

namespace {

// Identifiers of the action grid's families.
constexpr int32_t kUseAbility0 = 79;
// The three ability families hold five ids each, one per ability index: 79 to 83, 84 to 88 and 89
// to 93.
constexpr int32_t kToggleAutoCast0 = 84;
constexpr int32_t kUpgradeAbility0 = 89;
// Eight ids, 94 to 101, that repeat the four squad slots twice.
constexpr int32_t kSquadBuild0 = 94;
constexpr int32_t kLaunchAll0 = 102;
constexpr int32_t kDockAll0 = 106;
// Twenty ids: 126 to 135 build, and 136 to 145 cancel the same ten slots. The frigate family from
// 146 is laid out the same way.
constexpr int32_t kBuildCapitalShip0 = 126;
constexpr int32_t kBuildFrigate0 = 146;
// Modules have two lists of ten, so 166 to 185 build and 186 to 205 cancel.
constexpr int32_t kBuildModule0 = 166;
constexpr int32_t kCancelModule0 = 186;
constexpr int32_t kCancelModule19 = 205;
// Six raise ids, 208 to 213, are followed by six lower ids, 214 to 219, in the order of
// kPathOfAction.
constexpr int32_t kPlanetUpgrade0 = 208;
constexpr int32_t kPlanetCancelUpgrade0 = 214;
constexpr int32_t kStarBaseUpgrade0 = 293;
constexpr int32_t kStarBaseCancelUpgrade0 = 303;

// Both ends are included.
bool InRange(int32_t id, int32_t first, int32_t last)
{
    return id >= first && id <= last;
}

// The slot a numbered action of a family of ten names.
int32_t SlotOf(int32_t id, int32_t first)
{
    // The remainder makes a build id and its cancel id meet in one slot: with first 126, both 128
    // and 138 give 2.
    return (id - first) % 10;
}

// Expects an id from 126 to 205, since whatever is neither a capital ship nor a frigate id is
// taken for a module. Frigate ids are reused on two grid pages: 146 names the first entry of
// pages[0] on grid page 5 and of pages[1] on grid page 6, and nothing on other grid pages.
const GroupedEntityDefNames* PageOf(const PlayerDefEntities& race, int32_t id, int32_t gridPage)
{
    if (InRange(id, kBuildCapitalShip0, 145))
        return &race.capitalShipInfo.pages[0];
    if (InRange(id, kBuildFrigate0, 165)) {
        if (gridPage != 5 && gridPage != 6)
            return nullptr;
        return &race.frigateInfo.pages[gridPage - 5];
    }
    // The remainder by 20 folds cancel ids onto build ids. Id 198 gives 32 % 20 = 12, so it uses
    // pages[1], as build id 178 does.
    const int32_t module = (id - kBuildModule0) % 20;
    return &race.planetModuleInfo.pages[module / 10];
}

bool IsOrderKind(const Entity& entity, int32_t kind)
{
    return GetFrontOrderKind(entity) == kind;
}

// The upgrade paths in the order of the raise and lower actions.
constexpr PlanetUpgradePathType kPathOfAction[] = {
    PlanetUpgradePathType::Population,      PlanetUpgradePathType::Infrastructure,
    PlanetUpgradePathType::CivilianModules, PlanetUpgradePathType::TacticalModules,
    PlanetUpgradePathType::Home,            PlanetUpgradePathType::ArtifactLevel,
};

// Counts from zero and returns null when the list has no more than n entries.
Entity* NthOf(const EntityList& list, int32_t n)
{
    for (Entity* entity : list) {
        if (n-- == 0)
            return entity;
    }
    return nullptr;
}

} // namespace

// A module without a construction facet cannot be cancelled, while one without a scuttle facet
// simply counts as not being scuttled.
bool IsCancellableModule(const Entity& module, const EntityDefName& type)
{
    const IBuildOverTime* construction = module.GetIBuildOverTime();
    const IScuttle* scuttle = module.GetIScuttle();
    return module.definition->name.View() == type.View() && construction &&
           !construction->IsConstructionFinished() && !(scuttle && scuttle->IsScuttling());
}

// Returns null for an id outside the build families, a frigate id off its pages, a slot past the
// end of the list or an unset name. The pointer leads into the race's own data, so it is good only
// as long as that data is.
const EntityDefName* GetBuildTypeForAction(const IPlayerDef& race, int32_t id, int32_t gridPage)
{
    if (!InRange(id, kBuildCapitalShip0, kCancelModule19))
        return nullptr;
    const GroupedEntityDefNames* names = PageOf(race.entities, id, gridPage);
    const int32_t slot = InRange(id, kBuildModule0, kCancelModule19) ? (id - kBuildModule0) % 10
                         : InRange(id, kBuildFrigate0, 165)          ? SlotOf(id, kBuildFrigate0)
                                                                     : SlotOf(id, kBuildCapitalShip0);
    // The count must be tested before the slot is read, as a list may have fewer than ten names.
    const bool named = names && slot < names->names.Count() && names->names[slot].IsSet();
    return named ? &names->names[slot] : nullptr;
}

// Callers test the result for null before they use it.
const PlayerFacet* ActionAvailability::LocalPlayer() const
{
    return GetPlayerFacet(galaxy_.GetPlayerEntity(galaxy_.GetLocalPlayerIndex()));
}

Entity* ActionAvailability::Resolve(int32_t kind) const
{
    return selection_.ResolvePrimary(kind);
}

bool ActionAvailability::AnyCollected(int32_t kind) const
{
    EntityList collected;
    return !selection_.CollectEntitiesWithCapabilityKind(collected, kind).IsEmpty();
}

// Looks first at the entity that resolves for the abilities capability. Only when there is none
// does it fall back to the primary, and then just for passive abilities.
bool ActionAvailability::IsAbilityAvailable(int32_t index) const
{
    const auto abilityAt = [index](const Entity& holder) -> const IAbility* {
        const IAbilityContainer* container = holder.GetIAbilityContainer();
        const Entity* ability = container ? container->GetAbility(index) : nullptr;
        const IAbility* facet = ability ? ability->GetIAbility() : nullptr;
        // An ability with a negative level is treated like an empty slot.
        return facet && facet->GetLevel(true) >= 0 ? facet : nullptr;
    };
    if (const Entity* caster = Resolve(kCapabilityAbilities)) {
        const IOrbitBody* body = caster->GetIOrbitBody();
        // A caster that is an orbit body must also be explored by the local player; other casters
        // skip that test. This answer is final, so the passive fallback is not tried after it.
        return abilityAt(*caster) && (!body || body->IsExploredByLocalPlayer());
    }
    // Passive abilities stay shown on entities that cannot act.
    const Entity* primary = selection_.Primary();
    // The fallback uses the primary without a capability lookup, so ownership is checked here.
    const IAbility* ability = primary && IsOwnedByLocalPlayer(*primary) ? abilityAt(*primary) : nullptr;
    const IAbilityDefinition* definition = ability ? ability->Definition() : nullptr;
    return definition && definition->useCostType == UseCostType::Passive;
}

// One holder with a name in the slot is enough. The slot is used as an index unchecked, so it must
// lie within the owner's name array; the caller passes 0 to 3.
bool ActionAvailability::HasSquadTypeInSlot(int32_t slot) const
{
    EntityList holders;
    for (Entity* holder : selection_.CollectEntitiesWithCapabilityKind(holders, kCapabilityHoldSquads)) {
        ISquadOwner* owner = holder->GetISquadOwner();
        if (owner && owner->GetSquadDefNames()[static_cast<size_t>(slot)].IsSet())
            return true;
    }
    return false;
}

// Launch and dock exclude each other for a squad type. If one of three matching squads has a dock
// order in front, launch is offered and dock is not; if none has, it is the reverse. With no
// matching squad neither is offered.
bool ActionAvailability::IsLaunchOrDockAllAvailable(int32_t squadType, bool launch) const
{
    bool anySquad = false;
    bool anyDocking = false;
    EntityList holders;
    for (Entity* holder : selection_.CollectEntitiesWithCapabilityKind(holders, kCapabilityHoldSquads)) {
        const ISquadOwner* owner = holder->GetISquadOwner();
        if (!owner)
            continue;
        for (const Entity* squad : owner->Squads()) {
            if (!squad || owner->GetSquadTypeIndex(squad->definition->name) != squadType)
                continue;
            // Squads are pooled over all holders, so one docking squad at one holder decides for
            // the whole selection.
            anySquad = true;
            anyDocking = anyDocking || IsOrderKind(*squad, OrderKind::kDock);
        }
    }
    return anySquad && anyDocking == launch;
}

// Applies to squads selected without any squad holder; with a holder in the selection both actions
// are withheld.
bool ActionAvailability::IsSelectedSquadsActionAvailable(bool dock) const
{
    if (AnyCollected(kCapabilityHoldSquads))
        return false;
    const Entity* squad = Resolve(kCapabilitySquad);
    const ISquad* facet = squad ? squad->GetISquad() : nullptr;
    if (!facet || !facet->GetOwner())
        return false;
    const bool docking = IsOrderKind(*squad, OrderKind::kDock);
    // A docking squad can only be launched. One whose front order is kAutoDock gets neither
    // action, and other squads can only be docked.
    return dock ? !docking && !IsOrderKind(*squad, OrderKind::kAutoDock) : docking;
}

bool ActionAvailability::IsAllyPingAvailable() const
{
    const Entity* primary = selection_.Primary();
    const PlayerFacet* local = LocalPlayer();
    if (!primary || !local)
        return false;
    const int32_t owner = GetEntityPlayerIndex(primary);
    // The local player's own entities are ruled out first, whatever the friendliness test says of
    // them.
    return owner != galaxy_.GetLocalPlayerIndex() && local->IsFriendlyToPlayerIndex(owner);
}

// Offered only if nothing collected from the selection can move, so a mixed selection with movers
// does not get it.
bool ActionAvailability::IsRallyAvailable() const
{
    return Resolve(kCapabilityRallyPoint) && !AnyCollected(kCapabilityMove);
}

bool ActionAvailability::IsAnyInFleet() const
{
    EntityList members;
    for (Entity* entity : selection_.CollectEntitiesWithCapabilityKind(members, kCapabilityFleet)) {
        const IFleetMember* member = entity->GetIFleetMember();
        if (member && member->GetFleet())
            return true;
    }
    return false;
}

// Finds the type a build or cancel id names for the local player's race. With pageTest the id must
// also belong to the shown page: 4 for capital ships, 7 or 8 for modules. Frigate ids need no test
// here, because their lookup already yields null off pages 5 and 6, even when pageTest is false.
const EntityDefName* ActionAvailability::BuildTypeOf(int32_t id, bool pageTest) const
{
    const PlayerFacet* local = LocalPlayer();
    const IPlayerDef* race = local ? local->Race() : nullptr;
    if (!race)
        return nullptr;
    if (InRange(id, kBuildCapitalShip0, 145) && pageTest && page != 4)
        return nullptr;
    if (InRange(id, kBuildModule0, kCancelModule19) && pageTest) {
        // Id 178 gives 12 % 20 / 10 = 1, so it belongs to page 8; its cancel id 198 gives the
        // same.
        const int32_t list = (id - kBuildModule0) % 20 / 10;
        if (page != 7 + list)
            return nullptr;
    }
    return GetBuildTypeForAction(*race, id, page);
}

// Building and cancelling ships at the builder the primary stands for.
bool ActionAvailability::IsBuildEnabled(int32_t id, bool report) const
{
    const bool capital = InRange(id, kBuildCapitalShip0, 145);
    const int32_t first = capital ? kBuildCapitalShip0 : kBuildFrigate0;
    // The second ten ids of either family cancel: 137 - 126 = 11, so 137 cancels slot 1.
    const bool cancel = id - first >= 10;
    const EntityDefName* type = BuildTypeOf(id, false);
    Entity* yard = Resolve(capital ? kCapabilityBuildCapitalShips : kCapabilityBuildFrigates);
    IShipBuilder* builder = yard ? yard->GetIShipBuilder() : nullptr;
    if (!type || !builder)
        return false;
    const int32_t local = galaxy_.GetLocalPlayerIndex();
    EntityDefName name = *type;
    const EntityDefName none;
    // Cancelling needs at least one counted request for the type. The name goes in the argument
    // for its own kind, and a default-constructed name fills the other.
    if (cancel)
        return builder->CountRequestsOfType(capital ? name : none, capital ? none : name, local, true) >= 1;
    const CanRequestShipStatus status =
        capital ? builder->GetCanRequestCapitalShipStatus(name, local, false, report, false, true)
                : builder->GetCanRequestFrigateStatus(name, local, false, report, false, true);
    return status == CanRequestShipStatus::CanRequest;
}

// Building a module at the planet the primary stands for, or cancelling
// one there that is not finished.
bool ActionAvailability::IsModuleBuildEnabled(int32_t id, bool report) const
{
    const EntityDefName* type = BuildTypeOf(id, false);
    Entity* planet = Resolve(kCapabilityBuildModules);
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    const PlanetModules* modules = facet ? facet->GetModules() : nullptr;
    if (!type || !modules)
        return false;
    EntityDefName name = *type;
    // Ids from 186 on cancel instead, and go on to the loop below; one matching unfinished module
    // there is enough.
    if (id < kCancelModule0)
        return modules->GetCanBuildModuleStatus(name, false, false, false, report, nullptr) ==
               CanBuildModuleStatus::CanBuild;
    for (const Entity* module : modules->AllModules()) {
        if (module && IsCancellableModule(*module, name))
            return true;
    }
    return false;
}

// The local player's commands not yet carried out count: they have
// reserved their stages on the path already.
bool ActionAvailability::IsPlanetUpgradeEnabled(int32_t id, bool report) const
{
    Entity* planet = Resolve(kCapabilityPlanet);
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    const PlanetUpgrade* upgrade = facet ? facet->GetPlanetUpgrade() : nullptr;
    if (!upgrade)
        return false;
    const bool raise = id < kPlanetCancelUpgrade0;
    // Raise and lower ids are each measured from their own start: 210 - 208 and 216 - 214 are both
    // 2, CivilianModules. The array is indexed unchecked, so only ids 208 to 219 may come here.
    const PlanetUpgradePath& path =
        upgrade->GetPath(kPathOfAction[id - (raise ? kPlanetUpgrade0 : kPlanetCancelUpgrade0)]);
    // Raising asks the path whether another stage can be queued; lowering needs a stage still in
    // the queue to take back.
    return raise ? path.GetCanQueueStatus(true, report) == PlanetUpgradeCanQueueStatus::CanQueue
                 : path.GetQueuedStageCount(true) > 0;
}

bool ActionAvailability::IsStarBaseUpgradeEnabled(int32_t id, bool report) const
{
    const Entity* base = Resolve(kCapabilityStarBase);
    const IStarBase* facet = base ? base->GetIStarBase() : nullptr;
    const bool raise = id < kStarBaseCancelUpgrade0;
    // The slot picks from the upgrade entities the base holds: 295 and 305 both give 2. A slot
    // with no entity leaves the action disabled.
    const Entity* entity =
        facet ? NthOf(facet->GetUpgrades(), SlotOf(id, raise ? kStarBaseUpgrade0 : kStarBaseCancelUpgrade0)) : nullptr;
    const IStarBaseUpgrade* upgrade = entity ? entity->GetIStarBaseUpgrade() : nullptr;
    if (!upgrade)
        return false;
    return raise ? upgrade->GetCanQueueNextStageStatus(report, true) == CanQueueNextStageStatus::CanQueue
                 : upgrade->GetQueuedStageCount(true) > 0;
}

// Single ids are settled in the switch and families by the ranges after it. An id within the
// limits that matches neither is available, so a new action that needs a condition must be given
// one here.
bool ActionAvailability::IsUserInputActionAvailable(int32_t id, bool pageTest) const
{
    if (id < kInputFirstAction || id > kInputLastAction)
        return false;
    switch (id) {
    case 18:
    case 19:
        return !connectedToServer;
    case 59:
        return !selection_.IsEmpty();
    case 61:
        return AnyCollected(kCapabilityHoldSquads) && OnPage(0, pageTest);
    // Ids 61 and 62 form a pair: the first belongs to page 0, the second is available only while
    // page 1 is shown, whatever pageTest says. The same pattern holds for 63 and 64 with page 2,
    // 65 and 66 with page 3, 116 and 117 with page 4, and so on up to 291 and 292 with page 10.
    case 62:
        return page == 1;
    case 63:
        return Resolve(kCapabilityCapitalShip) && OnPage(0, pageTest);
    case 64:
        return page == 2;
    case 65:
        return Resolve(kCapabilityRetreat) && OnPage(0, pageTest);
    case 66:
        return page == 3;
    case 67:
        return Resolve(kCapabilityRename);
    case 68:
        return Resolve(kCapabilityAttack) && OnPage(0, pageTest);
    case 69:
        return AnyCollected(kCapabilityRetreat) && OnPage(3, pageTest);
    case 70:
        return AnyCollected(kCapabilityFleetLeader) && OnPage(3, pageTest);
    case 71:
        return AnyCollected(kCapabilityAttack) && OnPage(0, pageTest);
    case 72:
    case 74:
        return Resolve(kCapabilityMove) && OnPage(0, pageTest);
    case 73:
        return AnyCollected(kCapabilityFleet) && OnPage(3, pageTest);
    case 75:
        return Resolve(kCapabilityFleet) && OnPage(3, pageTest);
    case 76:
        return IsAnyInFleet() && OnPage(3, pageTest);
    case 77:
        return Resolve(kCapabilityRetreat) && OnPage(3, pageTest);
    case 78:
        return Resolve(kCapabilityMoveOrCannon) && OnPage(0, pageTest);
    case 110:
    case 111:
        return IsSelectedSquadsActionAvailable(id == 110) && OnPage(0, pageTest);
    case 112:
        return Resolve(kCapabilityScuttle);
    case 113:
        return Resolve(kCapabilityCapitalShip);
    case 114:
    case 115:
        return Resolve(kCapabilityCapitalShip) && OnPage(2, pageTest);
    case 116:
        return Resolve(kCapabilityBuildCapitalShips) && OnPage(0, pageTest);
    case 117:
        return page == 4;
    case 118:
    case 120:
        return Resolve(kCapabilityBuildFrigates) && OnPage(0, pageTest);
    case 119:
        return page == 5;
    case 121:
        return page == 6;
    case 122:
    case 124:
        return Resolve(kCapabilityBuildModules) && OnPage(0, pageTest);
    case 123:
        return page == 7;
    case 125:
        return page == 8;
    case 206:
        return Resolve(kCapabilityPlanet) && OnPage(0, pageTest);
    case 207:
        return page == 9;
    case 220:
    case 221:
        return Resolve(kCapabilityResourceAsteroid) && OnPage(0, pageTest);
    case 237:
    case 238:
    case 239:
        return IsAllyPingAvailable() && OnPage(0, pageTest);
    case 240:
    case 241:
        return IsRallyAvailable() && OnPage(0, pageTest);
    case 291:
        return Resolve(kCapabilityStarBase) && OnPage(0, pageTest);
    case 292:
        return page == 10;
    default:
        break;
    }
    // Covers the use and auto-cast ids together; 81 and 86 both fold to ability index 2.
    if (InRange(id, kUseAbility0, kUpgradeAbility0 - 1))
        return IsAbilityAvailable((id - kUseAbility0) % 5) && OnPage(0, pageTest);
    if (InRange(id, kUpgradeAbility0, kSquadBuild0 - 1))
        return Resolve(kCapabilityCapitalShip) && OnPage(2, pageTest);
    if (InRange(id, kSquadBuild0, kLaunchAll0 - 1))
        return HasSquadTypeInSlot((id - kSquadBuild0) % 4) && OnPage(1, pageTest);
    // Id 107 gives 5 % 4 = 1 and is not below 106, so it asks about docking squad type 1.
    if (InRange(id, kLaunchAll0, kDockAll0 + 3))
        return IsLaunchOrDockAllAvailable((id - kLaunchAll0) % 4, id < kDockAll0) && OnPage(1, pageTest);
    // Covers capital ships, frigates and modules, building and cancelling alike; a slot without a
    // name is not available.
    if (InRange(id, kBuildCapitalShip0, kCancelModule19))
        return BuildTypeOf(id, pageTest) != nullptr;
    if (InRange(id, 208, 219))
        return Resolve(kCapabilityPlanet) && OnPage(9, pageTest);
    if (InRange(id, kStarBaseUpgrade0, kInputLastAction)) {
        const Entity* base = Resolve(kCapabilityStarBase);
        const IStarBase* facet = base ? base->GetIStarBase() : nullptr;
        const int32_t slot = SlotOf(id, id < kStarBaseCancelUpgrade0 ? kStarBaseUpgrade0 : kStarBaseCancelUpgrade0);
        // The slot is compared with the upgrade types in the base's definition, while
        // IsStarBaseUpgradeEnabled looks for the upgrade entity itself.
        return facet && slot < facet->GetStarBaseDef().upgradeTypes.Count() && OnPage(10, pageTest);
    }
    return true;
}

// Does not test whether an action is on the shown page. An id that no branch claims is enabled, so
// its availability is then the only condition on it.
bool ActionAvailability::IsEnabledWhilePlaying(int32_t id, bool report) const
{
    const PlayerFacet* local = LocalPlayer();
    // These actions need a local player who is still in the game.
    if (InRange(id, 35, 47))
        return local && !local->IsOutOfGame();
    if (id == 61) {
        EntityList holders;
        for (Entity* holder : selection_.CollectEntitiesWithCapabilityKind(holders, kCapabilityHoldSquads)) {
            const ISquadOwner* owner = holder->GetISquadOwner();
            // A holder whose squad limit is zero does not count; one with room for any squads is
            // enough.
            if (owner && owner->GetMaxSquads() > 0)
                return true;
        }
        return false;
    }
    if (id == 67)
        return Resolve(kCapabilityRename);
    // The range stops before the auto-cast ids, so the subtraction below gives an index from 0 to
    // 4 without a remainder.
    if (InRange(id, kUseAbility0, kToggleAutoCast0 - 1)) {
        const Entity* caster = Resolve(kCapabilityAbilities);
        const IAbilityContainer* container = caster ? caster->GetIAbilityContainer() : nullptr;
        const Entity* ability = container ? container->GetAbility(id - kUseAbility0) : nullptr;
        const IAbility* facet = ability ? ability->GetIAbility() : nullptr;
        const IAbilityDefinition* definition = facet ? facet->Definition() : nullptr;
        // Passive abilities may be shown but are never enabled for use. For the others, only
        // status value 0 lets the action through.
        return definition && definition->useCostType != UseCostType::Passive &&
               static_cast<int32_t>(facet->GetCanUseStatus(false, report, true)) == 0;
    }
    if (InRange(id, kLaunchAll0, kDockAll0 + 3)) {
        EntityList holders;
        selection_.CollectEntitiesWithCapabilityKind(holders, kCapabilityHoldSquads);
        const ISquadOwner* first = holders.IsEmpty() ? nullptr : holders.Front()->GetISquadOwner();
        // Only the first holder is asked, for launching and docking alike. An empty list answers
        // true, which shows nothing by itself, as IsUserInputActionAvailable refuses these ids
        // without a matching squad.
        return holders.IsEmpty() || (first && first->CanLaunchSquads(report));
    }
    if (InRange(id, kUpgradeAbility0, kSquadBuild0 - 1)) {
        const Entity* ship = Resolve(kCapabilityCapitalShip);
        const ICapitalShip* facet = ship ? ship->GetICapitalShip() : nullptr;
        const IAbilityContainer* container = ship ? ship->GetIAbilityContainer() : nullptr;
        const int32_t slot = id - kUpgradeAbility0;
        return facet && container && container->GetAbility(slot) &&
               facet->GetCanUpgradeAbilityStatus(slot, report, true) == CanUpgradeAbilityStatus::Ok;
    }
    if (InRange(id, kSquadBuild0, kSquadBuild0 + 3)) {
        EntityList holders;
        for (Entity* holder : selection_.CollectEntitiesWithCapabilityKind(holders, kCapabilityHoldSquads)) {
            const ISquadOwner* owner = holder->GetISquadOwner();
            if (owner && owner->GetCanRequestSquadStatus(id - kSquadBuild0, true, true) == CanRequestSquadStatus::CanAdd)
                return true;
        }
        return false;
    }
    if (id == 114 || id == 115) {
        const Entity* ship = Resolve(kCapabilityCapitalShip);
        const ICapitalShip* facet = ship ? ship->GetICapitalShip() : nullptr;
        if (!facet)
            return false;
        // Id 114 buys a level, while 115 needs a purchased level still in the queue.
        return id == 114 ? facet->GetCanPurchaseLevelStatus(report, true) : facet->GetQueuedPurchasedLevels(true) > 0;
    }
    // These three ids ask about the yard as a whole, not about a ship type; 116 concerns capital
    // ships, 118 and 120 frigates.
    if (id == 116 || id == 118 || id == 120) {
        const bool frigates = id != 116;
        Entity* yard = Resolve(frigates ? kCapabilityBuildFrigates : kCapabilityBuildCapitalShips);
        IShipBuilder* builder = yard ? yard->GetIShipBuilder() : nullptr;
        return builder && builder->GetFactoryStatus(frigates, galaxy_.GetLocalPlayerIndex(), false, report) ==
                              CanRequestShipStatus::CanRequest;
    }
    if (InRange(id, kBuildCapitalShip0, 165))
        return IsBuildEnabled(id, report);
    if (InRange(id, kBuildModule0, kCancelModule19))
        return IsModuleBuildEnabled(id, report);
    if (InRange(id, kPlanetUpgrade0, 219))
        return IsPlanetUpgradeEnabled(id, report);
    if (InRange(id, kStarBaseUpgrade0, kInputLastAction))
        return IsStarBaseUpgradeEnabled(id, report);
    if (id == 228)
        return !selection_.IsEmpty();
    return true;
}

// The entry point for the enabled question. During playback only a fixed set of ids gets past the
// filter, and those must still meet their usual condition: 228 is in the set but needs a selection
// all the same.
bool ActionAvailability::IsUserInputActionEnabled(int32_t id, bool report) const
{
    if (id < kInputFirstAction || id > kInputLastAction)
        return false;
    if (playback) {
        const bool playable = id == 17 || InRange(id, 22, 34) || InRange(id, 48, 58) || id == 60 ||
                              InRange(id, 223, 236);
        if (!playable)
            return false;
    }
    return IsEnabledWhilePlaying(id, report);
}

// Tells whether the selection still supports a page. Page 0 always qualifies, so it can serve as
// the fallback, and unknown numbers never do. Pages 5 and 6 share one condition, as do 7 and 8,
// because each pair splits one kind of build list.
bool ActionAvailability::IsActionGridPageValid(int32_t gridPage) const
{
    switch (gridPage) {
    case 0:
        return true;
    case 1:
        return AnyCollected(kCapabilityHoldSquads);
    case 2:
        return Resolve(kCapabilityCapitalShip);
    case 3:
        return Resolve(kCapabilityRetreat);
    case 4:
        return Resolve(kCapabilityBuildCapitalShips);
    case 5:
    case 6:
        return Resolve(kCapabilityBuildFrigates);
    case 7:
    case 8:
        return Resolve(kCapabilityBuildModules);
    case 9:
        return Resolve(kCapabilityPlanet);
    case 10:
        return Resolve(kCapabilityStarBase);
    default:
        return false;
    }
}

// Returns the page to show and leaves page itself unchanged, so the caller has to store the
// result.
int32_t ActionAvailability::PageAfterSelectionChange() const
{
    // Keeps the shown page if the new selection supports it: page 4 stays with a capital ship
    // builder and otherwise becomes 0.
    const int32_t shown = page >= 0 && page < kPageCount && IsActionGridPageValid(page) ? page : 0;
    const Entity* holder = Resolve(kCapabilityHoldSquads);
    // A squad holder that is a planet module goes straight to the squad page, even if the page
    // shown before is still valid.
    return holder && holder->GetIPlanetModule() ? 1 : shown;
}

} // namespace Tarv
