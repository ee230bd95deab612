#pragma once
// The local player's selection: the selected entities in display order
// (fleets first, then by selection class, GroupSelection.h), one of them
// the primary (sub-selected) entity that most actions resolve from, and
// the primary before it. Only entities that can be selected enter (a
// fighter or squad always, anything else while it is not dead), each once;
// a fighter brings its squad, which then leads. Entities are held by plain
// pointers: the galaxy's removal of an entity drops it (RemoveIfSelected).
//
// The selection is the player's own view and changes nothing of the
// simulation. What depends on it (the interface's targeting mode, the
// HUD, the tutorial, the selection sound) hears of changes through
// SelectionCallback.

#include "archive/Archivable.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

class SelectionCallback {
public:
    virtual ~SelectionCallback() = default;
    // After every change: the interface's and the HUD's refreshes.
    virtual void OnSelectionChanged() {}
    // An entity was added (the tutorial's "selected" event).
    virtual void OnEntitySelected(const Entity& /*entity*/) {}
    // The selection went from empty to one entity of the local player's
    // ("ONSELECTED").
    virtual void OnFirstEntitySelected(Entity& /*entity*/) {}
    // The primary was cycled.
    virtual void OnSubSelectionCycled() {}
    // The empire window's count of rebuilds, which stamps the rows it
    // places; -1 while there is no empire window.
    virtual int32_t GetEmpireWindowRebuildCount() const { return -1; }
};

class Selection final : public Archivable {
public:
    Selection() = default;
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    void Add(Entity* entity);
    // A squad takes its fighters with it; nothing happens for an entity not
    // selected.
    void Remove(Entity* entity);
    // Null clears the selection.
    void SelectOnly(Entity* entity);
    // False for everything while there is no primary.
    bool Contains(const Entity* entity) const;
    // The next (or previous) candidate of the list after the primary
    // becomes the primary, the local player's entities first; entities the
    // empire window shows folded into a stack are passed over.
    void CycleSubSelected(bool forward, const EntityList& list);
    // The entity leaves the galaxy.
    void RemoveIfSelected(Entity* entity);
    // The local player no longer sees the entity (an orbit body stays).
    void DropIfUnseen(Entity* entity);

    const EntityList& Entities() const { return selected_; }
    Entity* Primary() const { return primary_; }
    Entity* PreviousPrimary() const { return previousPrimary_; }
    bool IsEmpty() const { return selected_.IsEmpty(); }

    // --- Capability queries (CapabilityKinds.h) ---
    // The selected entities of the kind that the local player commands,
    // in selection order; for kind 16 also the qualifying modules of a
    // selected planet.
    EntityList& CollectEntitiesWithCapabilityKind(EntityList& out, int32_t kind) const;
    // The primary resolved for the kind, else the first collected entity
    // or its related entity that qualifies.
    Entity* GetEntityForCapabilityKind(int32_t kind) const;
    // The primary resolved for the kind.
    Entity* ResolvePrimary(int32_t kind) const;

    // --- The settings the HUD's toggles show, with the local player's
    // unexecuted commands ---
    // Over the units that may retreat: -1 for none, 1 to 3 for the range
    // (none, local area, gravity well) all share, 0 when they differ.
    int32_t GetCommonAutoAttackRange() const;
    // The same over the fleet leaders, with their fleets' cohesion range.
    int32_t GetCommonCohesionRange() const;
    // 0 for none, 1 for some, 2 for all of the attackers with auto-attack
    // on (or engaged with mines) while the game runs; of the movable units
    // under a move order; of the formation members that move with their
    // formation.
    int32_t GetAutoAttackToggleState() const;
    int32_t GetMoveOrderState() const;
    int32_t GetFormationToggleState() const;
    bool IsPrimaryAutoAttackOn() const;
    bool IsPrimaryAutoJoinFleetOn() const;

    // "SelectedEntities" and "SubSelectedEntity"; with local state left
    // out (the sync-error snapshot), an empty list and no entity.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    bool includeLocalState = true;

    // Not owned; null: none.
    SelectionCallback* callback = nullptr;

private:
    SelectionCallback& Callback() const;
    void ReplacePrimary(Entity* entity);
    void SortInDisplayOrder();

    EntityList selected_;
    Entity* primary_ = nullptr;
    Entity* previousPrimary_ = nullptr;
};

// The entity an order aimed at the entity acts on: a pip cloud's first
// entity (planets by owner), a fleet's flagship, or the entity itself.
Entity* ResolveTargetEntity(Entity* entity);

} // namespace Tarv
