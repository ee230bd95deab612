/*
 * Runs a hangar: it turns requests per squad type into squads and fills the squads with fighters
 * over time. Requests and squads are separate counts; requests change at once, and Update closes
 * the gap by creating missing squads, scuttling surplus ones and building fighters. A squad held
 * here sits in one overall list and, if its definition matches a type, in that type's list, and
 * AddSquad and RemoveSquad change both together. Docking and launching go through orders on the
 * squads. Temporary squads stay out of the lists and know this entity as their illusion owner.
 */
#include "facets/squads/ISquadOwner.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/BuffCombatQueries.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/IScuttle.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerCombat.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IOrder.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquad.h"
#include "facets/units/ISquadDefinition.h"
#include "facets/units/ISquadOwnerDefinition.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"
#include "media/mesh/Mesh.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(SquadTypeInfo)

namespace {

void GiveSquadPlayerIndex(Entity& entity, int32_t index)
{
    if (IPlayerOwned* owned = entity.GetIPlayerOwned())
        owned->SetPlayerIndex(index, false);
}

// 1 + m for a bonus, 1 / (1 - m) for a penalty.
float SquadBuildRateFactor(float modifier)
{
    // A modifier of 0.5 gives 1.5 and one of -0.5 gives 1 / 1.5, about 0.67; the divided form
    // keeps the factor above zero however large the penalty.
    return modifier >= 0.0f ? 1.0f + modifier : 1.0f / (1.0f - modifier);
}

// kNone also stands for a squad with no order facet, so callers can compare kinds without a null
// check.
int32_t SquadFrontOrderKind(const Entity& squad)
{
    const IOrder* order = squad.GetIOrder();
    return order ? order->GetCurrentOrderKind() : OrderKind::kNone;
}

// Counted for the owner's player, who may have none.
void CountSquadEntityBuilt(const Entity& entity)
{
    if (PlayerCombat* player = GetOwnerCombat(entity))
        player->RecordBuilt(entity);
}

// Both docking kinds count, so a dock order already given isn't replaced by an automatic one,
// which RelaunchAutoDockedSquads would undo.
bool IsSquadDocking(const Entity& squad)
{
    const int32_t kind = SquadFrontOrderKind(squad);
    return kind == OrderKind::kDock || kind == OrderKind::kAutoDock;
}

void IssueSquadAutoDock(Entity& squad)
{
    if (IOrder* order = squad.GetIOrder())
        order->IssueAutoDockOrder();
}

bool HasSquadOwnerQueuedJump(const Entity& entity)
{
    const IMove* move = entity.GetIMove();
    return entity.GetIHyperspace() && move && move->GetFirstHyperspaceSegment();
}

// Far above any hangar's command points.
constexpr int32_t kMaxSavedSquadRequests = 100;

} // namespace

const char16_t* GetCanRequestSquadStatusStringID(CanRequestSquadStatus status)
{
    switch (status) {
    case CanRequestSquadStatus::CanAdd: return u"IDS_CANADDSQUADREQUEST_CANADD";
    case CanRequestSquadStatus::SquadTypeUnavailable: return u"IDS_CANADDSQUADREQUEST_SQUADTYPEUNAVAILABLE";
    case CanRequestSquadStatus::NotEnoughCommandPoints: return u"IDS_CANADDSQUADREQUEST_NOTENOUGHCOMMANDPOINTS";
    case CanRequestSquadStatus::ResearchPrerequisitesNotMet:
        return u"IDS_CANADDSQUADREQUEST_RESEARCHPREREQUISITESNOTMET";
    }
    return u"";
}

template <class Fields>
void SquadTypeInfo::ArchiveFields(Fields& fields)
{
    if constexpr (Fields::kReading)
        squads.Clear();
    ArchiveEntityReferences(fields, u"numSquads", squads);
    fields(u"numRequested", requested.value);
    // A saved count is outside data: the hangar would build that many
    // squads in one step.
    if constexpr (Fields::kReading)
        requested.value = std::clamp(requested.value, 0, kMaxSavedSquadRequests);
}

// Every class whose facets hold squad types reads and writes them through
// these.
template void SquadTypeInfo::ArchiveFields<FieldReader>(FieldReader&);
template void SquadTypeInfo::ArchiveFields<FieldWriter>(FieldWriter&);
template void SquadTypeInfo::ArchiveFields<SumFields>(SumFields&);

bool HasSquadHangar(const Entity* entity)
{
    const ISquadOwner* owner = entity ? entity->GetISquadOwner() : nullptr;
    return owner && owner->HasHangar();
}

// Gives -1 for a squad of no listed type; AddSquad then keeps it in the overall list alone.
int32_t ISquadOwner::GetSquadTypeIndex(const EntityDefName& name) const
{
    for (int32_t type = 0; type < kSquadTypeCount; ++type) {
        if (definition_->squadTypeEntityDefs[type].Equals(name))
            return type;
    }
    return -1;
}

Entity* ISquadOwner::GetSquadTypePrototype(int32_t type) const
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    if (type < 0 || type >= kSquadTypeCount || !definitions)
        return nullptr;
    auto& name = const_cast<EntityDefName&>(definition_->squadTypeEntityDefs[type]);
    return name.IsSet() ? definitions->GetPrototypeEntity(name, GetEntityPlayerIndex(owner_)) : nullptr;
}

// Sums the requests, not the squads present, so command points are taken up as soon as a squad is
// asked for.
int32_t ISquadOwner::CountSquads(bool includePending) const
{
    int32_t count = 0;
    for (const SquadTypeInfo& info : types_)
        count += info.requested.Get(includePending);
    return count;
}

CanRequestSquadStatus ISquadOwner::GetCanRequestSquadStatus(int32_t type, bool researchFlag,
                                                            bool includePending) const
{
    // The order of the checks decides which reason is reported when several apply: type first,
    // then command points, then research.
    if (type < 0 || type >= kSquadTypeCount || !definition_->squadTypeEntityDefs[type].IsSet())
        return CanRequestSquadStatus::SquadTypeUnavailable;
    if (CountSquads(includePending) >= GetMaxSquads())
        return CanRequestSquadStatus::NotEnoughCommandPoints;
    if (!HasSquadTypeResearch(type, researchFlag))
        return CanRequestSquadStatus::ResearchPrerequisitesNotMet;
    return CanRequestSquadStatus::CanAdd;
}

bool ISquadOwner::HasSquadTypeResearch(int32_t type, bool researchFlag) const
{
    Entity* playerEntity = GetEntityPlayer(*owner_);
    const IPlayer* player = playerEntity ? playerEntity->GetIPlayer() : nullptr;
    // Research can't hold back an owner without a player, nor a type whose prototype or definition
    // can't be found.
    if (!player)
        return true;
    Entity* prototype = GetSquadTypePrototype(type);
    const ISquadDefinition* squad = prototype ? prototype->definition->GetISquadDefinition() : nullptr;
    return !squad || player->ArePrerequisitesMet(squad->researchPrerequisites, researchFlag, false);
}

void ISquadOwner::AddSquadRequest(int32_t type)
{
    // The interface refresh of a selected owner and the tutorial's record
    // join with the interface.
    if (type >= 0 && type < kSquadTypeCount)
        ++types_[type].requested.value;
}

void ISquadOwner::RemoveSquadRequest(int32_t type)
{
    // Stops at zero. No squad goes here; ScuttleSurplus finds the surplus at the next Update.
    if (type >= 0 && type < kSquadTypeCount && types_[type].requested.value > 0)
        --types_[type].requested.value;
}

void ISquadOwner::AddSquad(Entity* squad)
{
    ISquad* facet = squad ? squad->GetISquad() : nullptr;
    // A squad already held is left alone, which keeps both lists free of duplicates and SetOwner
    // from running again.
    if (!facet || squads_.Contains(squad))
        return;
    squads_.PushBack(squad);
    const int32_t type = GetSquadTypeIndex(squad->definition->name);
    if (type >= 0)
        types_[type].squads.PushBack(squad);
    facet->SetOwner(owner_);
    // A squad that joins while a jump is queued has to be in the hangar when the ship leaves.
    if (HasSquadOwnerQueuedJump(*owner_))
        IssueSquadAutoDock(*squad);
}

void ISquadOwner::RemoveSquad(Entity* squad)
{
    squads_.EraseValue(squad);
    for (SquadTypeInfo& info : types_)
        info.squads.EraseValue(squad);
    ISquad* facet = squad ? squad->GetISquad() : nullptr;
    if (!facet)
        return;
    // Cleared directly rather than through SetOwner, so that the player index and abilities stay;
    // UpdateParent must follow, as it reads the owner.
    facet->ClearOwner();
    facet->UpdateParent();
    // A squad with fighters lives on without an owner, where DecayWithoutOwner wears it down; an
    // empty one has nothing left to fly and is removed.
    if (facet->fighters.Count() > 0 || !squad->galaxy || squad->galaxy->IsEntityPendingRemoval(squad))
        return;
    squad->galaxy->QueueEntityRemoval(squad);
    if (PlayerCombat* recorder = GetOwnerCombat(*squad))
        recorder->RecordDestroyed(*squad, nullptr);
}

void ISquadOwner::Update(float seconds)
{
    if (!AreSquadsActive())
        return;
    for (int32_t type = 0; type < kSquadTypeCount; ++type) {
        SquadTypeInfo& info = types_[type];
        // Each created squad of the type lengthens info.squads through AddSquad, which ends the
        // loop; a failed creation would otherwise repeat without end.
        while (info.squads.Count() < info.requested.value) {
            if (!CreateSquadOfType(type))
                break;
        }
        // With no squad of the type there is nothing to scuttle or build.
        if (info.squads.IsEmpty())
            continue;
        // Run also when no squad is surplus, so that squads asked for again
        // stop scuttling instead of being replaced.
        ScuttleSurplus(type);
        BuildFighters(type, seconds);
    }
}

Entity* ISquadOwner::CreateSquadOfType(int32_t type)
{
    auto& name = const_cast<EntityDefName&>(definition_->squadTypeEntityDefs[type]);
    Entity* squad = name.IsSet() && owner_->galaxy ? owner_->galaxy->CreateEntity(name) : nullptr;
    if (!squad || !squad->GetISquad())
        return nullptr;
    // AddSquad comes first because SetOwner in it gives the squad the player index that the count
    // below relies on.
    AddSquad(squad);
    CountSquadEntityBuilt(*squad);
    return squad;
}

void ISquadOwner::ScuttleSurplus(int32_t type)
{
    const EntityList& squads = types_[type].squads;
    int32_t scuttling = 0;
    for (const Entity* squad : squads)
        scuttling += IsEntityScuttling(squad) ? 1 : 0;
    // Squads already scuttling are taken off, so 5 squads with 3 requested give 2, and 0 once two
    // are scuttling. If the request then rises to 4, the result is -1 and one squad stops
    // scuttling.
    int32_t surplus = squads.Count() - types_[type].requested.value - scuttling;
    const EntityList copy = squads;
    for (Entity* squad : copy) {
        IScuttle* scuttle = squad->GetIScuttle();
        if (!scuttle)
            continue;
        if (!scuttle->IsScuttling() && surplus > 0) {
            scuttle->ToggleScuttle();
            --surplus;
        } else if (scuttle->IsScuttling() && surplus < 0) {
            scuttle->ToggleScuttle();
            ++surplus;
        }
    }
}

bool ISquadOwner::PayForFighter(int32_t type, int32_t maxFighters) const
{
    // The type's cost covers a full squad and is paid per fighter: a cost of 60 with a maximum of
    // 6 takes 10 for each. A free type passes before the pool is looked at.
    const float cost = definition_->squadAntiMatterCosts[type];
    if (cost <= 0.0f)
        return true;
    IAntiMatterPool* pool = owner_->GetIAntiMatterPool();
    if (!pool || !pool->UsesAntiMatter() || maxFighters <= 0)
        return false;
    const float share = cost / static_cast<float>(maxFighters);
    if (share > pool->GetAntiMatter())
        return false;
    pool->SpendAntiMatter(share);
    return true;
}

float ISquadOwner::BuildRateFactor() const
{
    const IDamage* damage = owner_->GetIDamage();
    // The penalty holds as long as the owner's damage counts as recent; an owner with no damage
    // facet builds at full rate.
    if (!damage || !damage->WasRecentlyDamaged())
        return 1.0f;
    return SquadBuildRateFactor(GetGameplayConstants().damage.inCombatFighterBuildRatePenalty);
}

void ISquadOwner::BuildFighters(int32_t type, float seconds)
{
    const EntityList copy = types_[type].squads;
    for (Entity* squad : copy) {
        ISquad& facet = *squad->GetISquad();
        const int32_t maxFighters = facet.GetMaxFighters();
        // Illusions aren't counted, so they take no building places away.
        if (IsEntityScuttling(squad) || facet.CountLiveFighters() >= maxFighters)
            continue;
        // Zero marks a fighter not yet begun, so payment falls once, at its start; without the
        // means the squad waits at zero and tries again at the next call.
        if (facet.fighterConstructionPerc == 0.0f && !PayForFighter(type, maxFighters))
            continue;
        const float buildTime = facet.Definition().fighterConstructionTime;
        // A 20 second build stepped by 0.5 seconds gains 0.025 before the two factors; a build
        // time of zero finishes in one call.
        float progress = buildTime > 0.0f ? seconds / buildTime * BuildRateFactor() * GetFighterBuildRateMultiplier()
                                          : 1.0f;
        if (HasBuffFlag(*owner_, BuffEntityBoolModifierType::InstantBuildFighters))
            progress = 1.0f;
        facet.fighterConstructionPerc += progress;
        if (facet.fighterConstructionPerc < 1.0f)
            continue;
        // What passes 1 is dropped, so a squad gets at most one fighter per call, and the next one
        // has to be paid for afresh.
        facet.fighterConstructionPerc = 0.0f;
        CreateFighter(*squad, facet.GetFighterDefName());
    }
}

Entity* ISquadOwner::CreateFighter(Entity& squad, EntityDefName& name)
{
    Entity* fighter = squad.galaxy ? squad.galaxy->CreateEntity(name) : nullptr;
    // An entity that isn't a fighter is queued for removal here, as no squad would own it.
    if (!fighter || !fighter->GetIFighter()) {
        if (fighter && squad.galaxy)
            squad.galaxy->QueueEntityRemoval(fighter);
        return nullptr;
    }
    InitNewFighter(squad, *fighter);
    CountSquadEntityBuilt(*fighter);
    return fighter;
}

void ISquadOwner::InitNewFighter(Entity& squad, Entity& fighter)
{
    GiveSquadPlayerIndex(fighter, GetEntityPlayerIndex(&squad));
    fighter.GetIFighter()->ApplyMesh();
    if (IDamage* damage = fighter.GetIDamage()) {
        damage->RestoreToMaximum();
        if (damage->GetMaxHullPoints() <= 0.0f)
            damage->Destroy();
    }
    if (IWeaponOwner* weapons = fighter.GetIWeaponOwner())
        weapons->CreateWeapons();
    // Joined last, so the squad receives a fighter that already has its mesh, hull points and
    // weapons.
    squad.GetISquad()->AddFighter(&fighter);
}

void ISquadOwner::SetSquadsPlayerIndex()
{
    const int32_t index = GetEntityPlayerIndex(owner_);
    for (Entity* squad : squads_)
        GiveSquadPlayerIndex(*squad, index);
}

// Goes by the order of joining, and illusions don't count as filling a place.
Entity* ISquadOwner::FindSquadNeedingFighters() const
{
    for (Entity* squad : squads_) {
        const ISquad& facet = *squad->GetISquad();
        if (facet.CountLiveFighters() < facet.GetMaxFighters())
            return squad;
    }
    return nullptr;
}

const SquadTypeInfo* ISquadOwner::FindSquadTypeInfoOfSquad(const Entity* squad) const
{
    for (const SquadTypeInfo& info : types_) {
        if (info.squads.Contains(const_cast<Entity*>(squad)))
            return &info;
    }
    return nullptr;
}

bool ISquadOwner::CanLaunchSquads(bool postMessage) const
{
    if (!HasBuffFlag(*owner_, BuffEntityBoolModifierType::DisableFighterLaunch))
        return true;
    if (postMessage)
        PostGameEvent(GameEvent::Construct(GameEventType::LaunchSquadsDisabledByDebuff,
                                           u"IDS_GAMEMESSAGE_LAUNCHSQUADSDISABLEDBYDEBUFF"));
    return false;
}

void ISquadOwner::DockAllSquads()
{
    // The docking of a jump is automatic, so that the squads stay in the
    // hangar through it and launch again when it ends.
    for (Entity* squad : squads_) {
        squad->GetISquad()->DockAllFighters();
        // A squad with a dock order of its own keeps it and so isn't relaunched by
        // RelaunchAutoDockedSquads.
        if (!IsSquadDocking(*squad))
            IssueSquadAutoDock(*squad);
    }
}

void ISquadOwner::RelaunchAutoDockedSquads()
{
    for (Entity* squad : squads_) {
        // The order facet exists here: SquadFrontOrderKind gives kNone without one.
        if (SquadFrontOrderKind(*squad) == OrderKind::kAutoDock)
            squad->GetIOrder()->IssueLaunchOrder(0);
    }
}

// Tells whether the squads are to be home: true when a jump is the next move segment or launching
// is disabled, even if no new order was given.
bool ISquadOwner::DockSquadsBeforeJump()
{
    const IMove* move = owner_->GetIMove();
    const MoveSegment* jump = move ? move->GetFirstHyperspaceSegment() : nullptr;
    // A jump further back in the queue doesn't count yet, since the ship still has to move first.
    if (jump && &move->Segments().Front() == jump) {
        // A jump leaves from where the ship stands: what is left of its
        // charge-up is the time the fighters have to come home.
        const IHyperspace* drive = owner_->GetIHyperspace();
        const float left = drive ? std::max(drive->GetChargeUpTime() - drive->chargeUpProgress, 0.0f) : 0.0f;
        const GalaxyPosition& here = owner_->GetISpatial()->GetBasis().position;
        for (Entity* squad : squads_) {
            Entity* leader = squad->GetISquad()->GetFirstUndockedFighter();
            const IShipPhysics* flight = leader ? leader->GetIShipPhysics() : nullptr;
            const float needed = flight ? flight->GetTimeToReach(here) : 0.0f;
            // With 10 seconds of charge-up and 4 done, 6 are left: a leader 7 seconds away is
            // called in, one 5 seconds away flies on until a later call.
            if (!IsSquadDocking(*squad) && needed >= left)
                IssueSquadAutoDock(*squad);
        }
        return true;
    }
    if (!HasBuffFlag(*owner_, BuffEntityBoolModifierType::DisableFighterLaunch))
        return false;
    for (Entity* squad : squads_) {
        if (!IsSquadDocking(*squad))
            IssueSquadAutoDock(*squad);
    }
    return true;
}

void ISquadOwner::SetupHangarPoints()
{
    hangarPoints_ = HangarPoints();
    const Mesh* mesh = GetHangarMesh();
    if (!mesh)
        return;
    const auto& points = mesh->data.points;
    for (int32_t p = 0; p < points.Count() && hangarPoints_.count < HangarPoints::kCapacity; ++p) {
        // Stores the place in the mesh's point list, which GetLaunchBasis looks up again; points
        // past the capacity are left out.
        if (points[p].dataString.View() == u"Hangar")
            hangarPoints_.indices[hangarPoints_.count++] = p;
    }
}

Entity* ISquadOwner::CreateTemporarySquad(EntityDefName& squadName, float duration)
{
    Entity* squad = owner_->galaxy ? owner_->galaxy->CreateEntity(squadName) : nullptr;
    ISquad* facet = squad ? squad->GetISquad() : nullptr;
    if (!facet) {
        if (squad)
            owner_->galaxy->QueueEntityRemoval(squad);
        return nullptr;
    }
    // The player index is set by hand, because this squad doesn't go through AddSquad and
    // SetOwner.
    GiveSquadPlayerIndex(*squad, GetEntityPlayerIndex(owner_));
    const IChild* child = owner_->GetIChild();
    MoveEntityToParent(*squad, child ? child->GetOrbitBody() : nullptr);
    CountSquadEntityBuilt(*squad);
    const float expiry = static_cast<float>(GetGameTime()) + duration;
    // The squad's owner is null here, so GetMaxFighters gives the definition's base without this
    // owner's bonus. AddFighter lengthens the list at each pass; a failed creation has to leave
    // the loop.
    while (facet->fighters.Count() < facet->GetMaxFighters()) {
        Entity* fighter = CreateFighter(*squad, facet->GetFighterDefName());
        if (!fighter)
            break;
        fighter->GetIFighter()->MarkTemporary(expiry);
    }
    facet->SetIllusionOwner(owner_);
    facet->UpdateParent();
    return squad;
}

void ISquadOwner::CreateIllusionFighters(int32_t count, float duration)
{
    constexpr int32_t kIllusionType = 1;
    if (squads_.Count() == 0) {
        // Without the request ScuttleSurplus would take the new squad for a surplus one.
        AddSquadRequest(kIllusionType);
        CreateSquadOfType(kIllusionType);
    }
    const int32_t squadCount = squads_.Count();
    if (squadCount == 0 || count <= 0)
        return;
    // 7 fighters over 3 squads give 2 each with 1 over, which goes to the first squad: 3, 2, 2.
    const int32_t each = count / squadCount;
    const int32_t extra = count - squadCount * each;
    const float expiry = static_cast<float>(GetGameTime()) + duration;
    const EntityList copy = squads_;
    int32_t index = 0;
    for (Entity* squad : copy) {
        // The squad's limit isn't asked: illusions come on top of it.
        auto& name = const_cast<EntityDefName&>(squad->GetISquad()->Definition().fighterIllusionEntityDef);
        const int32_t share = each + (index++ < extra ? 1 : 0);
        for (int32_t i = 0; i < share; ++i) {
            if (Entity* fighter = CreateFighter(*squad, name))
                fighter->GetIFighter()->MarkTemporary(expiry);
        }
    }
}

void ISquadOwner::DropUnlinkedSquads()
{
    EntityList kept;
    for (Entity* squad : squads_) {
        const ISquad* facet = squad ? squad->GetISquad() : nullptr;
        // Kept when the squad names this owner back and isn't a repeat; the first of two equal
        // entries stays, so the order holds.
        if (facet && facet->owner == owner_ && !kept.Contains(squad))
            kept.PushBack(squad);
    }
    // The overall list is settled first, as the type lists are then held against it.
    squads_ = kept;
    // A squad is of the one type its definition names.
    for (int32_t type = 0; type < kSquadTypeCount; ++type) {
        EntityList typed;
        for (Entity* squad : types_[type].squads) {
            if (squads_.Contains(squad) && !typed.Contains(squad) &&
                GetSquadTypeIndex(squad->definition->name) == type)
                typed.PushBack(squad);
        }
        types_[type].squads = typed;
    }
}

void ISquadOwner::Teardown()
{
    const EntityList copy = squads_;
    // Emptied before the squads are told, so anything that calls back finds no squads here.
    squads_.Clear();
    for (SquadTypeInfo& info : types_)
        info.squads.Clear();
    for (Entity* squad : copy) {
        // A list read from a damaged save, not yet sorted out, may name
        // something that is no squad.
        ISquad* facet = squad ? squad->GetISquad() : nullptr;
        if (!facet)
            continue;
        facet->ClearOwner();
        facet->UpdateParent();
        // Squads with fighters left survive their owner, as in RemoveSquad.
        if (facet->fighters.Count() > 0 || !squad->galaxy || squad->galaxy->IsEntityPendingRemoval(squad))
            continue;
        squad->galaxy->QueueEntityRemoval(squad);
        if (PlayerCombat* recorder = GetOwnerCombat(*squad))
            recorder->RecordDestroyed(*squad, nullptr);
    }
}

template <class Fields>
void ISquadOwner::ArchiveState(Fields& fields)
{
    if constexpr (Fields::kReading)
        squads_.Clear();
    ArchiveEntityReferences(fields, u"numSquads", squads_);
    fields(u"numSquadTypes", u"squadTypeInfo", types_);
}

TARV_SUMMED_STATE(ISquadOwner)

} // namespace Tarv
