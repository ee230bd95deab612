/*
 * Holds the selected entities in display order, with a primary one that actions are resolved from
 * first. Add and Remove keep list and primary in step and tell the callback after each change;
 * SelectOnly and the removal of lost or unseen entities build on them. The state queries collect
 * the entities of one capability kind and reduce them to a single number for the interface.
 * Loading fills the list and the primary directly from the archive.
 */
#include "input/Selection.h"

#include "archive/Archive.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/IMove.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IFormation.h"
#include "facets/PlayerQueries.h"
#include "facets/display/EntityDisplayOrder.h"
#include "facets/movement/IParent.h"
#include "facets/orders/IFleet.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/math/FloatMath.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "facets/presentation/IEmpireWindow.h"
#include "facets/presentation/IPipCloud.h"
#include "facets/presentation/IUserInterface.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquad.h"
#include "input/CapabilityKinds.h"
#include "input/GroupSelection.h"

namespace Tarv {

namespace {

// The display order as the selection asks it: the selection class ranks;
// the local player's planets go by when they changed owner, the others by
// how fresh the local player's news of them is.
class SelectionDisplayOrder final : public EntityDisplayOrderCallback {
public:
    int32_t GetSelectionCategory(const Entity& entity) const override
    {
        return GroupSelection::GetSelectionClass(entity);
    }
    bool CanViewFocusOn(const Entity&) const override { return true; }
    float GetOwnerChangeTime(const Entity& planet) const override
    {
        const IPlanet* state = planet.GetIPlanet();
        return state ? state->lastTimePlayerOwnerChanged : 0.0f;
    }
    // A planet without a record of the local player is as unexplored.
    float GetSecondsSinceLocalDetection(const Entity& planet) const override
    {
        const IOrbitBody* body = planet.GetIOrbitBody();
        const int32_t local = planet.galaxy ? planet.galaxy->GetLocalPlayerIndex() : -1;
        const PlayerOrbitBodyInfo* record = body ? body->Knowledge().GetPlayerInfo(local) : nullptr;
        return record ? record->GetSecondsSinceDetection() : kLargestFloat;
    }
};

// A user interface facet is needed in any case; fighters and squads then enter without being asked
// whether they can be selected.
bool CanEnter(const Entity& entity)
{
    const IUserInterface* ui = entity.GetIUserInterface();
    return ui && (entity.GetIFighter() || entity.GetISquad() || ui->CanBeSelected());
}

// Forward: the first candidate after the primary, else the first of the
// list; backward: the last before it, else the last of the list. Only the
// local player's when asked.
Entity* NextCandidate(const EntityList& candidates, const Entity* primary, bool forward, bool localOnly)
{
    Entity* wrap = nullptr;
    Entity* found = nullptr;
    bool passedPrimary = false;
    for (Entity* entity : candidates) {
        const bool isPrimary = entity == primary;
        // Noted before the owner filter, so a primary that is not the local player's still marks
        // the place to go on from. With A, B, C and primary B, forward finds C and backward A;
        // with primary C, forward finds nothing and wraps to A. A primary missing from the list
        // gives the first forward and the last backward.
        passedPrimary = passedPrimary || isPrimary;
        if (localOnly && !IsOwnedByLocalPlayer(*entity))
            continue;
        if (forward) {
            wrap = wrap ? wrap : entity;
            found = !found && passedPrimary && !isPrimary ? entity : found;
        } else {
            wrap = entity;
            found = passedPrimary ? found : entity;
        }
    }
    return found ? found : wrap;
}

// Whether a row the empire window placed in its current rebuild folds the
// entity into a stack; rows of earlier rebuilds no longer count.
bool IsFoldedInStack(const Entity& entity, int32_t rebuild)
{
    const IEmpireWindow* window = entity.GetIEmpireWindow();
    if (!window || rebuild < 0)
        return false;
    for (const IEmpireWindow::EmpireWindowInfo& info : window->infos.items) {
        if (info.stamp == rebuild && info.isStacked)
            return true;
    }
    return false;
}

// 0 when none of the list passes, 2 when all do, else 1.
template <class Test>
int32_t ShareOf(const EntityList& list, Test passes)
{
    int32_t count = 0;
    for (const Entity* entity : list)
        count += passes(*entity) ? 1 : 0;
    // The test for 0 comes first, so an empty list gives 0 and not 2, although its count equals
    // the list's.
    return count == 0 ? 0 : (count == list.Count() ? 2 : 1);
}

// -1 for an empty list; the first entity's setting (0, 1, 2) as 1 to 3,
// or -1 for another; 0 when an entity's setting differs.
template <class Setting>
int32_t CommonSetting(const EntityList& list, Setting setting)
{
    if (list.IsEmpty())
        return -1;
    const int32_t first = setting(*list.Front());
    int32_t common = first >= 0 && first <= 2 ? first + 1 : -1;
    // An entity without an order facet cannot make the result mixed, though the first entity's
    // setting counts either way. Settings 1 and 1 give 2; settings 1 and 2 give 0 when the second
    // has orders.
    for (const Entity* entity : list) {
        if (entity->GetIOrder() && setting(*entity) != first)
            common = 0;
    }
    return common;
}

int32_t AutoAttackRangeOf(const Entity& entity)
{
    const IAttacker* attacker = entity.GetIAttacker();
    return attacker ? static_cast<int32_t>(attacker->GetAutoAttackRange(true)) : -1;
}

int32_t CohesionRangeOf(const Entity& entity)
{
    const IFleetMember* member = entity.GetIFleetMember();
    const IFleet* fleet = member ? member->GetFleetFacet() : nullptr;
    return fleet ? static_cast<int32_t>(fleet->GetCohesionRange(true)) : -1;
}

} // namespace

// Falls back to a shared default object, so callers need no null test.
SelectionCallback& Selection::Callback() const
{
    static SelectionCallback none;
    return callback ? *callback : none;
}

// The previous primary is replaced only by a real one, so clearing the selection twice does not
// lose it.
void Selection::ReplacePrimary(Entity* entity)
{
    if (primary_)
        previousPrimary_ = primary_;
    primary_ = entity;
}

void Selection::SortInDisplayOrder()
{
    static const SelectionDisplayOrder order;
    selected_.Sort([](const Entity* x, const Entity* y) { return IsListedBefore(*x, *y, false, order); });
}

// Does nothing for null, for an entity already held or for one that may not enter. The entity is
// in the list, and a primary is set, before any callback runs, so a listener sees a complete
// selection.
void Selection::Add(Entity* entity)
{
    if (!entity || selected_.Contains(entity) || !CanEnter(*entity))
        return;
    selected_.PushBack(entity);
    // Sorting may move the entry later; the primary stays the same entity and need not be the
    // front one.
    if (!primary_)
        primary_ = entity;
    if (selected_.Count() >= 2)
        SortInDisplayOrder();
    if (selected_.Count() == 1 && IsOwnedByLocalPlayer(*entity))
        Callback().OnFirstEntitySelected(*entity);
    Callback().OnSelectionChanged();
    // A fighter brings its squad along, and the squad takes over as primary. The squad is looked
    // up again after the nested Add because CanEnter may have refused it. The nested call reports
    // the squad as selected before the fighter is reported.
    if (const IFighter* fighter = entity->GetIFighter(); fighter && fighter->squad) {
        Entity* squad = fighter->squad;
        if (!selected_.Contains(squad))
            Add(squad);
        if (selected_.Contains(squad) && primary_ != squad)
            ReplacePrimary(squad);
    }
    Callback().OnEntitySelected(*entity);
}

void Selection::Remove(Entity* entity)
{
    // An entity that is not selected ends here, before its fighters are touched.
    auto found = selected_.FindValue(entity);
    if (found == selected_.End())
        return;
    selected_.Erase(found);
    if (const ISquad* squad = entity->GetISquad()) {
        // A copy: removing a fighter may not change the squad, but the walk
        // must not depend on it.
        const EntityList fighters = squad->fighters;
        for (Entity* fighter : fighters)
            Remove(fighter);
    }
    // Runs after the fighters are gone, so the new primary cannot be a fighter of the squad being
    // removed. It is the front of the display order, or null once the list is empty.
    if (primary_ == entity) {
        previousPrimary_ = entity;
        primary_ = selected_.IsEmpty() ? nullptr : selected_.Front();
    }
    Callback().OnSelectionChanged();
}

void Selection::SelectOnly(Entity* entity)
{
    selected_.Clear();
    // The primary must be null before Add, which sets one only when there is none.
    ReplacePrimary(nullptr);
    if (entity)
        Add(entity);
    // Reports the change even when nothing was added, so clearing the selection also reaches the
    // listeners.
    Callback().OnSelectionChanged();
}

// False without a primary, whatever the list holds. The cast serves the lookup alone; the entity
// is not changed.
bool Selection::Contains(const Entity* entity) const
{
    return primary_ && selected_.Contains(const_cast<Entity*>(entity));
}

// Moves the primary through the list given, leaving out null entries and those folded into a
// stack, and changes nothing in the selected list itself.
void Selection::CycleSubSelected(bool forward, const EntityList& list)
{
    const int32_t rebuild = Callback().GetEmpireWindowRebuildCount();
    EntityList candidates;
    for (Entity* entity : list) {
        if (entity && !IsFoldedInStack(*entity, rebuild))
            candidates.PushBack(entity);
    }
    Entity* next = NextCandidate(candidates, primary_, forward, true);
    // Other owners' entities get a turn only when the local player has no candidate at all.
    if (!next)
        next = NextCandidate(candidates, primary_, forward, false);
    ReplacePrimary(next);
    Callback().OnSubSelectionCycled();
    Callback().OnSelectionChanged();
}

void Selection::RemoveIfSelected(Entity* entity)
{
    if (!entity)
        return;
    Remove(entity);
    // Has to follow Remove, which stores the entity as previous primary when it was the primary.
    // It also runs for an entity no longer selected, so no pointer to it stays behind.
    if (previousPrimary_ == entity)
        previousPrimary_ = nullptr;
}

// Without a local player or its queries nothing can be judged unseen, and the entity stays
// selected.
void Selection::DropIfUnseen(Entity* entity)
{
    if (!entity || !entity->galaxy)
        return;
    const IPlayer* local = GetLocalPlayerOf(*entity);
    const PlayerQueries* queries = local ? local->GetQueries() : nullptr;
    // Orbit bodies stay known once seen.
    if (!entity->GetIOrbitBody() && queries && !queries->CanSeeEntity(*entity))
        Remove(entity);
}

EntityList& Selection::CollectEntitiesWithCapabilityKind(EntityList& out, int32_t kind) const
{
    out.Clear();
    for (Entity* entity : selected_) {
        if (EntityHasCapabilityKind(*this, entity, kind, true, nullptr))
            out.PushBack(entity);
        // For the squad-holding kind a selected planet also contributes its modules that qualify,
        // after the planet itself if that does. The modules need not be selected.
        if (kind != kCapabilityHoldSquads || !entity->GetIPlanet())
            continue;
        const IParent* parent = entity->GetIParent();
        if (!parent)
            continue;
        for (Entity* child : parent->Children()) {
            if (child && child->GetIPlanetModule() && EntityHasCapabilityKind(*this, child, kind, true, entity))
                out.PushBack(child);
        }
    }
    return out;
}

Entity* Selection::ResolvePrimary(int32_t kind) const
{
    return ResolveEntityForCapabilityKind(*this, primary_, kind);
}

Entity* Selection::GetEntityForCapabilityKind(int32_t kind) const
{
    if (Entity* resolved = ResolvePrimary(kind))
        return resolved;
    EntityList collected;
    for (Entity* entity : CollectEntitiesWithCapabilityKind(collected, kind)) {
        if (EntityHasCapabilityKind(*this, entity, kind, true, nullptr))
            return entity;
        Entity* related = GetCapabilityRelatedEntity(*entity, kind);
        if (related && EntityHasCapabilityKind(*this, related, kind, true, entity))
            return related;
    }
    return nullptr;
}

int32_t Selection::GetCommonAutoAttackRange() const
{
    EntityList units;
    return CommonSetting(CollectEntitiesWithCapabilityKind(units, kCapabilityRetreat), AutoAttackRangeOf);
}

int32_t Selection::GetCommonCohesionRange() const
{
    EntityList leaders;
    return CommonSetting(CollectEntitiesWithCapabilityKind(leaders, kCapabilityFleetLeader), CohesionRangeOf);
}

int32_t Selection::GetAutoAttackToggleState() const
{
    EntityList attackers;
    return ShareOf(CollectEntitiesWithCapabilityKind(attackers, kCapabilityAttack), [](const Entity& entity) {
        const IAttacker* attacker = entity.GetIAttacker();
        // While the galaxy is not running no attacker counts as on, so the state is 0.
        const bool running = entity.galaxy && entity.galaxy->IsRunning();
        return running && attacker && attacker->IsAutoAttackOn(true);
    });
}

int32_t Selection::GetMoveOrderState() const
{
    EntityList units;
    return ShareOf(CollectEntitiesWithCapabilityKind(units, kCapabilityMove), [](const Entity& entity) {
        // Only the order at the front counts. Of three movable units with one on a move order the
        // state is 1, even if the others have a move queued behind.
        const int32_t order = GetFrontOrderKind(entity);
        return order == OrderKind::kMoveTolerance || order == OrderKind::kMoveArbitrary;
    });
}

int32_t Selection::GetFormationToggleState() const
{
    EntityList members;
    return ShareOf(CollectEntitiesWithCapabilityKind(members, kCapabilityFormation), [](const Entity& entity) {
        const IFormationMember* member = entity.GetIFormationMember();
        return member && member->moveWithFormation;
    });
}

bool Selection::IsPrimaryAutoAttackOn() const
{
    const Entity* attacker = ResolvePrimary(kCapabilityAttack);
    const IAttacker* facet = attacker ? attacker->GetIAttacker() : nullptr;
    return facet && facet->IsAutoAttackOn(true);
}

bool Selection::IsPrimaryAutoJoinFleetOn() const
{
    const Entity* member = ResolvePrimary(kCapabilityFleet);
    const IFleetMember* facet = member ? member->GetIFleetMember() : nullptr;
    return facet && facet->IsAutoJoinFleetEnabled(true);
}

// Goes past Add, so there is no entry test, no sorting and no callback. The previous primary is
// left as it was.
void Selection::Read(Archive& archive)
{
    selected_.Clear();
    primary_ = nullptr;
    EntityReferenceList(u"SelectedEntities", selected_).Read(archive);
    EntityReference(u"SubSelectedEntity", primary_).Read(archive);
}

// Both entries are written in either case, empty when local state is left out, so Read finds the
// same layout.
void Selection::Write(Archive& archive)
{
    EntityList none;
    Entity* noEntity = nullptr;
    EntityReferenceList(u"SelectedEntities", includeLocalState ? selected_ : none).Write(archive);
    EntityReference(u"SubSelectedEntity", includeLocalState ? primary_ : noEntity).Write(archive);
}

// Follows one step from a grouping entity to the one it represents; null for an empty cloud or a
// fleet without a leader. The cloud's list is sorted as a copy, so its own order is kept.
Entity* ResolveTargetEntity(Entity* entity)
{
    if (!entity)
        return nullptr;
    if (const IPipCloud* cloud = entity->GetIPipCloud()) {
        static const SelectionDisplayOrder order;
        EntityList sorted = cloud->entities;
        sorted.Sort([](const Entity* x, const Entity* y) { return IsListedBefore(*x, *y, true, order); });
        return sorted.IsEmpty() ? nullptr : sorted.Front();
    }
    if (const IFleet* fleet = entity->GetIFleet())
        return fleet->GetLeader();
    return entity;
}

} // namespace Tarv
