#pragma once
// Spreads per-entity work over many simulation frames. An owner (a system of
// the galaxy) registers the entities it looks after and calls the two
// passes every frame: the fast pass visits a share of the list each frame so
// that the whole list is covered once every fast period, carrying the
// fraction to the next frame; the slow pass, on frames that are a multiple
// of the slow period, visits a fixed number. Each pass walks the list
// round-robin with a cursor of its own, so the work per frame stays flat
// however many entities there are.
//
// The cursors and the carry are saved as list positions; the entities are
// not (the owner registers them again, in their saved order, and then
// RestoreCursors puts the cursors back). A cursor stands at the list's end
// only while the list is empty.

#include "archive/ArchiveFields.h"
#include "entity/model/IndexedEntityList.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

class EntityStaggerUpdateCallback {
public:
    // The owner's work for one entity.
    virtual void Update(Entity* entity) = 0;

protected:
    ~EntityStaggerUpdateCallback() = default;
};

class EntityStaggerUpdater : public ArchivedRecord<EntityStaggerUpdater> {
public:
    EntityStaggerUpdater() = default;
    EntityStaggerUpdater(const EntityStaggerUpdater&) = delete;
    EntityStaggerUpdater& operator=(const EntityStaggerUpdater&) = delete;
    virtual ~EntityStaggerUpdater() = default;

    // Appends the entity, once; the cursors stay where they are (in an
    // empty list both come to stand on it).
    void Add(Entity* entity);
    // Takes out the entity, if held. Each cursor goes back
    // to the position it had, or to the first entity past the end; an empty
    // list loses its carry.
    void Remove(Entity* entity);
    bool Contains(Entity* entity) const { return entities_.Contains(entity); }
    // Room for that many entities without allocating again.
    void Reserve(int32_t entities) { entities_.Reserve(entities); }

    void FastUpdate();
    // Only on frames that are a multiple of the slow period.
    void SlowUpdate();
    // After a load, once the entities are registered again.
    void RestoreCursors();

    int32_t FastCursorIndex() const { return IndexOf(fastCursor_); }
    int32_t SlowCursorIndex() const { return IndexOf(slowCursor_); }
    float FastCarry() const { return fastCarry_; }
    const EntityList& Entities() const { return entities_.List(); }
    const IndexedEntityList& Held() const { return entities_; }

    // Set by the owner right after construction.
    int32_t fastPeriod = 0;
    int32_t slowPeriod = 0;
    int32_t slowCount = 0;
    EntityStaggerUpdateCallback* fastCallback = nullptr;
    EntityStaggerUpdateCallback* slowCallback = nullptr;

private:
    friend ArchivedRecord<EntityStaggerUpdater>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Written and summed as the cursors stand; read into the indices
        // that RestoreCursors takes.
        int32_t slowIndex = Fields::kReading ? -1 : SlowCursorIndex();
        int32_t fastIndex = Fields::kReading ? -1 : FastCursorIndex();
        fields(u"slowIndex", Fields::kReading ? slowIndex_ : slowIndex);
        fields(u"fastIndex", Fields::kReading ? fastIndex_ : fastIndex);
        fields(u"fastUpdateEntityCount", fastCarry_);
        if constexpr (Fields::kReading)
            KeepCarryAFraction();
    }

    // The carry is what is left of a whole entity, in [0, 1): a saved one
    // outside that (not a number, infinite, or a count of many entities) is
    // reported and read as 0, as the first fast pass would otherwise visit
    // that many entities or convert what no integer holds.
    void KeepCarryAFraction();
    // Calls the callback for the cursor's entity, then moves it on, round to
    // the first entity after the last.
    void Step(EntityList::Iterator& cursor, EntityStaggerUpdateCallback& callback);
    // -1 in an empty list.
    int32_t IndexOf(EntityList::Iterator cursor) const;
    // The entity at the index; the first entity for an index outside the
    // list, the end in an empty one.
    EntityList::Iterator At(int32_t index);

    IndexedEntityList entities_;
    EntityList::Iterator slowCursor_ = entities_.End();
    EntityList::Iterator fastCursor_ = entities_.End();
    float fastCarry_ = 0.0f;
    int32_t slowIndex_ = -1;
    int32_t fastIndex_ = -1;
};
// Read and Write are made in EntityStaggerUpdater.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(EntityStaggerUpdater)

} // namespace Tarv
