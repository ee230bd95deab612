/*
 * Chooses what an entity attacks and hands the targets to its weapon banks. One pass over the
 * attackable enemies at the owner's orbit body sorts them by distance band and armour type, picks
 * one target and can also gather those in weapon range as candidates. A taunt target outranks the
 * user's target, which outranks the chosen one. The bank assignment places this current target
 * first, fills the remaining room with candidates and then fires. Squads pass their target on to
 * their fighters. Random picks draw from the synchronised stream, so the number and order of draws
 * affect later results.
 */
#include "facets/combat/IAttacker.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entity/model/EntityNamer.h"
#include "facets/BuffCombatQueries.h"
#include "facets/DebugOverrideSwitches.h"
#include "facets/EntityReferences.h"
#include "facets/FleetCombatQueries.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/SquadCombatQueries.h"
#include "facets/combat/IAttackerDefinition.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeapon.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveOrdersCallback.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/units/FrigateRoles.h"
#include "facets/units/IFrigate.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/SameBits.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Tarv {

namespace {

// Upper limits of the distance bands, inclusive and ascending, because BandOf takes the first one
// that holds: 5000 falls in band 0, 7500 in band 1 and 30001 in the last.
constexpr std::array<float, IAttacker::kBandCount> kBandLimits = {5000.0f, 10000.0f, 20000.0f, 30000.0f,
                                                                  kLargestFloat};
constexpr int32_t kArmorTypes = EnumCount<ArmorType>();
static_assert(kArmorTypes <= 32, "the armour lists visited are bits of a word");

struct StatusText {
    const char16_t* stringID;
    int32_t eventType;
};

// The order must follow the numbers of CanAttackStatus, since both lookups index with the status
// itself; a status put in the middle shifts all entries after it. One added at the end without an
// entry here yields null and -1.
constexpr std::array<StatusText, 12> kStatusTexts = {{
    {nullptr, -1},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON", 141},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON", 141},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOTDAMAGABLEDUETOBUFFS", 142},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON", 141},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON", 141},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOTENEMY", 143},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON", 141},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTFIREATFIGHTERS", 144},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTMOVEANDTARGETNOTINRANGE", 145},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTMOVETOTARGET", 146},
    {u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANONLYATTACKSTRUCTURES", 147},
}};

// The draws of the target choice come from this stream. A draw added, dropped or moved shifts the
// outcome of those after it, so changes to the picking code must mind how many numbers they use.
RandomStream& Simulation()
{
    return GetCore().SynchronisedRandom();
}

int32_t PlayerIndexOf(const Entity& entity)
{
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    return owned ? owned->GetPlayerIndex() : -1;
}

bool IsDead(const Entity& entity)
{
    return !IsEntityAlive(entity);
}

// Null and an entity without a damage facet count as not doomed, so UpdateTargets can ask about
// its current target without testing it first.
bool IsDoomed(const Entity* entity)
{
    const IDamage* damage = entity ? entity->GetIDamage() : nullptr;
    return damage && damage->IsDoomedByPendingDamage();
}

bool IsSquadOrFighter(const Entity& entity)
{
    return entity.GetISquad() || entity.GetIFighter();
}

bool IsStructure(const Entity& entity)
{
    return entity.GetIPlanetModule() || entity.GetIStarBase();
}

// The entity a bank fires at for a candidate: a squad's fighter of the
// bank's index, or the candidate itself.
Entity* BankTargetOf(Entity* candidate, int32_t bank)
{
    return candidate->GetISquad() ? GetSquadFighterAt(*candidate, bank) : candidate;
}

// How many targets the bank takes: the definition's count, and the owner's
// extra targets where that count is not 0.
int32_t BankTargetLimit(const IWeaponOwner& weapons, int32_t bank)
{
    int32_t limit = weapons.GetWeaponOwnerDefinition().targetCountPerBank[bank];
    // A bank defined without targets stays closed: a count of 0 with 2 extra targets gives 0,
    // while a count of 1 gives 3.
    if (limit > 0)
        limit += weapons.GetExtraTargetsPerBank();
    return limit;
}

// What the bank assignment asks of each bank, taken once for it: the
// owner's definition, extra targets and points stay as they are while it
// hands out candidates.
struct BankRoom {
    std::array<int32_t, kWeaponBankCount> limit{};
    std::array<bool, kWeaponBankCount> hasPoints{};

    explicit BankRoom(const IWeaponOwner& weapons)
    {
        for (int32_t bank = 0; bank < kWeaponBankCount; ++bank) {
            limit[static_cast<size_t>(bank)] = BankTargetLimit(weapons, bank);
            hasPoints[static_cast<size_t>(bank)] = weapons.BankHasPoints(static_cast<WeaponBank>(bank));
        }
    }
    // The limits are held here, but the counts are read from the lists at each question, so a
    // target just added to a bank is seen when the next candidate is asked about.
    bool IsFull(const BankTargetLists& targets, int32_t bank) const
    {
        return targets[bank].Count() >= limit[static_cast<size_t>(bank)];
    }
    // A bank with points and room.
    bool Takes(const BankTargetLists& targets, int32_t bank) const
    {
        return hasPoints[static_cast<size_t>(bank)] && !IsFull(targets, bank);
    }
    bool AnyTakes(const BankTargetLists& targets) const
    {
        for (int32_t bank = 0; bank < kWeaponBankCount; ++bank) {
            if (Takes(targets, bank))
                return true;
        }
        return false;
    }
};

// The armour types in the order in which the owner's attack set-up prefers them. Callers take null
// as no order, and the picks by armour type then find nothing.
const SortedArmorTypes* ArmorOrderOf(const IAttacker& attacker)
{
    return GetGameplayConstants().damage.GetSortedArmorTypes(attacker.GetAttackSetupIndex());
}

// A list of entities by armour type.
struct TargetsByArmorType {
    std::array<EntityList, kArmorTypes> lists;
    void Clear()
    {
        for (EntityList& list : lists)
            list.Clear();
    }
};

// The distance band of a distance; kBandCount for none (not a number).
int32_t BandOf(float distance)
{
    for (int32_t band = 0; band < IAttacker::kBandCount; ++band) {
        if (distance <= kBandLimits[static_cast<size_t>(band)])
            return band;
    }
    return IAttacker::kBandCount;
}

// The list of an armour type, or an entity's: one of no armour type goes
// with the capital ships.
int32_t ArmorListOf(ArmorType armor)
{
    // A negative value is raised to list 0 and one past the end lowered to the last list, so the
    // result can index the lists without a further test.
    return std::min(std::max(0, static_cast<int32_t>(armor)), kArmorTypes - 1);
}

int32_t ArmorListOf(const Entity& entity)
{
    return ArmorListOf(GetArmorType(entity));
}

// Entities by distance band and armour type.
struct BandedSet {
    std::array<TargetsByArmorType, IAttacker::kBandCount> bands;

    void Add(Entity* entity, float distance) { Add(entity, distance, ArmorListOf(*entity)); }
    // With the entity's list (ArmorListOf) found already.
    void Add(Entity* entity, float distance, int32_t armorList)
    {
        // A distance that is not a number has no band, and its entity is left out of the set.
        if (const int32_t band = BandOf(distance); band < IAttacker::kBandCount)
            bands[static_cast<size_t>(band)].lists[static_cast<size_t>(armorList)].PushBack(entity);
    }
    void Clear()
    {
        for (TargetsByArmorType& band : bands)
            band.Clear();
    }
};

// Nearest is tried first, then focus, then chance. Nearest sorts the caller's list itself, so its
// order changes; focus takes the front, which is the entity added first. Only the last way uses a
// random draw, and an empty list returns before it and leaves the stream as it was.
Entity* PickFromTargetList(EntityList& list, const Entity& owner, bool focus, bool nearest)
{
    if (list.IsEmpty())
        return nullptr;
    if (nearest) {
        list.Sort([&owner](const Entity* a, const Entity* b) {
            return GetEntityDistance(*a, owner, true) < GetEntityDistance(*b, owner, true);
        });
        return list.Front();
    }
    if (focus)
        return list.Front();
    int32_t index = Simulation().RandomIndex(list.Count());
    // The list is walked to the drawn place: an index of 2 passes two entities and returns the
    // third.
    for (Entity* entity : list) {
        if (index-- == 0)
            return entity;
    }
    return list.Back();
}

// The first armour type of the order with entities in this band decides, and the loop ends there;
// less preferred types are looked at only when the lists before them are empty.
Entity* PickFromTargetsByArmorType(TargetsByArmorType& band, IAttacker& attacker, bool focus, bool nearest)
{
    const SortedArmorTypes* order = ArmorOrderOf(attacker);
    if (!order)
        return nullptr;
    for (const ArmorType armor : *order) {
        EntityList& list = band.lists[static_cast<size_t>(armor)];
        if (list.IsEmpty())
            continue;
        Entity* pick = PickFromTargetList(list, attacker.Owner(), focus, nearest);
        // A squad the attacker is poor against gives way to its carrier.
        Entity* carrier = pick && pick->GetISquad() ? GetSquadCarrier(*pick) : nullptr;
        // The first two types of the order count as good matches; from the third on, a squad gives
        // way. Its carrier need not have been among the sorted entities, so whether it can be
        // attacked is asked here.
        const bool poorAgainst = armor != (*order)[0] && armor != (*order)[1];
        if (carrier && poorAgainst &&
            IAttacker::GetCanAttackStatus(attacker.Owner(), carrier) == CanAttackStatus::CanAttack)
            return carrier;
        return pick;
    }
    return nullptr;
}

// The armour lists a pick visits, as bits; none without an order.
uint32_t ArmorListsVisited(const SortedArmorTypes* order)
{
    // An order of types 2, 0 and 5 sets bits 0, 2 and 5, which makes 37. Types outside the range
    // of lists are skipped, which also keeps the shift within the word.
    uint32_t visited = 0;
    if (order) {
        for (const ArmorType armor : *order) {
            if (const auto list = static_cast<int32_t>(armor); list >= 0 && list < kArmorTypes)
                visited |= 1u << list;
        }
    }
    return visited;
}

// Distance outranks armour: the least preferred type in a near band is taken before the best type
// in the next one. The armour order decides only within a band.
Entity* PickFromBandedSet(BandedSet& set, IAttacker& attacker, bool focus, bool nearest)
{
    for (TargetsByArmorType& band : set.bands) {
        if (Entity* pick = PickFromTargetsByArmorType(band, attacker, focus, nearest))
            return pick;
    }
    return nullptr;
}

// The sets of one choice: kept between choices, emptied after each, so a
// choice takes no memory of its own.
struct TargetChoiceSets {
    BandedSet fighters;
    BandedSet mines;
    BandedSet armedStructures;
    BandedSet armed;
    BandedSet unarmedStructures;
    BandedSet unarmed;
    BandedSet evasive;
    EntityList preferred;

    void Clear()
    {
        for (BandedSet* set : {&fighters, &mines, &armedStructures, &armed, &unarmedStructures, &unarmed, &evasive})
            set->Clear();
        preferred.Clear();
    }
};

// One instance serves all attackers. A choice must therefore empty it before the next begins, and
// choices must not run inside one another or on several threads at once.
TargetChoiceSets& ChoiceSets()
{
    static TargetChoiceSets sets;
    return sets;
}

} // namespace

bool HasFrigateRole(const Entity& entity, FrigateRoleType role)
{
    const IFrigate* frigate = entity.GetIFrigate();
    if (!frigate)
        return false;
    const auto roles = frigate->GetRoleTypes();
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

const char16_t* GetCanAttackStatusStringID(CanAttackStatus status)
{
    // The cast turns a negative status into a very large number, so one comparison guards both
    // ends of the table.
    const auto code = static_cast<size_t>(status);
    return code < kStatusTexts.size() ? kStatusTexts[code].stringID : nullptr;
}

int32_t GetCanAttackStatusEventType(CanAttackStatus status)
{
    const auto code = static_cast<size_t>(status);
    return code < kStatusTexts.size() ? kStatusTexts[code].eventType : -1;
}

// --- Role predicates --------------------------------------------------------------

bool CanEntityAttack(const Entity* entity)
{
    const IAttacker* attacker = entity ? entity->GetIAttacker() : nullptr;
    if (!attacker || attacker->GetAttackSetupIndex() == AttackType::Invalid)
        return false;
    const IWeaponOwner* weapons = entity->GetIWeaponOwner();
    if (!weapons)
        return true;
    // One unblocked weapon is enough. Null entries are passed over, and an owner with an empty
    // weapon list cannot attack.
    return std::any_of(weapons->Weapons().begin(), weapons->Weapons().end(), [](const Entity* weapon) {
        const IWeapon* facet = weapon ? weapon->GetIWeapon() : nullptr;
        return facet && !facet->IsBlocked();
    });
}

bool CanFireAtFighters(const Entity& entity)
{
    // A squad fires as its fighters do.
    const Entity* fighter = entity.GetISquad() ? GetSquadFighterPrototype(entity) : nullptr;
    // A squad for which no prototype fighter is found is judged by its own weapon facet, and an
    // entity without that facet cannot fire at fighters.
    const IWeaponOwner* weapons = (fighter ? *fighter : entity).GetIWeaponOwner();
    return weapons && weapons->GetWeaponOwnerDefinition().anyWeaponCanFireAtFighters;
}

namespace {

// The attack set-up of an attacker; Invalid for an entity that is none
// (which cannot attack either).
AttackType AttackTypeOf(const Entity& entity)
{
    const IAttacker* attacker = entity.GetIAttacker();
    return attacker ? attacker->GetAttackSetupIndex() : AttackType::Invalid;
}

} // namespace

// The role predicates ask the role, a look at the definition, before
// whether the entity can attack at all, which walks its weapons: both are
// pure queries, and most entities have no such role.
bool IsAntiFighterAttacker(const Entity& entity)
{
    bool role = false;
    // A frigate is judged by its roles and not by its attack type; for anything else the attack
    // type decides, and both the very light and the light type count.
    if (entity.GetIFrigate()) {
        role = IsFrigateOfRoleType(&entity, FrigateRoleType::AntiFighter);
    } else {
        const AttackType type = AttackTypeOf(entity);
        role = type == AttackType::ANTIVERYLIGHT || type == AttackType::ANTILIGHT;
    }
    return role && CanFireAtFighters(entity) && CanEntityAttack(&entity);
}

bool IsAntiModuleAttacker(const Entity& entity)
{
    const bool role = entity.GetIFrigate() ? IsFrigateOfRoleType(&entity, FrigateRoleType::AntiModule)
                                           : AttackTypeOf(entity) == AttackType::ANTIMODULE;
    return role && CanEntityAttack(&entity);
}

bool IsAntiMineAttacker(const Entity& entity)
{
    // A role against fighters is enough here too, so such a frigate also goes for mines when its
    // pick among fighters finds nothing.
    return (IsFrigateOfRoleType(&entity, FrigateRoleType::AntiMine) ||
            IsFrigateOfRoleType(&entity, FrigateRoleType::AntiFighter)) &&
           CanEntityAttack(&entity);
}

bool IsAttackableKind(const Entity& entity)
{
    // A squad needs no damage facet to be a target, since it is shot at through its fighters.
    return entity.GetIDamage() || entity.GetISquad();
}

bool IsArmedEntity(const Entity& entity)
{
    const IWeaponOwner* weapons = entity.GetIWeaponOwner();
    if (weapons && weapons->GetTotalDamagePerSecond() > 0.0f)
        return true;
    // These count as armed even when they have no damage per second of their own, so the target
    // choice ranks them with the armed ships.
    if (entity.GetISquad() || HasSquadHangar(entity) || entity.GetISpaceMine())
        return true;
    // Modules that guard others count as armed though they carry no guns.
    if (const IPlanetModule* module = entity.GetIPlanetModule()) {
        const PlanetModuleRoleType role = module->GetPlanetModuleType();
        if (role == PlanetModuleRoleType::SHIELDGENERATOR || role == PlanetModuleRoleType::REPAIRPLATFORM ||
            role == PlanetModuleRoleType::SPACEMINE)
            return true;
    }
    // Frigates with the role against modules count as armed even if the damage total above is 0.
    return IsFrigateOfRoleType(&entity, FrigateRoleType::AntiModule);
}

// The time in seconds that UpdateTargets lets pass before it questions a target that still stands.
// The comparison there is strict, so at exactly 1.0 seconds the old target is still kept.
float GetTargetEvaluationPeriod(const Entity& owner)
{
    return CanFireAtFighters(owner) || IsAntiMineAttacker(owner) ? 1.0f : 5.0f;
}

// --- The facet --------------------------------------------------------------------

IAttacker::IAttacker(Entity& owner, const IAttackerDefinition& definition, bool canMove)
    : canMoveToAttack(canMove), autoAttackRange(definition.defaultAutoAttackRange),
      autoAttackEnabled(definition.defaultAutoAttackOn), owner_(owner), definition_(definition)
{
    // The first look at whether a target is still good waits a full period from here. An owner
    // without a target does not wait, since UpdateTargets then chooses at once.
    evalTargetsTimer.Start();
    // Without a fleet distance, an owner that cannot move has a chase distance of 0, so ReachTest
    // is left with the weapon range added to it.
    if (!canMove)
        autoAttackRange = AutoAttackRangeType::None;
}

AttackType IAttacker::GetAttackSetupIndex() const
{
    const IWeaponOwner* weapons = owner_.GetIWeaponOwner();
    return weapons ? weapons->GetWeaponOwnerDefinition().mainAttackType : AttackType::Invalid;
}

Entity* IAttacker::GetCurrentTarget() const
{
    // A taunt hides the user's target without erasing it, so that target counts again as soon as
    // the taunt is cleared.
    return tauntTarget ? tauntTarget : userTarget ? userTarget : aiTarget;
}

// The gate before a target is stored. It asks nothing about hostility, sight or range, which are
// matters for GetCanAttackStatus. Targets are held as plain pointers, so an entity about to leave
// the galaxy is refused rather than taken up anew.
bool IAttacker::IsValidAttackTarget(const Entity* target) const
{
    if (!target || !IsAttackableKind(*target) || IsDead(owner_))
        return false;
    return !(owner_.galaxy && owner_.galaxy->IsEntityPendingRemoval(target));
}

// Refills the banks, and may fire, as soon as the user's target changes. While the galaxy is not
// running, or once the owner is dead, the target changes without any of this.
void IAttacker::FollowUserTargetChange()
{
    if (owner_.galaxy && owner_.galaxy->IsRunning() && !IsDead(owner_))
        UpdateAutoAttackTargets();
}

void IAttacker::SetUserTarget(Entity* target)
{
    // Null clears the target, while a target that is not valid is ignored and the old one stays.
    if (target && !IsValidAttackTarget(target))
        return;
    // The new target must be stored before the follow-up call, which assigns the banks from the
    // current target.
    userTarget = target;
    NoteEntityNamed(EntityNamer::Attacker, owner_, target);
    FollowUserTargetChange();
}

void IAttacker::SetTauntTarget(Entity* target)
{
    // Null ends the taunt; a target that is not valid leaves the present one in place. Unlike a
    // change of the user's target, this refills no bank. What is noted below is the taunt target
    // held afterwards, which can be null.
    if (!target)
        tauntTarget = nullptr;
    else if (IsValidAttackTarget(target))
        tauntTarget = target;
    NoteEntityNamed(EntityNamer::Attacker, owner_, tauntTarget);
}

void IAttacker::RemoveTargetReferences(const Entity* entity)
{
    if (!entity)
        return;
    if (entity == &owner_) {
        userTarget = nullptr;
        FollowUserTargetChange();
        // The banks are emptied after the follow-up call, because that call may have filled them
        // again.
        for (EntityList& bank : bankTargets_)
            bank.Clear();
        aiTarget = nullptr;
        tauntTarget = nullptr;
        return;
    }
    if (userTarget == entity) {
        userTarget = nullptr;
        FollowUserTargetChange();
    }
    // This comes after the follow-up call for a reason: aiTarget or tauntTarget may still name the
    // entity during it, so the refill could put the entity back into a bank. Erasing earlier would
    // leave it there.
    for (EntityList& bank : bankTargets_)
        bank.EraseEvery(const_cast<Entity*>(entity));
    if (aiTarget == entity)
        aiTarget = nullptr;
    if (tauntTarget == entity)
        tauntTarget = nullptr;
}

void IAttacker::ForgetUnattackableTargets()
{
    const auto kept = [](const Entity* target) { return !target || IsAttackableKind(*target); };
    // The loop runs over the addresses of the three members, so that the members themselves are
    // set to null. They are cleared directly, without the refill and firing that
    // RemoveTargetReferences can set off.
    for (Entity** target : {&userTarget, &aiTarget, &tauntTarget}) {
        if (!kept(*target))
            *target = nullptr;
    }
    for (EntityList& bank : bankTargets_)
        KeepEntities(bank, kept);
}

void IAttacker::DropTargetsNoLongerHostile()
{
    const PlayerQueries* player = GetOwnerQueries(owner_);
    // An attacker without a player keeps its targets.
    if (!player)
        return;
    // The loop runs over copies of the three pointers as they stood at the start, so it is not
    // disturbed when RemoveTargetReferences clears the members.
    for (Entity* target : {userTarget, aiTarget, tauntTarget}) {
        if (target && !player->IsHostileToEntity(target))
            RemoveTargetReferences(target);
    }
}

// One sign is enough: damage taken lately, a bank still cooling down or a bombing in progress.
// Merely having a target is not one.
bool IAttacker::IsInCombat() const
{
    const IDamage* damage = owner_.GetIDamage();
    if (damage && damage->WasRecentlyDamaged())
        return true;
    const IWeaponOwner* weapons = owner_.GetIWeaponOwner();
    if (weapons && weapons->IsAnyBankCoolingDown())
        return true;
    const IBombPlanet* bomber = owner_.GetIBombPlanet();
    return bomber && bomber->IsBombingInProgress();
}

bool IAttacker::IsAutoAttackOn(bool includePending) const
{
    // With includePending the answer also takes in switches still waiting to be applied. The
    // target logic asks MayAutoAttack instead, which goes by the applied setting.
    const bool enabled = includePending ? NewestWithPending(autoAttackEnabled, pendingAutoAttackSwitches)
                                        : autoAttackEnabled;
    return enabled || IsEngagedWithMines();
}

bool IAttacker::MayAutoAttack() const
{
    return autoAttackEnabled || IsEngagedWithMines();
}

// Overrides a switched-off auto attack, so a frigate with the role against mines still chooses
// targets by itself while mines are its business.
bool IAttacker::IsEngagedWithMines() const
{
    const int32_t player = GetEntityPlayerIndex(&owner_);
    if (player == -1 || !IsFrigateOfRoleType(&owner_, FrigateRoleType::AntiMine))
        return false;
    const Entity* body = GetEntityOrbitBody(&owner_);
    const IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
    const MoveOrdersCallback& orders = GetMoveOrders();
    // Not while exploring: an explore mission joins with missions.
    if (orbitBody && orbitBody->Knowledge().KnowsEnemyMines(player) &&
        orders.GetFrontOrderKind(owner_) != OrderKind::kExplore)
        return true;
    // The explore order rules out only the test above: a front order aimed at a mine, or a current
    // target that is one, counts in any case.
    const Entity* orderTarget = orders.GetFrontOrderTarget(owner_);
    const Entity* current = GetCurrentTarget();
    return (orderTarget && orderTarget->GetISpaceMine()) || (current && current->GetISpaceMine());
}

// How far beyond its weapon range the owner looks for targets; a fleet's cohesion distance takes
// the place of its own setting. ReachTest adds the weapon range to the result. For the gravity
// well this is harmless, as the largest float plus an ordinary range rounds back to itself.
float IAttacker::GetAutoAttackDistance() const
{
    if (float cohesion = 0.0f; GetFleetCohesionDistance(owner_, cohesion))
        return cohesion;
    switch (autoAttackRange) {
    case AutoAttackRangeType::None: return 0.0f;
    case AutoAttackRangeType::LocalArea: return kLocalAreaDistance;
    case AutoAttackRangeType::GravityWell: return kLargestFloat;
    default: return -1.0f;
    }
}

float IAttacker::GetAttackRange() const
{
    const IWeaponOwner* weapons = owner_.GetIWeaponOwner();
    return weapons ? weapons->GetRangeWeaponRange() : 0.0f;
}

GalaxyPosition IAttacker::GetReturnPosition() const
{
    // The owner must have a spatial facet, since it is used here untested. ReachTest calls this
    // only after finding one.
    return owner_.GetISpatial()->GetBasis().position;
}

namespace {

// What the distance test asks of the attacker, taken once for a pass over
// many targets: the pass (pure queries, draws and lists of its own) moves
// neither the attacker nor its orders or fleet.
class ReachTest {
public:
    // Members are initialised in the order of their declaration, and from_ reads placed_ and
    // fromReturn_, so those two must stay declared before it.
    ReachTest(const IAttacker& attacker, float extra)
        : owner_(attacker.Owner()), placed_(owner_.GetISpatial() != nullptr),
          fromReturn_(attacker.canMoveToAttack),
          from_(placed_ && fromReturn_ ? attacker.GetReturnPosition() : GalaxyPosition()),
          limit_(attacker.GetAutoAttackDistance() + extra)
    {
    }

    bool Reaches(const Entity& target) const
    {
        const ISpatial* spatial = target.GetISpatial();
        if (!spatial || !placed_)
            return false;
        // A ship that may chase its targets measures from where it returns to.
        const float distance = fromReturn_ ? GetEntityDistanceToPosition(target, from_, true)
                                           : GetEntityDistance(owner_, target, false) - spatial->GetRadius();
        // The limit is inclusive. With no chase distance and a weapon range of 4000, a target
        // whose centre is 4500 away and whose radius is 500 is just reached.
        return distance <= limit_;
    }

    // Whether Reaches measures from the position, to the bit: its distance
    // between centres is then the one measured from there.
    bool MeasuresFrom(const GalaxyPosition& position) const
    {
        // The positions are compared by their bits and not within a tolerance: a distance that
        // differs in its last digit could turn a reach test the other way and change which target
        // is chosen.
        return placed_ && fromReturn_ && from_.SameSector(position) && SameBits(from_.local, position.local);
    }
    // Reaches, with the distance between centres and the target's radius
    // measured from where MeasuresFrom says it measures.
    bool ReachesFrom(float centres, float targetRadius) const { return centres - targetRadius <= limit_; }

private:
    const Entity& owner_;
    const bool placed_;
    const bool fromReturn_;
    const GalaxyPosition from_;
    const float limit_;
};

} // namespace

bool IAttacker::IsTargetWithinDistance(const Entity& target, float extra) const
{
    return ReachTest(*this, extra).Reaches(target);
}

bool IAttacker::CanAnyWeaponHitCurrentTarget() const
{
    const IWeaponOwner* weapons = owner_.GetIWeaponOwner();
    const Entity* target = GetCurrentTarget();
    return target && weapons && weapons->CanAnyWeaponFireAt(target);
}

// The move facet is kept only if the attacker can move at present. A null here sends
// GetCanAttackStatus to the test of weapon range in place of the test of movement. The facts hold
// for one pass and must not outlive a change of the attacker.
IAttacker::AttackerFacts::AttackerFacts(const Entity& owner)
    : attacker(owner), player(GetOwnerQueries(owner)),
      move(owner.GetIMove() && CanEntityMove(owner) ? owner.GetIMove() : nullptr)
{
}

bool IAttacker::AttackerFacts::IsAntiModule() const
{
    // A negative value means not asked yet. The answer is then kept as 0 or 1, so the walk over
    // the attacker's weapons is made at most once in a pass.
    if (antiModule_ < 0)
        antiModule_ = IsAntiModuleAttacker(attacker) ? 1 : 0;
    return antiModule_ != 0;
}

const MoverPlace& IAttacker::AttackerFacts::Place() const
{
    // Worked out at the first question and kept. The move facet must not be null here, which
    // GetCanAttackStatus tests before it asks.
    if (!moverPlaceKnown_) {
        moverPlace_ = move->PlaceAt(GetEntityOrbitBody(&attacker));
        moverPlaceKnown_ = true;
    }
    return moverPlace_;
}

bool IAttacker::AttackerFacts::IsHostileTo(const Entity& target, const IPlayerOwned& owned) const
{
    // For an attacker without a player nothing is hostile, so an owned target is answered with
    // NotEnemy.
    return player && player->IsHostileToOwnedInPass(target, owned, relations_);
}

// Gathers the facts anew for a single question. A loop over many targets should build one
// AttackerFacts and pass it to the other form, as ChooseBestTarget does.
CanAttackStatus IAttacker::GetCanAttackStatus(const Entity& attacker, const Entity* target)
{
    return GetCanAttackStatus(AttackerFacts(attacker), target);
}

CanAttackStatus IAttacker::GetCanAttackStatus(const AttackerFacts& facts, const Entity* target)
{
    // The first test that fails names the status, so the order of the tests is part of the result:
    // a dying enemy out of sight is reported as TargetDead and not as NotDetected.
    const IDamage* damage = target ? target->GetIDamage() : nullptr;
    if (!target || !(damage || target->GetISquad()))
        return CanAttackStatus::NoDamageableTarget;
    if (IsBuffUndamageable(*target))
        return CanAttackStatus::NotDamageableDueToBuffs;
    // Dead as IsEntityAlive tells, from the damage facet found above.
    if (damage && damage->IsDying())
        return CanAttackStatus::TargetDead;
    const Entity& attacker = facts.attacker;
    const PlayerQueries* player = facts.player;
    // A target without an owner facet skips the hostility test, but the attacker must still have a
    // player to see it with.
    if (const IPlayerOwned* owned = target->GetIPlayerOwned(); owned && !facts.IsHostileTo(*target, *owned))
        return CanAttackStatus::NotEnemy;
    // Both the sight and the move test start from where the target is.
    Entity* targetBody = GetEntityOrbitBody(target);
    if (!player || !player->CanSeeEntityAt(*target, targetBody))
        return CanAttackStatus::NotDetected;
    if (target->GetISquad() && !CanFireAtFighters(attacker))
        return CanAttackStatus::CannotFireAtFighters;
    if (facts.IsAntiModule() && !target->GetIPlanetModule() && !target->GetISpaceMine() && !target->GetIStarBase())
        return CanAttackStatus::CanOnlyAttackStructures;
    // An attacker that can move is not asked about range, since it can close in; it only needs to
    // be able to get there. One that cannot move needs a weapon facet, a place in space for both
    // sides and a target already within range.
    if (facts.move) {
        if (facts.move->CheckCanMoveToSeen(const_cast<Entity*>(target), true, facts.Place(), targetBody) != 0)
            return CanAttackStatus::CannotMoveToTarget;
    } else {
        const IWeaponOwner* weapons = attacker.GetIWeaponOwner();
        if (!weapons || !target->GetISpatial() || !attacker.GetISpatial() ||
            weapons->GetRangeWeaponRange() < GetEntityDistance(attacker, *target, true))
            return CanAttackStatus::CannotMoveAndNotInRange;
    }
    return CanAttackStatus::CanAttack;
}

// --- Target choice ------------------------------------------------------------------

void IAttacker::ValidateTauntTarget()
{
    // The taunt lasts as long as the buff flag does, and only while both are at the same orbit
    // body. The fighters hold targets of their own taken from the squad, so they must be told when
    // the taunt ends.
    if (tauntTarget && !HasBuffFlag(owner_, BuffEntityBoolModifierType::HasTauntTarget)) {
        tauntTarget = nullptr;
        SyncSquadFighterTargets();
    }
    if (tauntTarget && GetEntityOrbitBody(&owner_) != GetEntityOrbitBody(tauntTarget)) {
        tauntTarget = nullptr;
        SyncSquadFighterTargets();
    }
}

void IAttacker::TakeSquadTarget()
{
    Entity* squad = GetFighterSquadEntity(owner_);
    const IAttacker* squadAttacker = squad ? squad->GetIAttacker() : nullptr;
    Entity* shared = squadAttacker ? squadAttacker->GetCurrentTarget() : nullptr;
    Entity* pick = shared;
    // Without a shared target the fighter's own choice is dropped. A shared target that is a squad
    // is turned into one of its fighters by a random draw, and anything else is taken as it is.
    if (!shared) {
        aiTarget = nullptr;
    } else if (shared->GetISquad()) {
        // A fighter keeps to the fighter of the squad it is after.
        Entity* own = GetCurrentTarget();
        if (!own || GetFighterSquadEntity(*own) != shared) {
            const EntityList* fighters = GetSquadFighters(*shared);
            const int32_t count = fighters ? fighters->Count() : 0;
            pick = count > 0 ? GetSquadFighterAt(*shared, Simulation().RandomIndex(count)) : nullptr;
            if (!pick)
                aiTarget = nullptr;
        } else {
            // The null pick here means keep: aiTarget stays and no random number is used. In the
            // branch above a null pick clears aiTarget instead.
            pick = nullptr;
        }
    }
    if (pick && IsValidAttackTarget(pick)) {
        aiTarget = pick;
        NoteEntityNamed(EntityNamer::Attacker, owner_, pick);
    }
    SyncSquadFighterTargets();
}

// Calls itself in turn through TakeSquadTarget. The chain ends at an owner for which no fighter
// list is found, as the call then returns at once.
void IAttacker::SyncSquadFighterTargets()
{
    const EntityList* fighters = GetSquadFighters(owner_);
    if (!fighters)
        return;
    for (Entity* fighter : *fighters) {
        if (IAttacker* attacker = fighter->GetIAttacker())
            attacker->TakeSquadTarget();
    }
}

void IAttacker::UpdateAutoAttackTargets()
{
    // The taunt is checked first, so that one which has ended does not count as the current target
    // in the steps below.
    ValidateTauntTarget();
    // An owner that cannot attack returns here with its banks unchanged.
    if (!CanEntityAttack(&owner_))
        return;
    EntityList candidates;
    CollectTargetsInRange(&candidates);
    AssignBankTargets(&candidates);
}

void IAttacker::UpdateTargets(EntityList* candidates)
{
    // The user's target is cleared before the follow-up call, so the banks are filled from the
    // next target in rank.
    if (userTarget && GetCanAttackStatus(owner_, userTarget) != CanAttackStatus::CanAttack) {
        userTarget = nullptr;
        FollowUserTargetChange();
        if (owner_.galaxy && owner_.galaxy->IsRunning() && !IsDead(owner_))
            SyncSquadFighterTargets();
    }
    Entity* target = GetCurrentTarget();
    bool reevaluated = false;
    const float period = GetTargetEvaluationPeriod(owner_);
    if (!userTarget && MayAutoAttack()) {
        // A target that damage already on its way will destroy counts as none, so another is
        // sought now and not only when the period has passed.
        if (IsDoomed(target))
            target = nullptr;
        bool needNew = false;
        if (evalTargetsTimer.GetElapsedSeconds() > period) {
            needNew = !IsGoodTarget(owner_, target);
            evalTargetsTimer.Start();
            reevaluated = true;
        }
        if (!target || needNew) {
            Entity* choice = ChooseTargetAtOrbitBody(candidates);
            // Without a target, whatever was chosen is taken. A target that still stands is
            // replaced only by one that IsGoodTarget approves, which avoids swapping one poor
            // match for another.
            if (choice && (!target || IsGoodTarget(owner_, choice)))
                target = choice;
        }
    }
    const bool sameBody = target && GetEntityOrbitBody(&owner_) == GetEntityOrbitBody(target);
    if (MayAutoAttack() && target && GetCanAttackStatus(owner_, target) == CanAttackStatus::CanAttack && sameBody &&
        IsTargetWithinDistance(*target, GetAttackRange())) {
        // The target can be the taunt or the user's target as well. aiTarget then follows it and
        // still names it after that one has been cleared.
        if (IsValidAttackTarget(target)) {
            aiTarget = target;
            NoteEntityNamed(EntityNamer::Attacker, owner_, target);
        }
    } else {
        aiTarget = nullptr;
    }
    SyncSquadFighterTargets();
    // The list is filled as a side effect of the target choice. It is still empty here when no
    // choice was made above, or when the choice found nothing in weapon range.
    if ((MayAutoAttack() || userTarget) && CanAttackNow() && candidates && candidates->IsEmpty() &&
        owner_.GetIWeaponOwner()) {
        // Within the period it is enough to test the entities already in the banks again.
        // Otherwise a full pass is made for its candidates alone: the target it returns is
        // dropped, and the timer starts over.
        if (evalTargetsTimer.GetElapsedSeconds() <= period && !reevaluated) {
            CollectBankTargetsInRange(candidates);
        } else {
            ChooseTargetAtOrbitBody(candidates);
            evalTargetsTimer.Start();
        }
    }
}

void IAttacker::CollectBankTargetsInRange(EntityList* candidates)
{
    if (!CanAttackNow() || !candidates || !candidates->IsEmpty() || !owner_.GetIWeaponOwner())
        return;
    const float range = GetAttackRange();
    const AttackerFacts facts(owner_);
    for (const EntityList& bank : bankTargets_) {
        for (Entity* entity : bank) {
            // An entity can stand in several banks, as the current target does when more than one
            // faces it, so it is added only if the list lacks it.
            if (GetCanAttackStatus(facts, entity) == CanAttackStatus::CanAttack &&
                GetEntityDistance(owner_, *entity, true) <= range)
                candidates->PushBackUnique(entity);
        }
    }
}

Entity* IAttacker::ChooseTargetAtOrbitBody(EntityList* candidates)
{
    Entity* body = GetEntityOrbitBody(&owner_);
    const int32_t player = PlayerIndexOf(owner_);
    if (!body || player < 0 || !body->GetIOrbitBody())
        return nullptr;
    const EntityList* enemies = body->GetIOrbitBody()->Knowledge().GetAttackableEnemies(player);
    if (!enemies || enemies->IsEmpty())
        return nullptr;
    // A squad is let through without weapons of its own, since its fighters do the shooting.
    if (!owner_.GetISquad() && GetWeaponCount(owner_) == 0)
        return nullptr;
    return ChooseBestTarget(*this, *enemies, candidates, false);
}

// Sorts the list in one pass and then tries the sets in a fixed order. With unrestricted, distance
// and pending damage rule nobody out. The candidates in weapon range go to out, which can be null;
// then the preferred set stays empty too. Null is returned when no set gives a target.
Entity* IAttacker::ChooseBestTarget(IAttacker& attacker, const EntityList& list, EntityList* out, bool unrestricted)
{
    const Entity& owner = attacker.Owner();
    const bool canFireAtFighters = CanFireAtFighters(owner);
    const bool antiFighter = IsAntiFighterAttacker(owner);
    const bool antiModule = IsAntiModuleAttacker(owner);
    const bool antiMine = IsAntiMineAttacker(owner);
    const bool hasWeapons = owner.GetIWeaponOwner() != nullptr;
    const float range = attacker.GetAttackRange();
    const SortedArmorTypes* order = ArmorOrderOf(attacker);
    TargetChoiceSets& sets = ChoiceSets();
    const AttackerFacts facts(owner);
    const ReachTest reach(attacker, range);
    std::optional<SurfaceDistancesFrom> distances;
    if (owner.GetISpatial())
        distances.emplace(owner);
    // A ship that returns to where it stands reaches as far as its surface
    // distances tell: the distance between centres is taken once for both.
    const bool reachFromCentres = distances && reach.MeasuresFrom(distances->Position());
    // The armed pick takes the nearest band that holds an armed candidate
    // of an armour type it visits. A later candidate beyond that band, out
    // of range (so in no list of candidates), not evasive (so drawing
    // nothing) and of no set picked before the armed one, could only join
    // the armed set farther out or the unarmed one, which the choice then
    // never reaches: it is passed over unasked, as every question asked of
    // it here is a pure query.
    const uint32_t visited = ArmorListsVisited(order);
    // kBandCount stands for no armed candidate so far. BandOf gives nothing greater, so no
    // candidate is passed over until one has been found.
    int32_t armedBand = kBandCount;

    for (Entity* e : list) {
        const bool isMine = e->GetISpaceMine() != nullptr;
        const bool isStructure = IsStructure(*e);
        const bool isFighter = IsSquadOrFighter(*e);
        // Of an entity out of space the distance is asked, as before, only
        // once it has passed the tests.
        const bool placed = distances && e->GetISpatial();
        const SurfaceDistancesFrom::Parts parts = placed ? distances->PartsTo(*e) : SurfaceDistancesFrom::Parts();
        float distance = parts.surfaces;
        const float evasion = GetBuffModifierSum(*e, BuffEntityModifierType::ChanceToBeNotOptimallyTargetted);
        // Once an armed ship at 8000 has set armedBand to 1, a plain ship at 12000 lies in band 2
        // and is skipped, provided the weapon range is below 12000.
        if (placed && BandOf(distance) > armedBand && !(evasion > 0.0f) && !(out && hasWeapons && distance <= range) &&
            !(canFireAtFighters && isFighter) && !(antiMine && isMine) && !(antiModule && isStructure))
            continue;
        if (GetCanAttackStatus(facts, e) != CanAttackStatus::CanAttack)
            continue;
        if (!unrestricted && (!(reachFromCentres && parts.measured ? reach.ReachesFrom(parts.centres, parts.targetRadius)
                                                                   : reach.Reaches(*e)) ||
                              IsDoomed(e)))
            continue;
        if (!placed)
            distance = GetEntityDistance(*e, owner, true);
        // A target whose buffs make it evasive may be put off to the last.
        if (evasion > 0.0f && Simulation().NextFloat() < evasion) {
            // The draw is made only when evasion is above 0, so ordinary targets use up no random
            // number. With an evasion of 0.25, a draw of 0.1 puts the target here and a draw of
            // 0.6 lets it go on as usual.
            sets.evasive.Add(e, distance);
            // A target put off leaves the pass here and so is missing from the candidates too. In
            // an unrestricted choice it goes on and can stand in a second set.
            if (!unrestricted)
                continue;
        }
        // Whether the target is armed is asked at most once: it is the
        // dearest question here, and its answer holds through the pass. Its
        // armour type, of its definition, is taken once too.
        int8_t armed = -1;
        const auto isArmed = [&armed, e] {
            if (armed < 0)
                armed = IsArmedEntity(*e) ? 1 : 0;
            return armed != 0;
        };
        const ArmorType armor = GetArmorType(*e);
        const int32_t armorList = ArmorListOf(armor);
        if (out && hasWeapons && distance <= range) {
            // The bank assignment serves candidates from the front until the banks are full, so
            // mines and the kinds this attacker is meant for must come first.
            if (isMine || (antiFighter && isFighter) || (antiModule && isStructure)) {
                out->PushFront(e);
            } else {
                out->PushBack(e);
                // Only armed candidates in weapon range with the first armour type of the order
                // get here. They are later picked before the armed set, whatever their band.
                if (order && armor == (*order)[0] && isArmed())
                    sets.preferred.PushBack(e);
            }
        }
        if (canFireAtFighters && isFighter) {
            sets.fighters.Add(e, distance, armorList);
        } else if (isArmed()) {
            if (antiMine && isMine) {
                sets.mines.Add(e, distance, armorList);
            } else if (antiModule && isStructure) {
                sets.armedStructures.Add(e, distance, armorList);
            } else {
                sets.armed.Add(e, distance, armorList);
                // The shift binds before the &, so this tests the bit of the candidate's own list.
                // A type outside the order must not narrow the band, because no pick would find
                // that candidate and farther ones would have been skipped for nothing.
                if ((visited >> armorList & 1u) != 0)
                    armedBand = std::min(armedBand, BandOf(distance));
            }
        } else {
            (antiModule && isStructure ? sets.unarmedStructures : sets.unarmed).Add(e, distance, armorList);
        }
    }

    const bool focus = attacker.Definition().prefersToFocusFire;
    Entity* result = nullptr;
    // The attacker's special calling comes first: fighters by chance, mines by nearness, then
    // structures, armed before unarmed. After that come the preferred, the armed and the unarmed.
    // Each set is tried only if those before it gave nothing.
    if (antiFighter)
        result = PickFromBandedSet(sets.fighters, attacker, false, false);
    if (!result && antiMine)
        result = PickFromBandedSet(sets.mines, attacker, false, true);
    if (!result && antiModule) {
        result = PickFromBandedSet(sets.armedStructures, attacker, focus, false);
        if (!result)
            result = PickFromBandedSet(sets.unarmedStructures, attacker, focus, false);
    }
    if (!result && !sets.preferred.IsEmpty()) {
        if (focus) {
            result = sets.preferred.Front();
        } else {
            const int32_t n = sets.preferred.Count();
            // With 4 entities a draw of 0.9 gives 3.6 and so index 3. The upper bound guards
            // against a product that rounds up to the count itself.
            int32_t index = std::min(static_cast<int32_t>(Simulation().NextFloat() * static_cast<float>(n)), n - 1);
            for (Entity* entity : sets.preferred) {
                if (index-- == 0) {
                    result = entity;
                    break;
                }
            }
        }
    }
    if (!result)
        result = PickFromBandedSet(sets.armed, attacker, focus, false);
    if (!result)
        result = PickFromBandedSet(sets.unarmed, attacker, focus, false);
    // Attackers without the calling against fighters take them only now; the others have already
    // tried this set at the start.
    if (!result && !antiFighter)
        result = PickFromBandedSet(sets.fighters, attacker, false, false);
    if (!result)
        result = PickFromBandedSet(sets.evasive, attacker, focus, false);
    // The sets outlive the call, so entities left in them would turn up in another attacker's
    // choice. A return added after the filling has begun would have to clear them as well.
    sets.Clear();
    return result;
}

// Tells whether a target may be kept, or may replace one that still stands. Null is not good, and
// neither is a target with any chance of evasion, so such a target leads to a new choice at each
// evaluation.
bool IAttacker::IsGoodTarget(const Entity& owner, const Entity* target)
{
    if (!target || GetBuffModifierSum(*target, BuffEntityModifierType::ChanceToBeNotOptimallyTargetted) > 0.0f)
        return false;
    const IAttacker* attacker = owner.GetIAttacker();
    const SortedArmorTypes* order = attacker ? ArmorOrderOf(*attacker) : nullptr;
    const bool preferred = order && IsArmedEntity(*target) && GetArmorType(*target) == (*order)[0];
    bool result = false;
    // Stays true only for an owner with no calling against fighters or modules. For the others the
    // general rule is switched off, and a target must suit the calling: an armed capital ship is
    // not good for an attacker of modules, even with the best armour type.
    bool general = true;
    if (IsAntiFighterAttacker(owner)) {
        general = false;
        if (IsSquadOrFighter(*target))
            result = preferred;
    }
    if (IsAntiModuleAttacker(owner) && !result) {
        general = false;
        if (IsStructure(*target) && IsArmedEntity(*target))
            result = true;
    }
    // The last word for attackers of mines: if no calling above approved the target, only a mine
    // is good, and armour type and arms no longer matter.
    if (IsAntiMineAttacker(owner) && !result)
        return target->GetISpaceMine() != nullptr;
    return general ? preferred : result;
}

// --- Banks ----------------------------------------------------------------------------

bool IAttacker::IsBankFull(WeaponBank bank) const
{
    const IWeaponOwner* weapons = owner_.GetIWeaponOwner();
    // Without a weapon facet a bank counts as full, so nothing is added to it.
    if (!weapons)
        return true;
    const auto index = static_cast<int32_t>(bank);
    return bankTargets_[index].Count() >= BankTargetLimit(*weapons, index);
}

void IAttacker::AssignBankTargets(const EntityList* candidates)
{
    IWeaponOwner* weapons = owner_.GetIWeaponOwner();
    // These cases return before the banks are emptied, so the earlier assignment stays.
    if (GetDebugOverrideSwitches().weaponsDisabled || !weapons || IsDead(owner_))
        return;
    for (EntityList& bank : bankTargets_)
        bank.Clear();
    // The current target goes in before the candidates, so it has its place even where a bank
    // takes only one.
    if (Entity* target = GetCurrentTarget())
        AssignFocusTargetToBanks(target);
    if (CanAttackNow() && candidates)
        AssignCandidatesToBanks(*candidates);
    // Banks filled with candidates do not fire here without a current target. The second argument
    // is given only while a user's target is set, yet it names the current target, which a taunt
    // may have replaced.
    if (GetCurrentTarget())
        weapons->FireWeapons(bankTargets_, userTarget ? GetCurrentTarget() : nullptr);
}

void IAttacker::AssignFocusTargetToBanks(Entity* focus)
{
    // A squad is attacked through one of its fighters, picked by the
    // attacker's id.
    Entity* target = focus && focus->GetISquad() ? GetSquadFighterAt(*focus, owner_.id) : focus;
    if (!target || GetCanAttackStatus(owner_, target) != CanAttackStatus::CanAttack)
        return;
    // The weapon facet is used untested below, so the caller must have made sure that it exists,
    // as AssignBankTargets does.
    const IWeaponOwner* weapons = owner_.GetIWeaponOwner();
    const Vector3 direction = GetDirectionTo(owner_, *target);
    for (int32_t bank = 0; bank < kWeaponBankCount; ++bank) {
        const auto side = static_cast<WeaponBank>(bank);
        // Each bank with points that faces the target receives it, whereas a candidate goes to a
        // single bank.
        if (!weapons->BankHasPoints(side) || !IsDirectionInBank(owner_, side, direction))
            continue;
        // After this a bank counts as full only if its limit is 0, so the test below keeps the
        // target out of banks that take none.
        bankTargets_[bank].Clear();
        if (!IsBankFull(side) && IsValidAttackTarget(target)) {
            bankTargets_[bank].PushBack(target);
            NoteEntityNamed(EntityNamer::Attacker, owner_, target);
        }
    }
}

void IAttacker::AssignCandidatesToBanks(const EntityList& candidates)
{
    if (candidates.IsEmpty() || !GetEntityOrbitBody(&owner_) || PlayerIndexOf(owner_) < 0)
        return;
    const BankRoom room(*owner_.GetIWeaponOwner());
    const AttackerFacts facts(owner_);
    for (Entity* candidate : candidates) {
        // Ends the walk as soon as no bank has room, which spares the remaining candidates their
        // tests.
        if (!room.AnyTakes(bankTargets_))
            break;
        float best = kLargestFloat;
        int32_t bestBank = -1;
        // A candidate that is no squad is every bank's target, and passed
        // the can-attack test as it was gathered: only a squad's fighters
        // are asked, each once.
        const Entity* asked = candidate;
        bool attackable = true;
        // The direction to each target is taken once for the banks that ask
        // it: nothing here moves the owner or the target.
        const Entity* aimed = nullptr;
        Vector3 direction;
        for (int32_t bank = 0; bank < kWeaponBankCount; ++bank) {
            const auto side = static_cast<WeaponBank>(bank);
            Entity* target = BankTargetOf(candidate, bank);
            if (target && target != asked) {
                asked = target;
                attackable = GetCanAttackStatus(facts, target) == CanAttackStatus::CanAttack;
            }
            // A bank that already holds the target is passed over, so the current target, when it
            // turns up again as a candidate, can still go to another bank within whose arc it
            // lies.
            if (!target || !attackable || !room.Takes(bankTargets_, bank) || bankTargets_[bank].Contains(target))
                continue;
            if (target != aimed) {
                aimed = target;
                direction = GetDirectionTo(owner_, *target);
            }
            const float angle = GetAngleToBank(owner_, side, direction);
            // The bank with the smallest angle within the arc wins. The comparison is strict, so
            // at equal angles the bank with the lower index keeps the target.
            if (angle <= kWeaponBankArc && angle < best) {
                best = angle;
                bestBank = bank;
            }
        }
        // The target is fetched again for the winning bank, because for a squad each bank index
        // can name a different fighter.
        Entity* target = bestBank >= 0 ? BankTargetOf(candidate, bestBank) : nullptr;
        if (target && IsValidAttackTarget(target)) {
            bankTargets_[bestBank].PushBack(target);
            NoteEntityNamed(EntityNamer::Attacker, owner_, target);
        }
    }
}

// Fires with the banks as last assigned. It neither chooses a target nor refills a bank, so those
// must be kept up to date by the other calls.
void IAttacker::Update()
{
    IWeaponOwner* weapons = owner_.GetIWeaponOwner();
    if (!weapons || IsDead(owner_) || !GetCurrentTarget())
        return;
    weapons->FireWeapons(bankTargets_, userTarget ? GetCurrentTarget() : nullptr);
}

// --- Saved state and checksum -----------------------------------------------------------

namespace {

// The labels are part of the saved data, so changing one would keep a bank stored earlier from
// being found. There must be one for each bank.
constexpr std::array<std::u16string_view, kWeaponBankCount> kBankTargetLabels = {
    u"BankTargets:0", u"BankTargets:1", u"BankTargets:2", u"BankTargets:3"};

// A bank's targets, nested under their label.
class BankTargetsRecord final : public Archivable {
public:
    // Holds only a reference to the list, which must outlive the record; reading fills the list in
    // place.
    explicit BankTargetsRecord(EntityList& list) : list_(list) {}
    void Read(Archive& archive) override
    {
        EntityReferenceList references(u"numEntities", list_);
        references.Read(archive);
    }
    void Write(Archive& archive) override
    {
        EntityReferenceList references(u"numEntities", list_);
        references.Write(archive);
    }

private:
    EntityList& list_;
};

} // namespace

// One routine serves reading, writing and the checksum, so the fields and their labels stay the
// same in each. A field added here takes part in the saved data.
template <class Fields>
void IAttacker::ArchiveState(Fields& fields)
{
    for (int32_t bank = 0; bank < kWeaponBankCount; ++bank) {
        // Targets held before the reading are dropped, so that they do not mix with the stored
        // ones.
        if constexpr (Fields::kReading)
            bankTargets_[bank].Clear();
        BankTargetsRecord record(bankTargets_[bank]);
        // The bank lists are saved but kept out of the checksum.
        fields.NotSummed(kBankTargetLabels[static_cast<size_t>(bank)], record);
    }
    ArchiveNestedEntityReference(fields, u"m_UserTarget", userTarget);
    fields(u"EvalTargetsTimer", evalTargetsTimer);
    ArchiveNestedEntityReference(fields, u"m_aiTarget", aiTarget);
    // The taunt target is stored in the plain form and the other two in the nested one. Exchanging
    // the forms would change the layout of the saved data.
    ArchiveEntityReference(fields, u"tauntTarget", tauntTarget);
    fields(u"autoAttackEnabled", autoAttackEnabled);
    fields(u"m_autoAttackRange", autoAttackRange);
    fields(u"m_canMoveToAttack", canMoveToAttack);
}

TARV_SUMMED_STATE(IAttacker)

} // namespace Tarv
