#pragma once
// Which holders of one kind (the attackers, the movers, ...) name each
// entity, kept up as a holder comes to name one, so that an entity leaving
// reaches only the holders that may name it and a tick in which nothing
// leaves visits none. It may hold more than the holders naming an entity
// now: a holder that stops naming it, or leaves, is passed over or asked
// to forget what it no longer names (which changes nothing), and an
// entity's entries are swept once they have doubled since the last sweep.
// A holder is kept with its id, so that an address handed to a new entity
// is not taken for the holder that had it. Its storage stays once grown,
// so a warm tick allocates nothing.

#include "entity/model/EntityAddressTable.h"
#include "entity/model/IndexedEntityList.h"
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace Tarv {

class Entity;

class NamedByIndex {
public:
    // The holders are those of the list; it outlives the index.
    explicit NamedByIndex(const IndexedEntityList& holders) : holders_(holders) {}
    NamedByIndex(const NamedByIndex&) = delete;
    NamedByIndex& operator=(const NamedByIndex&) = delete;

    // The holder came to name the entity (null names nothing). A holder not
    // listed yet counts as one while its id is at least firstUnjoinedId:
    // it was made since the last additions joined.
    void Note(Entity& holder, const Entity* named, int32_t firstUnjoinedId);
    // The entity is given back: its entries go, as its address may come
    // to be another's.
    void Drop(const Entity* named);
    void Clear();
    // Room for that many named entities, entries and holders of one
    // entity, so that a galaxy within it allocates nothing here.
    void Reserve(int32_t entities);
    // From scratch, from what each listed holder names: names(holder, note)
    // calls note(entity) for each.
    template <class Names>
    void Rebuild(Names names)
    {
        Clear();
        for (Entity* holder : holders_.List())
            names(*holder, [&](const Entity* named) { Note(*holder, named, kEveryIdJoined); });
    }
    // Calls visit(holder) once for each listed holder noted as naming the
    // entity, in the list's order. The visit may note more.
    template <class Visit>
    void ForEachHolder(const Entity* named, Visit visit)
    {
        const size_t at = BeginVisit(named);
        // Looked up each time: a visit within the visit may move the buffers.
        for (size_t i = 0; i < visits_[at].holders.size(); ++i)
            visit(*visits_[at].holders[i].entity);
        --depth_;
    }
    // After a batch of removals for good: forget(holder, named) for each
    // listed holder noted as naming an entity of the batch, entity by entity
    // in the batch's order, so that nothing names an entity given back.
    template <class Forget>
    void ForEachHolderOfBatch(const IndexedEntityList& batch, Forget forget)
    {
        for (Entity* named : batch.List())
            ForEachHolder(named, [&](Entity& holder) { forget(holder, *named); });
    }
    // The entries held for the entity, stale ones included.
    int32_t EntryCount(const Entity* named) const;

private:
    static constexpr int32_t kEveryIdJoined = std::numeric_limits<int32_t>::max();
    // One holder of an entity, chained to the entity's next; every entity's
    // entries share one store, so a warm galaxy allocates nothing as
    // holders come and go.
    struct Entry {
        Entity* entity = nullptr;
        int32_t id = 0;
        int32_t next = -1;
    };
    struct Named {
        int32_t first = -1;
        int32_t count = 0;
        // The count at which the entries are swept next.
        int32_t sweepAt = 0;
    };
    struct Ordered {
        Entity* entity = nullptr;
        int64_t order = 0;
    };
    struct Visiting {
        std::vector<Ordered> holders;
    };

    bool IsListed(const Entry& entry) const;
    int32_t TakeEntry(const Entry& entry);
    // Gives the chain's entries back to the store.
    void FreeChain(int32_t first);
    // Keeps each holder that may still be one, once.
    void Sweep(Named& named, int32_t firstUnjoinedId);
    // The listed holders of the entity in the list's order, in a buffer of
    // its own for each visit under way: the buffer's place.
    size_t BeginVisit(const Entity* named);
    Entry& EntryAt(int32_t at) { return entries_[static_cast<size_t>(at)]; }
    const Entry& EntryAt(int32_t at) const { return entries_[static_cast<size_t>(at)]; }

    const IndexedEntityList& holders_;
    EntityAddressTable<Named> named_;
    // Vectors, whose room is address space until it is written: reserved
    // for the largest galaxy, a small one pays for what it uses.
    std::vector<Entry> entries_;
    int32_t firstFree_ = -1;
    std::vector<Entry> swept_;
    std::vector<Visiting> visits_;
    size_t depth_ = 0;
};

} // namespace Tarv
